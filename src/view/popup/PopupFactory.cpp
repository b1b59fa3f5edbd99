/*
 * Turns a popup type string into a popup object through one static map from type strings to maker
 * functions. The create functions form a chain: a type id is resolved to its description, the
 * description to its popup behaviour, and the behaviour's popup type to a maker. Each link is
 * checked before the next is used, so a caller may enter at whichever step it has data for. The
 * last step also rejects a popup that reports layout problems, so callers must be ready for null.
 */
#include "view/popup/PopupFactory.h"

#include <map>
#include <string>

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "view/popup/AchievementCompletePopup.h"
#include "view/popup/AuraLevelupPopup.h"
#include "view/popup/BasePopup.h"
#include "view/popup/DailyRewardPopup.h"
#include "view/popup/HeroLevelUpPopup.h"
#include "view/popup/LevelUpPopup.h"
#include "view/popup/RankUpPopup.h"
#include "view/popup/SkinUnlockePopup.h"
#include "view/popup/TrialCompletePopup.h"
#include "view/popup/TutorialCompletePopup.h"
#include "view/popup/BattleResultPopup.h"
#include "view/popup/ChallengePopups.h"
#include "view/popup/DisconnectedPopup.h"
#include "view/popup/FacebookConnectPopup.h"
#include "view/popup/InternetConnectionPopup.h"
#include "view/popup/LinkWebPopup.h"
#include "view/popup/LoginPopup.h"
#include "view/popup/NotEnoughPopup.h"
#include "view/popup/SpellInfoPopup.h"
#include "view/popup/SendEmailInvitePopup.h"
#include "view/popup/SettingsPopup.h"
#include "view/popup/SocialPopups.h"
#include "view/popup/StatsPopup.h"
#include "view/popup/ShardsRewardPopup.h"

namespace vortalis {

namespace {

// Fixes the popup class at compile time and hides it behind the common `Maker` signature, so that
// makers for different classes fit in one map. The lambda captures nothing and can be called any
// number of times; each call asks `BasePopup::create` for another popup.
template <class T>
PopupFactory::Maker maker() {
    return [](std::shared_ptr<PopupBehavior> behavior, const engine::Value& data) -> std::shared_ptr<BasePopup> {
        return BasePopup::create<T>(std::move(behavior), data);
    };
}

// Built on the first call and then kept for the life of the program, so it does not depend on the
// order in which other statics are initialised. `std::less<>` lets `find` and `contains` take a
// `std::string_view` without building a temporary string. Keys must be unique: of two rows with
// the same type string the map would keep just one.
const std::map<std::string, PopupFactory::Maker, std::less<>>& table() {
    using F = PopupFactory;
    // Several types may share a class, which then has to tell them apart by its behaviour or data
    // if it needs to. For example "questInfo", "questComplete" and "achievementComplete" all make
    // an `AchievementCompletePopup`, while "levelComplete" and "pvpResult" both make a
    // `BattleResultPopup`. A new popup type needs a constant in the header and a row here.
    static const std::map<std::string, PopupFactory::Maker, std::less<>> types = {
        {std::string(F::BASE_POPUP), maker<BasePopup>()},
        {std::string(F::REFRESH_POPUP), maker<BasePopup>()},
        {std::string(F::DISCONNECTED_POPUP), maker<DisconnectedPopup>()},
        {std::string(F::INTERNET_CONNECTION_POPUP), maker<InternetConnectionPopup>()},
        {std::string(F::LOGIN_POPUP), maker<LoginPopup>()},
        {std::string(F::LINK_WEB_POPUP), maker<LinkWebPopup>()},
        {std::string(F::SETTINGS_POPUP), maker<SettingsPopup>()},
        {std::string(F::SHARDS_REWARD_POPUP), maker<ShardsRewardPopup>()},
        {std::string(F::SKIN_UNLOCKED_POPUP), maker<SkinUnlockePopup>()},
        {std::string(F::HERO_LEVEL_UP_POPUP), maker<HeroLevelUpPopup>()},
        {std::string(F::AURA_LEVEL_UP_POPUP), maker<AuraLevelupPopup>()},
        {std::string(F::LEVEL_UP_POPUP), maker<LevelUpPopup>()},
        {std::string(F::RANK_INFO_POPUP), maker<RankUpPopup>()},
        {std::string(F::TRIAL_COMPLETE_POPUP), maker<TrialCompletePopup>()},
        {std::string(F::QUEST_INFO_POPUP), maker<AchievementCompletePopup>()},
        {std::string(F::QUEST_COMPLETE_POPUP), maker<AchievementCompletePopup>()},
        {std::string(F::ACHIEVEMENT_COMPLETE_POPUP), maker<AchievementCompletePopup>()},
        {std::string(F::DAILY_REWARD_SHARDS_POPUP), maker<DailyRewardPopup>()},
        {std::string(F::DAILY_REWARD_SKIN_POPUP), maker<DailyRewardPopup>()},
        {std::string(F::TUTORIAL_POPUP), maker<TutorialCompletePopup>()},
        {std::string(F::FRIEND_POPUP), maker<FriendBasePopup>()},
        {std::string(F::FACEBOOK_CONNECT_POPUP), maker<FacebookConnectPopup>()},
        {std::string(F::SEND_INVITE_EMAIL_POPUP), maker<SendEmailInvitePopup>()},
        {std::string(F::STATS_POPUP), maker<StatsPopup>()},
        {std::string(F::FRIENDS_SCREEN_INTRO_POPUP), maker<FriendsViewInfoPopup>()},
        {std::string(F::UNFOLLOW_FRIEND_POPUP), maker<UnfollowFriendPopup>()},
        {std::string(F::TUTORIAL_COMPLETE_POPUP), maker<TutorialCompletePopup>()},
        {std::string(F::LEVEL_COMPLETE_POPUP), maker<BattleResultPopup>()},
        {std::string(F::SPELL_INFO_POPUP), maker<SpellInfoPopup>()},
        {std::string(F::CHALLENGE_REQUEST_POPUP), maker<ChallengeInfoPopup>()},
        {std::string(F::CHALLENGE_REQUESTED_POPUP), maker<ChallengeInfoPopup>()},
        {std::string(F::CHALLENGE_DECLINED_POPUP), maker<ChallengeDeclinedPopup>()},
        {std::string(F::CHALLENGE_SENT_POPUP), maker<ChallengeDeclinedPopup>()},
        {std::string(F::OPPONENT_DISCONNECTED_POPUP), maker<ChallengeDeclinedPopup>()},
        {std::string(F::CHALLENGE_BLOCKED_POPUP), maker<ChallengeBlockedPopup>()},
        {std::string(F::CHALLENGE_TOO_FAST_POPUP), maker<ChallengeBlockedPopup>()},
        {std::string(F::WAITING_FOR_OPPONENT_POPUP), maker<WaitingForOpponentPopup>()},
        {std::string(F::AURA_INFO_POPUP), maker<AuraInfoPopup>()},
        {std::string(F::NOT_ENOUGH_POPUP), maker<NotEnoughPopup>()},
        {std::string(F::CONFIRM_TRANSACTION_POPUP), maker<ConfirmTransactionPopup>()},
        {std::string(F::QUEST_REROLL_POPUP), maker<QuestRerollPopup>()},
        {std::string(F::PVP_RESULT_POPUP), maker<BattleResultPopup>()},
    };
    return types;
}

}  // namespace

// Resolves the id through the resource manager and hands over to `createPopupByDescription`. A
// missing resource manager is treated like an unknown id.
std::shared_ptr<BasePopup> PopupFactory::createPopupByTypeId(std::string_view typeId, const engine::Value& data) {
    auto* store = ResourceManager::instance();
    auto description = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    // Checked here, although the next function checks again, because only this one still knows the
    // requested id: with a null description the next one could log just an empty id.
    if (!description || !description->popupBehavior()) {
        Debug::error("Can't find ResourceDescription with typeId: " + std::string(typeId) +
                         ", or description doesn't have popupBehavior.",
                     Debug::LOG_LEVEL_CRITICAL, false);
        return nullptr;
    }
    return createPopupByDescription(description, data);
}

std::shared_ptr<BasePopup> PopupFactory::createPopupByDescription(
    const std::shared_ptr<ResourceDescription>& description, const engine::Value& data) {
    // This function is also an entry point of its own, so it can't rely on the check by type id.
    // The message reads the id from the description only when there is one.
    if (!description || !description->popupBehavior()) {
        Debug::error(
            "Can't find ResourceDescription with typeId: " + (description ? description->typeId() : std::string()) +
                ", or description doesn't have popupBehavior.",
            Debug::LOG_LEVEL_CRITICAL, false);
        return nullptr;
    }
    return createPopupByBehavior(description->popupBehavior(), data);
}

// Does the actual making for all three entry points. It takes the behaviour by value because
// ownership of that pointer is passed on to the new popup. A null behaviour gives null without an
// error line.
std::shared_ptr<BasePopup> PopupFactory::createPopupByBehavior(std::shared_ptr<PopupBehavior> behavior,
                                                               const engine::Value& data) {
    if (!behavior) return nullptr;
    // The match is exact and case-sensitive: "levelUp" finds `LevelUpPopup`, while "levelup" would
    // end in the error below.
    const auto found = table().find(behavior->popupType());
    if (found == table().end()) {
        Debug::error("Can't find popupType: " + behavior->popupType(), Debug::LOG_LEVEL_CRITICAL, false);
        return nullptr;
    }
    // Copied before the call below moves `behavior` away; afterwards that pointer is null and the
    // error message could no longer read the id from it.
    const std::string typeId = behavior->typeId();
    auto popup = found->second(std::move(behavior), data);
    // Layout problems are known only once the popup has been made, so a broken one exists by now.
    // It is disposed here because the caller gets null and would have no way to do so.
    if (popup && !popup->layoutProblems().empty()) {
        Debug::error("Popup \"" + typeId + "\" is not opened: " + popup->layoutProblems(), Debug::LOG_LEVEL_CRITICAL,
                     false);
        popup->dispose();
        return nullptr;
    }
    return popup;
}

// The views point at the keys of the static table, so they stay valid after the call. They come in
// the map's sorted order, not in the order of the rows: "achievementComplete", "auraInfo",
// "auraLevelupPopup", "base" and so on.
std::vector<std::string_view> PopupFactory::popupTypes() {
    std::vector<std::string_view> types;
    for (const auto& [type, make] : table()) types.push_back(type);
    return types;
}

// True means that a class is registered for the type, not that a popup will come out: making one
// can still fail on its layout.
bool PopupFactory::knowsPopupType(std::string_view popupType) { return table().contains(popupType); }

}  // namespace vortalis
