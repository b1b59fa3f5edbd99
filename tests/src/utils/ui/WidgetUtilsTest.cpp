// The shared frames and badges: the frame table's refusals, the frame merged around an object, and
// the hero and aura badges a reward popup fills.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>
#include <cmath>

#include "engine/display/Mesh.h"
#include "engine/display/Scale9Image.h"
#include "engine/display/Sprite.h"
#include "engine/display/ThreeSliceImage.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/BitmapFontParser.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/TextRenderer.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "support/LogCapture.h"
#include "support/MonoFontFixture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/ui/UiBuilder.h"
#include "utils/ui/WidgetUtils.h"

using namespace vortalis;

namespace {

// The factory looks an id up in textures when it is called, so a test may add pictures after SetUp
// or clear them and the next call sees it. An id left out of the map counts as not loaded, as with
// frame_sharp_heavy and hero-nobody. The factory captures this fixture, so TearDown has to drop it
// before the map is gone.
class WidgetUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* id :
             {"frame_sharp_lite", "dsxx", "rewardHeroMasteryBase", "heroMastery_icon", "auraSelectedLargeTier1",
              "auraSelectedLargeTier3", "auraSelectedLargeTierLocked", "icon-aura-FuryAura", "hero-knight"})
            textures[id] = engine::Texture::fromColor(60, 80, 0xFF808080);
        UiBuilder::setTextureFactory([this](std::string_view id) -> std::shared_ptr<engine::Texture> {
            const auto found = textures.find(std::string(id));
            return found == textures.end() ? nullptr : found->second;
        });
    }
    void TearDown() override { UiBuilder::resetForTests(); }
    static std::shared_ptr<engine::Image> imageNamed(const engine::DisplayObjectContainer& frame,
                                                     std::string_view name) {
        return std::dynamic_pointer_cast<engine::Image>(frame.getChildByName(name));
    }
    std::map<std::string, std::shared_ptr<engine::Texture>> textures;
    test::LogCapture log;
};

}  // namespace

TEST_F(WidgetUtilsTest, AFrameIsMadeOnlyFromANineSliceEntryWhosePictureIsLoaded) {
    struct Case {
        const char* frame;
        bool made;
        const char* error;
    };
    // dsxx is in the table, but as a three-slice entry, so it is refused here although its picture
    // is loaded. The last frame gives null without a message, which is what its null error stands
    // for.
    const Case cases[] = {
        {"frame_sharp_lite", true, nullptr},
        {"noSuchFrame", false, "Can't find frame data with name: noSuchFrame"},
        {"dsxx", false, "Wrong data for scale9Texture with name: dsxx"},
        {"frame_sharp_heavy", false, nullptr},  // in the table, its picture not loaded
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        log.clear();
        EXPECT_EQ(WidgetUtils::createFrame9Image(c.frame) != nullptr, c.made);
        if (c.error)
            EXPECT_TRUE(log.anywhereContains(c.error));
        else
            EXPECT_FALSE(log.anywhereContains("frame data")) << "no word of its own";
    }
}

TEST_F(WidgetUtilsTest, MergeWithFramePadsTheObjectOnEachSide) {
    struct Case {
        const char* name;
        double padding, top, bottom, left, right;
        double x, y, width, height;
    };
    // The frame grows by the padding on both sides: 100 + 8 + 8 = 116 and 40 + 8 + 8 = 56. A side
    // given as 0 means the common padding, not none. In the third case the top is -10 and the
    // bottom falls back to 0, so the height is 40 - 10 + 0 = 30 and the object starts 10 above its
    // frame.
    const Case cases[] = {
        {"one padding for all", 8, 0, 0, 0, 0, 8, 8, 116, 56},
        {"a side of 0 takes the padding", 6, 0, 0, 0, 0, 6, 6, 112, 52},
        {"a negative top overlaps the frame", 0, -10, 0, 5, 5, 5, -10, 110, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto object = engine::Quad::create(100, 40);
        auto merged =
            WidgetUtils::mergeWithFrame(object, "frame_sharp_lite", c.padding, c.top, c.bottom, c.left, c.right);
        ASSERT_TRUE(merged);
        ASSERT_EQ(merged->numChildren(), 2);
        EXPECT_EQ(merged->getChildAt(1), object) << "the object above its frame";
        EXPECT_DOUBLE_EQ(object->x(), c.x);
        EXPECT_DOUBLE_EQ(object->y(), c.y);
        auto frame = merged->getChildAt(0);
        EXPECT_DOUBLE_EQ(frame->x(), 0);
        EXPECT_DOUBLE_EQ(frame->width(), c.width);
        EXPECT_DOUBLE_EQ(frame->height(), c.height);
    }
    auto object = engine::Quad::create(100, 40);
    // A position other than the origin shows that a refused frame leaves the object untouched: it
    // must not be moved before the frame is known to exist. A null object is answered with null as
    // well.
    object->setPosition(3, 4);
    EXPECT_EQ(WidgetUtils::mergeWithFrame(object, "noSuchFrame", 8), nullptr);
    EXPECT_DOUBLE_EQ(object->x(), 3) << "left where it was";
    EXPECT_EQ(WidgetUtils::mergeWithFrame(nullptr, "frame_sharp_lite"), nullptr);
}

TEST_F(WidgetUtilsTest, TheHeroFrameShowsThePictureAndTheLevelOnlyWithItsBadge) {
    for (const bool withBadge : {true, false}) {
        SCOPED_TRACE(withBadge);
        auto frame = WidgetUtils::createHeroFrame();
        // Creating and filling are two steps: the new frame already has its named children, and
        // filling writes into them. Without the badge the level text is empty and the badge is
        // hidden, not removed, so it can still be found by name.
        WidgetUtils::fillHeroFrame(frame, "hero-knight", 12, withBadge);
        auto level = std::dynamic_pointer_cast<engine::TextField>(frame->getChildByName("heroLevel"));
        ASSERT_TRUE(level);
        EXPECT_EQ(level->text(), withBadge ? "12" : "");
        EXPECT_EQ(frame->getChildByName("badge")->visible(), withBadge);
        auto* picture = frame->getChildByName("container")->asContainer();
        ASSERT_EQ(picture->numChildren(), 1);
        EXPECT_DOUBLE_EQ(picture->getChildAt(0)->pivotX(), WidgetUtils::HERO_FRAME_OFFSET_X);
        EXPECT_DOUBLE_EQ(picture->getChildAt(0)->pivotY(), WidgetUtils::HERO_FRAME_OFFSET_Y);
    }
    auto noPicture = WidgetUtils::createHeroFrame();
    WidgetUtils::fillHeroFrame(noPicture, "hero-nobody", 3);
    EXPECT_EQ(noPicture->getChildByName("container")->asContainer()->numChildren(), 0) << "no picture is added";
}

TEST_F(WidgetUtilsTest, TheAuraFrameWearsTheTierOfItsLevel) {
    struct Case {
        int created, filled;
        const char* tier;
    };
    // The third case is created at level 1 and filled at 3, so filling has to change the textures
    // of both halves and not just add the icon. Level 0 is the locked state.
    const Case cases[] = {
        {0, 0, "auraSelectedLargeTierLocked"},
        {1, 1, "auraSelectedLargeTier1"},
        {1, 3, "auraSelectedLargeTier3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tier);
        auto frame = WidgetUtils::createAuraFrame(c.created);
        WidgetUtils::fillAuraFrame(frame, "icon-aura-FuryAura", c.filled);
        auto left = imageNamed(*frame, "left");
        auto right = imageNamed(*frame, "right");
        ASSERT_TRUE(left && right);
        EXPECT_EQ(left->texture(), textures[c.tier]);
        EXPECT_EQ(right->texture(), textures[c.tier]);
        // The halves share one texture 60 wide, the right one turned by a negative scale. Such an
        // image runs left from its x, here from 2 * 60 - 1 = 119 back to 59, over the last unit of
        // the left half.
        EXPECT_LT(right->scaleX(), 0) << "mirrored";
        EXPECT_DOUBLE_EQ(right->x(), 2 * 60 - 1) << "the halves overlap by one unit";
        EXPECT_EQ(frame->getChildByName("container")->asContainer()->numChildren(), 1);
    }
}

TEST_F(WidgetUtilsTest, FrameTexturesCarryTheirSlicingAndTheThreeSliceLineIsItsOwnKind) {
    auto nine = WidgetUtils::createFrame9Texture("frame_sharp_lite");
    ASSERT_TRUE(nine);
    EXPECT_EQ(nine->texture, textures["frame_sharp_lite"]);
    EXPECT_EQ(nine->grid, (engine::Rectangle{15, 15, 28, 25}));
    auto three = WidgetUtils::createFrame3Texture("dsxx");
    ASSERT_TRUE(three);
    EXPECT_EQ(three->slices.first, 2);
    EXPECT_EQ(three->slices.second, 3);
    EXPECT_TRUE(three->slices.horizontal);
    auto line = WidgetUtils::createFrame3Image("dsxx");
    ASSERT_TRUE(line);
    line->setWidth(200);
    EXPECT_DOUBLE_EQ(line->width(), 200);
    EXPECT_EQ(line->direction(), engine::ThreeSliceImage::Direction::Horizontal);

    struct Case {
        const char* frame;
        const char* error;
    };
    // The order of the checks shows here. noSuchFrame has no picture either and is still reported,
    // so the table is asked first. frame_sharp_heavy is of the wrong kind and still silent, so the
    // picture is asked before the kind.
    const Case refused[] = {
        {"frame_sharp_lite", "Wrong data for scale3Texture with name: frame_sharp_lite"},
        {"noSuchFrame", "Can't find frame data with name: noSuchFrame"},
        {"frame_sharp_heavy", nullptr},  // a nine-slice entry whose picture is not loaded
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.frame);
        log.clear();
        EXPECT_FALSE(WidgetUtils::createFrame3Texture(c.frame));
        EXPECT_FALSE(WidgetUtils::createFrame3Image(c.frame));
        if (c.error) {
            EXPECT_TRUE(log.anywhereContains(c.error));
        } else {
            EXPECT_FALSE(log.anywhereContains("frame data")) << "the missing picture comes first";
        }
    }
}

namespace {

// What one cell of a panel shows: its amount text (none without) and its icon, left to right.
struct CellView {
    std::string text;
    std::uint32_t color = 0;
    double textWidth = 0;
    engine::HorizontalAlign align = engine::HorizontalAlign::Center;
    // Stays false when the amount or the icon is missing, so false alone does not prove that the
    // icon comes first.
    bool textFirst = false;
    std::shared_ptr<engine::DisplayObject> icon;
};

// Children are told apart by type: a text field is the amount and anything else the icon, be it an
// image or a plain quad. The two are compared after the loop, once both are known, and by x,
// because the order of the children does not say which stands left.
CellView readCell(const engine::DisplayObjectContainer& cell) {
    CellView view;
    std::shared_ptr<engine::TextField> text;
    for (const auto& child : cell.children()) {
        if (auto field = std::dynamic_pointer_cast<engine::TextField>(child)) {
            text = field;
        } else {
            view.icon = child;
        }
    }
    if (text) {
        view.text = text->text();
        view.color = text->format().color;
        view.textWidth = text->width();
        view.align = text->format().horizontalAlign;
        view.textFirst = view.icon && text->x() < view.icon->x();
    }
    return view;
}

}  // namespace

class WidgetPanelsTest : public WidgetUtilsTest {
protected:
    // genericView names the picture for a typeId. noPicture is described but points at a texture
    // that is not in the map, and notDescribed, used in a test below, has no entry at all: two
    // different ways to end up without an icon.
    static constexpr const char* DESCRIPTIONS = R"([
        {"typeId": "shards", "genericView": "iconShards", "behavior_list": {"Collectible": {}}},
        {"typeId": "potion-mana", "genericView": "icon-potion-mana", "behavior_list": {"Collectible": {}}},
        {"typeId": "noPicture", "genericView": "nowhere", "behavior_list": {"Collectible": {}}}
    ])";
    void SetUp() override {
        // The base sets the factory first, yet the pictures added after it are found because the
        // map is read on each call. The icon widths 32 and 36 return in the sums of the layout
        // test.
        WidgetUtilsTest::SetUp();
        textures["iconShards"] = engine::Texture::fromColor(32, 30, 0xFFD266D0);
        textures["icon-potion-mana"] = engine::Texture::fromColor(36, 36, 0xFF3060E0);
        textures["panelTitleLarge"] = engine::Texture::fromColor(79, 83, 0xFF2A2016);
    }
    static std::vector<std::shared_ptr<SingleTypeValue>> entries(
        std::initializer_list<std::pair<const char*, double>> list) {
        std::vector<std::shared_ptr<SingleTypeValue>> out;
        for (const auto& [typeId, value] : list) out.push_back(std::make_shared<SingleTypeValue>(typeId, value));
        return out;
    }
    static std::vector<CellView> cells(const std::shared_ptr<engine::DisplayObjectContainer>& panel) {
        std::vector<CellView> out;
        for (const auto& child : panel->children())
            if (auto* cell = child->asContainer()) out.push_back(readCell(*cell));
        return out;
    }
    test::StoreFixture store{DESCRIPTIONS};
};

TEST_F(WidgetPanelsTest, EachEntryShowsItsAmountInItsColourBesideItsIcon) {
    struct Case {
        const char* name;
        const char* typeId;
        double value;
        const char* prefix;
        double divider;
        const char* text;
        std::uint32_t color;
    };
    const Case cases[] = {
        {"shards in pink", "shards", 250, "", 1, "250", 0xEE44EE},
        {"anything else in white", "potion-mana", 3, "", 1, "3", 0xFFFFFF},
        {"a price in cents", "potion-mana", 199, "$ ", 100, "$ 1.99", 0xFFFFFF},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // NAN stands for no fixed width, and true asks for the amounts. The divider turns 199 into
        // 199 / 100 = 1.99 and the prefix goes in front, giving "$ 1.99"; a divider of 1 leaves
        // 250 without decimals.
        auto panel = WidgetUtils::createRewardsPanel(entries({{c.typeId, c.value}}), {}, NAN, true, c.prefix, "",
                                                     c.divider);
        ASSERT_TRUE(panel);
        const auto shown = cells(panel);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].text, c.text);
        EXPECT_EQ(shown[0].color, c.color);
        EXPECT_TRUE(shown[0].textFirst) << "the amount left of the icon";
        EXPECT_EQ(shown[0].align, engine::HorizontalAlign::Right);
        auto icon = std::dynamic_pointer_cast<engine::Image>(shown[0].icon);
        ASSERT_TRUE(icon);
        // The std::string makes this compare characters; two plain char pointers would be compared
        // by address.
        EXPECT_EQ(icon->texture(), textures[c.typeId == std::string("shards") ? "iconShards" : "icon-potion-mana"]);
    }
    for (const char* typeId : {"noPicture", "notDescribed"}) {
        SCOPED_TRACE(typeId);
        auto panel = WidgetUtils::createItemsPanel(entries({{typeId, 1}}), WidgetUtils::PANEL_DEFAULT);
        const auto shown = cells(panel);
        ASSERT_EQ(shown.size(), 1u);
        auto square = std::dynamic_pointer_cast<engine::Quad>(shown[0].icon);
        ASSERT_TRUE(square) << "a stand-in square";
        EXPECT_DOUBLE_EQ(square->width(), 40);
        EXPECT_DOUBLE_EQ(square->height(), 40);
    }
}

TEST_F(WidgetPanelsTest, ThePanelKindsOrderTheirCellsAndAreLaidOutWhenReturned) {
    const auto two = entries({{"shards", 250}, {"potion-mana", 2}});
    // Items, default: text 40 right-aligned then icon; cells 40 + 10 + icon, 10 apart.
    auto items = WidgetUtils::createItemsPanel(two, WidgetUtils::PANEL_DEFAULT);
    auto itemCells = cells(items);
    ASSERT_EQ(itemCells.size(), 2u);
    EXPECT_TRUE(itemCells[0].textFirst);
    EXPECT_DOUBLE_EQ(itemCells[0].textWidth, 40);
    // The sum is 82 + 10 + 86 = 178, and the height is that of the taller icon. No validate() call
    // stands before these reads, so the panel must come back with its size and cell positions
    // already worked out.
    EXPECT_DOUBLE_EQ(items->width(), (40 + 10 + 32) + 10 + (40 + 10 + 36));
    EXPECT_DOUBLE_EQ(items->height(), 36);
    EXPECT_GT(items->getChildAt(1)->x(), items->getChildAt(0)->x()) << "entries in list order";

    // Items, vertical: icon then a centred 50-wide text.
    auto vertical = WidgetUtils::createItemsPanel(two, WidgetUtils::PANEL_VERTICAL);
    auto verticalCells = cells(vertical);
    EXPECT_FALSE(verticalCells[0].textFirst);
    EXPECT_DOUBLE_EQ(verticalCells[0].textWidth, 50);
    EXPECT_EQ(verticalCells[0].align, engine::HorizontalAlign::Center);

    // Without amounts only the icons stand.
    auto iconsOnly = WidgetUtils::createItemsPanel(two, WidgetUtils::PANEL_DEFAULT, {}, NAN, false);
    // With the amounts off a cell shrinks to its icon. The inner gap goes with the text, and the
    // 10 left in the sum is the one between the cells.
    EXPECT_EQ(cells(iconsOnly)[0].text, "");
    EXPECT_DOUBLE_EQ(iconsOnly->width(), 32 + 10 + 36);

    // Rewards: gap 20, padding 20 at the top and sides, 10 below.
    auto rewards = WidgetUtils::createRewardsPanel(two);
    EXPECT_DOUBLE_EQ(rewards->width(), 20 + (40 + 10 + 32) + 20 + (40 + 10 + 36) + 20);
    EXPECT_DOUBLE_EQ(rewards->height(), 20 + 36 + 10);

    // A width is the panel's width, the cells centred in it.
    auto wide = WidgetUtils::createRewardsPanel(two, {}, 500);
    EXPECT_DOUBLE_EQ(wide->width(), 500);
    // The cells take 82 + 20 + 86 = 188, so the first starts at (500 - 188) / 2 = 156. The side
    // padding is the same left and right and does not move the middle.
    EXPECT_DOUBLE_EQ(wide->getChildAt(0)->x(), (500 - (82 + 20 + 86)) / 2.0);

    // In a frame: the content at (5, -10), the frame 10 wider and 10 shorter.
    auto framed = WidgetUtils::createRewardsPanel(two, WidgetUtils::FRAME_REWARDS_DARK);
    ASSERT_TRUE(framed);
    ASSERT_EQ(framed->numChildren(), 2);
    auto frame = framed->getChildAt(0);
    auto content = framed->getChildAt(1);
    EXPECT_DOUBLE_EQ(content->x(), 5);
    EXPECT_DOUBLE_EQ(content->y(), -10);
    // The width grows by 5 on either side. The top of -10 takes from the frame's height, as in the
    // merge test, so the content sticks out above its frame.
    EXPECT_DOUBLE_EQ(frame->width(), content->width() + 10);
    EXPECT_DOUBLE_EQ(frame->height(), content->height() - 10);
    EXPECT_FALSE(WidgetUtils::createRewardsPanel(two, "noSuchFrame")) << "an unknown frame gives nothing";
}

TEST_F(WidgetUtilsTest, CreateTextDrawsWithTheFontWhenRegisteredAndTheKitsDefaultOtherwise) {
    auto parsed = engine::BitmapFontParser::parse(test::monoFontText(), "mono.fnt");
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    engine::FontRegistry::registerFont(
        "Mono", engine::BitmapFont::create(*parsed.font, {engine::Texture::fromColor(128, 64, 0xFFFFFFFF)}));
    struct Case {
        const char* name;
        const char* font;
        const char* align;
        const char* expectedFont;
        engine::HorizontalAlign expectedAlign;
    };
    // Verdana is registered nowhere, so its name must not reach the text format. Size, colour and
    // alignment are kept whether the font is known or not.
    const Case cases[] = {
        {"a registered font", "Mono", "center", "Mono", engine::HorizontalAlign::Center},
        {"an unregistered font", "Verdana", "center", "", engine::HorizontalAlign::Center},
        {"left", "Verdana", "left", "", engine::HorizontalAlign::Left},
        {"right", "Verdana", "right", "", engine::HorizontalAlign::Right},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto text = WidgetUtils::createText(120, 30, "Hello", c.font, 18, 0x123456, c.align);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->text(), "Hello");
        EXPECT_EQ(text->textFormat().font, c.expectedFont);
        EXPECT_EQ(text->textFormat().horizontalAlign, c.expectedAlign);
        EXPECT_DOUBLE_EQ(text->textFormat().size, 18);
        EXPECT_EQ(text->textFormat().color, 0x123456u);
        text->validate();
        EXPECT_DOUBLE_EQ(text->width(), 120);
        EXPECT_DOUBLE_EQ(text->height(), 30);
    }
    // The registry is shared by the whole program, so Mono would otherwise stay known to tests
    // that run after this one.
    engine::FontRegistry::reset();
}

TEST_F(WidgetUtilsTest, ASkinCardFallsBackToTheDefaultCardOfItsVariant) {
    for (const char* id : {"frameSkinRare", "frameSkinDefault", "frameSkinDefaultLabel"})
        textures[id] = engine::Texture::fromColor(248, 210, 0xFF605645);
    struct Case {
        const char* name;
        const char* rarity;
        bool label;
        const char* texture;
        engine::Rectangle grid;
    };
    // frameSkinRareLabel is not in the map. The fallback keeps the variant and gives up the
    // rarity, so the default label card is used and not the plain Rare one. The grid goes with the
    // variant too, which is why the Rare and default cards share one.
    const Case cases[] = {
        {"a rarity with its card", "Rare", false, "frameSkinRare", {105, 96, 38, 18}},
        {"its label card is missing", "Rare", true, "frameSkinDefaultLabel", {40, 36, 52, 1}},
        {"an unknown rarity", "Mythic", false, "frameSkinDefault", {105, 96, 38, 18}},
        {"no rarity", "", true, "frameSkinDefaultLabel", {40, 36, 52, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto card = WidgetUtils::createSkinFrame2(c.rarity, c.label);
        ASSERT_TRUE(card);
        EXPECT_EQ(card->texture(), textures[c.texture]);
        EXPECT_EQ(card->scale9Grid(), c.grid);
    }
    // With the default card gone as well there is no further fallback, and the result is null.
    textures.clear();
    EXPECT_FALSE(WidgetUtils::createSkinFrame2("Rare", false)) << "nothing to draw on";
}

// The older skin-card pair: an empty frame, and filling it adds nothing.
TEST(WidgetUtilsSkinFrame, TheOlderSkinFrameIsAnEmptyContainerThatFillingLeavesEmpty) {
    for (const auto& [width, height] : {std::pair{0.0, 0.0}, std::pair{240.0, 300.0}}) {
        auto frame = WidgetUtils::createSkinFrame(width, height);
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->numChildren(), 0);
        WidgetUtils::fillSkinFrame(frame, "skinSmall-ki", "SKIN-NAME", "Rare");
        // A null frame has to be accepted without a crash.
        WidgetUtils::fillSkinFrame(nullptr, "", "");
        EXPECT_EQ(frame->numChildren(), 0);
    }
}
