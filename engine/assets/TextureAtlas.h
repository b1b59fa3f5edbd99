#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/Rectangle.h"
#include "engine/display/Texture.h"

namespace engine {

// One named region as an atlas description gives it, in pixels of the atlas image.
struct AtlasRegionDescription {
    std::string name;
    Rectangle region;                // as it lies in the image
    std::optional<Rectangle> frame;  // the untrimmed picture, relative to the region (x, y <= 0)
    bool rotated = false;            // stored a quarter turn clockwise
};

struct AtlasDescription {
    std::string imagePath;  // the image the description names; empty when it names none
    std::vector<AtlasRegionDescription> regions;
};

struct AtlasParseResult {
    std::optional<AtlasDescription> atlas;
    std::string error;  // empty on success; names the source and the line otherwise
    bool ok() const { return atlas.has_value(); }
};

// Named regions of one texture, in the widely used XML form:
//   <TextureAtlas imagePath="atlas.png">
//     <SubTexture name="hero" x="0" y="0" width="64" height="64"
//                 frameX="-2" frameY="-2" frameWidth="68" frameHeight="68" rotated="true"/>
//   </TextureAtlas>
// frameX/frameY/frameWidth/frameHeight describe trimmed pictures (all four, or a frame without
// size means none); "rotated" is optional. Regions are pixels of the image and become points
// of the texture (divided by its scale). A later region of the same name replaces an earlier.
class TextureAtlas {
public:
    explicit TextureAtlas(std::shared_ptr<Texture> texture);
    // The texture with every region of the description.
    TextureAtlas(std::shared_ptr<Texture> texture, const AtlasDescription& description);

    // Never throws; any input gives a description or an error.
    static AtlasParseResult parse(std::string_view xml, std::string_view source);

    const std::shared_ptr<Texture>& texture() const { return _texture; }

    // Region, frame and rectangle in points of the atlas texture.
    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt,
                   bool rotated = false);
    void removeRegion(std::string_view name);

    // The same texture object on every call; nullptr for an unknown name.
    std::shared_ptr<Texture> getTexture(std::string_view name) const;
    // Every region whose name begins with the prefix, sorted by name (byte order), so
    // numbered animation frames come in frame order.
    std::vector<std::shared_ptr<Texture>> getTextures(std::string_view prefix = {}) const;
    std::vector<std::string> getNames(std::string_view prefix = {}) const;
    std::optional<Rectangle> getRegion(std::string_view name) const;
    std::optional<Rectangle> getFrame(std::string_view name) const;
    bool getRotation(std::string_view name) const;

private:
    struct Entry {
        Rectangle region;
        std::optional<Rectangle> frame;
        bool rotated = false;
        std::shared_ptr<Texture> texture;
    };
    template <class Visit>
    void forEachWithPrefix(std::string_view prefix, Visit visit) const;

    std::shared_ptr<Texture> _texture;
    std::map<std::string, Entry, std::less<>> _entries;
};

}  // namespace engine
