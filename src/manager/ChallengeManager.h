#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Singleton.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "manager/ServerPushes.h"

namespace vortalis {

class SetIgnoreCommand;

// Turns the master server's challenge and match-offer traffic into popups, answers and the
// preparation screen. It keeps at most one direct challenge in progress, sent or received (a
// record {"uid", "username", "type", "mode"}), and one quick-fight offer:
//
//   bus "challengeRequest" {uid, username, type|battleType, mode|battleMode}
//       -> "popup-challengeRequest", the queue left, "WaitingAdd" {type, uid, mode}; a failure
//          reply 12 / 33 / 35 opens "popup-challengeBlocked" / "-TooFast" / "-Sent"; the
//          popup's cancel sends "WaitingRemove"
//   "onWaitingAddI" {uid, username, type, mode}
//       -> refused at once ("WaitingRefuse") while in battle, with challenges off or another
//          challenge in progress; else "popup-challengeRequested", whose ok sends "GameAccept"
//          and anything else "WaitingRefuse"
//   "onWaitingRefuseI", "onCancelChallengeI" -> "popup-challengeDeclined"
//   "onUserDisconnect" {uid} of the partner, "onOpponentDisconnect" -> "popup-opponentDisconnected"
//   "onMatchPending", "onMatchTimeout", "onMatchRefused" -> the quick-fight offer's popups;
//       "onMatchTimeout" also ends a sent challenge whose request is still up (its room could
//       not be opened after it was accepted)
//   "PENDING_OFFLINE_CHALLENGE" of the notification manager {uid, username, type, mode}
//       -> the sender challenged back, as "challengeRequest" does
//   "onGameJoin" (not while "inBattle": the preparation screen owns it then)
//       -> a multiplayer configuration with "serverConfig" {ip, port, ticket} and the
//          preparation scene, which joins that game server at once
//
// A popup the game data does not describe is skipped: the step goes on as if it had closed
// without an answer. Every popup the manager may take down (a request answered elsewhere, the
// game server assigned) is removed without a "close".
//
// One instance for the run; init() and clean() bracket one sign-in (init twice keeps one set of
// listeners). Class-wide values are read by the play and preparation screens.
class ChallengeManager : public engine::Singleton<ChallengeManager> {
public:
    static constexpr std::string_view IN_MENU = "inMenu";
    static constexpr std::string_view IN_BATTLE = "inBattle";

    static constexpr std::string_view CHALLENGE_REQUEST = "challengeRequest";
    static constexpr std::string_view QUICK_FIGHT_CANCEL = "quickFightCancel";
    static constexpr std::string_view QUICK_FIGHT_CANCELED = "quickFightCanceled";
    static constexpr std::string_view CLEAR_CHAT_FOCUS = "clearChatFocus";
    static constexpr std::string_view CLOSE_RESULT_BY_REMATCH = "closeResultByRematch";
    static constexpr std::string_view GAME_INIT_AFTER_SEND_DATA = "gameInitAfterSendData";

    static constexpr std::string_view ON_WAITING_ADD = "onWaitingAddI";
    static constexpr std::string_view ON_WAITING_REFUSE = "onWaitingRefuseI";
    static constexpr std::string_view ON_CANCEL_CHALLENGE = "onCancelChallengeI";
    static constexpr std::string_view ON_USER_DISCONNECT = "onUserDisconnect";
    static constexpr std::string_view ON_OPPONENT_DISCONNECT = "onOpponentDisconnect";
    static constexpr std::string_view ON_USER_STATE = "onUserStateI";
    static constexpr std::string_view ON_MATCH_PENDING = "onMatchPending";
    static constexpr std::string_view ON_MATCH_TIMEOUT = "onMatchTimeout";
    static constexpr std::string_view ON_MATCH_REFUSED = "onMatchRefused";

    static constexpr std::string_view POPUP_CHALLENGE_REQUEST = "popup-challengeRequest";
    static constexpr std::string_view POPUP_CHALLENGE_REQUESTED = "popup-challengeRequested";
    static constexpr std::string_view POPUP_CHALLENGE_BLOCKED = "popup-challengeBlocked";
    static constexpr std::string_view POPUP_CHALLENGE_TOO_FAST = "popup-challengeTooFast";
    static constexpr std::string_view POPUP_CHALLENGE_SENT = "popup-challengeSent";
    static constexpr std::string_view POPUP_CHALLENGE_DECLINED = "popup-challengeDeclined";
    static constexpr std::string_view POPUP_OPPONENT_DISCONNECTED = "popup-opponentDisconnected";
    static constexpr std::string_view POPUP_QUICKFIGHT_PENDING = "popup-quickfightPending";
    static constexpr std::string_view POPUP_WAITING_FOR_OPPONENT = "popup-waitingForOpponent";
    static constexpr std::string_view POPUP_QUICKFIGHT_TIMEOUT = "popup-quickfightTimeout";
    static constexpr std::string_view POPUP_QUICKFIGHT_REFUSED = "popup-quickfightRefused";

    static constexpr std::string_view LOG_CHANNEL = "multiplayer";
    static constexpr std::string_view CHALLENGE_SOUND = "challenge-02";

    // The presence status the match flow last set ("inMenu", "inBattle", "inLobby", "offline",
    // "suspended"). "inBattle" refuses incoming challenges and leaves "onGameJoin" to the
    // preparation screen; toasts start only while it is "inMenu".
    static inline std::string status{IN_MENU};
    // False refuses every incoming challenge without asking the player.
    static inline bool allowDirectChallenge = true;
    // The player is in the quick-fight queue, as far as the server last said.
    static bool inQickFightQueue() { return _inQueue; }

    // How popups are shown and taken down; tests put their own in. showPopup returns what
    // raises the popup's "close" (data {"exitBy"}), or null when there is none; takeDown removes
    // a shown popup without a "close".
    struct Hooks {
        std::function<std::shared_ptr<engine::EventDispatcher>(std::string_view typeId, std::string_view layer,
                                                               const engine::Value& data)>
            showPopup;
        std::function<void(const std::shared_ptr<engine::EventDispatcher>& popup)> takeDown;
    };

    // Back to a fresh manager with the game's popups (tests).
    static void resetInstance();
    void setHooks(Hooks hooks);

    void init();
    void clean();
    bool initialized() const { return _pushes.listening(); }

    // The long-lived "SetIgnore" of the chat server, made by init (none before).
    const std::shared_ptr<SetIgnoreCommand>& setIgnoreCommand() const { return _setIgnore; }

    // A challenge sent on the player's behalf, as "challengeRequest" carries it.
    void sendChallenge(const engine::Value& request);
    // The app was opened from a challenge notification {uid, type, mode, username}: the sender
    // is challenged back at once.
    void challengeByNotification(const engine::Value& notice);
    // "quickFightCancel": out of the queue and the offer withdrawn.
    void leaveQuickFight();

    // The challenge in progress, or null.
    const engine::Value& challengeInProgress() const { return _challenge; }
    bool matchOffered() const { return _matchOffered; }

    ChallengeManager(const ChallengeManager&) = delete;
    ChallengeManager& operator=(const ChallengeManager&) = delete;
    ~ChallengeManager();

private:
    struct Popup {
        std::shared_ptr<engine::EventDispatcher> dispatcher;
        engine::ListenerId closeListener = 0;
        explicit operator bool() const { return dispatcher != nullptr; }
    };

    friend class engine::Singleton<ChallengeManager>;
    ChallengeManager();

    // Shows a popup and hears its close once; an empty Popup when none could be shown (the
    // close handler is then not called: the caller goes on).
    Popup show(std::string_view typeId, std::string_view layer, const engine::Value& data,
               std::function<void(const engine::Value& exit)> onClose = {});
    // Takes a popup down if it is still shown and forgets it.
    void close(Popup& popup);
    void forget(Popup& popup);

    void challengeFailed(const engine::Value& reply);
    void requestClosed(const engine::Value& exit);
    void incomingChallenge(const engine::Value& push);
    void incomingClosed(const engine::Value& exit);
    void refusedOrWithdrawn();
    void partnerGone();
    void matchPending(const engine::Value& push);
    void matchTimeout(const engine::Value& push);
    void matchRefused();
    void gameJoin(const engine::Value& push);
    void withdrawOffer();
    void playChallengeSound();
    static void trackWithMode(std::string_view event, const engine::Value& challenge);

    static inline bool _inQueue = false;

    Hooks _hooks;
    ServerPushes _pushes;
    engine::ListenerId _challengeRequestListener = 0;
    engine::ListenerId _quickFightCancelListener = 0;
    engine::ListenerId _notificationListener = 0;
    std::shared_ptr<SetIgnoreCommand> _setIgnore;
    engine::Value _challenge;
    bool _matchOffered = false;
    Popup _requestPopup;
    Popup _requestedPopup;
    Popup _pendingPopup;
    Popup _waitingPopup;
    Popup _sentPopup;
    // Handlers of pushes, bus events, replies and popups hold this, not the manager.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
