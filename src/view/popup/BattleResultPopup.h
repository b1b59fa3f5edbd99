#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "view/popup/BasePopup.h"

namespace engine {
class Button;
class Image;
class Quad;
class TextField;
class Tween;
}  // namespace engine

namespace vortalis {

// The first popup after a battle that is not a tutorial ("levelComplete", "pvpResult"; layout
// "battleResultPopup" always). Over turning rays a "won" or "defeat" banner drops in and
// unfolds, the hero, account, aura and rank rows drop in from above, the three bars fill one
// after another while their counters count the experience gained, the rank counter counts the
// points, and last the OK button grows in. The whole show runs on the menu clock in frames of
// FRAME seconds, so a stepped clock sees every step at its frame.
//
// Data (the battle's result record): "result" (won), "noContest" (a match nobody won: the
// "defeat" banner's plain art under the words "No contest"), "rankChange" (an int, 0 for no rank row, or
// "sync" to wait for the bus event "RANKING_CHANGE", whose int is then kept in the record),
// "heroXp", "playerXp", "auraXp" ({"change", "prev", "current", "levelUp"}), "aura" (type id).
// The popup closes only by its OK button, with "exitBy" "ok", after a 0.5 s scale-out.
class BattleResultPopup : public BasePopup {
public:
    static constexpr double FRAME = 1.0 / 15;
    static constexpr std::string_view LAYOUT = "battleResultPopup";
    static constexpr std::string_view RANKING_CHANGE = "RANKING_CHANGE";
    static constexpr std::string_view SYNC = "sync";
    static constexpr std::string_view NO_CONTEST = "noContest";
    static constexpr double BARS_START = 28;  // frames
    static constexpr double FULL_BAR = 20;    // frames for a whole bar
    static constexpr double RANK_FRAMES = 4;
    static constexpr double LEVEL_UP_PAUSE = 0.1;  // seconds, not counted in a bar's duration
    static constexpr double SYNC_WAIT = 0.5;       // seconds after the bars

    // The level of an aura in its upgrade chain (1 to 3), or none for an aura outside every chain
    // (the aura upgrades install it). Without it no aura has levels.
    static void setAuraLevels(std::function<std::optional<int>(const std::string& auraTypeId)> levels);
    // The colour of an aura level: 1 bronze, 2 silver, 3 gold, any other white.
    static std::uint32_t colorForLevel(int level);

    BattleResultPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

    // One bar's record and how long it runs, in frames (the level-up pause not counted).
    struct Bar {
        int change = 0;
        double prev = 0;
        double current = 0;
        bool levelUp = false;
        double frames() const;
    };
    static Bar barOf(const engine::Value& record);

    void hide() override;
    void updateToScreenRatio(bool fullScreenChange = true) override;
    void clean() override;
    void stopListening() override;

    // The end of the three bars, in frames from the show.
    double barsEnd() const { return _barsEnd; }
    const std::shared_ptr<engine::Button>& okButton() const { return _okButton; }
    const std::shared_ptr<engine::DisplayObjectContainer>& banner() const { return _banner; }
    const std::shared_ptr<engine::Image>& rays() const { return _rays; }
    std::shared_ptr<engine::TextField> text(std::string_view name) const;
    std::shared_ptr<engine::DisplayObject> node(std::string_view name) const;
    // The fill of a row ("hero", "account", "aura"), or null.
    const std::shared_ptr<engine::Quad>& fill(std::string_view row) const;
    bool waitsForRank() const { return _waitsForRank; }

protected:
    void construct() override;
    void initializeHandler() override;
    void createButtons() override;
    void createTexts() override {}
    void show() override;

private:
    struct Change {
        double scale = 0, scaleY = 0, alpha = 0, y = 0;
    };
    struct Step;
    void buildRows();
    std::shared_ptr<engine::Quad> buildBar(std::string_view progress, std::uint32_t color, double prev);
    void addStep(std::vector<std::shared_ptr<engine::DisplayObject>> targets, double start, double length,
                 Change offsets, Change change, std::string_view easing, bool scaleFromCentre = true,
                 bool horizontalPivotOnly = false);
    void runStep(const std::shared_ptr<Step>& step);
    void runBars();
    void runBar(const std::shared_ptr<engine::Quad>& fill, const std::shared_ptr<engine::TextField>& counter,
                const Bar& bar);
    void count(const std::shared_ptr<engine::TextField>& counter, int change, double frames);
    void runRank();
    void showOkButton();
    void onRankingChange(engine::Event& event);
    engine::DelayedCallHandle at(double seconds, std::function<void()> call);
    void play(const std::shared_ptr<engine::Tween>& tween);

    std::shared_ptr<engine::Button> _okButton;
    std::shared_ptr<engine::DisplayObjectContainer> _stats;
    std::shared_ptr<engine::DisplayObjectContainer> _banner;
    std::shared_ptr<engine::Image> _rays;
    std::shared_ptr<engine::Quad> _heroFill, _accountFill, _auraFill;
    std::vector<std::shared_ptr<engine::DisplayObject>> _heroRow, _accountRow, _auraRow, _rankRow;
    std::optional<int> _auraLevel;
    bool _heroShown = true;  // false for a hero the player does not hold: it gains nothing
    std::vector<std::shared_ptr<Step>> _steps;
    std::vector<engine::DelayedCallHandle> _calls;
    std::vector<std::weak_ptr<engine::Tween>> _tweens;
    double _barsEnd = BARS_START;
    bool _rankSync = false;
    bool _rankDue = false;  // the bars are over and the wait has passed
    bool _waitsForRank = false;
    bool _rankShown = false;
    bool _hiding = false;
};

}  // namespace vortalis
