#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "manager/TrialItem.h"

namespace vortalis {

// The client's mirror of the hero trials the server owns: each trial's chain of levels from the
// login reply, the preparation screen's questions about them, and the report of every trial
// battle ("CompleteTrialLevel" with the battle's result record). The server decides: a won
// level moves the chain on only when the server's reply says its replay granted the win
// ("result"."won"), and the trial's reward is paid (kind "trial") from the server's reply
// alone, which then raises "TRIAL_COMPLETE" {reward} for the end of the battle to show. A
// refused report changes nothing; the next sign-in brings the server's own chain.
//
// Trials are kept in the login reply's order; one trial per hero is looked up as the first of
// them. The map lasts until the next sign-in replaces it (static).
class TrialManager {
public:
    static constexpr std::string_view TRIAL_COMPLETE = "TRIAL_COMPLETE";
    static constexpr std::string_view REWARD_KIND = "trial";

    using Reply = std::function<void(const engine::Value& args)>;
    // Sends one trial battle's report and answers through exactly one of the callbacks; the
    // default sends "CompleteTrialLevel" to the master server.
    using Report = std::function<void(const std::string& trialId, const std::string& levelId, bool won,
                                      const engine::Value& battleData, Reply onSuccess, Reply onFail)>;
    static void setReport(Report report);

    // The login reply's "trials": a list of trial records (anything else: no trials).
    static void init(const engine::Value& trials);

    static std::optional<std::string> findTrialForHero(std::string_view heroTypeId);
    static std::string getTrialName(std::string_view trialId);
    static std::string getTrialDescription(std::string_view trialId);
    static bool isTrialComplete(std::string_view trialId);
    static std::vector<engine::Value> getTrialLevels(std::string_view trialId);
    static std::optional<std::string> getTrialCurrentLevel(std::string_view trialId);
    static std::optional<std::string> getTrialLevelOpponent(std::string_view trialId, std::string_view levelId);
    // The level type the trial's battles are fought on, or nothing.
    static std::optional<std::string> getTrialBattleLevel(std::string_view trialId);

    // The end of a trial battle: reports it, won or lost; see above.
    static void completeLevel(const std::string& trialId, const std::string& levelId, bool won,
                              const engine::Value& battleData);

private:
    static const TrialItem* find(std::string_view trialId);
    static TrialItem* findMutable(std::string_view trialId);

    static inline std::vector<TrialItem> _trials;
};

}  // namespace vortalis
