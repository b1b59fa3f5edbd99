/*
 * Carries one match from the player's ready, or from an accepted challenge, to the battle scene as
 * a small state machine driven by server pushes. Pushes arrive through listeners registered by
 * type, and the handlers behind them test _state before they move the match on. What they learn is
 * written into the shared game configuration, which the battle reads later. There are two ways
 * out: handOver() ends in Started and keeps the game-server connection, cancel() ends in Cancelled
 * and drops it. open() has to come before playerReady(), because it decides which road the ready
 * call takes.
 */
#include "controller/preparation/PreparationMatchFinder.h"

#include <cmath>
#include <cstdlib>
#include <utility>

#include "config/CommandConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "controller/battleScene/BattleSceneAssetsHelper.h"
#include "controller/battleScene/MatchHandOver.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "manager/ChallengeManager.h"
#include "server/RemoteUserData.h"
#include "server/RemotingManager.h"
#include "server/ServerEvent.h"
#include "server/commands/GameJoinCommand.h"
#include "server/commands/SendDataCommand.h"
#include "server/commands/ServerArgs.h"
#include "server/commands/WaitingAddCommand.h"
#include "server/commands/WaitingRemoveCommand.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "tracking/Tracking.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"

namespace vortalis {

namespace {

constexpr std::string_view GAME_SERVER_CLOSE = "GSclose";
constexpr std::string_view MATCH_FOUND_SOUND = "challenge-02";
constexpr std::string_view MATCH_FOUND_SOUND_SCENE = "mainMenuScene";

std::optional<std::uint32_t> userIdOf(const engine::Value& value) { return ServerArgs::userId(value); }

// A missing or null entry becomes an empty string, so callers test empty() instead of telling
// absent from blank.
std::string textOf(const engine::Value& record, std::string_view key) {
    return DataUtils::safeValue(record, key).toTextOrNull().value_or(std::string());
}

// The other side's game data as JSON text; an empty object for anything else.
engine::Value parseGameData(const engine::Value& text) {
    // Anything that is not a string is parsed as empty text. The result is an object in every
    // case, so callers can look up keys without checking whether the other side sent valid JSON.
    const auto parsed = engine::Json::parse(text.isString() ? text.string() : std::string());
    return parsed.ok() && parsed.value.isObject() ? parsed.value : engine::Value::object();
}

}  // namespace

// The finder must be owned by a shared_ptr, since its listeners take weak_from_this() and the exit
// check takes shared_from_this(). The private Token keeps outside code from naming the
// constructor's first argument, while make_shared can still reach the public constructor.
std::shared_ptr<PreparationMatchFinder> PreparationMatchFinder::create(std::shared_ptr<GameConfig> config, Hooks hooks,
                                                                       std::shared_ptr<engine::Juggler> rootClock) {
    return std::make_shared<PreparationMatchFinder>(Token{}, std::move(config), std::move(hooks), std::move(rootClock));
}

// A null configuration is replaced by a fresh one, so the other methods use _config without a null
// check.
PreparationMatchFinder::PreparationMatchFinder(Token, std::shared_ptr<GameConfig> config, Hooks hooks,
                                               std::shared_ptr<engine::Juggler> rootClock)
    : _config(config ? std::move(config) : std::make_shared<GameConfig>()),
      _hooks(std::move(hooks)),
      _rootClock(std::move(rootClock)) {}

PreparationMatchFinder::~PreparationMatchFinder() { clean(); }

// Returns 0 when no user id is known or it cannot be read as one. The init handlers treat 0 as
// "not seated" and refuse the match.
std::uint32_t PreparationMatchFinder::ownUserId() const {
    return RemoteUserData::userId ? userIdOf(engine::Value(*RemoteUserData::userId)).value_or(0) : 0;
}

void PreparationMatchFinder::open() {
    // A second call would join the challenge's server again, and a cancelled finder must stay
    // deaf, so both return here.
    if (_opened || _state == State::Cancelled) return;
    _opened = true;
    std::weak_ptr<PreparationMatchFinder> weak = weak_from_this();
    for (const std::string_view type : {GAME_SERVER_CLOSE, ServerEvent::ON_OPPONENT_LEFT})
        listenToMatch(type, [weak](engine::Event&) {
            if (auto self = weak.lock()) self->onOpponentGone();
        });
    listenToMatch(ServerEvent::ON_GAME_END, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->onGameEnd(event.data());
    });
    const engine::Value server = DataUtils::safeValue(_config->gameData(), GameConfig::SERVER_CONFIG);
    // This fixes the road for the finder's life: playerReady() and onGameInit() branch on the flag
    // and nothing sets it again.
    _challengeRoad = server.isObject();
    if (!_challengeRoad) return;
    // The opponent may finish choosing before this player does, or even before "onGameInit" is
    // handled, so this listener has to stand before the game server is opened.
    listenToMatch(ServerEvent::ON_SEND_DATA, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->onOpponentData(event.data());
    });
    const engine::Value ticket = DataUtils::safeValue(server, "ticket");
    openGameServer(textOf(server, "ip"), DataUtils::safeValue(server, "port", 0).toInt32(),
                   ticket.isString() ? std::optional<std::string>(ticket.string()) : std::nullopt);
}

// On the challenge road this sends the final choices once; on the quick-fight road it joins the
// queue once, as only Idle lets it through. Further presses of ready change nothing on either
// road.
void PreparationMatchFinder::playerReady() {
    if (_state == State::Cancelled || _state == State::Started) return;
    Debug::log("PREP startBattle.", LOG_CHANNEL);
    const engine::Value& gameData = _config->gameData();
    if (_challengeRoad) {
        if (_dataSent) return;
        std::make_shared<SendDataCommand>(ownUserId(), gameData)->registerCommand();
        _dataSent = true;
        // Whichever of the two data sets comes last starts the battle. If this player is ready
        // while still Joining, nothing starts here and onGameInit() makes the same test once the
        // seats are known.
        if (_state == State::Exchanging && _opponentData) handOver();
        return;
    }
    if (_state != State::Idle) return;
    // The state and both listeners are in place before "WaitingAdd" goes out, because onGameJoin()
    // and onSearchEnded() ignore anything heard outside Queued.
    _state = State::Queued;
    Tracking::saveTimestamp(Tracking::WAIT_TIME, Tracking::getTimestamp());
    ChallengeManager::status = std::string(ChallengeManager::IN_BATTLE);
    std::weak_ptr<PreparationMatchFinder> weak = weak_from_this();
    // This one uses listenOnServer() and not listenToMatch(): the word comes from the master
    // before the match has a connection, so the match's own check would turn it away.
    listenOnServer(ServerEvent::ON_GAME_JOIN, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->onGameJoin(event.data());
    });
    _searchEndedListener = CustomEventDispatcher::instance().addEventListener(ChallengeManager::QUICK_FIGHT_CANCELED,
                                                                              [weak](engine::Event&) {
                                                                                  if (auto self = weak.lock()) self->onSearchEnded();
                                                                              });
    std::make_shared<WaitingAddCommand>(DataUtils::safeValue(gameData, GameConfig::BATTLE_TYPE, 0).toInt32(), 0,
                                        DataUtils::safeValue(gameData, GameConfig::BATTLE_MODE, 0).toInt32())
        ->registerCommand();
}

void PreparationMatchFinder::cancel() {
    if (_state == State::Cancelled) return;
    // The old state is kept because it decides what has to be undone, and Cancelled is set first
    // so that a call coming back in during the clean-up returns at the guard.
    const State was = _state;
    _state = State::Cancelled;
    clean();
    // A match refused for its address in onGameJoin() is still Queued at this point, so it takes
    // this branch as well.
    if (was == State::Queued) {
        std::make_shared<WaitingRemoveCommand>()->registerCommand();
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
    }
    // The battle has the connection once it is handed over; before, it is this screen's.
    if (was != State::Started) RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
}

// Removes the listeners, the pending exit check and the hold on the popup, but leaves _state,
// _gameServer and _matchHandOver alone. Ids and pointers are reset as they are released, so a
// second call, such as the destructor's after cancel(), finds nothing left to remove. The popup
// itself is not taken off the screen here; leaveAfterTelling() does that.
void PreparationMatchFinder::clean() {
    auto& link = RemotingManager::instance();
    for (const auto& [type, id] : _serverListeners) link.removeEventListener(id);
    _serverListeners.clear();
    if (_searchEndedListener) CustomEventDispatcher::instance().removeEventListener(_searchEndedListener);
    _searchEndedListener = 0;
    if (_rootClock) _rootClock->removeDelayedCalls(this);
    if (_popup && _popupListener) _popup->removeEventListener(_popupListener);
    _popup.reset();
    _popupListener = 0;
}

void PreparationMatchFinder::listenOnServer(std::string_view type, std::function<void(engine::Event&)> handler) {
    // Keeps one listener per type: registering "onGameInit" twice replaces the first handler, so a
    // push is not handled twice.
    stopListening(type);
    _serverListeners.emplace_back(std::string(type), RemotingManager::instance().addEventListener(type, std::move(handler)));
}

void PreparationMatchFinder::listenToMatch(std::string_view type, std::function<void(engine::Event&)> handler) {
    std::weak_ptr<PreparationMatchFinder> weak = weak_from_this();
    listenOnServer(type, [weak, type = std::string(type), handler = std::move(handler)](engine::Event& event) {
        // The strong reference lasts until the handler returns, so a hook that lets go of the
        // finder during the call does not destroy it under the running code.
        auto self = weak.lock();
        if (!self) return;
        if (self->_gameServer.takes(type, event, "not the preparing match's", LOG_CHANNEL)) handler(event);
    });
}

// Also used by one-shot handlers, which drop their own type as their first step so that a repeated
// push is not handled again.
void PreparationMatchFinder::stopListening(std::string_view type) {
    auto& link = RemotingManager::instance();
    std::erase_if(_serverListeners, [&](const auto& entry) {
        if (entry.first != type) return false;
        link.removeEventListener(entry.second);
        return true;
    });
}

void PreparationMatchFinder::onSearchEnded() {
    // Only a search still waiting in the queue ends here; once matched, the match goes on.
    if (_state != State::Queued) return;
    Debug::log("PREP the quick-fight search ended without a match.", LOG_CHANNEL);
    // The state is still Queued, so cancel() takes the player out of the queue and sets the
    // challenge status back to the menu before the screen is left.
    cancel();
    leaveScreen();
}

void PreparationMatchFinder::onGameJoin(const engine::Value& data) {
    stopListening(ServerEvent::ON_GAME_JOIN);
    if (_state != State::Queued) return;
    // The whole wait, in seconds.
    const double since = Tracking::getTimestamp(Tracking::WAIT_TIME);
    // A missing start time, seen as a non-finite number or 0, is not reported. Timestamps are in
    // milliseconds: a start of 1000 and a present of 13999 differ by 12999, which is reported as
    // 12 whole seconds.
    if (std::isfinite(since) && since != 0) {
        Tracking::trackEvent(Tracking::WAIT_TIME, {}, {}, {},
                             engine::Value(std::trunc((Tracking::getTimestamp() - since) / 1000)));
        Tracking::deleteTimestamp(Tracking::WAIT_TIME);
    }
    const auto& transform = AccountCache::instance().soundsTransform();
    SoundManager::instance().playSound(engine::Value::object({{"name", MATCH_FOUND_SOUND},
                                                              {"sceneName", MATCH_FOUND_SOUND_SCENE},
                                                              {"transform", transform ? transform->volume : 1.0}}));
    // The level type follows the battle type the server names, not the one this player queued
    // with; a missing type counts as 0.
    const std::int32_t type = DataUtils::safeValue(data, "type", 0).toInt32();
    Debug::log("BattleType: " + std::to_string(type) + " battleMode: " + DataUtils::safeValue(data, "mode").toText(),
               LOG_CHANNEL);
    if (const auto config = ResourceManager::config())
        _config->gameData().set(std::string(GameConfig::LEVEL_TYPE_ID),
                                GameConfig::levelTypeIdForBattleType(type, config->multiplayerLevelTypeId_movesMode(),
                                                                     config->multiplayerLevelTypeId_timeMode()));
    const engine::Value ticket = DataUtils::safeValue(data, "ticket");
    openGameServer(textOf(data, "ip"), DataUtils::safeValue(data, "port", 0).toInt32(),
                   ticket.isString() ? std::optional<std::string>(ticket.string()) : std::nullopt);
}

// Both roads meet here. An unusable address is refused before the state changes or a listener is
// added: a missing port reads as 0 and is refused, 1 to 65535 pass.
void PreparationMatchFinder::openGameServer(const std::string& host, std::int32_t port,
                                            const std::optional<std::string>& ticket) {
    Debug::log("Create Game Server " + host + ":" + std::to_string(port), LOG_CHANNEL);
    if (host.empty() || port <= 0 || port > 65535) {
        refuseMatch("the game server's address \"" + host + ":" + std::to_string(port) + "\" is unusable");
        return;
    }
    _state = State::Joining;
    std::weak_ptr<PreparationMatchFinder> weak = weak_from_this();
    listenToMatch(ServerEvent::ON_GAME_INIT, [weak](engine::Event& event) {
        if (auto self = weak.lock()) self->onGameInit(event.data());
    });
    // A connection that exists already is the match's: it is not replaced and nothing is sent.
    // From here the match's words come from that connection alone.
    const bool created = RemotingManager::instance().createServer(RemotingManager::GAME_SERVER, host, port);
    _gameServer = MatchGameServer::held();
    if (!created) return;
    // A new connection starts a new exchange, so data counted for an earlier one must not start
    // this battle. When the connection was there already, the early return above keeps both
    // values.
    _dataSent = false;
    _opponentData.reset();
    std::make_shared<GameJoinCommand>(ownUserId(), _config->gameData(), ticket)->registerCommand();
}

void PreparationMatchFinder::onGameInit(const engine::Value& data) {
    stopListening(ServerEvent::ON_GAME_INIT);
    if (_state != State::Joining) return;
    // A bot match is recognised by a non-empty "botname" in "data1". It has to branch off before
    // the seat check, which expects two user ids and would refuse a bot's type id.
    if (!textOf(parseGameData(DataUtils::safeValue(data, "data1")), "botname").empty()) {
        onBotInit(data);
        return;
    }
    const std::uint32_t own = ownUserId();
    const auto uid1 = userIdOf(DataUtils::safeValue(data, "uid1"));
    const auto uid2 = userIdOf(DataUtils::safeValue(data, "uid2"));
    const auto turn = userIdOf(DataUtils::safeValue(data, "turn"));
    // The seat, not the name, says which data is the opponent's: "uid1" owns "data1".
    if (own == 0 || !uid1 || !uid2 || *uid1 == *uid2 || (own != *uid1 && own != *uid2)) {
        refuseMatch("the match does not seat this player");
        return;
    }
    // Either player may be on turn; anything else would make both devices host, or neither.
    if (!turn || (*turn != *uid1 && *turn != *uid2)) {
        refuseMatch("the match names no player of its own as the first on turn (\"turn\": " +
                    DataUtils::safeValue(data, "turn").toText() + ")");
        return;
    }
    // Example: "uid1" is 7, "uid2" is 9 and "turn" is 7. On the device of player 9, first is
    // false, so the opponent is 7 and its data is "data1"; isHost is true because 7 is on turn. On
    // the device of player 7, isHost is false, which leaves exactly one host: the player who is
    // not on turn.
    const bool first = own == *uid1;
    engine::Value opponent = parseGameData(DataUtils::safeValue(data, first ? "data2" : "data1"));
    const engine::Value& gameData = _config->gameData();
    const engine::Value& remote = _config->remotePlayerGameData();
    const bool isHost = *turn != own;
    gameData.set(std::string(GameConfig::IS_HOST), isHost);
    Debug::log(std::string("PREP gameInit: isFirst ") + (isHost ? "true" : "false") + " turn: " + std::to_string(*turn),
               LOG_CHANNEL);
    gameData.set(std::string(GameConfig::ID), own);
    // onOpponentData() compares a sender with this id, so from here on data from any other known
    // user is dropped.
    remote.set(std::string(GameConfig::ID), first ? *uid2 : *uid1);
    gameData.set(std::string(GameConfig::OPPONENT_NAME), textOf(opponent, GameConfig::LOGIN));
    applyOpponentData(opponent);
    const engine::Value randseed = DataUtils::safeValue(data, "randseed", 0);
    // The seed is the server's number times 100, so 42 becomes 4200; a missing "randseed" gives 0.
    gameData.set(std::string(GameConfig::SEED), randseed.toNumber() * 100);
    if (!_challengeRoad) {
        handOver();
        return;
    }
    _state = State::Exchanging;
    // Both conditions may already hold, since ready and the opponent's data can each arrive while
    // still Joining. Otherwise playerReady() or onOpponentData() starts the battle later.
    if (_dataSent && _opponentData) handOver();
}

void PreparationMatchFinder::onBotInit(const engine::Value& data) {
    // A server bot: this player is "uid1", and "uid2" is the bot's hero type id, which this
    // device plays with its own computer; "data2" is the bot's game data.
    const std::uint32_t own = ownUserId();
    const auto uid1 = userIdOf(DataUtils::safeValue(data, "uid1"));
    const std::string botId = DataUtils::safeValue(data, "uid2").toText();
    const engine::Value turn = DataUtils::safeValue(data, "turn");
    // "uid2" must be present but must not read as a user id: a real id there would mean a human
    // sits in the bot's seat.
    if (own == 0 || uid1 != own || botId.empty() || userIdOf(DataUtils::safeValue(data, "uid2"))) {
        refuseMatch("the bot match does not seat this player");
        return;
    }
    // The player's id is compared loosely because it may come as a number or as text, the bot's id
    // as text because it is a type id.
    if (!turn.looseEquals(engine::Value(own)) && turn.toText() != botId) {
        refuseMatch("the bot match names nobody of its own as the first on turn (\"turn\": " + turn.toText() + ")");
        return;
    }
    engine::Value opponent = parseGameData(DataUtils::safeValue(data, "data2"));
    const engine::Value& gameData = _config->gameData();
    const engine::Value& remote = _config->remotePlayerGameData();
    // The same rule as between humans: this device hosts when the other side, here the bot, is on
    // turn.
    const bool isHost = !turn.looseEquals(engine::Value(own));
    gameData.set(std::string(GameConfig::IS_HOST), isHost);
    Debug::log(std::string("PREP gameInit: isFirst ") + (isHost ? "true" : "false") + " turn: " + turn.toText(), LOG_CHANNEL);
    gameData.set(std::string(GameConfig::ID), own);
    remote.set(std::string(GameConfig::ID), botId);
    const std::string botName = textOf(opponent, "botname");
    // The bot's name comes from "data2"; if that carries no "botname", its login is shown instead.
    gameData.set(std::string(GameConfig::OPPONENT_NAME), botName.empty() ? textOf(opponent, GameConfig::LOGIN) : botName);
    // This must be written before randomLookOfBot(), which reads the bot's type id back from the
    // configuration to find its hero.
    gameData.set(std::string(GameConfig::AI_TYPE_ID), botId);
    remote.set(std::string(GameConfig::IS_BOT), true);
    Debug::log("Starting battle with BOT: " + botId, LOG_CHANNEL);
    // Changes the opponent data in place, so it has to run before applyOpponentData() copies skin
    // and aura into the configuration.
    randomLookOfBot(opponent);
    applyOpponentData(opponent);
    gameData.set(std::string(GameConfig::SEED), DataUtils::safeValue(data, "randseed", 0).toNumber() * 100);
    // Against a bot there is no data exchange: the battle starts at once on either road.
    handOver();
}

// Accepts one data set per match; once _opponentData is filled, later ones are ignored. Data that
// cannot be parsed still counts as received, as an empty object, so the battle is not held up by
// it.
void PreparationMatchFinder::onOpponentData(const engine::Value& data) {
    if (_state == State::Cancelled || _state == State::Started || _opponentData) return;
    const auto sender = userIdOf(DataUtils::safeValue(data, "uid"));
    const engine::Value opponentId = DataUtils::safeValue(_config->remotePlayerGameData(), GameConfig::ID);
    // This player's own data coming back is not the opponent's. The next test applies only when
    // both the sender and the opponent's id are known: before "onGameInit" there is no id to
    // compare, and a push without a sender is accepted.
    if (sender && sender == ownUserId()) return;
    if (sender && !opponentId.isNullish() && userIdOf(opponentId) != sender) return;
    stopListening(ServerEvent::ON_SEND_DATA);
    _opponentData = parseGameData(DataUtils::safeValue(data, "data"));
    applyOpponentData(*_opponentData);
    if (_state == State::Exchanging && _dataSent) handOver();
}

// Fed with the data from the init push and, on the challenge road, with the opponent's "SendData".
// Player, aura and potions keep their earlier value when the new data lacks them, whereas the skin
// is written on each call and becomes null when it is missing or cannot be shown.
void PreparationMatchFinder::applyOpponentData(const engine::Value& opponent) {
    const engine::Value& remote = _config->remotePlayerGameData();
    for (const std::string_view key : {GameConfig::PLAYER, GameConfig::AURA, GameConfig::POTIONS}) {
        const engine::Value value = DataUtils::safeValue(opponent, key);
        if (!value.isUndefined()) remote.set(std::string(key), value);
    }
    // A skin this device cannot show is the hero's own look: before the downloads are in, when
    // the game data does not describe it, or when its skeleton is not among the hero animations.
    GameAssetManager& assets = GameAssetManager::instance();
    const std::string skin = assets.dynamicAssetsReady() ? textOf(opponent, GameConfig::SKIN) : std::string();
    if (skin.empty()) {
        remote.set(std::string(GameConfig::SKIN), engine::Value(nullptr));
        return;
    }
    ResourceManager* store = ResourceManager::instance();
    const auto description = store ? store->getResourceDescriptionByTypeId(skin) : nullptr;
    const auto look = description ? description->skinBehavior() : nullptr;
    const auto animations = assets.assetManager(GameAssetManager::HERO_SPINE_SCENE);
    // The order of the tests matters: the avatar is read only once the skin's behavior and the
    // animation manager are known to exist.
    const bool shown = look && animations &&
                       animations->optionalAssetName().contains(BattleSceneAssetsHelper::getHeroAnim(look->avatar()).front());
    if (!shown) Debug::warning("Opponent's skin can't be found. Default is set.");
    remote.set(std::string(GameConfig::SKIN), shown ? engine::Value(skin) : engine::Value(nullptr));
}

// Gives the bot a random skin of its hero and, unless its own aura is kept, a random aura. With an
// unknown hero type the server's data stays as it is, and the match goes on with it.
void PreparationMatchFinder::randomLookOfBot(engine::Value& opponent) const {
    const std::string typeId = textOf(_config->gameData(), GameConfig::AI_TYPE_ID);
    ResourceManager* store = ResourceManager::instance();
    const auto description = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    const auto hero = description ? description->heroBehavior() : nullptr;
    if (!hero) {
        Debug::error("Can't find BOT with typeId: " + typeId);
        return;
    }
    if (const auto skin = hero->getRandomSkinTypeId()) opponent.set(std::string(GameConfig::SKIN), *skin);
    // The aura the server gave its bot stays when the hero lists it: the server's replay plays
    // the bot with that aura, and a device must not pick the weakest one for its opponent.
    const engine::Value given = DataUtils::safeValue(opponent, GameConfig::AURA);
    const engine::Value& auras = hero->auras();
    // A given aura that is not a string skips the loop altogether, so a random one is chosen
    // below.
    for (std::size_t i = 0; given.isString() && auras.isArray() && i < auras.size(); ++i)
        if (auras.at(i).isString() && auras.at(i).string() == given.string()) return;
    if (const auto aura = hero->getRandomAuraTypeId()) opponent.set(std::string(GameConfig::AURA), *aura);
}

void PreparationMatchFinder::onOpponentGone() {
    if (_state == State::Started || _state == State::Cancelled) return;
    // Several closes within the second give one check; a later one none.
    if (_exitCheckScheduled || !_rootClock) return;
    _exitCheckScheduled = true;
    // The check waits instead of acting at once, so a battle that starts or a cancel within that
    // second makes the close irrelevant; clean() also removes the pending call.
    _rootClock->delayCallFor(shared_from_this(), &PreparationMatchFinder::runOpponentExitCheck, OPPONENT_EXIT_CHECK_DELAY);
}

void PreparationMatchFinder::runOpponentExitCheck() {
    // The state is tested again because it may have changed since the check was scheduled.
    if (_state == State::Started || _state == State::Cancelled) return;
    // Without the master server the server link's reconnect brings the player back.
    if (!RemotingManager::instance().hasServer(RemotingManager::MASTER_SERVER)) return;
    // Both words are dropped before the popup opens, so the same departure is not announced again
    // while the player reads it.
    stopListening(GAME_SERVER_CLOSE);
    stopListening(ServerEvent::ON_OPPONENT_LEFT);
    tellThenLeave(OPPONENT_LEFT_POPUP);
}

void PreparationMatchFinder::onGameEnd(const engine::Value& data) {
    // An ordinary game end carries no such flag and is ignored here.
    if (!DataUtils::booleanValue(data, NO_CONTEST, false)) return;
    // The master names a room in "onGameJoin" before it can call it lost, on the same
    // connection: a finder that has joined none yet hears of an earlier match.
    if (_state != State::Joining && _state != State::Exchanging) return;
    Debug::warning("PREP the master says the match's game server was lost: nobody plays it");
    // Nothing may wait on a hung game server: the connection goes now, and whatever it still
    // sends starts nothing.
    cancel();
    tellThenLeave(NO_CONTEST_POPUP);
}

void PreparationMatchFinder::tellThenLeave(std::string_view popupType) {
    std::shared_ptr<engine::EventDispatcher> popup;
    // When the hook is set, its answer is final: a null from it leaves the screen at once, and the
    // popup factory is not tried.
    if (_hooks.showPopup) {
        popup = _hooks.showPopup(popupType, LayerNames::TOP_POPUP_LAYER);
    } else if (auto made = PopupFactory::createPopupByTypeId(popupType)) {
        PopUpManager::addPopUp(made, LayerNames::TOP_POPUP_LAYER, false);
        popup = made;
    }
    if (!popup) {
        Debug::error("PREP there is no popup \"" + std::string(popupType) + "\"; the screen is left");
        leaveAfterTelling();
        return;
    }
    _popup = popup;
    // The finder holds the popup and the popup holds this listener; a strong reference here would
    // close a cycle and keep both alive.
    std::weak_ptr<PreparationMatchFinder> weak = weak_from_this();
    _popupListener = popup->addEventListener(BasePopup::CLOSE, [weak](engine::Event&) {
        if (auto self = weak.lock()) self->leaveAfterTelling();
    });
}

void PreparationMatchFinder::leaveAfterTelling() {
    if (_popup) {
        if (_popupListener) _popup->removeEventListener(_popupListener);
        // A popup from the hook need not be a display object, and one that is closing may already
        // be gone from the manager, so only one still shown there is removed.
        if (auto shown = std::dynamic_pointer_cast<engine::DisplayObject>(_popup); shown && PopUpManager::isPopUp(shown.get()))
            PopUpManager::removePopUp(shown);
    }
    _popup.reset();
    _popupListener = 0;
    // After an opponent has left, this call is what drops the connection. After a no contest the
    // finder is already cancelled, and the call returns at once.
    cancel();
    leaveScreen();
}

void PreparationMatchFinder::refuseMatch(const std::string& reason) {
    Debug::error("PREP the match is refused: " + reason);
    // Cancelling first means that the hook finds the finder in state Cancelled, with the
    // game-server connection given up.
    cancel();
    if (_hooks.matchFailed) {
        _hooks.matchFailed(reason);
    } else {
        leaveScreen();
    }
}

void PreparationMatchFinder::leaveScreen() {
    if (_hooks.leaveScreen) {
        _hooks.leaveScreen();
    } else {
        CustomEventDispatcher::instance().executeCommand(CommandConfig::GO_BACK_COMMAND, engine::Value("practice"));
    }
}

void PreparationMatchFinder::handOver() {
    if (_state == State::Cancelled || _state == State::Started) return;
    // Set before anything else, so that a late cancel() from the screen no longer drops the
    // connection the battle now uses, and a second hand-over returns at the guard.
    _state = State::Started;
    clean();
    // This finder hears nothing more, and the battle host nothing before its assets are in:
    // the hand-over keeps what the servers say in between for the battle.
    _matchHandOver = MatchHandOver::listen(_gameServer);
    if (_hooks.startBattle) {
        _hooks.startBattle();
        return;
    }
    CustomEventDispatcher::instance().executeChangeSceneCommand(
        "battleScene", engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(_config)},
                                              {std::string(MatchHandOver::SCENE_DATA_KEY), engine::Value::native(_matchHandOver)},
                                              {"transition", false}}));
}

}  // namespace vortalis
