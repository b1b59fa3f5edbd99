/*
 * Runs the client's side of duels: challenges sent, challenges received and quick-fight offers, up
 * to the change to the preparation scene. Server pushes, bus events and popup closings arrive as
 * callbacks, and the answers go out as commands. _challenge holds the one direct challenge in
 * progress and is empty otherwise, so handlers test it to see whether anything is left to answer.
 * _inQueue and _matchOffered track the quick-fight search. Code that takes a popup down itself
 * drops the popup's listener first, or the closing would be read as the player's answer.
 */
#include "manager/ChallengeManager.h"

#include <utility>

#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "manager/NotificationManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"
#include "server/commands/GameAcceptCommand.h"
#include "server/commands/MatchAcceptCommand.h"
#include "server/commands/MatchRefuseCommand.h"
#include "server/commands/ServerArgs.h"
#include "server/commands/SetIgnoreCommand.h"
#include "server/commands/WaitingAddCommand.h"
#include "server/commands/WaitingRefuseCommand.h"
#include "server/commands/WaitingRemoveCommand.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tracking/Tracking.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/sounds/SoundManager.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

using engine::Value;

namespace {

constexpr std::string_view SOUND_SCENE = "mainMenuScene";
constexpr std::string_view BATTLE_CANCEL = "battlecancel";
constexpr std::string_view BATTLE_REJECT = "battlereject";
constexpr std::string_view BATTLE_ENTER_TIME = "battleentertime";
constexpr std::string_view DEFAULT_OPPONENT_NAME = "Opponent";

// The record's value under the first of the keys it has; a key counts as present even when
// its value is empty.
Value firstPresent(const Value& record, std::string_view key, std::string_view otherKey) {
    if (const Value* found = DataUtils::find(record, key)) return *found;
    if (const Value* found = DataUtils::find(record, otherKey)) return *found;
    return Value();
}

// A record with neither key counts as a time battle. A null under one of the keys does not take
// that default, since only undefined does.
std::int32_t battleTypeOf(const Value& record) {
    const Value type = firstPresent(record, GameConfig::BATTLE_TYPE, "type");
    return type.isUndefined() ? GameConfig::BATTLE_TYPE_TIME : type.toInt32();
}

std::int32_t battleModeOf(const Value& record) {
    const Value mode = firstPresent(record, GameConfig::BATTLE_MODE, "mode");
    return mode.isUndefined() ? GameConfig::BATTLE_MODE_CASUAL : mode.toInt32();
}

// 0 stands for no usable id; incomingClosed tests for it before it answers anyone.
std::uint32_t uidOf(const Value& record) { return ServerArgs::userId(DataUtils::safeValue(record, "uid")).value_or(0); }

// Whatever is not an explicit OK counts as a no, including the empty object that incomingChallenge
// passes when no popup could be shown.
bool isOk(const Value& exit) { return DataUtils::safeValue(exit, BasePopup::EXIT_BY).toText() == BasePopup::EXIT_BY_OK; }

}  // namespace

// clean has to run while the instance still exists, because it takes the listeners off the bus and
// the notification manager. The queue flag, status and allowDirectChallenge outlive the instance,
// so they are put back by hand.
void ChallengeManager::resetInstance() {
    if (storage()) storage()->clean();
    storage().reset();
    _inQueue = false;
    status = std::string(IN_MENU);
    allowDirectChallenge = true;
}

ChallengeManager::ChallengeManager() = default;

// Callbacks keep only a weak reference to _alive, so it expires together with the manager and late
// events then do nothing.
ChallengeManager::~ChallengeManager() { *_alive = false; }

void ChallengeManager::setHooks(Hooks hooks) { _hooks = std::move(hooks); }

// Begins with clean, so calling it again does not leave two sets of listeners that would answer
// every push twice.
void ChallengeManager::init() {
    clean();
    std::weak_ptr<bool> alive = _alive;
    // Every handler holds the manager only as long as it lives.
    auto on = [this, alive](void (ChallengeManager::*handler)(const Value&)) {
        return [this, alive, handler](const Value& data) {
            if (!alive.expired()) (this->*handler)(data);
        };
    };
    auto onPlain = [this, alive](void (ChallengeManager::*handler)()) {
        return [this, alive, handler](const Value&) {
            if (!alive.expired()) (this->*handler)();
        };
    };
    _pushes.listen(ON_WAITING_ADD, on(&ChallengeManager::incomingChallenge));
    _pushes.listen(ON_WAITING_REFUSE, onPlain(&ChallengeManager::refusedOrWithdrawn));
    _pushes.listen(ON_CANCEL_CHALLENGE, onPlain(&ChallengeManager::refusedOrWithdrawn));
    // Only the partner of the challenge in progress matters here, hence the comparison of ids. The
    // opponent push below is taken to be about the partner without such a test.
    _pushes.listen(ON_USER_DISCONNECT, [this, alive](const Value& data) {
        if (alive.expired() || _challenge.isNullish()) return;
        const auto gone = ServerArgs::userId(DataUtils::safeValue(data, "uid"));
        if (gone && *gone == uidOf(_challenge)) partnerGone();
    });
    _pushes.listen(ON_OPPONENT_DISCONNECT, [this, alive](const Value& data) {
        if (alive.expired()) return;
        Debug::log("onOpponentDisconnectHandler " + engine::Json::stringify(data), LOG_CHANNEL);
        partnerGone();
    });
    // Only logged; a change of user state affects no challenge.
    _pushes.listen(ON_USER_STATE, [](const Value& data) {
        Debug::log("onChangeUserStateHandler " + engine::Json::stringify(data), LOG_CHANNEL);
    });
    _pushes.listen(ON_MATCH_PENDING, on(&ChallengeManager::matchPending));
    _pushes.listen(ON_MATCH_TIMEOUT, on(&ChallengeManager::matchTimeout));
    _pushes.listen(ON_MATCH_REFUSED, onPlain(&ChallengeManager::matchRefused));
    _pushes.listen(ServerEvent::ON_GAME_JOIN, on(&ChallengeManager::gameJoin));

    auto& bus = CustomEventDispatcher::instance();
    _challengeRequestListener = bus.addEventListener(CHALLENGE_REQUEST, [this, alive](engine::Event& event) {
        if (!alive.expired()) sendChallenge(event.data());
    });
    _quickFightCancelListener = bus.addEventListener(QUICK_FIGHT_CANCEL, [this, alive](engine::Event&) {
        if (!alive.expired()) leaveQuickFight();
    });
    // A challenge that a push notification carried: the main menu has it handed over.
    _notificationListener = NotificationManager::instance().addEventListener(
        NotificationManager::PENDING_OFFLINE_CHALLENGE, [this, alive](engine::Event& event) {
            if (!alive.expired()) challengeByNotification(event.data());
        });
    // Kept in a member, unlike the commands that are made for one request, so that clean can take
    // it off again.
    _setIgnore = std::make_shared<SetIgnoreCommand>();
    _setIgnore->registerCommand();
}

// Ends the listening and the quick-fight flags only; _challenge and the popups on show are left as
// they are.
void ChallengeManager::clean() {
    _inQueue = false;
    _matchOffered = false;
    _pushes.clear();
    auto& bus = CustomEventDispatcher::instance();
    // An id of 0 means that nothing is registered, so clean may run before the first init and any
    // number of times.
    if (_challengeRequestListener) bus.removeEventListener(_challengeRequestListener);
    if (_quickFightCancelListener) bus.removeEventListener(_quickFightCancelListener);
    _challengeRequestListener = _quickFightCancelListener = 0;
    // Listener ids are unique for the run: one the notification manager no longer has removes nothing.
    if (_notificationListener) NotificationManager::instance().removeEventListener(_notificationListener);
    _notificationListener = 0;
    // A logout has closed the link, which dropped its commands; anywhere else it is taken off.
    if (_setIgnore && _setIgnore->registered()) _setIgnore->unRegister();
    _setIgnore.reset();
}

// ---- Popups ---------------------------------------------------------------------------------

ChallengeManager::Popup ChallengeManager::show(std::string_view typeId, std::string_view layer, const Value& data,
                                               std::function<void(const Value& exit)> onClose) {
    // A showPopup hook replaces both the popup factory and the popup manager. Callers that want to
    // close the popup later have to store the returned record, since it holds the dispatcher and
    // the listener id.
    Popup popup;
    if (_hooks.showPopup) {
        popup.dispatcher = _hooks.showPopup(typeId, layer, data);
    } else if (auto made = PopupFactory::createPopupByTypeId(typeId, data)) {
        PopUpManager::addPopUp(made, layer);
        popup.dispatcher = made;
    }
    if (!popup.dispatcher) {
        Debug::warning("Challenge: there is no popup \"" + std::string(typeId) + "\"; going on without it");
        // The empty record tests as false and onClose will never run. A caller that depends on an
        // answer has to check for this, as incomingChallenge does.
        return popup;
    }
    if (onClose) {
        // The life check is made here once, so callers can pass lambdas that capture a bare this.
        std::weak_ptr<bool> alive = _alive;
        popup.closeListener = popup.dispatcher->addEventListener(
            BasePopup::CLOSE, [alive, onClose = std::move(onClose)](engine::Event& event) {
                if (!alive.expired()) onClose(event.data());
            });
    }
    return popup;
}

// Lets go of a popup without taking it down, which suits one that is already closing. Its listener
// is removed, so onClose does not run for it again.
void ChallengeManager::forget(Popup& popup) {
    if (popup.dispatcher && popup.closeListener) popup.dispatcher->removeEventListener(popup.closeListener);
    popup = Popup{};
}

void ChallengeManager::close(Popup& popup) {
    if (!popup) return;
    // forget empties the record, so the dispatcher is copied first. The listener must be gone
    // before the popup is taken down; otherwise requestClosed or incomingClosed would treat this
    // closing as a decision by the player.
    auto dispatcher = popup.dispatcher;
    forget(popup);
    if (_hooks.takeDown) {
        _hooks.takeDown(dispatcher);
        return;
    }
    // The isPopUp test skips a popup that the manager no longer shows.
    if (auto shown = std::dynamic_pointer_cast<engine::DisplayObject>(dispatcher); shown && PopUpManager::isPopUp(shown.get()))
        PopUpManager::removePopUp(shown, {}, true);
}

void ChallengeManager::playChallengeSound() {
    // Without stored sound settings the volume is 1.0.
    const auto& transform = AccountCache::instance().soundsTransform();
    SoundManager::instance().playSound(Value::object(
        {{"name", CHALLENGE_SOUND}, {"sceneName", SOUND_SCENE}, {"transform", transform ? transform->volume : 1.0}}));
}

void ChallengeManager::trackWithMode(std::string_view event, const Value& challenge) {
    // A mode inside MODE_MAP is tracked by its name, and one outside it by its number. The range
    // test also keeps a negative mode from being used as an index.
    const std::int32_t mode = battleModeOf(challenge);
    const std::string name = mode >= 0 && mode < static_cast<std::int32_t>(GameConfig::MODE_MAP.size())
                                 ? std::string(GameConfig::MODE_MAP[static_cast<std::size_t>(mode)])
                                 : std::to_string(mode);
    Tracking::trackEvent(event, {std::string("mode"), Value(name)});
}

// ---- A challenge sent -------------------------------------------------------------------------

void ChallengeManager::challengeByNotification(const Value& notice) {
    // Only these four fields are taken over, so other contents of the notice do not travel into
    // _challenge.
    Value record = Value::object();
    for (const std::string_view key : {"uid", "type", "mode", "username"})
        record.set(std::string(key), DataUtils::safeValue(notice, key));
    Debug::log("Challenge by notification: " + engine::Json::stringify(record), LOG_CHANNEL);
    sendChallenge(record);
}

// Records the challenge, shows the request popup, leaves the quick fight and then sends. Success
// is not reported to this method: the game server arrives through gameJoin, a refusal through
// refusedOrWithdrawn, and an error reply through challengeFailed.
void ChallengeManager::sendChallenge(const Value& request) {
    const auto uid = ServerArgs::userId(DataUtils::safeValue(request, "uid"));
    if (!uid) {
        Debug::warning("A challenge needs the other player's user id; got " + engine::Json::stringify(request));
        return;
    }
    if (!_challenge.isNullish()) {
        // One challenge at a time: the one in progress keeps its popup and its answer.
        Debug::warning("A challenge is already in progress; " + engine::Json::stringify(request) + " is not sent");
        return;
    }
    // A clone, because type and mode are written into it below and the caller's object should not
    // change.
    _challenge = request.isObject() ? request.clone() : Value::object();
    const std::int32_t type = battleTypeOf(_challenge);
    const std::int32_t mode = battleModeOf(_challenge);
    // The resolved values are written back because challengeFailed reads "type" directly, without
    // the second key and the default that battleTypeOf applies.
    _challenge.set("type", type);
    _challenge.set("mode", mode);
    _requestPopup = show(POPUP_CHALLENGE_REQUEST, LayerNames::MIDDLE_POPUP_LAYER,
                         Value::object({{"userName", DataUtils::safeValue(_challenge, "username")},
                                        {"uid", DataUtils::safeValue(_challenge, "uid")},
                                        {"type", type}}),
                         [this](const Value& exit) { requestClosed(exit); });
    // Has to come before WaitingAddCommand: it may send WaitingRemoveCommand, the same command
    // that withdraws a challenge in requestClosed, and sent afterwards that could cancel the new
    // challenge.
    leaveQuickFight();
    CustomEventDispatcher::instance().dispatchEventWith(QUICK_FIGHT_CANCELED);
    std::weak_ptr<bool> alive = _alive;
    std::make_shared<WaitingAddCommand>(type, *uid, mode)->registerCommand({}, [this, alive](const Value& reply) {
        if (!alive.expired()) challengeFailed(reply);
    });
}

void ChallengeManager::challengeFailed(const Value& reply) {
    // The player cancelled, or the game server was assigned: the answer came too late to matter.
    if (!_requestPopup) return;
    // This does not run requestClosed, so _challenge is still there to supply the opponent's name
    // and id below.
    close(_requestPopup);
    // A reply without a code counts as -1. Codes other than the three tested below take the
    // request popup down without a further message.
    const std::int32_t code = DataUtils::safeValue(reply, "r", -1).toInt32();
    const bool inProgress = !_challenge.isNullish();
    const Value name = inProgress ? DataUtils::safeValue(_challenge, "username") : Value("opponent");
    Value data = Value::object({{"userName", name}});
    if (inProgress) data.set("uid", DataUtils::safeValue(_challenge, "uid"));
    if (code == ServerEvent::RESULT_ERROR_USER_UNAVAILABLE) {
        show(POPUP_CHALLENGE_BLOCKED, LayerNames::MIDDLE_POPUP_LAYER, data);
    } else if (code == ServerEvent::RESULT_ERROR_CHALLENGE_TOO_FAST) {
        show(POPUP_CHALLENGE_TOO_FAST, LayerNames::MIDDLE_POPUP_LAYER, data);
    } else if (code == ServerEvent::RESULT_ERROR_CHALLENGE_SENT_NOTIFICATION) {
        data.set("type", inProgress ? DataUtils::safeValue(_challenge, "type", -1) : Value(-1));
        // An earlier notice is closed first, because _sentPopup can keep track of only one.
        close(_sentPopup);
        _sentPopup = show(POPUP_CHALLENGE_SENT, LayerNames::MIDDLE_POPUP_LAYER, data,
                          [this](const Value&) { forget(_sentPopup); });
    }
    _challenge = Value();
}

// Runs when the popup itself reports its closing, not when close() takes it down. Every exit ends
// the challenge on the client, but only a cancel withdraws it from the server and is tracked.
void ChallengeManager::requestClosed(const Value& exit) {
    forget(_requestPopup);
    if (DataUtils::safeValue(exit, BasePopup::EXIT_BY).toText() == BasePopup::EXIT_BY_CANCEL) {
        std::make_shared<WaitingRemoveCommand>()->registerCommand();
        // Tracked while _challenge is still filled, because the mode is read from it.
        trackWithMode(BATTLE_CANCEL, _challenge);
    }
    _challenge = Value();
}

// ---- A challenge received ---------------------------------------------------------------------

void ChallengeManager::incomingChallenge(const Value& push) {
    const auto challenger = ServerArgs::userId(DataUtils::safeValue(push, "uid"));
    if (!challenger) {
        Debug::warning("A challenge without the challenger's user id is ignored: " + engine::Json::stringify(push));
        return;
    }
    // Answers the challenger of this push, who need not be the partner held in _challenge.
    auto refuse = [&] { std::make_shared<WaitingRefuseCommand>(*challenger)->registerCommand(); };
    if (status == IN_BATTLE || !allowDirectChallenge) return refuse();
    // The notice about a challenge sent earlier goes away even if the next test refuses the new
    // one.
    close(_sentPopup);
    if (!_challenge.isNullish()) return refuse();
    // Filled before the popup is shown, because incomingClosed takes the challenger, type and mode
    // from it, and the last line of this method may call that at once.
    _challenge = push.clone();
    playChallengeSound();
    _requestedPopup = show(POPUP_CHALLENGE_REQUESTED, LayerNames::MIDDLE_POPUP_LAYER,
                           Value::object({{"userName", DataUtils::safeValue(push, "username")},
                                          {"uid", DataUtils::safeValue(push, "uid")},
                                          {"type", DataUtils::safeValue(push, "type")}}),
                           [this](const Value& exit) { incomingClosed(exit); });
    CustomEventDispatcher::instance().dispatchEventWith(CLEAR_CHAT_FOCUS);
    // Nobody can answer a challenge whose popup is missing: it is refused rather than left open.
    if (!_requestedPopup) incomingClosed(Value::object());
}

void ChallengeManager::incomingClosed(const Value& exit) {
    forget(_requestedPopup);
    const std::uint32_t challenger = uidOf(_challenge);
    if (challenger != 0) {
        if (isOk(exit)) {
            // Ends the search or the open offer before the acceptance goes out, so the player does
            // not stay queued while joining this duel.
            leaveQuickFight();
            std::make_shared<GameAcceptCommand>(battleTypeOf(_challenge), challenger, battleModeOf(_challenge))
                ->registerCommand();
        } else {
            std::make_shared<WaitingRefuseCommand>(challenger)->registerCommand();
            trackWithMode(BATTLE_REJECT, _challenge);
        }
    }
    _challenge = Value();
}

// Serves two pushes, a refusal of the player's own challenge and the withdrawal of one received,
// so it closes both popups; close() ignores one that is not up. The closing handlers do not run,
// which leaves _challenge filled for the test and the message below.
void ChallengeManager::refusedOrWithdrawn() {
    close(_requestedPopup);
    close(_requestPopup);
    if (_challenge.isNullish()) return;
    std::make_shared<WaitingRemoveCommand>()->registerCommand();
    show(POPUP_CHALLENGE_DECLINED, LayerNames::MIDDLE_POPUP_LAYER,
         Value::object({{"userName", DataUtils::safeValue(_challenge, "username")},
                        {"uid", DataUtils::safeValue(_challenge, "uid")}}));
    _challenge = Value();
}

// The first call empties _challenge, so if both disconnect pushes arrive for the same partner, the
// second finds nothing to do and only one message is shown.
void ChallengeManager::partnerGone() {
    if (_challenge.isNullish()) return;
    const Value name = DataUtils::safeValue(_challenge, "username");
    show(POPUP_OPPONENT_DISCONNECTED, LayerNames::MIDDLE_POPUP_LAYER,
         Value::object({{"userName", name.isNullish() ? Value(DEFAULT_OPPONENT_NAME) : name},
                        {"uid", DataUtils::safeValue(_challenge, "uid")}}));
    _challenge = Value();
    // Takes the player's entry off the server's waiting list here, because the two popups below
    // are closed without the handlers that would send an answer.
    std::make_shared<WaitingRemoveCommand>()->registerCommand();
    close(_requestedPopup);
    close(_requestPopup);
}

// ---- Quick-fight offers -----------------------------------------------------------------------

void ChallengeManager::leaveQuickFight() {
    // Each command goes out only for the state it ends: WaitingRemoveCommand for a place in the
    // queue, MatchRefuseCommand for an open offer. With both flags false nothing is sent, so
    // callers need not check first.
    if (_inQueue) std::make_shared<WaitingRemoveCommand>()->registerCommand();
    if (_matchOffered) std::make_shared<MatchRefuseCommand>()->registerCommand();
    _inQueue = false;
    _matchOffered = false;
    withdrawOffer();
}

void ChallengeManager::matchPending(const Value& push) {
    // An offer replaces the place in the queue. From here on leaveQuickFight would refuse the
    // match instead of leaving the queue.
    _matchOffered = true;
    _inQueue = false;
    // A popup of an earlier offer is replaced without sending a refusal, since close() drops its
    // listener first.
    close(_pendingPopup);
    _pendingPopup = show(POPUP_QUICKFIGHT_PENDING, LayerNames::MIDDLE_POPUP_LAYER,
                         Value::object({{"type", DataUtils::safeValue(push, "type")}}), [this](const Value& exit) {
                             forget(_pendingPopup);
                             if (isOk(exit)) {
                                 std::make_shared<MatchAcceptCommand>()->registerCommand();
                                 close(_waitingPopup);
                                 // This popup has no closing handler. It stays up until gameJoin,
                                 // matchTimeout, matchRefused or leaveQuickFight takes it down.
                                 _waitingPopup = show(POPUP_WAITING_FOR_OPPONENT, {}, Value::object({{"noButton", true}}));
                             } else {
                                 std::make_shared<MatchRefuseCommand>()->registerCommand();
                                 // After a refusal by the player _inQueue stays false, so the rest
                                 // of the client is told that the search is over.
                                 CustomEventDispatcher::instance().dispatchEventWith(QUICK_FIGHT_CANCELED);
                             }
                             _matchOffered = false;
                         });
    playChallengeSound();
}

void ChallengeManager::matchTimeout(const Value& push) {
    withdrawOffer();
    // The master says the same when the room of an accepted challenge could not be opened: the
    // challenger's request, still up, waits for a duel that will not start. (A challenge sent
    // takes the player out of the queue, so no search of its own can be timing out then.)
    if (_requestPopup) {
        close(_requestPopup);
        // close() bypasses requestClosed, so the record is emptied by hand; left filled, it would
        // make sendChallenge and incomingChallenge turn away every later challenge.
        _challenge = Value();
    }
    show(POPUP_QUICKFIGHT_TIMEOUT, LayerNames::MIDDLE_POPUP_LAYER, Value::object());
    // Any "queued" number other than 0 means that the search goes on. A missing one counts as 0,
    // and the search is then announced as ended.
    if (DataUtils::safeValue(push, "queued", 0).toNumber() != 0) {
        _inQueue = true;
    } else {
        CustomEventDispatcher::instance().dispatchEventWith(QUICK_FIGHT_CANCELED);
    }
}

void ChallengeManager::matchRefused() {
    withdrawOffer();
    show(POPUP_QUICKFIGHT_REFUSED, LayerNames::MIDDLE_POPUP_LAYER, Value::object());
    // The push is not asked about the queue, unlike a timeout: the player counts as searching
    // again, so a later leaveQuickFight sends WaitingRemoveCommand.
    _inQueue = true;
}

// Tidies up the client only and sends nothing. A caller that has to refuse the match must do so
// before this clears _matchOffered, as leaveQuickFight does.
void ChallengeManager::withdrawOffer() {
    _matchOffered = false;
    close(_pendingPopup);
    close(_waitingPopup);
}

// ---- The game server assigned -----------------------------------------------------------------

void ChallengeManager::gameJoin(const Value& push) {
    // The preparation screen is waiting for this push itself.
    if (status == IN_BATTLE) return;
    // Closed without their handlers, so entering the duel is not mistaken for a cancel that would
    // send WaitingRemoveCommand.
    close(_requestPopup);
    close(_waitingPopup);
    playChallengeSound();
    const std::int32_t type = battleTypeOf(push);
    Value server = Value::object({{"ip", DataUtils::safeValue(push, "ip").toText()},
                                  {"port", DataUtils::safeValue(push, "port", 0).toInt32()}});
    // The game server seats only the connection that brings this player's own ticket.
    if (const Value ticket = DataUtils::safeValue(push, "ticket"); ticket.isString()) server.set("ticket", ticket);
    auto config = std::make_shared<GameConfig>();
    const Value& data = config->gameData();
    data.set(std::string(GameConfig::GAME_TYPE), GameConfig::MULTI_PLAYER);
    data.set(std::string(GameConfig::SERVER_CONFIG), server);
    data.set(std::string(GameConfig::AI_TYPE_ID), nullptr);
    data.set(std::string(GameConfig::FIGHT_TYPE), "quickFight");
    data.set(std::string(GameConfig::LOGIN), RemoteUserData::userLogin.value_or(std::string()));
    // Without a loaded configuration the level type is not set here.
    if (const auto settings = ResourceManager::config())
        data.set(std::string(GameConfig::LEVEL_TYPE_ID),
                 GameConfig::levelTypeIdForBattleType(type, settings->multiplayerLevelTypeId_movesMode(),
                                                      settings->multiplayerLevelTypeId_timeMode()));
    data.set(std::string(GameConfig::BATTLE_TYPE), type);
    data.set(std::string(GameConfig::BATTLE_MODE), battleModeOf(push));

    auto& bus = CustomEventDispatcher::instance();
    bus.executeChangeOverlaySceneCommand(
        "", Value::object({{"transition", false}, {"previousScene", ControllerConfig::MAIN_HUD_CONTROLLER}}));
    bus.executeChangeSceneCommand(SceneConfig::PREPARATION_SCENE,
                                  Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)}}));
    bus.dispatchEventWith(CLOSE_RESULT_BY_REMATCH);
    // The request popup was closed without requestClosed, so the record is emptied here; otherwise
    // the next challenge would be turned away as already in progress.
    _challenge = Value();
    Tracking::saveTimestamp(BATTLE_ENTER_TIME, Tracking::getTimestamp());
}

}  // namespace vortalis
