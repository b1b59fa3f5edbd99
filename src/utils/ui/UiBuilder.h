#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Texture;
}  // namespace engine

namespace vortalis {

// What parseLayout gives: the root node, or an error naming the file and the place.
struct LayoutParseResult {
    engine::Value root;  // undefined when the text is not a layout
    std::string error;   // empty on success
    bool ok() const noexcept { return error.empty(); }
};

// Turns the JSON layout trees that the design tool exports into display trees.
//
// A node is a "movie clip" (a layout group, or a scale-9 image when it has "scalingGridRect"),
// a "bitmap" (an image, tiled when "scalingTiles" is true or "true"), a "text" (a text field)
// or a "button" (a layout group over a black rectangle); anything else is a faint yellow
// placeholder rectangle. Views find the built children by their layout names and cast them to
// these types, so the mapping is part of the contract.
//
// Placement keeps the export's whole-unit grid: the pivot comes from the registration point
// minus the bounds' corner ("x", "left"), a "matrix" sets the whole transform (and the pivot
// back to 0), x is floored (ceiled when mirrored, then one unit left), y floored, and objects
// that size themselves (groups, scale-9 and tiled images) are brought back to scale +-1 with
// their box at ceil("width") x ceil("height").
//
// Nothing in a layout stops a build: a missing texture gives the plain 100 x 100 square, an
// unknown node kind the placeholder, an anchor naming no sibling is measured from the parent.
// Each build reports what it lacked (textures, fonts, anchor siblings) in one warning line
// naming the layout and the node paths. Sizes and positions that are not finite count as 0,
// and sizes are kept within MAX_EXTENT, so hostile numbers cannot stall the drawing of tiles.
//
// All state is static and one build runs at a time: a texture or string factory must not start
// another build.
class UiBuilder {
public:
    UiBuilder() = delete;

    using TextureFactory = std::function<std::shared_ptr<engine::Texture>(std::string_view textureId)>;
    using StringFactory = std::function<std::string(std::string_view text)>;

    struct RegisteredFont {
        std::string fontName;
        int maxSize = -1;  // -1: no maximum
    };

    static constexpr std::string_view SCALING_GRID_RECT = "scalingGridRect";
    static constexpr std::string_view SCALING_TILES = "scalingTiles";
    static constexpr std::string_view LAYOUT_DATA = "layoutData";
    static constexpr std::string_view LAYOUT_TYPE = "layoutType";

    // The largest width, height or position a node may ask for.
    static constexpr double MAX_EXTENT = 8192;
    // Deeper trees are cut there (the rest is reported, not built).
    static constexpr int MAX_DEPTH = 64;

    // Switches that nothing in the program changes: text nodes as kit labels instead of text
    // fields, and text fields aligned to the top of their box instead of the middle.
    static inline bool USE_LABELS = false;
    static inline bool USE_TEXTFILED_VALIGN_TOP = true;

    // Parses a layout file's text; the error names `fileName`, the line and the column.
    static LayoutParseResult parseLayout(std::string_view text, std::string_view fileName);

    // Builds a fresh tree for the node (a layout's root or any node inside it). `layoutId` only
    // names the layout in the report of what the build lacked.
    static std::shared_ptr<engine::DisplayObject> buildUI(const engine::Value& uiData, std::string_view layoutId = {});

    // Walks from `uiData` along `nesting`: a text step takes the first child of that "name", a
    // whole-number step the child at that index. Null (a null Value) when a step finds nothing;
    // the node itself for an empty path.
    static engine::Value findItemDefinition(const engine::Value& uiData, const std::vector<engine::Value>& nesting);

    // Puts `to` in the place of `from` (stacking order, layout, layout data, sibling anchors
    // that pointed at `from`, name, position, scale and, with applySize, size), then removes
    // `from`, disposing it when asked. `from` without a parent is a programming error:
    // std::logic_error "UiElement needs a parent to be repaced.", and nothing changes.
    static void replaceUiElement(const std::shared_ptr<engine::DisplayObject>& from,
                                 const std::shared_ptr<engine::DisplayObject>& to, bool dispose = true,
                                 bool applySize = true);

    // While any font is registered, text nodes ignore their "fontName" and take a font by size:
    // the last entry whose maximum is at least the truncated size, else the entry without one.
    static void registerFontForOverride(std::string fontName, int maxSize = -1);
    static const std::vector<RegisteredFont>& registeredFonts();
    // The font a text node of that size and layout font name gets.
    static std::string chooseFont(double fontSize, std::string_view layoutFontName);

    // Null restores the defaults.
    static void setTextureFactory(TextureFactory factory);
    // The texture the factory gives for the id, or null: no placeholder and no report (the
    // widgets that build from named pictures decide for themselves what a missing one means).
    static std::shared_ptr<engine::Texture> findTexture(std::string_view textureId);
    static void setStringFactory(StringFactory factory);

    // The pictures compiled into the program; the program has none, so every id fails (null)
    // and the builder falls back to the plain texture.
    static std::shared_ptr<engine::Texture> defaultTextureFactory(std::string_view textureId);
    // A new opaque 100 x 100 texture of one random colour (a fraction of 0xFF0000); the id is
    // not used.
    static std::shared_ptr<engine::Texture> plainTextureFactory(std::string_view textureId);
    static std::string defaultStringFactory(std::string_view text);

    // Factories, fonts and switches back to their start (tests).
    static void resetForTests();
};

}  // namespace vortalis
