// The layout builder over one fixture layout holding every node kind and the placement edge
// cases, plus the operations around it (font override, find, replace, parse errors).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/display/Mesh.h"
#include "engine/display/Texture.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ScrollContainer.h"
#include "engine/ui/layout/AnchorLayout.h"
#include "engine/ui/layout/AnchorLayoutData.h"
#include "engine/ui/layout/LayoutGroup.h"
#include "engine/ui/layout/LinearLayout.h"
#include "engine/ui/layout/TiledLayout.h"
#include "support/LogCapture.h"
#include "utils/ui/LayoutedImage.h"
#include "utils/ui/Scale9LayoutedImage.h"
#include "utils/ui/TiledLayoutedImage.h"
#include "utils/ui/UiBuilder.h"

using namespace vortalis;
using engine::Value;

namespace {

// Tests find the nodes by name, so a rename has to be carried into them. Two things hang on
// position: the unnamed clip stays last because it is read through numChildren() - 1, and status
// stays behind forward because that pair shows an anchor pointing ahead in the array.
const char* const kFixture = R"({
  "type": "movie clip", "name": "screen", "x": 0, "y": 0, "width": 1024, "height": 768,
  "layoutData": {"layoutType": "anchor"},
  "children": [
    {"type": "bitmap", "name": "mirrored", "texture": "hero.png", "x": 699, "y": 10, "left": 427, "top": 10,
     "width": 272, "height": 50, "matrix": {"a": -1, "b": 0, "c": 0, "d": 1, "tx": 699, "ty": 10}},
    {"type": "bitmap", "name": "pivoted", "texture": "missingOne", "x": 12.6, "y": 5, "left": 10, "top": 5,
     "width": 30, "height": 20},
    {"type": "movie clip", "name": "scaledClip", "x": 0, "y": 0, "width": 281.7, "height": 123,
     "matrix": {"a": 1.5, "b": 0, "c": 0, "d": 0.68, "tx": 40.7, "ty": 60.2},
     "layoutData": {"layoutType": "vertical", "vertical": {"gap": 4, "paddingTop": null, "horizontalAlign": "center"},
                    "horizontal": {"gap": 99}},
     "children": [{"type": "bitmap", "name": "inside", "texture": "hero", "x": 0, "y": 0, "width": 10, "height": 10}]},
    {"type": "movie clip", "name": "frame", "texture": "backgroundNeutral.jpg", "x": 0, "y": 0, "width": 300,
     "height": 68, "scalingGridRect": {"left": 83, "top": 17.5, "right": 134.45, "bottom": 48}, "scalingTiles": "true"},
    {"type": "movie clip", "name": "frameBoolTiles", "texture": "hero", "width": 100, "height": 60,
     "scalingGridRect": {"left": 10, "top": 10, "right": 40, "bottom": 40}, "scalingTiles": true},
    {"type": "bitmap", "name": "tiles", "texture": "hero", "scalingTiles": true, "width": 120, "height": 60},
    {"type": "bitmap", "name": "plainTiles", "texture": "hero", "scalingTiles": "false", "width": 100, "height": 100},
    {"type": "text", "name": "small", "text": "Hi", "fontName": "Arial", "fontSize": 13, "fontColor": "#352913",
     "alignment": "right", "width": 80.2, "height": 20},
    {"type": "text", "name": "smallish", "text": "Hi", "fontName": "Arial", "fontSize": 13.9, "width": 80, "height": 20},
    {"type": "text", "name": "large", "text": "Hi", "fontName": "Arial", "fontSize": 14, "fontColor": "nonsense",
     "width": 80, "height": 20},
    {"type": "button", "name": "btn", "x": 5, "y": 6, "width": 40, "height": 20,
     "children": [{"type": "text", "name": "caption", "text": "Go", "fontSize": 12, "width": 40, "height": 20}]},
    {"type": "shape", "name": "odd", "x": 3, "y": 4},
    {"name": "noKind"},
    {"type": "movie clip", "name": "forward", "width": 50, "height": 30,
     "layoutData": {"anchorData": {"right": 0, "instanceright": "status", "top": 0, "instancetop": ""}}},
    {"type": "movie clip", "name": "centered", "width": 40, "height": 40,
     "layoutData": {"anchorData": {"left": 100, "instanceleft": "", "instancetop": "headerContainer",
                                   "verticalCenter": 0}}},
    {"type": "movie clip", "name": "dangling", "width": 40, "height": 40,
     "layoutData": {"anchorData": {"left": 5, "instanceleft": "nobodyHere"}}},
    {"type": "movie clip", "name": "status", "width": 100, "height": 30,
     "layoutData": {"anchorData": {"right": 10, "top": 0}}},
    {"type": "movie clip", "name": "headerContainer", "width": 100, "height": 30},
    {"type": "movie clip", "name": "row", "layoutData": {"layoutType": "horizontal"}},
    {"type": "movie clip", "name": "rows", "layoutData": {"layoutType": "tiledRows", "tiledRows": {"verticalGap": 3}}},
    {"type": "movie clip", "name": "cols", "layoutData": {"layoutType": "tiledCols"}},
    {"type": "movie clip", "name": "none", "layoutData": {"layoutType": "none"}},
    {"type": "movie clip", "name": "untyped", "layoutData": {"anchorData": {"left": 1}}},
    {"type": "movie clip", "name": "", "width": 10, "height": 10}
  ]
})";

// UiBuilder keeps its texture factory and font overrides in static state that outlives a test, so
// they are set up before each test and dropped after it. The factory captures this fixture, and a
// builder left holding it would call into a destroyed object.
class UiBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        UiBuilder::resetForTests();
        hero = engine::Texture::fromColor(50, 50, 0xFF336699);
        toastBox = engine::Texture::fromColor(218, 68, 0xFF00CE18);
        UiBuilder::setTextureFactory([this](std::string_view id) -> std::shared_ptr<engine::Texture> {
            asked.emplace_back(id);
            if (id == "hero") return hero;
            if (id == "backgroundNeutral") return toastBox;
            return nullptr;
        });
        // The first override has no size limit, the second is for sizes up to 13. Only override
        // names are registered here, so a build also reports OpenSans-Small as a font it lacks.
        UiBuilder::registerFontForOverride("OpenSans-Light");
        UiBuilder::registerFontForOverride("OpenSans-Small", 13);
        layout = engine::Json::parse(kFixture).value;
        ASSERT_TRUE(layout.isObject());
    }
    void TearDown() override { UiBuilder::resetForTests(); }

    // Each call builds a separate tree from the same parsed layout, so replacing objects in one
    // tree does not touch the next. The check is an EXPECT because gtest's ASSERT macros need a
    // function returning void; on a failure null goes back to the caller.
    std::shared_ptr<engine::LayoutGroup> buildRoot() {
        auto built = UiBuilder::buildUI(layout, "fixture");
        auto root = std::dynamic_pointer_cast<engine::LayoutGroup>(built);
        EXPECT_TRUE(root);
        return root;
    }
    // A missing child and one of another type both give null, with a failure that does not end the
    // test. The cast also accepts classes derived from T, so it does not prove the exact kind.
    template <class T>
    std::shared_ptr<T> child(const std::shared_ptr<engine::LayoutGroup>& root, const char* name) {
        auto found = std::dynamic_pointer_cast<T>(root->getChildByName(name));
        EXPECT_TRUE(found) << name << " is not of the mapped type";
        return found;
    }

    std::shared_ptr<engine::Texture> hero;
    std::shared_ptr<engine::Texture> toastBox;
    std::vector<std::string> asked;
    Value layout;
    test::LogCapture log;
};

std::shared_ptr<engine::AnchorLayoutData> anchorsOf(const std::shared_ptr<engine::DisplayObject>& object) {
    auto* item = dynamic_cast<engine::ILayoutItem*>(object.get());
    return item ? std::dynamic_pointer_cast<engine::AnchorLayoutData>(item->layoutData()) : nullptr;
}

}  // namespace

TEST_F(UiBuilderTest, EveryNodeKindBuildsToItsMappedType) {
    auto root = buildRoot();
    ASSERT_TRUE(root);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::AnchorLayout>(root->layout()));
    child<Scale9LayoutedImage>(root, "frame");
    child<TiledLayoutedImage>(root, "tiles");
    auto plain = child<LayoutedImage>(root, "plainTiles");
    // The node gives scalingTiles as the text "false", and a non-empty text must not count as
    // true.
    EXPECT_FALSE(std::dynamic_pointer_cast<TiledLayoutedImage>(root->getChildByName("plainTiles")));
    child<engine::TextField>(root, "small");

    // The layout gives btn a single child, but the built group has two: the builder puts a quad as
    // wide as the node at index 0, which moves the caption to index 1.
    auto button = child<engine::LayoutGroup>(root, "btn");
    ASSERT_EQ(button->numChildren(), 2);
    auto back = std::dynamic_pointer_cast<engine::Quad>(button->getChildAt(0));
    ASSERT_TRUE(back) << "the black rectangle lies behind the button's own children";
    EXPECT_EQ(back->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(back->width(), 40);
    EXPECT_EQ(button->getChildAt(1)->name(), "caption");

    for (const char* name : {"odd", "noKind"}) {
        SCOPED_TRACE(name);
        auto placeholder = std::dynamic_pointer_cast<engine::Quad>(root->getChildByName(name));
        ASSERT_TRUE(placeholder);
        EXPECT_EQ(placeholder->color(), 0xFFFF00u);
        EXPECT_DOUBLE_EQ(placeholder->alpha(), 0.2);
        EXPECT_DOUBLE_EQ(placeholder->width(), 210);
        EXPECT_DOUBLE_EQ(placeholder->height(), 100);
    }
    EXPECT_EQ(root->getChildAt(root->numChildren() - 1)->name(), "") << "an empty name leaves the object unnamed";

    struct LayoutCase {
        const char* name;
        bool vertical, horizontal, tiledRows, tiledCols;
    };
    // untyped has anchorData but no layoutType. Anchor data places a group in its parent and does
    // not give it a layout for its own children, so it ends without one, just as none does.
    for (const LayoutCase& c : {LayoutCase{"scaledClip", true, false, false, false},
                                LayoutCase{"row", false, true, false, false}, LayoutCase{"rows", false, false, true, false},
                                LayoutCase{"cols", false, false, false, true}, LayoutCase{"none", false, false, false, false},
                                LayoutCase{"untyped", false, false, false, false}}) {
        SCOPED_TRACE(c.name);
        auto group = child<engine::LayoutGroup>(root, c.name);
        const auto& layoutObject = group->layout();
        EXPECT_EQ(std::dynamic_pointer_cast<engine::VerticalLayout>(layoutObject) != nullptr, c.vertical);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::HorizontalLayout>(layoutObject) != nullptr, c.horizontal);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TiledRowsLayout>(layoutObject) != nullptr, c.tiledRows);
        EXPECT_EQ(std::dynamic_pointer_cast<engine::TiledColumnsLayout>(layoutObject) != nullptr, c.tiledCols);
        if (!c.vertical && !c.horizontal && !c.tiledRows && !c.tiledCols) { EXPECT_FALSE(layoutObject); }
    }
    // scaledClip also carries a horizontal block with gap 99, which must not leak in here.
    // firstGap is not in the file and follows gap, so it is 4 as well.
    auto vertical = std::dynamic_pointer_cast<engine::VerticalLayout>(child<engine::LayoutGroup>(root, "scaledClip")->layout());
    EXPECT_DOUBLE_EQ(vertical->gap(), 4) << "only the parameters named after the layout type are read";
    EXPECT_DOUBLE_EQ(vertical->firstGap(), 4);
    EXPECT_DOUBLE_EQ(vertical->paddingTop(), 0) << "a null number counts as 0";
    EXPECT_EQ(vertical->horizontalAlign(), engine::HorizontalLayoutAlign::Center);
    auto horizontal = std::dynamic_pointer_cast<engine::HorizontalLayout>(child<engine::LayoutGroup>(root, "row")->layout());
    EXPECT_TRUE(horizontal->useVirtualLayout());
    auto rows = std::dynamic_pointer_cast<engine::TiledRowsLayout>(child<engine::LayoutGroup>(root, "rows")->layout());
    EXPECT_DOUBLE_EQ(rows->verticalGap(), 3);
    EXPECT_FALSE(rows->useSquareTiles());
    EXPECT_EQ(rows->horizontalAlign(), engine::HorizontalLayoutAlign::Center);
    (void)plain;
}

TEST_F(UiBuilderTest, PlacementKeepsTheWholeUnitGrid) {
    auto root = buildRoot();
    ASSERT_TRUE(root);

    // x less left would be 699 - 427 = 272, but a node with a matrix does not get that pivot.
    // Scale and position come from the matrix: a is -1, and tx 699 comes out one unit less, as
    // 698, for this mirrored picture.
    auto mirrored = child<LayoutedImage>(root, "mirrored");
    EXPECT_DOUBLE_EQ(mirrored->scaleX(), -1);
    EXPECT_DOUBLE_EQ(mirrored->pivotX(), 0) << "a matrix sets the pivot back to 0";
    EXPECT_DOUBLE_EQ(mirrored->x(), 698);

    // Without a matrix the pivot is the position less the anchor, rounded: 12.6 - 10 = 2.6 gives
    // 3, and 5 - 5 gives 0. The position loses its fraction instead, so 12.6 becomes 12, not 13.
    auto pivoted = child<LayoutedImage>(root, "pivoted");
    EXPECT_DOUBLE_EQ(pivoted->pivotX(), 3);
    EXPECT_DOUBLE_EQ(pivoted->pivotY(), 0);
    EXPECT_DOUBLE_EQ(pivoted->x(), 12);
    EXPECT_DOUBLE_EQ(pivoted->y(), 5);

    // A clip with children does not take the matrix scale of 1.5 by 0.68; its scale stays 1 and
    // its size comes from the node, 281.7 going up to 282. The shift does come from the matrix,
    // with 40.7 and 60.2 cut to 40 and 60.
    auto scaled = child<engine::LayoutGroup>(root, "scaledClip");
    EXPECT_DOUBLE_EQ(scaled->scaleX(), 1);
    EXPECT_DOUBLE_EQ(scaled->scaleY(), 1);
    EXPECT_DOUBLE_EQ(scaled->width(), 282);
    EXPECT_DOUBLE_EQ(scaled->height(), 123);
    EXPECT_DOUBLE_EQ(scaled->x(), 40);
    EXPECT_DOUBLE_EQ(scaled->y(), 60);

    // Left 83 and top 17.5 become 83 and 18. The width is 134.45 - 83 = 51.45, so 51, and the
    // height is 48 - 17.5 = 30.5, so 31. Rounding the corners first would give a height of 48 - 18
    // = 30.
    auto frame = child<Scale9LayoutedImage>(root, "frame");
    EXPECT_EQ(frame->scale9Grid(), (engine::Rectangle{83, 18, 51, 31})) << "differences rounded, not the corners";
    EXPECT_TRUE(frame->tiled());
    // The JSON value true does not tile a nine-slice node, although on the bitmap named tiles it
    // makes a tiled image. The two kinds of node read the flag differently.
    EXPECT_FALSE(child<Scale9LayoutedImage>(root, "frameBoolTiles")->tiled()) << "only the text \"true\" tiles";

    auto small = child<engine::TextField>(root, "small");
    EXPECT_EQ(small->format().color, 0x352913u);
    EXPECT_EQ(small->format().horizontalAlign, engine::HorizontalAlign::Right);
    EXPECT_EQ(small->format().verticalAlign, engine::VerticalAlign::Top);
    // The box is widened to a whole unit: 80.2 gives 81, where plain rounding would give 80.
    EXPECT_DOUBLE_EQ(small->boxWidth(), 81);
    EXPECT_EQ(child<engine::TextField>(root, "large")->format().color, 0u) << "an unreadable colour is black";
}

TEST_F(UiBuilderTest, FontsAreChosenBySizeWhileOverridesAreRegistered) {
    auto root = buildRoot();
    ASSERT_TRUE(root);
    // A limit of 13 covers sizes below 14, so 13.9 still gets the small font and 14 gets the one
    // without a limit.
    EXPECT_EQ(child<engine::TextField>(root, "small")->format().font, "OpenSans-Small");
    EXPECT_EQ(child<engine::TextField>(root, "smallish")->format().font, "OpenSans-Small");
    EXPECT_EQ(child<engine::TextField>(root, "large")->format().font, "OpenSans-Light");

    UiBuilder::resetForTests();
    EXPECT_EQ(UiBuilder::chooseFont(13, "Arial"), "Arial") << "with no override the layout's font is used";
    // Small, with limit 13, is the answer for size 8 too, although Tiny's limit of 9 is nearer.
    // Size 40 is above both limits and is left to Big, which has none.
    UiBuilder::registerFontForOverride("Tiny", 9);
    UiBuilder::registerFontForOverride("Big");
    UiBuilder::registerFontForOverride("Small", 13);
    // Ordered by the maximum as text ("9" after "13"), and the last entry that fits wins.
    EXPECT_EQ(UiBuilder::chooseFont(8, "Arial"), "Small");
    EXPECT_EQ(UiBuilder::chooseFont(13.9, "Arial"), "Small");
    EXPECT_EQ(UiBuilder::chooseFont(12, "Arial"), "Small");
    EXPECT_EQ(UiBuilder::chooseFont(40, "Arial"), "Big");
}

TEST_F(UiBuilderTest, SiblingAnchorsResolveAfterAllChildrenExist) {
    auto root = buildRoot();
    ASSERT_TRUE(root);
    // status stands after forward in the fixture, so anchors cannot be linked while the children
    // are still being made one by one. Linking has to wait until the siblings are there.
    auto status = root->getChildByName("status");
    auto forward = anchorsOf(root->getChildByName("forward"));
    ASSERT_TRUE(forward);
    EXPECT_EQ(forward->rightAnchorDisplayObject(), status) << "a sibling later in the array is found";
    EXPECT_EQ(forward->topAnchorDisplayObject(), nullptr) << "an empty reference names no sibling";

    // This node gives instancetop without top. An unset side is NaN, not 0, because 0 is a real
    // distance, as verticalCenter shows. The sibling name is skipped along with its side, so
    // headerContainer is not linked.
    auto centered = anchorsOf(root->getChildByName("centered"));
    ASSERT_TRUE(centered);
    EXPECT_DOUBLE_EQ(centered->left(), 100);
    EXPECT_EQ(centered->leftAnchorDisplayObject(), nullptr);
    EXPECT_TRUE(std::isnan(centered->top()));
    EXPECT_EQ(centered->topAnchorDisplayObject(), nullptr) << "a reference whose side is absent is not read";
    EXPECT_DOUBLE_EQ(centered->verticalCenter(), 0);

    // Running the layout turns anchors into positions. status ends at 1024 - 10 - 100 = 914,
    // forward with right 0 against it at 914 - 50 = 864, and centered at (768 - 40) / 2 = 364.
    root->validate();
    EXPECT_DOUBLE_EQ(status->x(), 1024 - 10 - 100);
    EXPECT_DOUBLE_EQ(root->getChildByName("forward")->x(), status->x() - 50) << "its right edge on status's left";
    EXPECT_DOUBLE_EQ(root->getChildByName("centered")->y(), (768 - 40) / 2.0);
}

TEST_F(UiBuilderTest, WhatALayoutLacksIsReportedOnceWithItsNodePaths) {
    auto root = buildRoot();
    ASSERT_TRUE(root);
    EXPECT_NE(std::find(asked.begin(), asked.end(), "backgroundNeutral"), asked.end()) << "cut at the first dot";

    auto pivoted = child<LayoutedImage>(root, "pivoted");
    ASSERT_TRUE(pivoted->texture());
    EXPECT_EQ(pivoted->texture()->nativeWidth(), 100);
    EXPECT_EQ(pivoted->texture()->nativeHeight(), 100);
    EXPECT_DOUBLE_EQ(pivoted->width(), 30) << "a node without a matrix still takes its size";

    // Other lines may be in the log, so they are filtered by the layout's name. A build collects
    // what it lacks and writes one line, which is why texture, sibling and font are looked up in
    // the same string. A path is the node names from the root down, joined by slashes.
    std::vector<std::string> reports;
    for (const auto& line : log.output()) {
        if (line.find("Layout \"fixture\"") != std::string::npos) reports.push_back(line);
    }
    ASSERT_EQ(reports.size(), 1u);
    const std::string& line = reports[0];
    EXPECT_NE(line.find("texture \"missingOne\" at screen/pivoted"), std::string::npos) << line;
    EXPECT_NE(line.find("anchor sibling \"nobodyHere\" at screen/dangling"), std::string::npos) << line;
    EXPECT_NE(line.find("font \"OpenSans-Small\" at screen/small"), std::string::npos) << line;
}

// A step is a name or a whole-number index into the children of the node reached so far; the start
// node is not part of the path. Index 0 under btn is the caption because this walks the layout
// data. In the built button the caption is at 1, behind the added rectangle.
TEST_F(UiBuilderTest, FindItemDefinitionWalksNamesAndIndices) {
    struct FindCase {
        const char* name;
        std::vector<Value> path;
        const char* expectedName;  // nullptr: no node
    };
    const FindCase cases[] = {
        {"empty path is the node itself", {}, "screen"},
        {"by name", {Value("scaledClip"), Value("inside")}, "inside"},
        {"by index", {Value("btn"), Value(0)}, "caption"},
        {"index out of range", {Value("btn"), Value(5)}, nullptr},
        {"no children", {Value("odd"), Value(0)}, nullptr},
        {"unknown name", {Value("nowhere")}, nullptr},
        {"a step that is neither", {Value(true)}, nullptr},
        {"a fractional index", {Value(0.5)}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Value found = UiBuilder::findItemDefinition(layout, c.path);
        if (c.expectedName) {
            EXPECT_EQ(found.get("name").toText(), c.expectedName);
        } else {
            EXPECT_TRUE(found.isNull());
        }
    }
}

TEST_F(UiBuilderTest, ReplaceKeepsStackingOrderAndRedirectsSiblingAnchors) {
    auto root = buildRoot();
    ASSERT_TRUE(root);
    auto status = root->getChildByName("status");
    // Read before the swap, since the placeholder has no parent afterwards.
    const int index = root->getChildIndex(status.get());
    auto button = engine::Button::create();
    button->setSize(33, 22);
    UiBuilder::replaceUiElement(status, button);

    EXPECT_EQ(root->getChildIndex(button.get()), index);
    EXPECT_EQ(button->name(), "status");
    EXPECT_TRUE(status->isDisposed());
    EXPECT_EQ(status->parent(), nullptr);
    // forward was linked to the placeholder object, not to its name, so without the redirect it
    // would go on pointing at a disposed object.
    EXPECT_EQ(anchorsOf(root->getChildByName("forward"))->rightAnchorDisplayObject(), button);
    EXPECT_EQ(button->layoutData(), anchorsOf(status)) << "the control takes the placeholder's anchors";
    EXPECT_DOUBLE_EQ(button->width(), 100);

    auto keepsSize = engine::Button::create();
    keepsSize->setSize(33, 22);
    auto header = root->getChildByName("headerContainer");
    // The fixture gives this clip no position, so it gets one here. With both flags false the
    // position is still handed over, while the size is not and the old element stays undisposed.
    header->setPosition(7, 8);
    UiBuilder::replaceUiElement(header, keepsSize, false, false);
    EXPECT_DOUBLE_EQ(keepsSize->width(), 33);
    EXPECT_DOUBLE_EQ(keepsSize->x(), 7);
    EXPECT_FALSE(header->isDisposed());

    auto list = engine::LayoutGroup::create();
    auto row = root->getChildByName("row");
    auto rowLayout = std::dynamic_pointer_cast<engine::LayoutGroup>(row)->layout();
    UiBuilder::replaceUiElement(row, list);
    EXPECT_EQ(list->layout(), rowLayout) << "a placeholder's layout goes to the control";

    // status lost its parent in the first swap, so there is no place to put a new control. The
    // message is compared whole, so its spelling here and in the builder must agree.
    try {
        UiBuilder::replaceUiElement(status, engine::Button::create());
        FAIL() << "an element without a parent is refused";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "UiElement needs a parent to be repaced.");
    }
}

// A list or scroll container in a placeholder's place lays its items out as the layout file
// says; a placeholder without a layout leaves the list its own.
TEST_F(UiBuilderTest, AListInAPlaceholdersPlaceLaysItsRowsOutWithThePlaceholdersLayout) {
    struct Case {
        const char* placeholder;
        bool rowsSideBySide;
    };
    // Tiled rows fill one row before starting the next, and two tiles of 40 fit into a width of
    // 400, so rows behaves like row here. none has no layout to hand over, and the list stacks its
    // items with its own.
    const Case cases[] = {{"row", true}, {"none", false}, {"rows", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placeholder);
        auto root = buildRoot();
        ASSERT_TRUE(root);
        auto place = root->getChildByName(c.placeholder);
        auto list = engine::List::create();
        list->dataProvider()->setItems({Value::object({{"label", "a"}}), Value::object({{"label", "b"}})});
        list->setItemRendererInitializer([](engine::Control& row) { row.setSize(40, 30); });
        UiBuilder::replaceUiElement(place, list);
        list->setSize(400, 200);
        list->validate();
        ASSERT_TRUE(list->layout());
        auto* first = list->rendererAt(0);
        auto* second = list->rendererAt(1);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(second->x() > first->x(), c.rowsSideBySide);
        EXPECT_EQ(second->y() > first->y(), !c.rowsSideBySide);
    }
    auto root = buildRoot();
    auto container = engine::ScrollContainer::create();
    UiBuilder::replaceUiElement(root->getChildByName("row"), container);
    EXPECT_TRUE(std::dynamic_pointer_cast<engine::HorizontalLayout>(container->layout()));
}

TEST(UiBuilderParse, ABrokenFileIsAClearErrorNamingFileAndPlace) {
    // The colon after name is missing on the third line of the text. The error has to carry file
    // and line, and the root stays undefined, so a failed parse hands out no half-read tree.
    const auto bad = UiBuilder::parseLayout("{\n  \"type\": \"bitmap\",\n  \"name\" \"x\"\n}", "hud/hudMobile.json");
    EXPECT_FALSE(bad.ok());
    EXPECT_NE(bad.error.find("hud/hudMobile.json"), std::string::npos) << bad.error;
    EXPECT_NE(bad.error.find("line 3"), std::string::npos) << bad.error;
    EXPECT_TRUE(bad.root.isUndefined());

    const auto notNode = UiBuilder::parseLayout("[1, 2]", "list.json");
    EXPECT_FALSE(notNode.ok());
    EXPECT_NE(notNode.error.find("list.json"), std::string::npos);

    const auto good = UiBuilder::parseLayout(R"({"type": "movie clip"})", "ok.json");
    EXPECT_TRUE(good.ok()) << good.error;
}

TEST(UiBuilderHostile, NumbersThatAreNotFiniteOrHugeNeverStallTheBuild) {
    UiBuilder::resetForTests();
    // 1e308 is still finite, but right less left is -1e308 - 1e308, which overflows to minus
    // infinity, so checking the input alone is not enough. The huge tiled sizes are what could
    // stall a build, since the number of tiles grows with them. Text and null also stand where
    // numbers belong.
    const auto parsed = UiBuilder::parseLayout(R"({"type": "movie clip", "children": [
        {"type": "bitmap", "scalingTiles": true, "width": 1e300, "height": 1e300, "x": -1e308},
        {"type": "movie clip", "scalingGridRect": {"left": 1e308, "top": "a", "right": -1e308, "bottom": null},
         "scalingTiles": "true", "width": 1e9, "height": 1e9},
        {"type": "text", "fontSize": 1e40, "width": "wide", "text": 5},
        {"type": "bitmap", "matrix": {"a": 1e308, "d": "x", "tx": -1e308}}]})",
                                               "hostile.json");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    auto root = UiBuilder::buildUI(parsed.root, "hostile");
    ASSERT_TRUE(root);
    auto* container = root->asContainer();
    ASSERT_EQ(container->numChildren(), 4);
    // A comparison with NaN is false, so these checks also fail for a width that is not a number.
    EXPECT_LE(container->getChildAt(0)->width(), UiBuilder::MAX_EXTENT);
    EXPECT_LE(container->getChildAt(1)->width(), UiBuilder::MAX_EXTENT);
    UiBuilder::resetForTests();
}
