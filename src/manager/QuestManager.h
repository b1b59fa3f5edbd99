#pragma once

#include <string_view>

#include "engine/core/Value.h"
#include "manager/ServerPushes.h"

namespace vortalis {

// The client's mirror of the quests and achievements the server defines, counts and pays. Each
// record of the login reply becomes a resource type ("Quest" or "Achievement", collectible) and
// an item of the player's store, so screens read them as any other item; the pushes then move
// their counts, pay their rewards (kinds "quest" and "achievement") and open their completion
// popups:
//   "onQuestProgressI" {"key", "current"}          "QUEST_UPDATE" in every case
//   "onQuestCompleteI" {"key", "rewards"}          paid, the quest no longer active,
//                                                  "popup-questComplete", "QUEST_UPDATE"
//   "onAchievementProgressI" {"id", "current"}     "achievementUpdate" in every case
//   "onAchievementCompleteI" {"id", "rewards"}     paid, complete, the desktop store's stat set,
//                                                  "popup-achievementComplete", "achievementUpdate"
//   "onTutorialCompletionI" {"rewards"}            paid (kind "quest"); the list is kept for the
//                                                  play screen, which shows it once
// A game-data type of a quest keeps its own name, description and badge; an achievement's
// type always takes the server's. One mirror per run (static).
class QuestManager {
public:
    static constexpr std::string_view QUEST_UPDATE = "QUEST_UPDATE";
    static constexpr std::string_view ACHIEVEMENT_UPDATE = "achievementUpdate";
    static constexpr std::string_view ON_QUEST_PROGRESS = "onQuestProgressI";
    static constexpr std::string_view ON_QUEST_COMPLETE = "onQuestCompleteI";
    static constexpr std::string_view ON_ACHIEVEMENT_PROGRESS = "onAchievementProgressI";
    static constexpr std::string_view ON_ACHIEVEMENT_COMPLETE = "onAchievementCompleteI";
    static constexpr std::string_view ON_TUTORIAL_COMPLETION = "onTutorialCompletionI";
    static constexpr std::string_view POPUP_QUEST_COMPLETE = "popup-questComplete";
    static constexpr std::string_view POPUP_ACHIEVEMENT_COMPLETE = "popup-achievementComplete";

    // The login reply's "quests" ({"lastreroll", "current": [quest records]}) and
    // "achievements" ([achievement records]).
    static void init(const engine::Value& quests, const engine::Value& achievements);
    // Logout: stops hearing the pushes; the items stay in the store, which the logout rebuilds.
    static void clean();

    static double lastReroll() { return _lastReroll; }
    // The rewards of the last tutorial completion the server reported, until taken (the play
    // screen shows them once); null when there are none.
    static engine::Value takeTutorialRewards();

    static void questProgress(const engine::Value& data);
    static void questComplete(const engine::Value& data);
    static void achievementProgress(const engine::Value& data);
    static void achievementComplete(const engine::Value& data);
    static void tutorialCompletion(const engine::Value& data);

private:
    static inline double _lastReroll = 0;
    static inline engine::Value _tutorialRewards;
    static inline ServerPushes _pushes;
};

}  // namespace vortalis
