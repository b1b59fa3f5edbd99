#pragma once

#include <string>

#include "view/popup/BasePopup.h"

namespace vortalis {

// A friend request ("friend"): the requester's name and picture, and whether to accept. The
// layout is the description's generic view (else "commonPopup"), holding "content" with the
// texts "message" and "heroName" and the frame "userPicture" > "innerContainer". The exit data
// carries "username", "uid" and "user" from the start, so the answer ("ok" accepts, anything
// else declines) arrives with the request it answers. The picture is asked of the loader the
// challenge popups share and arrives as "LOAD_FRIEND_IMAGE" {id, image} on the bus; until then
// (and without a loader) the layout's own head stays.
class FriendBasePopup : public BasePopup {
public:
    FriendBasePopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

protected:
    void construct() override;
    void createButtons() override;
    void createTexts() override;

private:
    void onPicture(engine::Event& event);
    std::shared_ptr<engine::DisplayObject> content(std::string_view name) const;

    std::string _userName;
    std::string _uid;
    bool _pictureArrived = false;
};

// The friends screen's introduction ("friendsScreenIntro"): its message names the services the
// friends come from ("services": the social network, and on phones the platform's game service).
class FriendsViewInfoPopup : public BasePopup {
public:
    using BasePopup::BasePopup;
    static std::string servicesText();

protected:
    void createTexts() override;
};

// Asks before a friend is no longer followed ("unfollowFriend"); the message names "username".
class UnfollowFriendPopup : public BasePopup {
public:
    using BasePopup::BasePopup;

protected:
    void createTexts() override;
};

}  // namespace vortalis
