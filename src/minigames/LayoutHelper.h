#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Point.h"

namespace engine {
class Stage;
}

namespace vortalis {

// The battle screen's layout table and the few screen measures the whole app reads: the
// logical stage, its aspect, the points of the board, bars, buttons, icons, heads and emote
// bubbles, the device font, and the cleaning of player names for the battle's bitmap font.
//
// Right-side points mirror left-side ones against RIGHT. The only state is the stage the game
// manager registers and the aspect worked out from it.
class LayoutHelper {
public:
    LayoutHelper() = delete;

    static constexpr int LEFT = 0;
    static constexpr int RIGHT = 1024;
    static constexpr int GEM_SIZE = 64;
    static constexpr std::string_view RATIO_4_3 = "4:3";
    static constexpr std::string_view RATIO_16_9 = "16:9";
    static constexpr std::string_view RATIO_OTHER = "Unsupported Aspect Ratio";

    // The stage whose size the measures read; not owned. Without one (the headless runner, the
    // tests) the measures read the logical 16:9 stage of 1024 by 576, or the size given by
    // setStageSize. Both recalculate the aspect.
    static void setStage(const engine::Stage* stage);
    static void setStageSize(int width, int height);
    static const engine::Stage* stage();
    // What setStage and setStageSize keep, and the aspect worked out from it.
    struct StageState {
        const engine::Stage* stage = nullptr;
        int width = 1024;
        int height = 576;
        std::optional<double> aspect;
    };
    // Puts `other` in place of the stage kept and hands back the one that was there: a battle
    // laid out on a stage of its own keeps it apart from the program's.
    static void exchangeStageState(StageState& other) noexcept;

    static int getStageWidth();
    static int getStageHeight();
    static int getWidth(bool withoutHud = false);
    static int getHeight();
    static int getCenterX();
    static int getCenterY();
    static int getShiftX();
    static int getRight() { return RIGHT; }
    static int getMainHudWidth() { return 86; }
    static double getBoardScale() { return 1; }
    static int getBoardOffset() { return 32; }
    static bool isClassic() { return true; }

    // Stage width over stage height, worked out on first use and kept until recalculateAspec.
    static double aspect();
    static void recalculateAspec();
    static std::string_view getAspectRatio();
    // 0 at 4:3, 1 at 16:9: callers blend a 4:3 value and a 16:9 value with it.
    static double getAspectRatioModifier();
    static bool nearlyEqual(double a, double b, double epsilon);

    // "Roboto" on Android phones and tablets, "Helvetica" on the other phone and tablet
    // editions, "Arial" elsewhere.
    static std::string_view getDeviceFontName();
    // A player name made fit for the battle's bitmap font (UTF-8 in, UTF-8 out): accented
    // letters lose their accents and every character the font lacks becomes "?".
    static std::string removeDiacritics(std::string_view text);

    static engine::Point getAvatarPosition(bool leftSidePlayer, bool soloMode = false);
    static engine::Point getBoardPosition(bool soloMode = false);
    static engine::Point getTimerPosition(bool soloMode = false);
    static engine::Point getHpBarStartPoint(bool rightSidePlayer);
    static engine::Point getSettingsPosition(bool soloMode = false);
    static engine::Point getSkipTutorialPosition();
    static engine::Point getOffensiveSpellChargePoint(bool rightSidePlayer);
    static engine::Point getDefensiveSpellChargePoint(bool rightSidePlayer);
    static engine::Point getControlSpellChargePoint(bool rightSidePlayer);
    static engine::Point getUltiSpellChargePoint(bool rightSidePlayer);
    static engine::Point getFirstPotionChargePoint(bool rightSidePlayer, bool soloMode = false);
    static engine::Point getPotionChargeOffeset(bool rightSidePlayer, bool soloMode = false);
    static engine::Point getPassiveChargePoint(bool rightSidePlayer, bool soloMode = false);
    static double getPassiveChargeScale() { return 0.8; }
    static engine::Point getAuraChargePoint(bool rightSidePlayer, bool soloMode = false);
    static engine::Point getFirstIconPoint(bool rightSidePlayer);
    static int getSpellKeyTooltipOffset() { return 13; }
    static engine::Point getEmoteBubblePosition(bool left);
    static engine::Point getHeroHeadPosition(std::string_view heroType, bool rightSidePlayer);
    static engine::Point getHeadAnimationOffset(std::string_view heroType);

private:
    static double side(bool rightSidePlayer) { return rightSidePlayer ? 1 : -1; }
};

}  // namespace vortalis
