/*
 * Keeps quests and achievements as items of the resource store and applies the server's pushes to
 * them. init makes the items through itemFor, each group before its own handlers are registered in
 * _pushes, and the quest and achievement handlers find the item again by its type id. A completion
 * is paid first, then marked on the component, and only then shown by popup and update event, so
 * their readers meet the finished state. The tutorial handler touches no item: it pays and keeps
 * the list for takeTutorialRewards.
 */
#include "manager/QuestManager.h"

#include <memory>
#include <string>

#include "config/AppConstants.h"
#include "events/CustomEventDispatcher.h"
#include "manager/RewardIntake.h"
#include "manager/ServerPushes.h"
#include "server/Steamworks.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/QuestComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "engine/core/Json.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

// A value without a text form becomes the empty string, which itemFor and ownedItem treat as no
// id.
std::string textOf(const Value& data, std::string_view key) {
    return DataUtils::safeValue(data, key, "").toTextOrNull().value_or(std::string());
}

// Translates a server record into the keys a resource description is initialised from. For a quest
// the behaviour list is {"Quest": {}, "Collectible": true}; the quest or achievement component the
// callers ask for depends on that entry.
Value descriptionObject(const Value& record, std::string_view behavior) {
    Value behaviors = Value::object({{std::string(behavior), Value::object()}, {"Collectible", true}});
    return Value::object({{"typeId", DataUtils::safeValue(record, "id")},
                          {"name", DataUtils::safeValue(record, "nameID")},
                          {"description", DataUtils::safeValue(record, "descriptionID")},
                          {"genericView", DataUtils::safeValue(record, "badgeID")},
                          {"behavior_list", behaviors}});
}

// The player's item of a record's type, with its type made first when the store lacks it (and
// made again from the record when `reinit`).
std::shared_ptr<ResourceItem> itemFor(const Value& record, std::string_view behavior, bool reinit, std::string_view logWord) {
    ResourceManager* store = ResourceManager::instance();
    const std::string id = textOf(record, "id");
    // The result can be null, so callers test it before they ask for a component.
    if (!store || id.empty()) return nullptr;
    auto description = store->getResourceDescriptionByTypeId(id);
    if (!description || reinit) {
        // A type the store holds is initialised again in place: registering it a second time would
        // be refused as a duplicate at every sign-in after the first.
        const bool known = description != nullptr;
        if (!known) description = std::make_shared<ResourceDescription>();
        description->initDescription(descriptionObject(record, behavior));
        Debug::log(std::string(logWord) + id, Debug::LOG_CHANNEL_QUEST);
        // Registered only after initDescription, so the store does not receive a description that
        // still lacks its type id.
        if (!known) store->addResourceDescription(description);
    }
    // An item the player already has is reused, so a second sign-in in the same run adds no
    // duplicate.
    auto item = store->getResourceItemByTypeId(id);
    if (!item) item = store->addResourceItemByDesc(description);
    return item;
}

// Unlike itemFor this creates nothing: a push that names an unknown type gets null.
std::shared_ptr<ResourceItem> ownedItem(const std::string& typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceItemByTypeId(typeId) : nullptr;
}

void setStoreStat(const std::string& typeId) {
    if (AppConstants::platform != AppConstants::PLATFORM_STEAM) return;
    auto& api = Steamworks::instance().api();
    // The achievement's id doubles as the stat's name. The value is the constant 1, not a count,
    // so setting it again at each sign-in changes nothing. storeStats has to follow, because
    // setStat alone only changes the local copy.
    const bool set = api.setStat(typeId, 1);
    api.storeStats();
    Debug::log("STEAM STAT SET: " + typeId + " - " + (set ? "true" : "false"), Debug::LOG_CHANNEL_STEAM);
}

void raise(std::string_view event) { CustomEventDispatcher::instance().dispatchEventWith(event); }

std::string completionLog(std::string_view what, const std::string& typeId, const Value& entries, const ResourceItem& item) {
    return std::string(what) + typeId + " rewards: " + engine::Json::stringify(entries) + "\n" +
           (item.itemDescription() ? item.itemDescription()->name() + "\n" + item.itemDescription()->description() : std::string("\n"));
}

}  // namespace

void QuestManager::init(const Value& quests, const Value& achievements) {
    _lastReroll = DataUtils::numberValue(quests, "lastreroll", 0);
    const Value current = DataUtils::safeValue(quests, "current");
    // The array test is part of the loop condition, so a "current" that is missing or not a list
    // means no pass at all.
    for (std::size_t i = 0; current.isArray() && i < current.size(); ++i) {
        const Value record = current.at(i);
        auto item = itemFor(record, "Quest", false, "Add quest: ");
        // A type the store already held is not initialised again here, so it may have no quest
        // component; such a record is skipped.
        if (item && item->questComponent()) item->questComponent()->initWithData(record);
    }
    // Raised even when the reply held no quests, so screens refresh in that case too.
    raise(QUEST_UPDATE);
    _pushes.listen(ON_QUEST_COMPLETE, &QuestManager::questComplete);
    _pushes.listen(ON_QUEST_PROGRESS, &QuestManager::questProgress);
    _pushes.listen(ON_TUTORIAL_COMPLETION, &QuestManager::tutorialCompletion);
    for (std::size_t i = 0; achievements.isArray() && i < achievements.size(); ++i) {
        const Value record = achievements.at(i);
        auto item = itemFor(record, "Achievement", true, "Add achievement: ");
        if (!item || !item->achievementComponent()) continue;
        item->achievementComponent()->initWithData(record);
        // No device of this program offers the iOS game service: its reports go nowhere.
        if (item->achievementComponent()->isComplete()) setStoreStat(textOf(record, "id"));
    }
    raise(ACHIEVEMENT_UPDATE);
    _pushes.listen(ON_ACHIEVEMENT_COMPLETE, &QuestManager::achievementComplete);
    _pushes.listen(ON_ACHIEVEMENT_PROGRESS, &QuestManager::achievementProgress);
}

void QuestManager::clean() { _pushes.clear(); }

Value QuestManager::takeTutorialRewards() {
    // Copied out before the field is emptied, so a second call returns null until another tutorial
    // completion arrives. An unset value is also turned into an explicit null.
    Value rewards = _tutorialRewards;
    _tutorialRewards = Value();
    return rewards.isNullish() ? Value(nullptr) : rewards;
}

void QuestManager::questProgress(const Value& data) {
    const std::string key = textOf(data, "key");
    const std::int32_t current = DataUtils::intValue(data, "current", 0);
    Debug::log("Quest progress: " + key + " current: " + std::to_string(current), Debug::LOG_CHANNEL_QUEST);
    // An unknown key changes no count, but the event below is still raised.
    if (auto item = ownedItem(key); item && item->questComponent()) item->questComponent()->updateCurrentValue(current);
    raise(QUEST_UPDATE);
}

void QuestManager::questComplete(const Value& data) {
    const std::string key = textOf(data, "key");
    auto item = ownedItem(key);
    // This return comes before the payment: for an unknown quest there is no reward, no popup and
    // no event.
    if (!item || !item->questComponent()) {
        Debug::error("QuestComplete recived, but quest with typeId: '" + key + "' is not defined.", Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    ResourceManager* store = ResourceManager::instance();
    if (store && store->tracking()) store->tracking()->trackEvent("questcomplete", {{"itemid", key}});
    // What addRewards returns, not the raw list of the push, goes to the log and the popup.
    const Value entries = RewardIntake::addRewards(DataUtils::safeValue(data, "rewards"), "quest");
    Debug::log(completionLog("Quest complete: ", key, entries, *item), Debug::LOG_CHANNEL_QUEST);
    // Has to come before the popup and the event, whose readers would otherwise still find the
    // quest active.
    item->questComponent()->isActive(false);
    openProgressionPopup(POPUP_QUEST_COMPLETE, Value::object({{"reward", entries}, {"item", key}}));
    raise(QUEST_UPDATE);
}

void QuestManager::achievementProgress(const Value& data) {
    const std::string id = textOf(data, "id");
    const std::int32_t current = DataUtils::intValue(data, "current", 0);
    Debug::log("Achievement progress: " + id + " current: " + std::to_string(current), Debug::LOG_CHANNEL_QUEST);
    if (auto item = ownedItem(id); item && item->achievementComponent()) item->achievementComponent()->currentValue(current);
    raise(ACHIEVEMENT_UPDATE);
}

void QuestManager::achievementComplete(const Value& data) {
    const std::string id = textOf(data, "id");
    auto item = ownedItem(id);
    if (!item || !item->achievementComponent()) return;
    setStoreStat(id);
    const Value rewards = DataUtils::safeValue(data, "rewards");
    // Rewards that are not a list are replaced by an empty value, and the achievement is still
    // completed and shown.
    const Value entries = RewardIntake::addRewards(rewards.isArray() ? rewards : Value(), "achievement");
    Debug::log(completionLog("Achievement complete: ", id, entries, *item), Debug::LOG_CHANNEL_QUEST);
    auto& achievement = *item->achievementComponent();
    // The completion push carries no count, so the count is raised to the target: an achievement
    // last reported at 7 of 10 reads 10 of 10.
    achievement.currentValue(achievement.targetValue());
    achievement.isComplete(true);
    openProgressionPopup(POPUP_ACHIEVEMENT_COMPLETE, Value::object({{"reward", entries}, {"item", id}}));
    raise(ACHIEVEMENT_UPDATE);
}

void QuestManager::tutorialCompletion(const Value& data) {
    const Value rewards = DataUtils::safeValue(data, "rewards");
    RewardIntake::addRewards(rewards, "quest");
    // Only a list is kept for display; anything else leaves an earlier list that was not yet
    // taken.
    if (rewards.isArray()) _tutorialRewards = rewards;
}

}  // namespace vortalis
