/*
 * Feeds the menu view from the managers and runs the entry sequence of the screen. The constructor
 * hands the view three sources, functions that ask the managers at the moment they are called, so
 * the cards show current values whenever the view asks again. setSceneAsset then builds the view,
 * asks for the reward popups and ends with the version check and the connect button. The one bus
 * listener, which waits for the social link, is held by its id; clean removes it before the base
 * class drops the view.
 */
#include "controller/mainMenu/MainMenuController.h"

#include "config/AppConstants.h"
#include "config/ApplicationVersion.h"
#include "controller/mainMenu/MenuRewardPopups.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "manager/DailyRewardManager.h"
#include "manager/NotificationManager.h"
#include "manager/RankingManager.h"
#include "manager/UserInteractionManager.h"
#include "manager/XpManager.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"
#include "view/mainMenu/MainMenuView.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

MainMenuController::MainMenuController() {
    if (!_view) return;
    _view->setPlayerCardSource([] {
        return MainMenuView::PlayerCard{XpManager::level(), XpManager::progress(), XpManager::progressDescription()};
    });
    _view->setDailyCalendarSource([] {
        const auto& calendar = DailyRewardManager::instance();
        return MainMenuView::DailyCalendar{calendar.isDailyRewardActive(), calendar.curentRewardNum(), calendar.isChestOpened(),
                                           std::string(DailyRewardManager::skinAssetId())};
    });
    _view->setRankCardSource([] {
        const std::int32_t points = RankingManager::currentRatingValue();
        return MainMenuView::RankCard{RankingManager::buildBadgeByBattlePoints(points),
                                      RankingManager::getRankNameByBattlePoints(points), points};
    });
}

void MainMenuController::setSceneAsset(std::shared_ptr<engine::Image>) {
    if (!_view) return;
    auto& bus = CustomEventDispatcher::instance();
    _view->createView();
    bus.executeCleanControllerCommand("MainLoaderController");
    bus.executePushStateCommand(-1, -1, ChallengeManager::IN_MENU);
    if (auto* store = ResourceManager::instance()) GlobalData::preBattleShards = store->getResourceCountByTypeId("shards");
    // The first day of the calendar also presents the chest that seven days in a row open.
    const auto& daily = DailyRewardManager::instance();
    // Has to be read before showDailyReward, which clears the display flag: afterwards
    // displayReward() would no longer report a reward as due and the big popup would not open. A
    // due reward with number 0 and a closed chest gives true; number 1 gives false.
    const bool firstDay = daily.displayReward() && !daily.isChestOpened() && daily.curentRewardNum() == 0;
    MenuRewardPopups::showDailyReward();
    if (firstDay) _view->forceShowBigDailyPopup();
    MenuRewardPopups::showLoginRewards();
    // Behind the reward popups: a challenge that a push notification carried opens now, once.
    NotificationManager::instance().checkPending();
    checkServerVersion();
    offerSocialConnect();
}

void MainMenuController::checkServerVersion() {
    // Equal versions pass: with a minimum of 12, a backend version of 12 or 13 returns here and 11
    // goes on.
    if (ApplicationVersion::minServerVersion <= AccountCache::instance().backendVersion()) return;
    // Outside production and staging the mismatch is a warning in the log and the menu stays
    // usable without a popup.
    if (!AppConstants::isProdOrStaging()) {
        Debug::warning(VERSION_IS_OLD);
        return;
    }
    Debug::error(VERSION_IS_OLD, Debug::LOG_LEVEL_CRITICAL, false);
    if (auto popup = PopupFactory::createPopupByTypeId(REFRESH_POPUP))
        PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER, true, true);
}

void MainMenuController::offerSocialConnect() {
    // An unset fbId and an empty one both count as no link. A linked account, or the Steam
    // platform, gets neither the button nor the listener nor the popup trigger at the end.
    if (!RemoteUserData::fbId.value_or(std::string()).empty() || AppConstants::platform == AppConstants::PLATFORM_STEAM)
        return;
    _view->addFBConnectButton();
    // The bus keeps the callback, so the callback holds the view weakly and does not prolong its
    // life.
    std::weak_ptr<MainMenuView> view = _view;
    _facebookListener = CustomEventDispatcher::instance().addEventListener(FACEBOOK_CONNECTED, [this, view] {
        auto shown = view.lock();
        // Acts only for the view the button was added to; if that view is gone or _view has moved
        // on, nothing is touched.
        if (!shown || shown != _view) return;
        CustomEventDispatcher::instance().removeEventListener(_facebookListener);
        _facebookListener = 0;
        shown->removeFBConnectButton();
    });
    // Opens "popup-facebookConnect" on the account's first such visit only.
    UserInteractionManager::instance().manualTrigger(UserInteractionManager::FACEBOOK_CONNECT);
}

void MainMenuController::clean() {
    // An id of 0 means no listener, which is the case when the button was not offered or the link
    // was already made.
    if (_facebookListener) CustomEventDispatcher::instance().removeEventListener(_facebookListener);
    _facebookListener = 0;
    ScreenController::clean();
}

}  // namespace vortalis
