/*
 * Keeps the hero trials in one static list and answers questions about them by trial id or hero.
 * Until the list is filled at sign-in, lookups find nothing and give empty results. A finished
 * battle is sent as a report, and the rest happens in the success callback: a granted win advances
 * the trial, then any trial reward is paid through the reward intake and announced as an event.
 */
#include "manager/TrialManager.h"

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "manager/RewardIntake.h"
#include "server/commands/CompleteTrialLevelCommand.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

// The holder is created on first use, so a report function can be set before any other call here.
TrialManager::Report& report() {
    static TrialManager::Report held;
    return held;
}

void sendReport(const std::string& trialId, const std::string& levelId, bool won, const Value& battleData,
                TrialManager::Reply onSuccess, TrialManager::Reply onFail) {
    // An empty function tests false, so setting an empty report brings back the default command.
    if (const auto& custom = report()) return custom(trialId, levelId, won, battleData, std::move(onSuccess), std::move(onFail));
    auto command = std::make_shared<CompleteTrialLevelCommand>(trialId, levelId, won, battleData);
    command->execute(std::move(onSuccess), std::move(onFail));
}

}  // namespace

void TrialManager::setReport(Report value) { report() = std::move(value); }

void TrialManager::init(const Value& trials) {
    _trials.clear();
    for (std::size_t i = 0; trials.isArray() && i < trials.size(); ++i) {
        const Value record = trials.at(i);
        if (record.isObject()) _trials.emplace_back(record);
    }
}

const TrialItem* TrialManager::find(std::string_view trialId) { return findMutable(trialId); }

// The pointer leads into the vector's own storage and holds only until init next rebuilds the
// list. Use it at once and do not keep it.
TrialItem* TrialManager::findMutable(std::string_view trialId) {
    for (auto& trial : _trials)
        if (trial.id() == trialId) return &trial;
    return nullptr;
}

std::optional<std::string> TrialManager::findTrialForHero(std::string_view heroTypeId) {
    for (const auto& trial : _trials)
        if (trial.heroTypeId() == heroTypeId) return trial.id();
    return std::nullopt;
}

std::string TrialManager::getTrialName(std::string_view trialId) {
    const TrialItem* trial = find(trialId);
    return trial ? Text::byKey(trial->name()) : std::string();
}

// The text is the trial's own description, a blank line, then either the completion note or the
// reward line. When the store or the reward's description is missing, the reward's raw type id
// stands in for its name.
std::string TrialManager::getTrialDescription(std::string_view trialId) {
    const TrialItem* trial = find(trialId);
    if (!trial) return {};
    std::string text = Text::byKey(trial->description()) + "\n\n";
    if (trial->rewarded()) return text + Text::byKey("INFO-TRIAL-COMPLETE");
    ResourceManager* store = ResourceManager::instance();
    auto reward = store ? store->getResourceDescriptionByTypeId(trial->rewardItemTypeId()) : nullptr;
    return text + Text::byKey("INFO-TRIAL-REWARD", Value::object({{"value", reward ? reward->name() : trial->rewardItemTypeId()}}));
}

bool TrialManager::isTrialComplete(std::string_view trialId) {
    const TrialItem* trial = find(trialId);
    return trial && trial->rewarded();
}

// The caller gets its own vector, but the records in it are still the trial's, so setting a field
// on one changes the trial too.
std::vector<Value> TrialManager::getTrialLevels(std::string_view trialId) {
    const TrialItem* trial = find(trialId);
    return trial ? trial->levels() : std::vector<Value>{};
}

std::optional<std::string> TrialManager::getTrialCurrentLevel(std::string_view trialId) {
    const TrialItem* trial = find(trialId);
    if (!trial || trial->currentLevelId().empty()) return std::nullopt;
    return trial->currentLevelId();
}

std::optional<std::string> TrialManager::getTrialLevelOpponent(std::string_view trialId, std::string_view levelId) {
    const TrialItem* trial = find(trialId);
    if (!trial) return std::nullopt;
    return DataUtils::safeValue(trial->level(std::string(levelId)), "opponentid").toTextOrNull();
}

std::optional<std::string> TrialManager::getTrialBattleLevel(std::string_view trialId) {
    const TrialItem* trial = find(trialId);
    if (!trial || trial->battleLevelTypeId().empty()) return std::nullopt;
    return trial->battleLevelTypeId();
}

void TrialManager::completeLevel(const std::string& trialId, const std::string& levelId, bool won, const Value& battleData) {
    Debug::log("TrialItem.completeLevel " + trialId + "/" + levelId + " won: " + (won ? "true" : "false"),
               Debug::LOG_CHANNEL_TRIAL);
    // The success callback captures copies of the ids, since it may run after the caller's strings
    // are gone.
    sendReport(
        trialId, levelId, won, battleData,
        [trialId, levelId, won](const Value& reply) {
            Debug::log("TrialItem.onTrialCompleteSuccess " + engine::Json::stringify(reply), Debug::LOG_CHANNEL_TRIAL);
            // The map may have been replaced by a sign-in since the report left: look it up anew.
            // Only a win the server's replay granted moves the chain; one it took as a loss
            // answers with success too.
            if (won && DataUtils::safeValue(DataUtils::safeValue(reply, "result"), "won").toBoolean()) {
                // If the trial is no longer in the list, only this step is skipped; the reward
                // below is still paid.
                if (TrialItem* trial = findMutable(trialId)) trial->winLevel(levelId);
            }
            const Value trialReward = DataUtils::safeValue(DataUtils::safeValue(DataUtils::safeValue(reply, "result"), "rewards"), "trial");
            // The reward depends on this list alone, not on the win check above. Without a list
            // nothing is paid and no event is raised.
            if (!trialReward.isArray()) return;
            // A result with "won" true and "rewards" {"trial": [{"itemid": "gem", "amount": 50}]}
            // pays 50 of "gem", and the event then carries [{"typeId": "gem", "value": 50}].
            // Paying comes first because the event needs the list of paid entries; if every entry
            // was left out, it is raised with an empty list.
            const Value entries = RewardIntake::addRewards(trialReward, REWARD_KIND);
            CustomEventDispatcher::instance().dispatchEventWith(TRIAL_COMPLETE, false, Value::object({{"reward", entries}}));
        },
        [](const Value& reply) {
            Debug::log("TrialItem.onTrialCompleteFail " + engine::Json::stringify(reply), Debug::LOG_CHANNEL_TRIAL);
        });
}

}  // namespace vortalis
