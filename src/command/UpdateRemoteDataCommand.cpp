/*
 * Spreads one login reply over the resource store and the managers, section by section, with a
 * default for most absent sections. Order matters: economy data and default items are applied
 * before the saved state is restored on top of them, and the managers that take part in saving are
 * set up before the player cache is told how to treat this session. The event reporter is switched
 * off for the whole pass and on again at the end. An unreadable state is remembered in a flag,
 * which decides how the cache is enabled.
 */
#include "command/UpdateRemoteDataCommand.h"

#include <algorithm>
#include <chrono>

#include "command/EconomyDataUpdater.h"
#include "command/SavedStateRestorer.h"
#include "config/AppConstants.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/DailyRewardManager.h"
#include "manager/LoginRewardManager.h"
#include "manager/QuestManager.h"
#include "manager/RankingManager.h"
#include "manager/TrialManager.h"
#include "manager/TutorialManager.h"
#include "manager/UserInteractionManager.h"
#include "manager/XpManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "utils/CorrectTimestamp.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

constexpr std::int32_t DEFAULT_BUILD_VERSION = 7;

double localMilliseconds() {
    return static_cast<double>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
}

}  // namespace

void UpdateRemoteDataCommand::execute(const Value& reply) {
    ResourceManager* store = ResourceManager::instance();
    if (!store) {
        Debug::error("The login reply came before the resource store.", Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return;
    }
    DataEventsReporter* reporter = store->reporter();
    // Changes made from here on are applied with the reporter off. The missing-store return comes
    // earlier, and no return lies between this call and the matching enabled(true).
    if (reporter) reporter->enabled(false);

    updateTime(reply);
    EconomyDataUpdater(*store).updateDescriptionsWithEconomyData(DataUtils::safeValue(reply, "economy", Value::object()));
    feedDescriptionsWithPurchaseHistoryData(DataUtils::safeValue(reply, "limitedpurchasehistory", Value::object()));
    feedDescriptionsWithHeroXpData(DataUtils::safeValue(reply, "heroxp", Value::object()));
    QuestManager::init(DataUtils::safeValue(reply, "quests", Value::object()),
                       DataUtils::safeValue(reply, "achievements", Value::array()));
    XpManager::init(DataUtils::safeValue(reply, "xp", Value::object()), DataUtils::safeValue(reply, "heroLevelFixes", Value::object()));
    RankingManager::init(DataUtils::safeValue(reply, "rankingdata", Value::object()), DataUtils::safeValue(reply, "rewards"),
                         DataUtils::safeValue(reply, "ranktiers"));
    AuraUpgradeManager::init(DataUtils::safeValue(reply, "auraupgrading", Value::object()),
                             DataUtils::safeValue(reply, "aurausage", Value::object()),
                             DataUtils::safeValue(reply, "inventory", Value::object()));
    TrialManager::init(DataUtils::safeValue(reply, "trials", Value::object()));
    store->counter(DataUtils::intValue(reply, "c", 0));
    const Value data = DataUtils::safeValue(reply, "data");
    // An empty array is the one form that marks a new player: [] gives true, while an absent
    // field, an object or a filled array gives false and leads to the restore below.
    const bool newUser = data.isArray() && data.size() == 0;
    // Runs for returning players too, so the default items exist before recreateData() applies the
    // saved state.
    initNewUserData();
    parseTips(DataUtils::safeValue(reply, "tips"));
    AccountCache::instance().backendVersion(DataUtils::intValue(reply, "build_version", DEFAULT_BUILD_VERSION));
    DailyRewardManager::instance().init(DataUtils::safeValue(reply, DailyRewardManager::TIME_CHALLENGE_DATA, Value::object()));
    LoginRewardManager::instance().init(DataUtils::safeValue(reply, "rewards"));

    // Reset on each run, so a new player's reply also leaves the flag false.
    _stateUnreadable = false;
    if (!newUser) {
        const Value state = DataUtils::safeValue(reply, "state", nullptr);
        std::optional<Value> decoded;
        try {
            decoded = SavedStateRestorer::decodeData(state, AppConstants::remoteKey());
        } catch (const AppConstants::RemoteKeyError& error) {
            // The error is logged and decoded stays empty, so a key problem takes the same path as
            // a state that does not decode.
            Debug::error(std::string("Occur error during server response parse: ") + error.what(), Debug::LOG_LEVEL_CRITICAL,
                         Debug::LOG_DONT_THROW_ERROR);
        }
        // A null state is not unreadable, there is simply nothing saved. The flag needs a state
        // that is present and yet gave no decoded value.
        _stateUnreadable = !state.isNullish() && !decoded;
        // Called even when decoded is empty, because the inventory amounts come from the reply
        // itself and not from the saved state.
        SavedStateRestorer(*store).recreateData(decoded, DataUtils::safeValue(reply, "inventory", Value::object()));
        if (decoded) UserInteractionManager::instance().deserialize(decoded->get(UserInteractionManager::PLAYER_STATE_KEY));
        if (decoded) TutorialManager::instance().deserialize(decoded->get(TutorialManager::PLAYER_STATE_KEY));
    }
    // Made before the state is first saved, so every saved state carries the progress.
    TutorialManager::instance();
    UserInteractionManager::instance().init();

    auto& cache = AccountCache::instance();
    if (_stateUnreadable) {
        // Saved locally as before, but never sent: the server keeps the only good copy.
        Debug::error("The saved state could not be read: this session's state is not sent to the server.",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        cache.enabled(true);
    } else {
        cache.onLoginReplyApplied();
    }
    if (reporter) reporter->enabled(true);
    // Placed after the restore, so the shard count sent is the one the store holds once the reply
    // has been applied.
    if (const auto& tracking = store->tracking()) {
        tracking->trackEvent("loginshards", {{"os", AppConstants::systemCode()}, {"version", AppConstants::platform}},
                             store->getResourceCountByTypeId("shards"));
    }
    Debug::log("Init Remoting Manager complete .", Debug::LOG_CHANNEL_REMOTING);
    // Releases the controller factory only; stateUnreadable() can still be asked afterwards.
    clean();
}

void UpdateRemoteDataCommand::updateTime(const Value& reply) {
    const double serverTime = DataUtils::numberValue(reply, "time", -1);
    // -1 stands for "no time in the reply". The offset and its validity flag then keep their
    // earlier values.
    if (serverTime == -1) return;
    // Both values are taken as milliseconds. A server time of 1000500 against a local 1000000
    // gives 500, so a positive offset means the device clock is behind.
    const double offset = serverTime - localMilliseconds();
    CorrectTimestamp::offset(offset);
    CorrectTimestamp::offsetIsValid(true);
    Debug::log("Server time: " + Value(serverTime).toText() + " Offset: " + Value(offset).toText() +
                   " Local corrected time: " + Value(CorrectTimestamp::getTimestamp()).toText(),
               Debug::LOG_CHANNEL_REMOTING);
}

// Expects an object of type id to count. One bad entry does not stop the rest: an id without a
// description is passed over silently, and one that cannot be purchased is logged and skipped.
void UpdateRemoteDataCommand::feedDescriptionsWithPurchaseHistoryData(const Value& history) {
    if (!history.isObject()) return;
    ResourceManager* store = ResourceManager::instance();
    for (const auto& [typeId, count] : history.asObject()) {
        auto description = store->getResourceDescriptionByTypeId(typeId);
        if (!description) continue;
        if (!description->purchasableBehavior()) {
            Debug::warning("[history update] resource should have purchasable behavior " + typeId);
            continue;
        }
        description->purchasableBehavior()->purchaseCount(count.toInt32());
    }
}

// Expects an object of type id to progress record. Ids without an item, or whose item has no hero
// component, are skipped.
void UpdateRemoteDataCommand::feedDescriptionsWithHeroXpData(const Value& heroXp) {
    if (!heroXp.isObject()) return;
    ResourceManager* store = ResourceManager::instance();
    for (const auto& [typeId, record] : heroXp.asObject()) {
        auto item = store->getResourceItemByTypeId(typeId);
        if (!item || !item->heroComponent()) continue;
        auto& hero = *item->heroComponent();
        // Each field falls back to the hero's present value, so a partial record changes only what
        // it names: {"level": 4} sets the level and leaves the three xp numbers alone.
        hero.level = DataUtils::intValue(record, "level", hero.level);
        hero.xpForThisLevel = static_cast<std::int32_t>(DataUtils::numberValue(record, "xpforthislevel", hero.xpForThisLevel));
        hero.xpForNextLevel = static_cast<std::int32_t>(DataUtils::numberValue(record, "xpfornextlevel", hero.xpForNextLevel));
        hero.xp = static_cast<std::int32_t>(DataUtils::numberValue(record, "xp", hero.xp));
    }
}

// Gives the store its starting contents in two passes: collectible descriptions first, then the
// separate items that come from a default value. It can run again on a filled store, because
// existing uids are skipped.
void UpdateRemoteDataCommand::initNewUserData() {
    ResourceManager* store = ResourceManager::instance();
    Debug::log("New use data creation.", Debug::LOG_CHANNEL_RESORCES);
    const auto descriptions = store->getAllDescriptions();
    std::size_t collectibles = 0;
    for (const auto& description : descriptions) {
        if (!description->collectible()) continue;
        ++collectibles;
        // The returned item is not used; the call matters only for what the lookup does inside the
        // store.
        store->getResourceItemByTypeId(description->typeId());
    }
    Debug::log("collectibles count: " + std::to_string(collectibles), Debug::LOG_CHANNEL_RESORCES);
    Debug::log("all descritions count: " + std::to_string(descriptions.size()), Debug::LOG_CHANNEL_RESORCES);
    for (const auto& description : descriptions) {
        // Collectibles were handled in the loop above, and a default of zero or less asks for no
        // items.
        if (description->collectible() || description->defaultValue() <= 0) continue;
        // Every player holds these; a login after a logout finds the first ones already made.
        for (std::int32_t k = 1; k <= description->defaultValue(); ++k) {
            // The uid is built from type id and number, so it is the same on every login. With
            // type id "x" and a default of 3 the uids are x_1, x_2 and x_3; if x_1 is already
            // there, only the other two are made.
            const std::string uid = description->typeId() + "_" + std::to_string(k);
            if (store->getResourceItemByUid(uid)) continue;
            auto item = std::make_shared<ResourceItem>(store->eventDispatcher());
            item->init(description, uid);
            store->addResourceItem(item, 1, false, false);
        }
    }
}

// Keeps the text ids of the active tips, shuffles them, stores the list and announces the change.
void UpdateRemoteDataCommand::parseTips(const Value& tips) {
    std::vector<std::string> active;
    // The array test sits in the loop condition, so tips of another kind give an empty list, which
    // is still stored and announced.
    for (std::size_t i = 0; tips.isArray() && i < tips.size(); ++i) {
        const Value entry = tips.at(i);
        if (!DataUtils::booleanValue(entry, "active", false)) continue;
        active.push_back(DataUtils::safeValue(entry, "stringid", "").toText());
    }
    // The order of the loading tips is no battle's business: the unseeded source.
    std::vector<std::string> shuffled;
    while (!active.empty()) {
        // Scales the random number to an index: with 4 tips left, 0.6 gives 2.4, cut to 2. The
        // min() keeps the index at 3 even if the product reached 4. Erasing the picked tip
        // afterwards means each entry is used once.
        const auto pick = std::min(active.size() - 1, static_cast<std::size_t>(engine::UnseededRandom::next() * active.size()));
        shuffled.push_back(active[pick]);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Stored before the event goes out, so a listener that reads the configuration finds the new
    // list. Without a configuration the event is still sent.
    if (const auto& config = ResourceManager::config()) config->tips(shuffled);
    CustomEventDispatcher::instance().dispatchEventWith(CHANGE_TIPS);
}

}  // namespace vortalis
