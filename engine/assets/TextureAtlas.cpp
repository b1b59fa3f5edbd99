/*
 * Turns an XML description into named regions and keeps one sub-texture for each name. Data moves
 * in two stages: parse() checks the XML and returns a description in image pixels, without
 * touching a texture, and the second constructor scales that description to points and feeds it to
 * addRegion(). The lookups then read a map sorted by name, which the prefix queries rely on. A
 * failed parse returns an error and no atlas, even when earlier regions were good.
 */
#include "engine/assets/TextureAtlas.h"

#include <stdexcept>

#include "engine/text/DescriptionParsing.h"

namespace engine {

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : _texture(std::move(texture)) {
    if (!_texture) throw std::invalid_argument("Atlas texture cannot be null");
}

// Delegating first means the null check has already thrown before the scale is read. The parameter
// is moved from by then, so the body must use _texture.
TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture, const AtlasDescription& description)
    : TextureAtlas(std::move(texture)) {
    const double scale = _texture->scale();
    // Pixels to points: at scale 2, a region at x 10 that is 128 wide becomes x 5, width 64. The
    // frame goes through the same division, so it stays in proportion to its region.
    const auto toPoints = [scale](const Rectangle& r) {
        return Rectangle{r.x / scale, r.y / scale, r.width / scale, r.height / scale};
    };
    for (const AtlasRegionDescription& region : description.regions) {
        std::optional<Rectangle> frame;
        if (region.frame) frame = toPoints(*region.frame);
        addRegion(region.name, toPoints(region.region), frame, region.rotated);
    }
}

AtlasParseResult TextureAtlas::parse(std::string_view xml, std::string_view source) {
    AtlasParseResult result;
    pugi::xml_document document;
    if (!DescriptionParsing::loadXml(document, xml, source, result.error)) return result;
    const pugi::xml_node root = document.document_element();
    // An empty document gives a null root whose name is "", so this one test catches both a
    // missing and a wrong root; the message below tells them apart.
    if (std::string_view(root.name()) != "TextureAtlas") {
        result.error = DescriptionParsing::placeMessage(
            source, root ? DescriptionParsing::lineOfOffset(xml, root.offset_debug()) : 1,
            root ? "the root element is <" + std::string(root.name()) + ">, not <TextureAtlas>" : "no root element");
        return result;
    }
    AtlasDescription atlas;
    atlas.imagePath = root.attribute("imagePath").value();
    const TextLines lines(xml);
    for (const pugi::xml_node& element : root.children("SubTexture")) {
        const DescriptionRecord record = DescriptionParsing::recordOf(element, lines);
        RecordReader read(record, source, result.error);
        AtlasRegionDescription region;
        region.name = read.requiredText("name");
        region.region = {read.requiredNumber("x"), read.requiredNumber("y"), read.requiredNumber("width"),
                         read.requiredNumber("height")};
        const Rectangle frame{read.number("frameX", 0), read.number("frameY", 0), read.number("frameWidth", 0),
                              read.number("frameHeight", 0)};
        region.rotated = read.flag("rotated", false);
        // Checked before the tests below, so a missing or malformed attribute is reported as such
        // and the values are judged only once they have been read.
        if (read.failed()) return result;
        if (region.name.empty())
            read.fail("SubTexture has an empty name");
        else if (region.region.width < 0 || region.region.height < 0)
            read.fail("SubTexture \"" + region.name + "\" has a negative size");
        if (read.failed()) return result;
        if (frame.width > 0 && frame.height > 0) region.frame = frame;
        atlas.regions.push_back(std::move(region));
    }
    // Set only after the last element passed, because ok() looks at nothing but whether this is
    // filled.
    result.atlas = std::move(atlas);
    return result;
}

// The sub-texture is built here, once, and stored, so lookups just hand out the shared pointer.
// Replacing a name leaves the earlier texture alive for those who still hold it.
void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             bool rotated) {
    _entries.insert_or_assign(name,
                              Entry{region, frame, rotated, Texture::fromTexture(_texture, region, frame, rotated)});
}

void TextureAtlas::removeRegion(std::string_view name) {
    const auto found = _entries.find(name);
    if (found != _entries.end()) _entries.erase(found);
}

std::shared_ptr<Texture> TextureAtlas::getTexture(std::string_view name) const {
    const auto found = _entries.find(name);
    return found == _entries.end() ? nullptr : found->second.texture;
}

template <class Visit>
void TextureAtlas::forEachWithPrefix(std::string_view prefix, Visit visit) const {
    // Names sharing a prefix are neighbours in the sorted map, so the walk starts at the first
    // candidate and stops at the first mismatch. With "run_1", "run_2" and "sun", the prefix
    // "run_" visits two entries and ends at "sun". An empty prefix visits the whole map. The
    // visitor must not erase the entry it is given.
    for (auto it = _entries.lower_bound(prefix); it != _entries.end() && it->first.starts_with(prefix); ++it)
        visit(it->first, it->second);
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(std::string_view prefix) const {
    std::vector<std::shared_ptr<Texture>> result;
    forEachWithPrefix(prefix, [&](const std::string&, const Entry& entry) { result.push_back(entry.texture); });
    return result;
}

std::vector<std::string> TextureAtlas::getNames(std::string_view prefix) const {
    std::vector<std::string> result;
    forEachWithPrefix(prefix, [&](const std::string& name, const Entry&) { result.push_back(name); });
    return result;
}

std::optional<Rectangle> TextureAtlas::getRegion(std::string_view name) const {
    const auto found = _entries.find(name);
    return found == _entries.end() ? std::nullopt : std::optional<Rectangle>(found->second.region);
}

std::optional<Rectangle> TextureAtlas::getFrame(std::string_view name) const {
    const auto found = _entries.find(name);
    // An empty result means either an unknown name or a region without a frame.
    return found == _entries.end() ? std::nullopt : found->second.frame;
}

bool TextureAtlas::getRotation(std::string_view name) const {
    const auto found = _entries.find(name);
    return found != _entries.end() && found->second.rotated;
}

}  // namespace engine
