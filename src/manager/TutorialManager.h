#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"

namespace vortalis {

// The player's way through the tutorial: a short first battle, then six numbered tutorial
// battles, and the situational hint lists not shown yet. The progress is part of the player
// state (key "tutorial"), so every change saves the whole state at once (locally, and to the
// master server while it is connected).
//
// Record: {"steps": [...], "skip": bool, "currentLevelIndex": 1..6 or -1 (all done),
//          "situationalStesp": [remaining hint list names], "playedShortTutorial": bool}.
// The key "situationalStesp" is what stored states and the server already hold: keep it.
//
// A single instance; a second construction throws "Singleton!".
class TutorialManager : public engine::Singleton<TutorialManager> {
public:
    static constexpr std::string_view PLAYER_STATE_KEY = "tutorial";
    static constexpr std::array<std::string_view, 7> TUTORIAL_LEVELS_SEQUENTIAL = {
        "level-tutorial-07", "level-tutorial-01", "level-tutorial-02", "level-tutorial-03",
        "level-tutorial-04", "level-tutorial-05", "level-tutorial-06"};
    static constexpr std::array<std::string_view, 7> SITUATIONAL_TUTORIAL_NAMES = {
        "powerBlockCreated", "powerBlockMatch", "amplifierSwap", "powerBlockSwap",
        "amplifiersSwap",    "bombCreated",     "amplifierCreated"};
    static constexpr std::array<std::string_view, 6> PRE_REGISTER_SITUATIONAL_TUTORIAL_NAMES = {
        "preRegisterSpellCharged",   "preRegisterPowerBlockCreated", "preRegisterPowerBlockSwap",
        "preRegisterPowerBlockMatch", "preRegisterAmplifierSwap",    "preRegisterAmplifierCreated"};
    static constexpr int LEVELS_NUM = 6;
    // The list names that select which hint lists a battle gets.
    static constexpr std::string_view PRE_REGISTER_STEPS = "steps-100";
    static constexpr std::string_view SHORT_TUTORIAL_STEPS = "steps-07";
    static constexpr std::string_view LEVEL_ID_PREFIX = "level-tutorial-0";

    TutorialManager();
    ~TutorialManager();
    TutorialManager(const TutorialManager&) = delete;
    TutorialManager& operator=(const TutorialManager&) = delete;

    // Made on first use; installs itself as the player state's "tutorial" source.
    static TutorialManager& instance();
    // Drops the single instance (tests).
    static void resetInstance();

    static bool isTutorialLevel(std::string_view levelTypeId);
    std::string_view tutorialPreRegisterLevelTypeId() const { return TUTORIAL_LEVELS_SEQUENTIAL.front(); }

    // A new object each call.
    engine::Value serialize() const;
    // A missing record (not an object) changes nothing; a missing key takes its default.
    void deserialize(const engine::Value& record);

    // None when skipped or when all six are done.
    std::optional<std::string> getCurrentLevelId() const;
    int currentLevelIndex() const { return _currentLevelIndex; }
    bool skipped() const { return _skip; }
    const std::vector<std::string>& remainingSituationalNames() const { return _situational; }

    // Each of these saves at once.
    void shwitchToNextIndex();
    void revindTutorialLevels();
    void clearTriggeredSteps();
    void skipTutorial();
    void markSituationalStep(std::string_view name);

    // The hint lists a battle running the named main list may start.
    std::vector<std::string> getSituationalStepIds(const std::optional<std::string>& mainListName) const;

private:
    static std::vector<std::string> allSituationalNames();
    void save() const;

    bool _skip = false;
    int _currentLevelIndex = 1;
    std::vector<std::string> _situational = allSituationalNames();
    engine::Value _triggeredSteps = engine::Value::array();
    bool _playedShortTutorial = false;
};

}  // namespace vortalis
