#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "engine/ui/controls/Button.h"
#include "view/base/BaseView.h"

namespace engine {
class DisplayObject;
class LayoutGroup;
class Quad;
}  // namespace engine

namespace vortalis {

class LayoutedImage;
class TwoLabelsButton;

// The side bar: a back button and a column of six buttons (play, quests, rank, friends with
// the number of friends online, store, chat with the number of unread private messages) in an
// 86-unit strip along the left edge, built from the layout "hudMobile" of group "common".
//
// The counts are read, not carried: each badge reads its count again on its event ("updateUnreadCounter"
// and "UPDATE_STATUS_COUNT" on the bus) and shows it when it is not 0, with the icon that says
// so. Until the friends and chat services exist the counts come from the sources set here
// (0 when none is set).
class MainHudView : public BaseView {
public:
    static constexpr std::string_view LAYOUT_ID = "hudMobile";
    static constexpr std::string_view BACK = "BACK";
    static constexpr std::string_view EQUIP_BADGE_ICON = "equipBadgeIcon";
    static constexpr std::string_view UPDATE_UNREAD_COUNTER = "updateUnreadCounter";
    static constexpr std::string_view UPDATE_STATUS_COUNT = "UPDATE_STATUS_COUNT";
    // Heard while the side bar exists (the developers' console sends it): the store button is
    // enabled.
    static constexpr std::string_view CHEAT_ENABLE_STORE = "cheatEnableStore";

    using CountSource = std::function<long long()>;
    static void setCountSources(CountSource onlineFriends, CountSource unreadMessages);
    // The counts as the sources give them now (0 without a source); the main menu shows the same.
    static long long onlineFriendsCount();
    static long long unreadMessagesCount();
    // The icon of a counter button (a TwoLabelsButton): `iconWith` while its second label shows
    // a count, else `iconWithout`, at the scale given, one unit higher under the pointer.
    static engine::Button::StateToDisplayFunction countIcon(std::string_view iconWith, std::string_view iconWithout,
                                                           double scale = 1);

    void createView();
    void clean() override;
    // Heard on every resize of the window.
    void updateToScreenRatio(bool fit = false) override;

    const std::shared_ptr<engine::LayoutGroup>& tree() const { return _tree; }
    const std::shared_ptr<TwoLabelsButton>& friendsButton() const { return _friendsButton; }
    const std::shared_ptr<TwoLabelsButton>& chatButton() const { return _chatButton; }
    const std::shared_ptr<engine::Button>& storeButton() const { return _storeButton; }

private:
    std::shared_ptr<engine::DisplayObject> placeholder(std::string_view container, std::string_view name) const;
    std::shared_ptr<engine::Button> placeSceneButton(std::string_view container, std::string_view name, std::string_view styleName,
                          std::string_view sceneName);
    std::shared_ptr<TwoLabelsButton> placeCounterButton(std::string_view name, std::string_view styleName,
                                                        std::string_view sceneName, std::string_view iconWith,
                                                        std::string_view iconWithout);
    void updateFriendsCounter();
    void updateChatCounter();
    void fitToStageHeight();

    std::shared_ptr<engine::LayoutGroup> _tree;
    std::shared_ptr<engine::Quad> _backing;
    std::shared_ptr<TwoLabelsButton> _friendsButton;
    std::shared_ptr<TwoLabelsButton> _chatButton;
    std::shared_ptr<engine::Button> _storeButton;
    engine::ListenerId _unreadListener = 0;
    engine::ListenerId _statusListener = 0;
    engine::ListenerId _storeListener = 0;
};

}  // namespace vortalis
