#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/display/Rectangle.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class LayoutGroup;
class Scale9Image;
class Texture;
class TextRenderer;
class ThreeSliceImage;
class Tween;
}  // namespace engine

namespace vortalis {

class SingleTypeValue;

// Small building blocks the screens share. The tweens run on the menu clock and are returned
// so that the caller can stop them; they hold their target weakly.
class WidgetUtils {
public:
    WidgetUtils() = delete;

    // Multiplies every tween duration and delay (a slow-motion switch for developers).
    static constexpr double SLOW_MOTION_FACTOR = 1;

    static constexpr std::string_view FRAME_TRANSPARENT_DIM = "frame_transparent_dim";
    static constexpr std::string_view FRAME_TRANSPARENT_LITE = "frame_transparent_lite";
    static constexpr std::string_view FRAME_TRANSPARENT_DARK = "frame_transparent_dark";
    static constexpr std::string_view FRAME_SHARP_TRANSPARTENT_LITE = "frame_sharp_transparent_lite";
    static constexpr std::string_view FRAME_SHARP_TRANSPARTENT_DARK = "frame_sharp_transparent_dark";
    static constexpr std::string_view FRAME_REWARDS_DARK = "panelTitleLarge";
    static constexpr std::string_view FRAME_SHARP_LITE = "frame_sharp_lite";
    static constexpr std::string_view FRAME_SHARP_STRONG = "frame_sharp_strong";
    static constexpr std::string_view FRAME_SHARP_HEAVY = "frame_sharp_heavy";
    static constexpr std::string_view FRAME_COMPLETE_GREEN = "frame_completed_green";
    static constexpr std::string_view FRAME_AURA = "aura_frame_brown";
    static constexpr std::string_view FRAME_PREP_CHAMP = "prep_char_background";
    static constexpr std::string_view FRAME_SKIN_CHAMP = "skin_char_background";
    static constexpr std::string_view FRAME_QUEST_TASK = "frame_questTask";
    static constexpr std::string_view FRAME_SHARP_SELECT = "frame_sharp_select";
    static constexpr std::string_view FRAME_SHARP_BEVEL_BROWN = "frame_sharp_bevel_brown";
    static constexpr std::string_view FRAME_SHARP_BEVEL_RED = "frame_sharp_bevel_red";
    static constexpr std::string_view FRAME_SKIN_ITEM_COMPLETE = "skin_itemComplete_background";
    static constexpr std::string_view FRAME_SKIN_ITEM_NOT_COMPLETE = "skin_itemNotComplete_background";
    static constexpr std::string_view FRAME_TEST_LINE = "dsxx";

    // The two kinds of item panel: amount left of the icon, or icon left of the amount.
    static constexpr std::string_view PANEL_DEFAULT = "default";
    static constexpr std::string_view PANEL_VERTICAL = "vertical";
    // A texture id that nothing reads; kept for the screens that may draw an underline.
    static constexpr std::string_view UNDERLINE = "element_1";
    // Skin cards: "frameSkin" + rarity (+ "Label" for the name plate), the default card when the
    // rarity has none.
    static constexpr std::string_view SKIN_CARD_PREFIX = "frameSkin";
    static constexpr std::string_view SKIN_CARD_LABEL = "Label";
    static constexpr std::string_view SKIN_CARD_DEFAULT = "frameSkinDefault";
    // The colours of panel amounts: shards in pink, everything else in white.
    static constexpr std::uint32_t SHARDS_AMOUNT_COLOR = 0xEE44EE;
    static constexpr std::uint32_t AMOUNT_COLOR = 0xFFFFFF;
    static constexpr std::string_view AMOUNT_FONT = "OpenSans-Light";
    static constexpr double AMOUNT_FONT_SIZE = 28;
    // The side of the stand-in square of an icon that has no picture.
    static constexpr double MISSING_ICON_SIZE = 40;

    // The point of a hero picture that sits on the hero frame's centre.
    static constexpr double HERO_FRAME_OFFSET_X = 122;
    static constexpr double HERO_FRAME_OFFSET_Y = 156;
    static constexpr std::string_view HERO_FRAME_BASE = "rewardHeroMasteryBase";
    static constexpr std::string_view HERO_FRAME_BADGE = "heroMastery_icon";
    static constexpr std::string_view AURA_TIER_PREFIX = "auraSelectedLargeTier";
    static constexpr std::string_view AURA_TIER_LOCKED = "auraSelectedLargeTierLocked";

    // A frame's slicing: the stretchable centre of a nine-slice picture, or the two region sizes
    // and the direction of a three-slice one.
    struct Slices3 {
        double first = 0;
        double second = 0;
        bool horizontal = true;
    };
    using Slicing = std::variant<engine::Rectangle, Slices3>;
    // The slicing of a frame of the table, by name (which is also its picture's id in "common").
    static std::optional<Slicing> frameData(std::string_view frameName);

    // A frame's picture with its slicing, for whoever builds the image itself.
    struct Frame9Texture {
        std::shared_ptr<engine::Texture> texture;
        engine::Rectangle grid;
    };
    struct Frame3Texture {
        std::shared_ptr<engine::Texture> texture;
        Slices3 slices;
    };
    // Null for a name the table lacks or an entry of the other kind (both logged as errors) and
    // for a frame whose picture is not loaded (the texture lookup has said it).
    static std::optional<Frame9Texture> createFrame9Texture(std::string_view frameName);
    static std::optional<Frame3Texture> createFrame3Texture(std::string_view frameName);
    // A three-slice image of a named frame ("dsxx", the only one), on the same terms.
    static std::shared_ptr<engine::ThreeSliceImage> createFrame3Image(std::string_view frameName);

    // A nine-slice image of a named frame. A name the table lacks, or a three-slice entry, is
    // logged as an error; a frame whose picture is not loaded gives null without a word of its
    // own (the texture lookup has said it).
    static std::shared_ptr<engine::Scale9Image> createFrame9Image(std::string_view frameName);
    // The object on top of a frame sized around it, in a new container; null (and the object
    // left where it was) without a frame or an object. A side padding of 0 takes `padding`.
    static std::shared_ptr<engine::DisplayObjectContainer> mergeWithFrame(
        const std::shared_ptr<engine::DisplayObject>& object, std::string_view frameName, double padding = 0,
        double paddingTop = 0, double paddingBottom = 0, double paddingLeft = 0, double paddingRight = 0);
    // An empty group laying its children out vertically (or horizontally), centred across, with
    // the vertical alignment "top", "middle" or "bottom".
    static std::shared_ptr<engine::LayoutGroup> createLayoutGroupContainer(double gap = 5, bool vertical = true,
                                                                           std::string_view aligment = "middle",
                                                                           double padding = 0);

    // A row of cells, one per entry in list order, each an amount text (28 high, "OpenSans-Light"
    // 28 shrinking to fit, pink for shards, white otherwise) and the icon of the entry's type (its
    // description's generic view; a 40 x 40 square of a random colour when there is none). The
    // amount reads prefix, value / valueDivider in its shortest decimal form, sufix.
    //
    // Items panel: gap 10; type "vertical" puts the icon left of a centred 50-wide amount, any
    // other type a right-aligned 40-wide amount left of the icon. Rewards panel: gap 20, padding
    // 20 at the top, left and right and 10 at the bottom, amount (40 wide) left of the icon.
    // A width other than 0 or NaN is the panel's width. The panel is laid out before it is
    // returned, so its size is final; with a frame name it comes merged with that frame (top
    // padding -10, left and right 5: the frame 10 wider and 10 shorter than the content).
    static std::shared_ptr<engine::DisplayObjectContainer> createItemsPanel(
        const std::vector<std::shared_ptr<SingleTypeValue>>& items, std::string_view panelType,
        std::string_view frameName = {}, double width = std::numeric_limits<double>::quiet_NaN(),
        bool useValue = true, std::string_view prefix = {}, std::string_view sufix = {}, double valueDivider = 1);
    static std::shared_ptr<engine::DisplayObjectContainer> createRewardsPanel(
        const std::vector<std::shared_ptr<SingleTypeValue>>& items, std::string_view frameName = {},
        double width = std::numeric_limits<double>::quiet_NaN(), bool useValue = true, std::string_view prefix = {},
        std::string_view sufix = {}, double valueDivider = 1);

    // A text renderer of that box and text. The program draws only bitmap fonts: a font name
    // that is not registered draws with the kit's default font at the same size, colour and
    // alignment ("left", "center" or "right").
    static std::shared_ptr<engine::TextRenderer> createText(double width, double height, std::string_view text,
                                                            std::string_view fontName = "Verdana",
                                                            double fontSize = 12, std::uint32_t color = 0,
                                                            std::string_view align = "center");

    // The nine-slice card of a skin rarity ("Common", "Rare", "Legendary", "Default"), or with
    // `label` its name plate; a rarity without a card of its own takes the default one. Null
    // only when the default card is not loaded either.
    static std::shared_ptr<engine::Scale9Image> createSkinFrame2(std::string_view rarity, bool label);
    static std::string skinFrameTexture(std::string_view rarity, bool label);
    // The older pair of skin-card helpers, kept for callers of the first card design: the frame
    // is an empty container (the size is not used) and filling it adds nothing. Skin cards are
    // drawn with createSkinFrame2.
    static std::shared_ptr<engine::DisplayObjectContainer> createSkinFrame(double width = 0, double height = 0);
    static void fillSkinFrame(const std::shared_ptr<engine::DisplayObjectContainer>& skinView,
                              std::string_view smallView, std::string_view skinName,
                              std::string_view rarity = "Default");

    // A hero portrait frame: the mastery base centred on the origin, an empty "container" for
    // the picture, the "badge" below the base and the "heroLevel" text on the badge.
    static std::shared_ptr<engine::DisplayObjectContainer> createHeroFrame();
    // Puts the hero's picture (when that texture exists) into the frame's "container", and the
    // level on a new badge; without the badge, the badge is hidden and the level left empty.
    static void fillHeroFrame(const std::shared_ptr<engine::DisplayObjectContainer>& heroContainer,
                              std::string_view heroView, int heroLevel, bool withBadge = true);
    // An aura badge: the level's tier picture as a left half and its mirror as the right half
    // (level 0: the locked tier), with an empty "container" for the aura's picture.
    static std::shared_ptr<engine::DisplayObjectContainer> createAuraFrame(int level = 1);
    // Re-tiers the halves for a level above 1 and adds the aura's picture when it exists.
    static void fillAuraFrame(const std::shared_ptr<engine::DisplayObjectContainer>& auraView, std::string_view view,
                              int level);
    static std::string auraTierTexture(int level);

    // Animates x, y, both scales and opacity towards the target's current values from the
    // state offset by the deltas, scaled by `scale` and at opacity `alpha`; the target shows
    // that start state at once (during the delay too). Null when there is no menu clock.
    static std::shared_ptr<engine::Tween> displayObjectTweenFrom(const std::shared_ptr<engine::DisplayObject>& target,
                                                                 double time, double xDelta, double yDelta,
                                                                 double scale, double alpha, double delay,
                                                                 std::string_view transition = {});
    // Animates from the current state to the offset, scaled state at opacity `alpha`.
    static std::shared_ptr<engine::Tween> displayObjectTweenTo(const std::shared_ptr<engine::DisplayObject>& target,
                                                               double time, double xDelta, double yDelta, double scale,
                                                               double alpha, double delay,
                                                               std::string_view transition = {});
};

}  // namespace vortalis
