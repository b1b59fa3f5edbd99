#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/display/Rectangle.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class LayoutGroup;
class Scale9Image;
class Tween;
}  // namespace engine

namespace vortalis {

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
