/*
 * Turns layout text into a node tree, the node tree into display objects, and later swaps single
 * objects for hand-made ones. parseLayout yields the root node; buildUI walks it through build,
 * where create makes the object for a node's type, the children follow, sibling anchors are tied,
 * and place sets the geometry last. The texture factory, string factory and override fonts sit in
 * one shared state, so they must be set before a build that is to use them. Lacking textures,
 * fonts and anchors do not stop a build: they are collected and reported together at its end.
 */
#include "utils/ui/UiBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/crypto/Hex.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/ILayoutOwner.h"
#include "engine/ui/controls/Label.h"
#include "engine/ui/layout/AnchorLayout.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/layout/TiledLayout.h"
#include "utils/Debug.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/Scale9LayoutedImage.h"
#include "utils/ui/TiledLayoutedImage.h"

namespace vortalis {

using engine::DisplayObject;
using engine::DisplayObjectContainer;
using engine::Value;

namespace {

// The look of a node whose type is none of the known ones; place() still applies the node's own
// width and height when it has them.
constexpr std::uint32_t PLACEHOLDER_COLOR = 0xFFFF00;
constexpr double PLACEHOLDER_ALPHA = 0.2;
constexpr double PLACEHOLDER_WIDTH = 210;
constexpr double PLACEHOLDER_HEIGHT = 100;
constexpr int PLAIN_TEXTURE_SIZE = 100;

// What callers have configured, shared by all builds. An empty factory means the built-in
// behaviour, and an empty font list leaves the layout's font names in force.
struct BuilderState {
    UiBuilder::TextureFactory textureFactory;
    UiBuilder::StringFactory stringFactory;
    std::vector<UiBuilder::RegisteredFont> fonts;
};

// The state is constructed on first use, so it is ready even for a caller that runs during static
// initialisation.
BuilderState& state() {
    static BuilderState instance;
    return instance;
}

// A number of a node: absent gives the default; a present value converts as the runtime would
// (null is 0); what is not finite counts as 0 so that no NaN or infinity reaches the tree.
double numberOf(const Value& node, std::string_view key, double fallback = 0) {
    const Value* value = node.find(key);
    if (!value) return fallback;
    const double n = value->toNumber();
    return std::isfinite(n) ? n : 0;
}

// Positions and sizes pass through here, so a huge number in a layout is cut to the limit.
// Negative values survive, which is right for positions; callers that need a size raise it to 0
// themselves.
double extentOf(const Value& node, std::string_view key) {
    return std::clamp(numberOf(node, key), -UiBuilder::MAX_EXTENT, UiBuilder::MAX_EXTENT);
}

// Only a real string counts: a number or null under the key reads as empty, just like an absent
// key.
std::string textOf(const Value& node, std::string_view key) {
    const Value* value = node.find(key);
    return value && value->isString() ? value->string() : std::string();
}

// Nearest whole number, halves upward.
double roundHalfUp(double value) { return std::floor(value + 0.5); }

// A boolean true does not pass here; a caller that also takes booleans has to test for them
// itself.
bool isTrueText(const Value& value) { return value.isString() && value.string() == "true"; }

// Collects what one build lacked, with the node path of each, for one report line at its end.
class BuildReport {
public:
    explicit BuildReport(std::string_view layoutId) : _layoutId(layoutId) {}

    void missing(std::string_view what, std::string_view name, const std::string& path) {
        _lines.push_back(std::string(what) + " \"" + std::string(name) + "\" at " + path);
    }
    // Writes nothing when nothing was lacking. Otherwise the entries are joined into one line,
    // such as: Layout "shop" lacks texture "coin" at root/price; font "Bold" at root/title.
    void flush() const {
        if (_lines.empty()) return;
        std::string text = "Layout \"" + (_layoutId.empty() ? std::string("(unnamed)") : _layoutId) + "\" lacks ";
        for (std::size_t i = 0; i < _lines.size(); ++i) {
            if (i > 0) text += "; ";
            text += _lines[i];
        }
        Debug::warning(text);
    }

private:
    std::string _layoutId;
    std::vector<std::string> _lines;
};

// Gives a texture in every case, so the image constructors need not deal with null. A factory that
// throws a standard exception counts the same as one that finds nothing: the id is reported and a
// plain coloured texture takes its place.
std::shared_ptr<engine::Texture> lookUpTexture(const Value& node, BuildReport& report, const std::string& path) {
    std::string id = textOf(node, "texture");
    // The id ends at its first dot, not its last: "hero.big.png" is looked up as "hero".
    if (const auto dot = id.find('.'); dot != std::string::npos) id.erase(dot);
    std::shared_ptr<engine::Texture> texture;
    try {
        const auto& factory = state().textureFactory;
        texture = factory ? factory(id) : UiBuilder::defaultTextureFactory(id);
    } catch (const std::exception&) {
        texture = nullptr;
    }
    if (!texture) {
        report.missing("texture", id, path);
        texture = UiBuilder::plainTextureFactory(id);
    }
    return texture;
}

// Reads "#FF8800" or "0xFF8800" as 0xFF8800. Text with neither prefix, or with no hex digit after
// it, gives 0, which is black.
std::uint32_t parseColor(const Value& node) {
    std::string text = textOf(node, "fontColor");
    std::string digits;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#') {
            digits += "0x";
        } else {
            digits += text[i];
        }
    }
    if (digits.size() < 3 || digits[0] != '0' || (digits[1] != 'x' && digits[1] != 'X')) return 0;
    std::uint32_t color = 0;
    std::size_t used = 0;
    for (std::size_t i = 2; i < digits.size(); ++i) {
        const int digit = engine::Hex::digitValue(digits[i]);
        // Reading stops at the first character that is not a hex digit and keeps what came before:
        // "#12zz" gives 0x12.
        if (digit < 0) break;
        color = (color << 4) | static_cast<std::uint32_t>(digit);
        ++used;
    }
    // With more than six digits the lowest 24 bits count: "0xFF112233" gives 0x112233.
    return used == 0 ? 0 : (color & 0xFFFFFF);
}

// Null means that the node asks for no anchors, and the callers then leave the object without
// anchor data. Sibling references are not read here, because the siblings may not exist yet;
// resolveSiblingAnchors adds them later.
std::shared_ptr<engine::AnchorLayoutData> anchorDataOf(const Value& node) {
    const Value layoutData = node.get(UiBuilder::LAYOUT_DATA);
    const Value* anchors = layoutData.find("anchorData");
    if (!anchors || !anchors->isObject()) return nullptr;
    auto data = engine::AnchorLayoutData::create();
    const auto side = [&](std::string_view key, void (engine::AnchorLayoutData::*set)(double)) {
        // Only a key that is present is set. Writing 0 for an absent side would pin the object to
        // that edge instead of leaving the side free.
        if (anchors->has(key)) (data.get()->*set)(std::clamp(numberOf(*anchors, key), -UiBuilder::MAX_EXTENT,
                                                              UiBuilder::MAX_EXTENT));
    };
    side("top", &engine::AnchorLayoutData::setTop);
    side("right", &engine::AnchorLayoutData::setRight);
    side("bottom", &engine::AnchorLayoutData::setBottom);
    side("left", &engine::AnchorLayoutData::setLeft);
    side("horizontalCenter", &engine::AnchorLayoutData::setHorizontalCenter);
    side("verticalCenter", &engine::AnchorLayoutData::setVerticalCenter);
    return data;
}

// A template, because the linear and tiled layouts both offer these setters and are passed by
// their own types. An absent padding is 0.
template <class Layout>
void readPaddings(Layout& layout, const Value& parameters) {
    layout.setPaddingTop(numberOf(parameters, "paddingTop"));
    layout.setPaddingBottom(numberOf(parameters, "paddingBottom"));
    layout.setPaddingLeft(numberOf(parameters, "paddingLeft"));
    layout.setPaddingRight(numberOf(parameters, "paddingRight"));
}

// The caller passes the defaults for its kind of layout. A name that is absent or not recognised
// leaves the default in place.
template <class Layout>
void readAlignments(Layout& layout, const Value& parameters, engine::HorizontalLayoutAlign horizontal,
                    engine::VerticalLayoutAlign vertical) {
    if (auto align = engine::horizontalLayoutAlignFromName(textOf(parameters, "horizontalAlign"))) horizontal = *align;
    if (auto align = engine::verticalLayoutAlignFromName(textOf(parameters, "verticalAlign"))) vertical = *align;
    layout.setHorizontalAlign(horizontal);
    layout.setVerticalAlign(vertical);
}

// The layout a "movie clip" container asks for, or null for none.
std::shared_ptr<engine::ILayout> layoutOf(const Value& node) {
    const Value layoutData = node.get(UiBuilder::LAYOUT_DATA);
    const std::string type = textOf(layoutData, UiBuilder::LAYOUT_TYPE);
    // The parameters lie under a key equal to the type itself: for the type "vertical" they are
    // read from the "vertical" entry beside it.
    const Value parameters = layoutData.get(type);
    if (type == "vertical" || type == "horizontal") {
        std::shared_ptr<engine::LinearLayout> layout;
        if (type == "vertical") {
            layout = std::make_shared<engine::VerticalLayout>();
        } else {
            layout = std::make_shared<engine::HorizontalLayout>();
            // Only the horizontal layout is switched here; the vertical one keeps the setting of
            // its class.
            layout->setUseVirtualLayout(true);
        }
        readPaddings(*layout, parameters);
        layout->setGap(numberOf(parameters, "gap"));
        // Falls back to the gap just set, so this must come after setGap. With a gap of 8 and no
        // "firstGap", the first gap is 8 too.
        layout->setFirstGap(numberOf(parameters, "firstGap", layout->gap()));
        readAlignments(*layout, parameters, engine::HorizontalLayoutAlign::Left, engine::VerticalLayoutAlign::Top);
        return layout;
    }
    if (type == "tiledRows" || type == "tiledCols") {
        std::shared_ptr<engine::TiledLayout> layout;
        if (type == "tiledRows") {
            layout = std::make_shared<engine::TiledRowsLayout>();
        } else {
            layout = std::make_shared<engine::TiledColumnsLayout>();
        }
        readPaddings(*layout, parameters);
        layout->setVerticalGap(numberOf(parameters, "verticalGap"));
        layout->setHorizontalGap(numberOf(parameters, "horizontalGap"));
        readAlignments(*layout, parameters, engine::HorizontalLayoutAlign::Center, engine::VerticalLayoutAlign::Top);
        layout->setUseSquareTiles(false);
        layout->setUseVirtualLayout(true);
        return layout;
    }
    // An anchor layout takes no parameters of its own: the anchor data on each child says where it
    // goes.
    if (type == "anchor") return std::make_shared<engine::AnchorLayout>();
    return nullptr;
}

// Null data leaves the object as it is, and an object that is no layout item is passed over
// quietly.
void setLayoutData(DisplayObject& object, std::shared_ptr<engine::AnchorLayoutData> data) {
    if (!data) return;
    if (auto* item = dynamic_cast<engine::ILayoutItem*>(&object)) item->setLayoutData(std::move(data));
}

// The flag travels with the object from create() to place(), which uses it to choose between
// scaling the object and giving it a real size.
struct Created {
    std::shared_ptr<DisplayObject> object;
    bool sizesItself = false;  // groups, scale-9 and tiled images: kept at scale +-1
};

// The text goes through the string factory when one is set and is used as written otherwise. The
// same format values feed either a Label or a TextField, as USE_LABELS says.
Created createText(const Value& node, BuildReport& report, const std::string& path) {
    const std::string sample = textOf(node, "text");
    const auto& stringFactory = state().stringFactory;
    std::string text = stringFactory ? stringFactory(sample) : sample;
    const double fontSize = numberOf(node, "fontSize", 12);
    engine::TextFormat format;
    // The choice uses the size as the layout gives it, while the format below gets a size held
    // between 0 and the limit.
    format.font = UiBuilder::chooseFont(fontSize, textOf(node, "fontName"));
    format.size = std::clamp(fontSize, 0.0, UiBuilder::MAX_EXTENT);
    format.color = parseColor(node);
    format.horizontalAlign = engine::horizontalAlignFromName(textOf(node, "alignment")).value_or(engine::HorizontalAlign::Left);
    format.verticalAlign = UiBuilder::USE_TEXTFILED_VALIGN_TOP ? engine::VerticalAlign::Top : engine::VerticalAlign::Center;
    format.bold = node.get("bold").toBoolean();
    format.italic = node.get("italic").toBoolean();
    // The check is on the chosen font, which may be an override and not the one the layout names.
    // A font that is not registered is reported, and the text is still made.
    if (!engine::FontRegistry::hasFont(format.font)) report.missing("font", format.font, path);
    const double width = std::max(0.0, extentOf(node, "width"));
    const double height = std::max(0.0, extentOf(node, "height"));
    if (UiBuilder::USE_LABELS) {
        auto label = engine::Label::create(text);
        const auto& properties = label->textRendererProperties();
        // A label takes its font settings as named properties, so the values already in format are
        // copied over one by one.
        properties->set("font", format.font);
        properties->set("size", format.size);
        properties->set("color", static_cast<double>(format.color));
        properties->set("bold", format.bold);
        properties->set("italic", format.italic);
        properties->set("horizontalAlign", textOf(node, "alignment"));
        label->setSize(width, height);
        return {label, false};
    }
    return {engine::TextField::create(width, height, std::move(text), std::move(format)), false};
}

// Makes the object for one node, without its children, name or place. It returns an object for any
// type, known or not, which build relies on when it dereferences the result unchecked.
Created create(const Value& node, BuildReport& report, const std::string& path) {
    const std::string type = textOf(node, "type");
    if (type == "movie clip") {
        // A scaling grid turns a "movie clip" from a container into a single scale-9 image, and no
        // group or layout is made for it.
        const Value grid = node.get(UiBuilder::SCALING_GRID_RECT);
        if (grid.isObject()) {
            const double left = numberOf(grid, "left");
            const double top = numberOf(grid, "top");
            // Width and height are rounded from the difference of the edges, not from the rounded
            // edges: left 10.4 and right 50.6 give x 10 and width 40, where rounded edges would
            // give 41.
            const engine::Rectangle rect{roundHalfUp(left), roundHalfUp(top),
                                         roundHalfUp(numberOf(grid, "right") - left),
                                         roundHalfUp(numberOf(grid, "bottom") - top)};
            auto image = Scale9LayoutedImage::create(lookUpTexture(node, report, path), rect);
            image->setTiled(isTrueText(node.get(UiBuilder::SCALING_TILES)));
            setLayoutData(*image, anchorDataOf(node));
            return {image, true};
        }
        auto group = engine::LayoutGroup::create();
        group->setLayout(layoutOf(node));
        group->setLayoutData(anchorDataOf(node));
        return {group, true};
    }
    if (type == "bitmap") {
        const Value tiles = node.get(UiBuilder::SCALING_TILES);
        // Both a boolean true and the text "true" ask for tiling here, while the scale-9 branch
        // above takes only the text.
        if ((tiles.isBoolean() && tiles.boolean()) || isTrueText(tiles)) {
            auto image = TiledLayoutedImage::create(lookUpTexture(node, report, path));
            setLayoutData(*image, anchorDataOf(node));
            return {image, true};
        }
        auto image = LayoutedImage::create(lookUpTexture(node, report, path));
        setLayoutData(*image, anchorDataOf(node));
        return {image, false};
    }
    if (type == "text") return createText(node, report, path);
    if (type == "button") {
        auto group = engine::LayoutGroup::create();
        // A black quad of the node's size goes in first, so what the node's children add lies
        // above it.
        group->addChild(engine::Quad::create(std::max(0.0, extentOf(node, "width")),
                                             std::max(0.0, extentOf(node, "height")), 0x000000));
        group->setLayoutData(anchorDataOf(node));
        return {group, true};
    }
    auto placeholder = engine::Quad::create(PLACEHOLDER_WIDTH, PLACEHOLDER_HEIGHT, PLACEHOLDER_COLOR);
    placeholder->setAlpha(PLACEHOLDER_ALPHA);
    return {placeholder, false};
}

// Sets pivot, position, scale and size, in that order. It runs after the children are added, so an
// object that takes its size from its content already has that content.
void place(DisplayObject& object, const Value& node, bool sizesItself) {
    if (node.has("left") && node.has("top")) {
        // The pivot is the distance from the object's left and top edges to its x and y: x 100.5
        // rounds to 101, left 80.7 is cut to 80, and the pivot is 21. Both "left" and "top" must
        // be present, or the pivot is not touched.
        object.setPivot(roundHalfUp(extentOf(node, "x")) - std::trunc(extentOf(node, "left")),
                        roundHalfUp(extentOf(node, "y")) - std::trunc(extentOf(node, "top")));
    }
    const Value matrix = node.get("matrix");
    if (matrix.isObject()) {
        const auto entry = [&](std::string_view key, double fallback) {
            // An absent entry takes its identity value, so a matrix with only "tx" and "ty" moves
            // the object without scaling it.
            return std::clamp(numberOf(matrix, key, fallback), -UiBuilder::MAX_EXTENT, UiBuilder::MAX_EXTENT);
        };
        object.setTransformationMatrix(engine::Matrix{entry("a", 1), entry("b", 0), entry("c", 0), entry("d", 1),
                                                      entry("tx", 0), entry("ty", 0)});
    } else {
        object.setPosition(extentOf(node, "x"), extentOf(node, "y"));
        // Without a matrix, a size is applied only when the node states it, and it is rounded up:
        // 99.2 becomes 100.
        if (node.has("width")) object.setWidth(std::ceil(std::max(0.0, extentOf(node, "width"))));
        if (node.has("height")) object.setHeight(std::ceil(std::max(0.0, extentOf(node, "height"))));
    }
    // Read before the scale and size are set again below, so both x corrections rest on the same
    // answer.
    const bool mirrored = object.scaleX() < 0;
    // A mirrored object is rounded up here and moved one unit left at the end: 50.3 goes to 51 and
    // then to 50, a whole 50 goes to 49.
    object.setX(mirrored ? std::ceil(object.x()) : std::floor(object.x()));
    object.setY(std::floor(object.y()));
    if (sizesItself) {
        // These objects lay out or slice their content at a real size, so scaling is dropped and
        // only the mirroring sign is kept. With a matrix "a" of -2 and a width of 80, the scale
        // becomes -1 and the width 80. An absent width or height counts as 0 here.
        object.setScaleX(object.scaleX() < 0 ? -1 : 1);
        object.setScaleY(object.scaleY() < 0 ? -1 : 1);
        object.setWidth(std::ceil(std::max(0.0, extentOf(node, "width"))));
        object.setHeight(std::ceil(std::max(0.0, extentOf(node, "height"))));
    }
    if (mirrored) object.setX(object.x() - 1);
}

// Null covers three cases alike: the object is no layout item, it has no layout data, or its data
// is of another kind.
std::shared_ptr<engine::AnchorLayoutData> anchorsOf(const DisplayObject& object) {
    const auto* item = dynamic_cast<const engine::ILayoutItem*>(&object);
    if (!item) return nullptr;
    return std::dynamic_pointer_cast<engine::AnchorLayoutData>(item->layoutData());
}

// Sibling references are resolved once every child exists, so a node may name a sibling that
// comes later in "children".
void resolveSiblingAnchors(DisplayObjectContainer& container, const std::vector<Value>& childNodes,
                           BuildReport& report, const std::string& path) {
    using Setter = void (engine::AnchorLayoutData::*)(const std::shared_ptr<DisplayObject>&);
    // Ties an anchor side to the key that names its sibling and to the setter that takes that
    // sibling.
    struct Side {
        std::string_view key;
        std::string_view reference;
        Setter set;
    };
    // For example, "left" 10 with "instanceleft" "icon" measures the 10 units from the sibling
    // named "icon" and not from the container.
    static const Side sides[] = {
        {"left", "instanceleft", &engine::AnchorLayoutData::setLeftAnchorDisplayObject},
        {"right", "instanceright", &engine::AnchorLayoutData::setRightAnchorDisplayObject},
        {"top", "instancetop", &engine::AnchorLayoutData::setTopAnchorDisplayObject},
        {"bottom", "instancebottom", &engine::AnchorLayoutData::setBottomAnchorDisplayObject},
        {"horizontalCenter", "instancehorizontalCenter",
         &engine::AnchorLayoutData::setHorizontalCenterAnchorDisplayObject},
        {"verticalCenter", "instanceverticalCenter", &engine::AnchorLayoutData::setVerticalCenterAnchorDisplayObject},
    };
    const int count = std::min<int>(container.numChildren(), static_cast<int>(childNodes.size()));
    for (int i = 0; i < count; ++i) {
        auto anchors = anchorsOf(*container.getChildAt(i));
        if (!anchors) continue;
        const Value anchorData = childNodes[static_cast<std::size_t>(i)].get(UiBuilder::LAYOUT_DATA).get("anchorData");
        for (const Side& side : sides) {
            // A sibling name counts only together with its distance: "instanceleft" without "left"
            // is ignored and not reported.
            if (!anchorData.has(side.key)) continue;
            const std::string reference = textOf(anchorData, side.reference);
            if (reference.empty()) continue;
            // Lookup by name works because build names each child before handing it to its parent.
            // An unknown name is reported, and that side keeps its distance with no sibling set.
            if (auto sibling = container.getChildByName(reference)) {
                (anchors.get()->*side.set)(sibling);
            } else {
                report.missing("anchor sibling", reference, path + "/" + container.getChildAt(i)->name());
            }
        }
    }
}

// A nameless node appears by its place in the "children" list, as in "root/panel/[2]".
std::string childPath(const std::string& parent, const Value& node, std::size_t index) {
    const std::string name = textOf(node, "name");
    return parent + "/" + (name.empty() ? "[" + std::to_string(index) + "]" : name);
}

// Builds one node and everything below it, children first. The order matters: siblings can be tied
// only when all of them exist, and the name must be set before the parent looks its children up.
std::shared_ptr<DisplayObject> build(const Value& node, BuildReport& report, const std::string& path, int depth) {
    Created created = create(node, report, path);
    DisplayObject& object = *created.object;
    const Value children = node.get("children");
    if (children.isArray() && children.size() > 0) {
        auto* container = object.asContainer();
        // The root has depth 0. A node at the limit is still made, but its children are left out
        // with a single report, which bounds the recursion however deep the data goes.
        if (depth >= UiBuilder::MAX_DEPTH) {
            report.missing("room for the nodes below", std::to_string(UiBuilder::MAX_DEPTH) + " levels", path);
        } else if (container) {
            std::vector<Value> childNodes;
            childNodes.reserve(children.size());
            for (std::size_t i = 0; i < children.size(); ++i) {
                const Value child = children.at(i);
                // An entry that is no object is left out of the container and of childNodes alike,
                // so it does not shift one against the other. The index in the path still counts
                // it, and so matches the layout file.
                if (!child.isObject()) continue;
                container->addChild(build(child, report, childPath(path, child, i), depth + 1));
                childNodes.push_back(child);
            }
            resolveSiblingAnchors(*container, childNodes, report, path);
        }
    }
    const std::string name = textOf(node, "name");
    if (!name.empty()) object.setName(name);
    place(object, node, created.sizesItself);
    // A member of a local is not moved on return by itself, hence the explicit move; the reference
    // taken above still points at the same object.
    return std::move(created.object);
}

}  // namespace

// Gives either a root node or an error text with the file name, never both.
LayoutParseResult UiBuilder::parseLayout(std::string_view text, std::string_view fileName) {
    LayoutParseResult result;
    const engine::JsonParseResult parsed = engine::Json::parse(text);
    if (!parsed.ok()) {
        std::size_t line = 1, column = 1;
        for (std::size_t i = 0; i < parsed.offset && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        result.error = "Layout file " + std::string(fileName) + ", line " + std::to_string(line) + ", column " +
                       std::to_string(column) + ": " + parsed.error;
        return result;
    }
    if (!parsed.value.isObject()) {
        result.error = "Layout file " + std::string(fileName) + ": the root is not a node object";
        return result;
    }
    result.root = parsed.value;
    return result;
}

// Data that is not an object is built as an empty node, which comes out as the placeholder, so the
// caller gets an object either way. The report is written once the whole tree stands.
std::shared_ptr<DisplayObject> UiBuilder::buildUI(const Value& uiData, std::string_view layoutId) {
    BuildReport report(layoutId);
    const std::string rootName = textOf(uiData, "name");
    auto root = build(uiData.isObject() ? uiData : Value::object(), report, rootName.empty() ? "root" : rootName, 0);
    report.flush();
    return root;
}

// Follows the steps down through "children": a text picks the first child of that name, a whole
// number the child at that place, counted from 0. The steps "panel" and 2 lead to the third child
// of "panel". Without steps the node itself is returned; a step that leads nowhere gives null.
Value UiBuilder::findItemDefinition(const Value& uiData, const std::vector<Value>& nesting) {
    Value current = uiData;
    for (const Value& step : nesting) {
        const Value children = current.get("children");
        if (!children.isArray()) return nullptr;
        if (step.isString()) {
            Value found;
            for (std::size_t i = 0; i < children.size(); ++i) {
                const Value child = children.at(i);
                if (child.isObject() && textOf(child, "name") == step.string()) {
                    found = child;
                    break;
                }
            }
            // Undefined can only mean that no child matched, since a match is always an object.
            if (found.isUndefined()) return nullptr;
            current = found;
        } else if (step.isNumber() && std::trunc(step.number()) == step.number()) {
            const double index = step.number();
            // The range is checked while the index is still a double, because converting a
            // negative or oversized one to size_t would not be defined.
            if (index < 0 || index >= static_cast<double>(children.size())) return nullptr;
            current = children.at(static_cast<std::size_t>(index));
        } else {
            return nullptr;
        }
    }
    return current;
}

namespace {

// The layout of a layout group or of a control that lays its items out (a list, a scroll
// container); null when the object has no layout property at all.
const std::shared_ptr<engine::ILayout>* layoutOf(DisplayObject& object) {
    // The result points at the object's own layout member, so a null pointer (no such property)
    // differs from a pointer to an empty layout (none set). It is valid only while the object
    // lives.
    if (auto* group = dynamic_cast<engine::LayoutGroup*>(&object)) return &group->layout();
    if (auto* owner = dynamic_cast<engine::ILayoutOwner*>(&object)) return &owner->layout();
    return nullptr;
}

// A placeholder's layout goes on to the control in its place, so a list that replaces a
// "horizontal" placeholder lays its rows out as the layout file says. Between two groups the
// layout is handed over as it is, "none" included; a list or scroll container is never left
// without a layout, since it always lays its items out.
void handOverLayout(DisplayObject& from, DisplayObject& to) {
    const auto* fromLayout = layoutOf(from);
    if (!fromLayout || !layoutOf(to)) return;
    // The layout is shared, not taken away: the old object still holds it until it goes.
    std::shared_ptr<engine::ILayout> layout = *fromLayout;
    if (auto* group = dynamic_cast<engine::LayoutGroup*>(&to)) {
        group->setLayout(std::move(layout));
    } else if (auto* owner = dynamic_cast<engine::ILayoutOwner*>(&to); owner && layout) {
        owner->setLayout(std::move(layout));
    }
}

}  // namespace

// Puts one object in the exact place of another, with its layout, anchors, name, position and
// scale, and its size if applySize is set. Throws when either object is null or the old one has no
// parent, before anything is changed.
void UiBuilder::replaceUiElement(const std::shared_ptr<DisplayObject>& from, const std::shared_ptr<DisplayObject>& to,
                                 bool dispose, bool applySize) {
    if (!from || !to || !from->parent()) throw std::logic_error("UiElement needs a parent to be repaced.");
    DisplayObjectContainer* parent = from->parent();
    // The new object is added at the end and then trades places with the old one, so the siblings
    // keep their order: a, from, b becomes a, from, b, to, then a, to, b, from, and the removal
    // below leaves a, to, b.
    parent->addChild(to);
    parent->swapChildren(to.get(), from.get());

    handOverLayout(*from, *to);
    if (auto* toItem = dynamic_cast<engine::ILayoutItem*>(to.get())) {
        if (auto* fromItem = dynamic_cast<engine::ILayoutItem*>(from.get())) {
            toItem->setLayoutData(fromItem->layoutData());
            toItem->setIncludeInLayout(fromItem->includeInLayout());
        }
    }
    // Siblings anchored to the old object are pointed at the new one while the old one is still
    // there; otherwise their anchors would refer to an object outside the container.
    for (const auto& child : parent->children()) {
        if (auto anchors = anchorsOf(*child)) anchors->replaceAnchorDisplayObject(from.get(), to);
    }
    to->setName(from->name());
    to->setPosition(from->x(), from->y());
    to->setScaleX(from->scaleX());
    to->setScaleY(from->scaleY());
    // Size follows scale, because a scale set afterwards would change the size just given.
    if (applySize) {
        to->setWidth(from->width());
        to->setHeight(from->height());
    }
    // This comes last: everything above still reads from the old object, which may be disposed of
    // here.
    from->removeFromParent(dispose);
}

// Adds a font for sizes up to maxSize, or one without a limit for -1. The whole list is put in
// order again on each call, since chooseFont depends on that order.
void UiBuilder::registerFontForOverride(std::string fontName, int maxSize) {
    auto& fonts = state().fonts;
    fonts.push_back({std::move(fontName), maxSize});
    // Sorted by the maximum compared as decimal text, then reversed: the entry without a
    // maximum ("-1") ends up last, where the choice starts from.
    std::stable_sort(fonts.begin(), fonts.end(), [](const RegisteredFont& a, const RegisteredFont& b) {
        return std::to_string(a.maxSize) < std::to_string(b.maxSize);
    });
    std::reverse(fonts.begin(), fonts.end());
}

// This is the live list, not a copy: a later registration reorders it and can invalidate iterators
// held on it.
const std::vector<UiBuilder::RegisteredFont>& UiBuilder::registeredFonts() { return state().fonts; }

// Once a font is registered, the layout's own font name no longer counts. The last entry is the
// starting choice, and a later entry whose maximum fits replaces an earlier one. With maxima 30,
// 20 and -1 in the list, size 15 takes the font for 20, size 25 the one for 30, and size 40 the
// one without a maximum.
std::string UiBuilder::chooseFont(double fontSize, std::string_view layoutFontName) {
    const auto& fonts = state().fonts;
    if (fonts.empty()) return std::string(layoutFontName);
    // The size is cut to a whole number, so 20.9 still fits a maximum of 20.
    const double size = std::isfinite(fontSize) ? std::trunc(fontSize) : 0;
    std::string chosen = fonts.back().fontName;
    for (const RegisteredFont& font : fonts) {
        if (font.maxSize != -1 && font.maxSize >= size) chosen = font.fontName;
    }
    return chosen;
}

// An empty function brings the default lookup back.
void UiBuilder::setTextureFactory(TextureFactory factory) { state().textureFactory = std::move(factory); }

// Unlike the lookup during a build, this one uses the id uncut, reports nothing and offers no
// substitute: the caller must be ready for null.
std::shared_ptr<engine::Texture> UiBuilder::findTexture(std::string_view textureId) {
    const auto& factory = state().textureFactory;
    try {
        return factory ? factory(textureId) : defaultTextureFactory(textureId);
    } catch (const std::exception&) {
        return nullptr;
    }
}

void UiBuilder::setStringFactory(StringFactory factory) { state().stringFactory = std::move(factory); }

// Finds nothing, so a build without a texture factory reports its textures as lacking and shows
// plain ones.
std::shared_ptr<engine::Texture> UiBuilder::defaultTextureFactory(std::string_view) { return nullptr; }

// The colour is drawn anew on each call, whatever the id, and the top byte makes it fully opaque.
std::shared_ptr<engine::Texture> UiBuilder::plainTextureFactory(std::string_view) {
    const auto rgb = static_cast<std::uint32_t>(16711680.0 * engine::UnseededRandom::next());
    return engine::Texture::fromColor(PLAIN_TEXTURE_SIZE, PLAIN_TEXTURE_SIZE, 0xFF000000u | (rgb & 0xFFFFFF));
}

std::string UiBuilder::defaultStringFactory(std::string_view text) { return std::string(text); }

// The two flags are not part of BuilderState, so replacing the state does not reach them and they
// are set back one by one.
void UiBuilder::resetForTests() {
    state() = BuilderState{};
    USE_LABELS = false;
    USE_TEXTFILED_VALIGN_TOP = true;
}

}  // namespace vortalis
