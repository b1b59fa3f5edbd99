#pragma once

#include <functional>
#include <string>

#include "view/popup/BasePopup.h"

namespace vortalis {

// The challenge popups with the other player's picture, name and (for requests) the game type:
// "challengeRequest", "challengeRequested" (ChallengeInfoPopup, layout "challenge", OK reads
// "BUTTON-ACCEPT") and "challengeDeclined", "challengeSent", "opponentDisconnected"
// (ChallengeDeclinedPopup, layout "challengeDeclined", OK reads "BUTTON-OK"). Data: "userName"
// (default the text of "INFO-OPPONENT"), "uid" (whose picture is asked for), "type" (1 moves,
// 2 time; -1 none). The description's OK and cancel take the layout's "okButton" and
// "cancelButton" places; a place without its button is hidden.
//
// The picture: the loader set here is asked for the uid's picture, and the first
// "LOAD_FRIEND_IMAGE" {id, image} on the bus for that id takes the place of the frame's
// "innerContainer"; without an answer the layout's head stays.
class ChallengeInfoPopup : public BasePopup {
public:
    static constexpr std::string_view LOAD_FRIEND_IMAGE = "LOAD_FRIEND_IMAGE";
    using PictureLoader = std::function<void(const std::string& gameId)>;
    static void setPictureLoader(PictureLoader loader);
    // Asks the loader for a player's picture; nothing without a loader.
    static void loadPicture(const std::string& gameId);

    ChallengeInfoPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : ChallengeInfoPopup(std::move(description), std::move(data), "challenge", "BUTTON-ACCEPT", true) {}

    const std::string& userName() const { return _userName; }

protected:
    ChallengeInfoPopup(std::shared_ptr<PopupBehavior> description, engine::Value data, std::string layout,
                       std::string okText, bool showsGameType);
    void construct() override;
    void initializeHandler() override;
    void createButtons() override;
    void createTexts() override;

private:
    void onPicture(engine::Event& event);
    std::shared_ptr<engine::DisplayObject> content(std::string_view name) const;

    std::string _okText;
    bool _showsGameType;
    std::string _userName;
    std::string _uid;
    int _type = -1;
    bool _pictureArrived = false;
};

class ChallengeDeclinedPopup : public ChallengeInfoPopup {
public:
    ChallengeDeclinedPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : ChallengeInfoPopup(std::move(description), std::move(data), "challengeDeclined", "BUTTON-OK", false) {}
};

// "challengeBlocked", "challengeTooFast": the base popup whose message names the other player
// ("opponentName").
class ChallengeBlockedPopup : public BasePopup {
public:
    ChallengeBlockedPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

protected:
    void createTexts() override;
};

// "waitingForOpponent": the base popup whose cancel buttons always sit in the close corner and
// are hidden with "noButton", so only the challenge manager takes it down.
class WaitingForOpponentPopup : public BasePopup {
public:
    WaitingForOpponentPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
        : BasePopup(std::move(description), std::move(data)) {}

protected:
    void createButtons() override;
};

}  // namespace vortalis
