#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class BasePopup;
class PopupBehavior;
class ResourceDescription;

// Makes popups from the popup descriptions of the game data ("popup-..." type ids carrying the
// behaviour "Popup"): the description's popup type picks the class, which gets the popup
// behaviour and the caller's data object unchanged. Making a popup does not show it.
//
// A type id without a description or without a popup behaviour, a popup type outside the
// table, and a popup whose layout cannot be built whole (not loaded, an unknown node kind, a
// texture that is not loaded) give null and one error line naming the type id; nothing shows.
class PopupFactory {
public:
    PopupFactory() = delete;

    static constexpr std::string_view BASE_POPUP = "base";
    static constexpr std::string_view REFRESH_POPUP = "refreshPopup";
    static constexpr std::string_view DISCONNECTED_POPUP = "disconnected";
    static constexpr std::string_view INTERNET_CONNECTION_POPUP = "internetConnection";
    static constexpr std::string_view SETTINGS_POPUP = "settings";
    static constexpr std::string_view SHARDS_REWARD_POPUP = "shardsRewardPopup";
    static constexpr std::string_view SKIN_UNLOCKED_POPUP = "skinUnlockedPopup";
    static constexpr std::string_view HERO_LEVEL_UP_POPUP = "heroLevelUp";
    static constexpr std::string_view AURA_LEVEL_UP_POPUP = "auraLevelupPopup";
    static constexpr std::string_view LEVEL_UP_POPUP = "levelUp";
    static constexpr std::string_view RANK_INFO_POPUP = "rankInfo";
    static constexpr std::string_view TRIAL_COMPLETE_POPUP = "trialCompletePopup";
    static constexpr std::string_view QUEST_INFO_POPUP = "questInfo";
    static constexpr std::string_view QUEST_COMPLETE_POPUP = "questComplete";
    static constexpr std::string_view ACHIEVEMENT_COMPLETE_POPUP = "achievementComplete";
    static constexpr std::string_view DAILY_REWARD_SHARDS_POPUP = "dailyRewardShardsPopup";
    static constexpr std::string_view DAILY_REWARD_SKIN_POPUP = "dailyRewardSkinPopup";
    static constexpr std::string_view LEVEL_COMPLETE_POPUP = "levelComplete";
    static constexpr std::string_view PVP_RESULT_POPUP = "pvpResult";
    static constexpr std::string_view LOGIN_POPUP = "login";
    static constexpr std::string_view LINK_WEB_POPUP = "linkWeb";
    static constexpr std::string_view FACEBOOK_CONNECT_POPUP = "facebookConnect";
    static constexpr std::string_view SEND_INVITE_EMAIL_POPUP = "sendInviteEmail";
    static constexpr std::string_view FRIEND_POPUP = "friend";
    static constexpr std::string_view FRIENDS_SCREEN_INTRO_POPUP = "friendsScreenIntro";
    static constexpr std::string_view UNFOLLOW_FRIEND_POPUP = "unfollowFriend";
    static constexpr std::string_view CHALLENGE_REQUEST_POPUP = "challengeRequest";
    static constexpr std::string_view CHALLENGE_REQUESTED_POPUP = "challengeRequested";
    static constexpr std::string_view CHALLENGE_DECLINED_POPUP = "challengeDeclined";
    static constexpr std::string_view CHALLENGE_SENT_POPUP = "challengeSent";
    static constexpr std::string_view OPPONENT_DISCONNECTED_POPUP = "opponentDisconnected";
    static constexpr std::string_view CHALLENGE_BLOCKED_POPUP = "challengeBlocked";
    static constexpr std::string_view CHALLENGE_TOO_FAST_POPUP = "challengeTooFast";
    static constexpr std::string_view WAITING_FOR_OPPONENT_POPUP = "waitingForOpponent";
    static constexpr std::string_view SPELL_INFO_POPUP = "spellInfo";
    static constexpr std::string_view AURA_INFO_POPUP = "auraInfo";
    static constexpr std::string_view STATS_POPUP = "stats";
    static constexpr std::string_view CONFIRM_TRANSACTION_POPUP = "confirmTansaction";
    static constexpr std::string_view NOT_ENOUGH_POPUP = "notEnough";
    static constexpr std::string_view QUEST_REROLL_POPUP = "questReroll";
    static constexpr std::string_view TUTORIAL_POPUP = "tutorial";
    static constexpr std::string_view TUTORIAL_COMPLETE_POPUP = "tutorialComplete";

    using Maker = std::function<std::shared_ptr<BasePopup>(std::shared_ptr<PopupBehavior>, const engine::Value&)>;

    static std::shared_ptr<BasePopup> createPopupByTypeId(std::string_view typeId, const engine::Value& data = {});
    static std::shared_ptr<BasePopup> createPopupByDescription(const std::shared_ptr<ResourceDescription>& description,
                                                               const engine::Value& data = {});
    // For a description made in code (the login flow's "popup-login").
    static std::shared_ptr<BasePopup> createPopupByBehavior(std::shared_ptr<PopupBehavior> behavior,
                                                            const engine::Value& data = {});

    // The popup types this program has a class for.
    static std::vector<std::string_view> popupTypes();
    static bool knowsPopupType(std::string_view popupType);
};

}  // namespace vortalis
