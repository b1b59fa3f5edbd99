/*
 * Turns the pending daily and login rewards into queued popups. showDailyReward and
 * showLoginRewards each test a flag in their manager and clear it, so a later call finds nothing
 * until the flag is set again. Both end in open, the login rewards by way of showRewardEntry,
 * which chooses a popup for one entry.
 */
#include "controller/mainMenu/MenuRewardPopups.h"

#include <string>

#include "manager/DailyRewardManager.h"
#include "manager/LoginRewardManager.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

void MenuRewardPopups::open(std::string_view typeId, const engine::Value& data) {
    auto popup = PopupFactory::createPopupByTypeId(typeId, data);
    if (popup) PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER, true);
}

bool MenuRewardPopups::showDailyReward() {
    auto& daily = DailyRewardManager::instance();
    if (!daily.displayReward()) return false;
    const bool chest = daily.isChestOpened();
    open(chest ? DAILY_REWARD_SKIN_POPUP : DAILY_REWARD_SHARDS_POPUP,
         engine::Value::object({{"reward", daily.getCurrentReward()}, {"from", "mainMenu"}}));
    // Cleared even when the factory made no popup, so true tells the caller that a reward was due,
    // not that something is on screen.
    daily.setDisplayReward(false);
    return true;
}

void MenuRewardPopups::showRewardEntry(const engine::Value& entry, std::string_view from) {
    const engine::Value itemValue = DataUtils::safeValue(entry, "itemid", engine::Value(""));
    // An id that is not text becomes empty, finds no description and ends in the log line.
    const std::string itemId = itemValue.isString() ? itemValue.toText() : std::string();
    // An entry without an amount is not dropped: a shards entry then reaches its popup with -1.
    const std::int32_t amount = DataUtils::intValue(entry, "amount", -1);
    auto* store = ResourceManager::instance();
    auto description = store && !itemId.empty() ? store->getResourceDescriptionByTypeId(itemId) : nullptr;
    // The skin behaviour of the description decides here, not the id, and it is tested before the
    // shards id.
    if (description && description->skinBehavior()) {
        open(SKIN_UNLOCKED_POPUP, engine::Value::object({{"desc", engine::Value::native(description)},
                                                         {"overridetextbig", "bonus-skin"},
                                                         {"overridetextsmall", "steam-reward"}}));
    } else if (itemId == "shards") {
        open(SHARDS_REWARD_POPUP, engine::Value::object({{"amount", amount}, {"from", from}}));
    } else {
        Debug::log(std::string(NO_POPUP_LOG) + itemId, "popup");
    }
}

void MenuRewardPopups::showLoginRewards() {
    auto& login = LoginRewardManager::instance();
    if (!login.showPopup()) return;
    // Cleared before the entries are read, so reward data without a usable entry counts as shown
    // too.
    login.setShowPopup(false);
    const engine::Value lists = login.getRewardData();
    for (std::size_t i = 0; i < lists.size(); ++i) {
        // The data is a list of lists: [[a, b], 5, [c]] handles a, b and c in that order and skips
        // the 5.
        const engine::Value list = lists.at(i);
        if (!list.isArray()) continue;
        for (std::size_t j = 0; j < list.size(); ++j) showRewardEntry(list.at(j), "mainMenu");
    }
}

}  // namespace vortalis
