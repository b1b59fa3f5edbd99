/*
 * Ends a battle, reports it to the servers and shows the result once the follow-up has arrived.
 * execute records the flags and configuration, updates the hero's statistics, builds the battle
 * record, ends the host's battle and calls finish, which sends the report for that kind of battle.
 * Bus and push handlers then fill _resultData and count _awaitedEvents down until check lets
 * showResult through. _resultPending keeps a result from showing twice, and _battleNumber keeps
 * timers of an earlier battle away from a later one. Listeners and timers hold the command weakly,
 * so it has to live in a shared_ptr.
 */
#include "command/EndGameCommand.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "command/BattleResultRecord.h"
#include "command/IMatchFlowLink.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleSceneController.h"
#include "controller/battleScene/IBattleHud.h"
#include "engine/animation/Juggler.h"
#include "engine/core/Clock.h"
#include "events/CustomEventDispatcher.h"
#include "manager/GameCenterManager.h"
#include "manager/TrialReplayLog.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/BlockBehavior.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/Stats.h"

namespace vortalis {

namespace {

constexpr std::string_view GAME_SERVER = "GS";
constexpr std::string_view MASTER_SERVER = "MS";
constexpr std::string_view IN_MENU = "inMenu";
constexpr std::string_view IN_BATTLE = "inBattle";
constexpr std::int32_t SATURATED = std::numeric_limits<std::int32_t>::max();

// A missing entry becomes empty text, so callers can compare or test for empty without a check of
// their own.
std::string textOf(const engine::Value& record, std::string_view key) {
    return DataUtils::safeValue(record, key).toTextOrNull().value_or(std::string());
}

double nowMs() { return engine::Clock::source().msSinceStart(); }

// The sum is formed in double, which holds it without 32-bit overflow, and is capped at the 32-bit
// maximum: 2147483600 plus 100 gives 2147483647. An addend that is not finite adds nothing.
std::int32_t saturatingAdd(std::int32_t stored, double add) {
    const double sum = static_cast<double>(stored) + (std::isfinite(add) ? add : 0);
    return sum >= SATURATED ? SATURATED : static_cast<std::int32_t>(sum);
}

// The larger value, also when the stored one is no number.
double keepMaximum(double stored, double value) {
    // Without this a stored NaN would stay for good: std::max compares NaN with the new value,
    // gets false and returns the stored one.
    if (!std::isfinite(stored)) return value;
    return std::max(stored, value);
}

// A type id as the game server's unsigned winner: its number, 0 for a text that is no number.
double unsignedOf(const std::string& text) {
    // Only plain digits pass: "42" gives 42, while "-3", "4.5" and empty text give 0.
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) return 0;
    return std::stod(text);
}

}  // namespace

EndGameCommand::EndGameCommand(std::shared_ptr<IMatchFlowLink> link) : _link(std::move(link)) {}

EndGameCommand::~EndGameCommand() { clean(); }

void EndGameCommand::initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) {
    _controllerFactory = std::move(controllerFactory);
}

// Finds the battle by its type among the active controllers and returns the first match. That
// battle may already have ended, which is why battleRunning asks its manager as well.
std::shared_ptr<BattleSceneController> EndGameCommand::liveBattle(const ControllerFactory* controllers) {
    if (!controllers) return nullptr;
    for (const auto& controller : controllers->getActiveControllers())
        if (auto host = std::dynamic_pointer_cast<BattleSceneController>(controller)) return host;
    return nullptr;
}

bool EndGameCommand::battleRunning(const ControllerFactory* controllers) {
    const auto battle = liveBattle(controllers);
    return battle && battle->battleManager() && !battle->battleManager()->gameEnded();
}

// The id the battle was configured with comes first and the signed-in id is the fallback; without
// a link the fallback is null.
engine::Value EndGameCommand::ownUserId() const {
    const engine::Value id = _config ? DataUtils::safeValue(_config->gameData(), GameConfig::ID) : engine::Value();
    if (!id.isNullish()) return id;
    return _link ? _link->userId() : engine::Value(nullptr);
}

// Without a link nothing is tracked, so callers need no check of their own.
void EndGameCommand::track(std::string_view name, engine::Value parameters, std::optional<double> value) {
    if (_link) _link->trackEvent(name, parameters, value);
}

// ---- Accepting an end -------------------------------------------------------------------------

void EndGameCommand::execute(const engine::Value& args) {
    auto host = findHost();
    // Registered ahead of the checks below, so reward pushes are heard even if this call ends no
    // battle. The flag keeps it at one listener over several battles until clean resets it.
    if (_link && !_rewardPushHeard) {
        _rewardPushHeard = true;
        // Weak, because the link holds on to the callback, and a strong pointer in it would keep
        // the command alive as long as the listener exists.
        std::weak_ptr<EndGameCommand> weak = weak_from_this();
        _pushListeners.push_back(_link->listenToPush(ON_REWARD_MATCH, [weak](const engine::Value& data) {
            if (auto self = weak.lock()) self->rewardPushHandler(data);
        }));
    }
    // A battle whose manager already reports the end is not ended again, so a second request
    // leaves the first result and its wait untouched.
    if (!host || !host->battleManager() || host->battleManager()->gameEnded()) return;

    _executed = true;
    _resultPending = true;
    ++_battleNumber;
    _host = host;
    // Lets gameEndPushHandler tell a late push of this match from one that arrives while another
    // match's connection is open.
    _endedOnConnection = _link ? _link->gameServerConnection() : nullptr;
    _config = host->gameConfig();
    _won = DataUtils::booleanValue(args, "won", false);
    _concede = DataUtils::booleanValue(args, "concede", false);
    _opponentLeft = DataUtils::booleanValue(args, "opponentLeft", false);
    _byDisconnect = DataUtils::booleanValue(args, "byDisconnect", false);
    _noContest = DataUtils::booleanValue(args, NO_CONTEST, false);
    // The game server decided the match before this device ended it: its result is the end,
    // and the only word on who won.
    const engine::Value verdict = DataUtils::safeValue(args, BattleSceneController::VERDICT);
    if (verdict.isObject()) _won = wonBy(verdict);
    _verdictHeard = false;
    _lifetimeResultAwaited = false;
    _lifetimeResultCounted.reset();
    // Comes after the verdict, because a match that counts for nobody has no winner whatever the
    // other arguments say.
    if (_noContest) _won = false;
    const engine::Value& gameData = _config->gameData();
    // The kinds build on each other. A lobby battle without an AI type is PvP; with an AI type and
    // the bot flag it is a server bot; a lobby battle that is neither of these nor a trial is
    // practice. For example, AI type "7" without bot or trial flag gives practice. The tutorial
    // flag depends on the level alone and can be set besides the others.
    _kind = {};
    _kind.lobby = textOf(gameData, GameConfig::GAME_TYPE) == GameConfig::MULTI_PLAYER;
    const bool withAi = !textOf(gameData, GameConfig::AI_TYPE_ID).empty();
    _kind.pvp = _kind.lobby && !withAi;
    _kind.bot = _kind.lobby && withAi &&
                DataUtils::booleanValue(_config->remotePlayerGameData(), GameConfig::IS_BOT, false);
    _kind.trial = DataUtils::booleanValue(gameData, GameConfig::TRIAL, false);
    _kind.tutorial = _link && _link->isTutorialLevel(textOf(gameData, GameConfig::LEVEL_TYPE_ID));
    _kind.practice = _kind.lobby && !_kind.pvp && !_kind.bot && !_kind.trial;
    auto flag = [](bool value) { return value ? std::string("true") : std::string("false"); };
    Debug::log("BattleResult: won:" + flag(_won) + " concede:" + flag(_concede) + " opponentLeft:" + flag(_opponentLeft) +
                   " byDisconnect:" + flag(_byDisconnect) + " noContest:" + flag(_noContest) + " lobby:" + flag(_kind.lobby) + " pvp:" + flag(_kind.pvp) +
                   " bot:" + flag(_kind.bot) + " trial:" + flag(_kind.trial) + " tutorial:" + flag(_kind.tutorial) +
                   " practice:" + flag(_kind.practice),
               LOG_CHANNEL);

    // A no-contest shows neither victory nor defeat: the result text, the statistics and the
    // closing animations are all left out.
    if (host->hud() && !_noContest) host->hud()->showResultText(_won);
    if (!_noContest) updateHeroStatistics();
    // The record is taken before the battle freezes: it reads the statistics as they stood.
    _battleData = _kind.lobby ? buildBattleData() : engine::Value();
    host->endBattle();
    // Built anew for each battle, so rewards or experience collected for an earlier result are not
    // carried over.
    _resultData = engine::Value::object({{"result", _won},
                                         {"ranked", DataUtils::intValue(gameData, GameConfig::BATTLE_MODE, -1) ==
                                                        GameConfig::BATTLE_MODE_RANKED},
                                         {"aura", DataUtils::safeValue(gameData, GameConfig::AURA)}});
    if (_noContest) _resultData.set(std::string(NO_CONTEST), true);
    // Needs _resultData in place, because the verdict writes its outcome there. It also has to
    // come before finish, which sends no GameEnd once a verdict has been heard.
    if (verdict.isObject()) takeVerdict(verdict);
    if (const auto& gameplay = JugglerController::instance().gameplay(); gameplay && !_noContest) {
        std::weak_ptr<EndGameCommand> weak = weak_from_this();
        gameplay->delayCall(
            [weak] {
                if (auto self = weak.lock()) self->playClosingAnimations();
            },
            CLOSING_ANIMATION_DELAY);
    }
    finish();
}

// Collects the battle's state for the record builder. A host that is gone gives a record without
// players and statistics.
engine::Value EndGameCommand::buildBattleData() const {
    auto host = _host.lock();
    BattleResultRecord::Battle battle;
    battle.config = _config.get();
    if (host && host->battleManager()) {
        for (const auto& player : host->battleManager()->playerManager()->playerList()) battle.players.push_back(player);
    }
    battle.stats = host && host->minigame() ? host->minigame()->stats() : nullptr;
    battle.pvp = _kind.pvp;
    battle.won = _won;
    battle.concede = _concede;
    battle.signedInUserId = _link ? _link->userId() : engine::Value(nullptr);
    // Finds a gem's match type through the store; without a store, a description or a block part
    // the answer is empty text.
    battle.matchTypeOf = [](const std::string& gemType) {
        ResourceManager* store = ResourceManager::instance();
        auto description = store ? store->getResourceDescriptionByTypeId(gemType) : nullptr;
        const BlockBehavior* gem = description ? description->blockBehavior().get() : nullptr;
        return gem ? gem->blockMatchType() : std::string();
    };
    return BattleResultRecord::build(battle);
}

void EndGameCommand::playClosingAnimations() {
    auto host = _host.lock();
    if (!host || !host->battleManager()) return;
    for (const auto& player : host->battleManager()->playerManager()->playerList()) {
        if (!player || !player->view()) continue;
        // Read when the delay is over, so a verdict heard meanwhile decides who celebrates. The
        // user's side follows _won and the other side gets the opposite.
        const bool victory = player->userControlled() ? _won : !_won;
        player->view()->playAnim(victory ? "victory" : "defeat");
    }
}

// Looks up the hero this battle was played with by its type among the owned items. The first item
// of that type is the one whose statistics change. Null when there is no store, no configuration,
// no hero id or no owned item.
std::shared_ptr<HeroComponent> EndGameCommand::battleHero() const {
    ResourceManager* store = ResourceManager::instance();
    if (!store || !_config) return nullptr;
    const std::string heroId = textOf(_config->gameData(), GameConfig::PLAYER);
    const auto owned = heroId.empty() ? std::nullopt : store->getResourceItemListByTypeId(heroId);
    if (!owned || owned->empty() || !owned->front()) return nullptr;
    return owned->front()->heroComponent();
}

// Adds one win or loss and remembers which, so that undoLifetimeResult can take the same one back.
// The memory also stops a second count in one battle: a win that raised 5 to 6 leaves 6 when this
// is called again.
void EndGameCommand::countLifetimeResult(bool won) {
    _lifetimeResultAwaited = false;
    auto hero = battleHero();
    if (_lifetimeResultCounted || !hero) return;
    (won ? hero->wins : hero->losts) += 1;
    _lifetimeResultCounted = won;
}

// Takes back only what countLifetimeResult added for this battle, and does not go below 0. A win
// counted from 5 to 6 goes back to 5; if nothing was counted, only the waiting flag is cleared.
void EndGameCommand::undoLifetimeResult() {
    _lifetimeResultAwaited = false;
    auto hero = battleHero();
    if (!_lifetimeResultCounted || !hero) return;
    std::int32_t& count = *_lifetimeResultCounted ? hero->wins : hero->losts;
    count = std::max(0, count - 1);
    _lifetimeResultCounted.reset();
}

// Merges this battle's figures into the hero's lifetime statistics: records keep the larger value
// and counters are added up. It needs a user-controlled player and an owned hero, and changes
// nothing if either is missing.
void EndGameCommand::updateHeroStatistics() {
    auto host = _host.lock();
    if (!host || !host->battleManager()) return;
    std::shared_ptr<Player> user;
    for (const auto& player : host->battleManager()->playerManager()->playerList())
        if (player && player->userControlled()) user = player;
    const auto counted = battleHero();
    if (!user || !counted) return;
    HeroComponent& hero = *counted;
    const Stats* stats = host->minigame() ? host->minigame()->stats() : nullptr;
    // A value that is not finite, or a missing statistics object, counts as 0, so it neither
    // breaks a record nor spoils a sum.
    auto stat = [&](std::string_view name) {
        const double value = stats ? stats->getStatValue(name, user->id()) : 0;
        return std::isfinite(value) ? value : 0.0;
    };
    // One more than the statistic: a gameTurns of 11 is recorded as 12 turns.
    const double turns = stat("gameTurns") + 1;
    // This device's word decides only a battle it played alone; one played through a game
    // server is decided there, and this device's claim may be refused or the match found lost.
    if (_kind.pvp || _kind.bot) _lifetimeResultAwaited = true;
    else countLifetimeResult(_won);
    hero.maxChainComb = std::max(hero.maxChainComb, static_cast<std::int32_t>(stat("longestChain")));
    hero.maxDamageWithOneBlow = keepMaximum(hero.maxDamageWithOneBlow, stat("maxDamageGivenInChain"));
    hero.maxDamageInSingleTurn = keepMaximum(hero.maxDamageInSingleTurn, stat("maxDamageGivenInTurn"));
    hero.maxDamageInSingleGame = keepMaximum(hero.maxDamageInSingleGame, stat("maxDamageGivenInBattle"));
    // The length of a battle is recorded in turns for the moves-based mode and in time otherwise,
    // so only one of the two records changes.
    if (BattleManager::MODE_MOVES_BASED)
        hero.longestGameTurns = std::max(hero.longestGameTurns, static_cast<std::int32_t>(turns));
    else
        hero.longestGameTime = keepMaximum(hero.longestGameTime, stat("gameTime"));
    hero.match4Count = saturatingAdd(hero.match4Count, stat("match4"));
    hero.match5AndAboveStraightCount = saturatingAdd(hero.match5AndAboveStraightCount, stat("match5Straight"));
    hero.match5AndAboveNotStraightCount = saturatingAdd(hero.match5AndAboveNotStraightCount, stat("match5NotStraight"));
    hero.doneMatches = saturatingAdd(hero.doneMatches, stat("matchAny"));
    hero.playedTurns = saturatingAdd(hero.playedTurns, turns);
    // This is the configuration's own flag; _kind.practice is derived from other settings and may
    // differ from it.
    const bool practice = DataUtils::booleanValue(_config->gameData(), GameConfig::PRACTICE, false);
    if (_kind.pvp || practice) {
        const auto mode = GameConfig::modeName(DataUtils::intValue(_config->gameData(), GameConfig::BATTLE_MODE, -1));
        engine::Value parameters = engine::Value::object();
        if (practice) parameters.set("mode", "practice");
        else if (mode) parameters.set("mode", *mode);
        track("battletime", parameters, stat("gameTime"));
    }
}

// ---- Reporting and awaiting -------------------------------------------------------------------

void EndGameCommand::finish() {
    // showResult measures its minimum waiting time from this moment.
    _finishTime = nowMs();
    const engine::Value& gameData = _config->gameData();
    const std::int32_t battleType = DataUtils::intValue(gameData, GameConfig::BATTLE_TYPE, 0);
    const std::int32_t battleMode = DataUtils::intValue(gameData, GameConfig::BATTLE_MODE, -1);
    const std::string typeName(GameConfig::typeName(battleType));
    const auto modeName = GameConfig::modeName(battleMode);
    const bool practice = DataUtils::booleanValue(gameData, GameConfig::PRACTICE, false);
    auto own = [](std::initializer_list<std::pair<std::string, engine::Value>> entries) {
        return engine::Value::object(entries);
    };
    auto withMode = [&](engine::Value parameters, bool practiceName) {
        // The practice name wins over the configured mode, and a mode without a name leaves the
        // key out.
        if (practiceName) parameters.set("mode", "practice");
        else if (modeName) parameters.set("mode", *modeName);
        return parameters;
    };
    auto trackOwnResult = [&] {
        track(_won ? "battlewin" : "battlelose", own({{"player", DataUtils::safeValue(gameData, GameConfig::PLAYER)},
                                                      {"aura", DataUtils::safeValue(gameData, GameConfig::AURA)},
                                                      {"type", typeName}}));
    };
    auto trackTypeEnd = [&](bool practiceName) {
        track("battletypeend",
              withMode(own({{"type", typeName}, {"player", DataUtils::safeValue(gameData, GameConfig::PLAYER)}}), practiceName));
    };
    auto listenForGameEnd = [this] {
        // One listener serves later battles too; a second one would handle each push twice.
        if (!_link || _gameEndPushHeard) return;
        _gameEndPushHeard = true;
        std::weak_ptr<EndGameCommand> weak = weak_from_this();
        _pushListeners.push_back(_link->listenToPush(ON_GAME_END, [weak](const engine::Value& data) {
            if (auto self = weak.lock()) self->gameEndPushHandler(data);
        }));
    };
    auto cleanHostBeforeTransition = [this] {
        if (auto host = _host.lock()) host->cleanBeforeTransition();
    };
    // Turned off for a lobby battle other than PvP that ended by a disconnect: it registers for no
    // follow-up and goes to showResult directly.
    bool runCheck = true;

    // Returns before popupSync and before any report, so nothing is awaited or claimed and the
    // result needs no further event.
    if (_noContest && (_kind.pvp || _kind.bot)) {
        // The match's game server is gone and the master has stored it as nobody's.
        CustomEventDispatcher::instance().executePushStateCommand(-1, -1, IN_MENU);
        cleanHostBeforeTransition();
        showResult();
        return;
    }
    if (_kind.pvp) {
        CustomEventDispatcher::instance().executePushStateCommand(-1, -1, IN_MENU);
        listenForGameEnd();
        const engine::Value& opponent = _config->remotePlayerGameData();
        // A forfeit is tracked with the opponent's hero and aura, while the result further down is
        // tracked with the player's own.
        if (_opponentLeft || _byDisconnect) {
            track("battleforfeit", own({{"player", DataUtils::safeValue(opponent, GameConfig::PLAYER)},
                                        {"aura", DataUtils::safeValue(opponent, GameConfig::AURA)},
                                        {"type", typeName}}));
            track("battletypeforfeit",
                  withMode(own({{"type", typeName}, {"player", DataUtils::safeValue(opponent, GameConfig::PLAYER)}}), false));
        }
        // Set up before the report goes out, so an answer that comes quickly finds the listeners
        // and the count in place.
        popupSync();
        // A room decided already would refuse a claim.
        if (_link && !_verdictHeard)
            _link->callServer(GAME_SERVER, "GameEnd",
                              engine::Value::object({{"winner", _won ? ownUserId() : DataUtils::safeValue(opponent, GameConfig::ID)},
                                                     {"battleData", _battleData}}));
        trackOwnResult();
        // Sent only where the configuration marks this side as the host, with 1 for a win and 0
        // for a loss.
        if (DataUtils::booleanValue(gameData, GameConfig::IS_HOST, false))
            track("firstplayerwon", withMode(engine::Value::object(), false), _won ? 1 : 0);
        trackTypeEnd(practice);
        cleanHostBeforeTransition();
    } else if (_kind.lobby) {
        if (!_byDisconnect) {
            popupSync();
        } else {
            runCheck = false;
        }
        // Trial, practice and server-bot battles count as the server's replay of them says.
        if (const engine::Value replay = DataUtils::safeValue(gameData, GameConfig::TRIAL_REPLAY);
            (_kind.trial || _kind.practice || _kind.bot) && replay.isObject() && _battleData.isObject())
            _battleData.set(std::string(TrialReplayLog::KEY), replay);
        // The lobby battles handled here report in three ways: a trial through completeTrialLevel
        // with its ids, a server bot to the game server, and practice to the master server.
        if (_kind.trial) {
            if (_link)
                _link->completeTrialLevel(textOf(gameData, GameConfig::TRIAL_ID), textOf(gameData, GameConfig::LEVEL_ID),
                                          _won, _battleData);
        } else if (_kind.bot) {
            trackOwnResult();
            trackTypeEnd(false);
            listenForGameEnd();
            // On a loss the winner sent is the AI's type id as a number, so "42" goes out as 42
            // and a text that is no number as 0. After a verdict no claim is sent.
            if (_link && !_verdictHeard)
                _link->callServer(GAME_SERVER, "GameEnd",
                                  engine::Value::object({{"winner", _won ? ownUserId()
                                                                         : engine::Value(unsignedOf(textOf(
                                                                               gameData, GameConfig::AI_TYPE_ID)))},
                                                         {"battleData", _battleData}}));
            cleanHostBeforeTransition();
        } else {
            trackTypeEnd(true);
            // On a win the own id goes out as text, on a loss the AI's type id as the
            // configuration holds it.
            if (_link)
                _link->callServer(
                    MASTER_SERVER, "CompleteBotMatch",
                    engine::Value::object({{"concede", _concede},
                                           {"winner", _won ? engine::Value(ownUserId().toText())
                                                           : DataUtils::safeValue(gameData, GameConfig::AI_TYPE_ID)},
                                           {"battleData", _battleData}}));
        }
        if (_byDisconnect) showResult();
    } else {
        // Only a won level is reported, and only with a chat connection. The result does not wait
        // for a reply.
        if (_won && _link && _link->hasChatConnection())
            _link->callServer(MASTER_SERVER, "TutorialCompletion",
                              engine::Value::object({{"id", DataUtils::safeValue(gameData, GameConfig::LEVEL_TYPE_ID)}}));
        showResult();
    }
    if (_kind.tutorial) {
        --_awaitedEvents;
        const std::string level = textOf(gameData, GameConfig::LEVEL_TYPE_ID);
        // The short tutorial's level is left out here, so winning it is not passed on as a
        // tutorial level won.
        if (_won && level != SHORT_TUTORIAL_LEVEL && _link) _link->tutorialLevelWon(level);
    }
    if (runCheck) check();
}

// Prepares the wait for the server's follow-up: it registers the listeners, raises the number of
// awaited events and starts the time limit after which the result shows anyway. finish calls it
// before sending its report.
void EndGameCommand::popupSync() {
    if (_link && !_winCountHeard) {
        // Kept for the run: a win count reaches the game service whenever it comes.
        _winCountHeard = true;
        _pushListeners.push_back(_link->listenToPush(ON_UPDATE_WIN_COUNT, [](const engine::Value& data) {
            const std::int32_t wins = DataUtils::intValue(data, "wins", 0);
            // A count of 0, which is also the default for a missing one, is not submitted as a
            // score.
            if (GameCenterManager::isSupported() && wins != 0)
                GameCenterManager::updateScore(GameCenterManager::WINS_LEADERBOARD, wins);
        }));
    }
    if (_config && DataUtils::intValue(_config->gameData(), GameConfig::BATTLE_MODE, -1) == GameConfig::BATTLE_MODE_RANKED) {
        // A placeholder that rankingChangeHandler overwrites; if the ranking does not arrive in
        // time, the result goes out still saying "sync".
        if (_resultData.isObject()) _resultData.set("rankChange", "sync");
        listenOnBus(RANKING_CHANGE, &EndGameCommand::rankingChangeHandler);
    }
    // Added rather than assigned, so a reward push heard earlier keeps its effect: from -1 the
    // count ends one below AWAITED_EVENTS.
    _awaitedEvents += AWAITED_EVENTS;
    listenOnBus(PLAYER_XP_CHANGE, &EndGameCommand::progressHandler);
    listenOnBus(HERO_XP_CHANGE, &EndGameCommand::progressHandler);
    listenOnBus(AURA_XP_CHANGE, &EndGameCommand::progressHandler);
    if (_kind.trial) listenOnBus(TRIAL_COMPLETE, &EndGameCommand::trialCompleteHandler);

    // A push that never comes must not keep the player in a finished battle: the result then
    // shows with what has arrived. A battle played through a game server waits longer for the
    // verdict: without it this device's own claim would show as the result, and a game server
    // that hung says nothing until the master finds it lost and ends the match as nobody's.
    if (const auto& menu = JugglerController::instance().menu()) {
        std::weak_ptr<EndGameCommand> weak = weak_from_this();
        // Copied into the timers, because the same command object serves several battles: a timer
        // started in battle 3 does nothing once battle 4 has begun.
        const std::uint64_t battle = _battleNumber;
        // Weak, because the juggler holds this callback, and a strong reference inside it would
        // make the juggler keep itself alive.
        const std::weak_ptr<engine::Juggler> clock = menu;
        menu->delayCall(
            [weak, battle, clock] {
                auto self = weak.lock();
                if (!self || self->_battleNumber != battle || !self->_resultPending) return;
                auto showWithWhatCame = [weak, battle] {
                    auto self = weak.lock();
                    if (!self || self->_battleNumber != battle || !self->_resultPending) return;
                    Debug::warning("BattleResult: the server's follow-up did not all arrive; the result shows with what came");
                    self->showResult();
                };
                auto menu = clock.lock();
                // A match played through a game server gets a second wait if its verdict is still
                // open. The second wait is only the difference between the limits, so both add up
                // to VERDICT_WAIT_LIMIT: limits of 10 and 30 seconds would give 10 and then 20.
                if (self->_kind.lobby && (self->_kind.pvp || self->_kind.bot) && !self->_verdictHeard && menu) {
                    Debug::warning("BattleResult: no verdict on the match yet; waiting for the server's word");
                    menu->delayCall(showWithWhatCame, VERDICT_WAIT_LIMIT - RESULT_WAIT_LIMIT);
                    return;
                }
                showWithWhatCame();
            },
            RESULT_WAIT_LIMIT);
    }
}

// Keeps at most one listener per event type, so a repeated call leaves the one already waiting in
// place. The id is stored with the type, which lets a handler or clean remove the listener later.
void EndGameCommand::listenOnBus(std::string_view type, void (EndGameCommand::*handler)(engine::Event&)) {
    for (const auto& [name, id] : _busListeners)
        if (name == type) return;
    std::weak_ptr<EndGameCommand> weak = weak_from_this();
    const engine::ListenerId id = CustomEventDispatcher::instance().addEventListener(type, [weak, handler](engine::Event& event) {
        if (auto self = weak.lock()) ((*self).*handler)(event);
    });
    _busListeners.emplace_back(std::string(type), id);
}

// Removes the listener from the bus and from the own list in one pass, so the two stay in step. A
// type that has no listener changes nothing.
void EndGameCommand::stopListeningOnBus(std::string_view type) {
    auto& bus = CustomEventDispatcher::instance();
    std::erase_if(_busListeners, [&](const auto& entry) {
        if (entry.first != type) return false;
        bus.removeEventListener(entry.second);
        return true;
    });
}

// Handles the three experience events alike. It stops listening first, so a type counts once per
// wait, and then stores the data under playerXp, heroXp or auraXp. The level-up part goes under
// the same name with "Data" added, so heroXp also fills heroXpData.
void EndGameCommand::progressHandler(engine::Event& event) {
    const std::string type(event.type());
    stopListeningOnBus(type);
    --_awaitedEvents;
    if (!_resultData.isObject()) _resultData = engine::Value::object();
    std::string key, levelUpKey;
    if (type == PLAYER_XP_CHANGE) key = "playerXp";
    else if (type == HERO_XP_CHANGE) key = "heroXp";
    else key = "auraXp";
    levelUpKey = key + "Data";
    _resultData.set(key, event.data());
    // Without a level-up the stored value is nullish, and flushRewardPopups treats it as absent.
    _resultData.set(levelUpKey, DataUtils::safeValue(event.data(), levelUpKey));
    check();
}

// Replaces the "sync" placeholder with the ranking and counts it as one arrived event, since the
// result may have been waiting for just this one.
void EndGameCommand::rankingChangeHandler(engine::Event& event) {
    stopListeningOnBus(RANKING_CHANGE);
    --_awaitedEvents;
    if (_resultData.isObject()) _resultData.set("rankChange", event.data());
    check();
}

// Stores the trial's outcome without touching the count, so the result does not wait for it. Once
// flushRewardPopups stops the listener, a later event is not taken.
void EndGameCommand::trialCompleteHandler(engine::Event& event) {
    if (_resultData.isObject()) _resultData.set("trial", event.data());
}

// Shown rewards go into the store and the result, hidden ones into the store only. The push counts
// as one arrived event even if both lists are empty.
void EndGameCommand::rewardPushHandler(const engine::Value& data) {
    --_awaitedEvents;
    addRewards(DataUtils::safeValue(data, "rewards", engine::Value::array()), true);
    addRewards(DataUtils::safeValue(data, "hiddenrewards", engine::Value::array()), false);
    check();
}

// Collects the valid entries, credits them to the store in one call and tracks each one. Only
// shown rewards also go into the result, where flushRewardPopups finds them.
void EndGameCommand::addRewards(const engine::Value& entries, bool shown) {
    const std::string context = _kind.pvp ? "pvp" : "bot";
    TypeValueList collected;
    engine::Value shownList = engine::Value::array();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::Value entry = entries.at(i);
        const std::int32_t amount = DataUtils::intValue(entry, "amount", -1);
        const auto itemId = DataUtils::safeValue(entry, "itemid").toTextOrNull();
        // The default of -1 marks a missing amount, so an entry without an amount or an item id is
        // skipped, while an amount of 0 passes.
        if (amount == -1 || !itemId) continue;
        track("rewarditem", engine::Value::object({{"itemid", *itemId}, {"context", context}}), amount);
        collected.list().push_back(std::make_shared<SingleTypeValue>(*itemId, amount));
        shownList.push(engine::Value::object({{"typeId", *itemId}, {"value", amount}}));
    }
    if (ResourceManager* store = ResourceManager::instance()) store->addReward(&collected);
    if (shown && shownList.size() > 0) {
        // A push can arrive before a battle has built its result, and the entry needs an object to
        // go into.
        if (!_resultData.isObject()) _resultData = engine::Value::object();
        _resultData.set("rewards", shownList);
    }
}

void EndGameCommand::gameEndPushHandler(const engine::Value& data) {
    // A word heard while a battle runs is that battle's host's to take (the master's no-contest
    // ends it there); it is no verdict on the battle that ended before. Nor is one heard on
    // another match's game-server connection: that match's battle, still loading, or its
    // preparation screen takes it.
    if (battleRunning(_controllerFactory.get())) return;
    // Only a different connection that is open now turns the push away. With no connection at all
    // it is taken as the word on the battle that ended.
    if (const auto connection = _link ? _link->gameServerConnection() : nullptr;
        connection && connection != _endedOnConnection.lock())
        return;
    takeVerdict(data);
}

// A win needs a verdict that names a winner equal to the own id; a verdict without a winner is no
// win. The comparison is loose, as ids are handled here both as text and as numbers.
bool EndGameCommand::wonBy(const engine::Value& verdict) const {
    const engine::Value winner = DataUtils::safeValue(verdict, "winner");
    return !winner.isNullish() && winner.looseEquals(ownUserId());
}

// Applies the server's word to the ended battle. A normal verdict corrects the outcome and settles
// the lifetime count but leaves the showing to check. A no-contest takes a counted result back and
// calls showResult itself, since no further push will bring the count down.
void EndGameCommand::takeVerdict(const engine::Value& data) {
    _verdictHeard = true;
    if (DataUtils::booleanValue(data, NO_CONTEST, false)) {
        // The battle ended here first (its game-server link broke, or the opponent was counted
        // gone while the game server hung), and the master then found the game server lost:
        // nobody won, no progress push follows, and nothing of the match goes there any more.
        Debug::log("onGameEnd: no contest", LOG_CHANNEL);
        if (_link) _link->dropGameServer();
        undoLifetimeResult();
        _won = false;
        _noContest = true;
        if (_resultData.isObject()) {
            _resultData.set("result", false);
            _resultData.set(std::string(NO_CONTEST), true);
        }
        showResult();
        return;
    }
    _won = wonBy(data);
    // Only for a result that was left to the server; a battle already counted on this device must
    // not be counted again.
    if (_lifetimeResultAwaited) countLifetimeResult(_won);
    if (_resultData.isObject()) _resultData.set("result", _won);
    Debug::log(std::string("onGameEnd: won: ") + (_won ? "true" : "false"), LOG_CHANNEL);
}

void EndGameCommand::check() {
    // The count has to fall below 0, not just reach it. If AWAITED_EVENTS were 3, three events
    // would bring a count that started at 0 back to 0, and the fourth would show the result.
    // _executed keeps events that arrive between battles from showing anything.
    if (_awaitedEvents < 0 && _executed) showResult();
}

// ---- Showing the result -----------------------------------------------------------------------

void EndGameCommand::showResult() {
    // Several paths lead here (check, the time limits, a no-contest), and once one of them has
    // shown the result the others end on this line.
    if (!_resultPending) return;
    // Cleared before the wait below, so further events reaching check do not start more timers.
    _executed = false;
    const double waited = nowMs() - _finishTime;
    // Too early, so the call repeats itself after the rest of the minimum: with 1000 ms required
    // and 400 passed it returns in 0.6 seconds. Without a menu juggler the result shows right
    // away.
    if (waited < MINIMUM_RESULT_TIME_MS) {
        if (const auto& menu = JugglerController::instance().menu()) {
            std::weak_ptr<EndGameCommand> weak = weak_from_this();
            const std::uint64_t battle = _battleNumber;
            menu->delayCall(
                [weak, battle] {
                    auto self = weak.lock();
                    if (self && self->_battleNumber == battle) self->showResult();
                },
                (MINIMUM_RESULT_TIME_MS - waited) / 1000);
            return;
        }
    }
    _resultPending = false;
    // A ranking that arrives after this point is not taken, so rankChange keeps the value the
    // popup is queued with.
    stopListeningOnBus(RANKING_CHANGE);
    _resultData.set(std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(_config));
    const engine::Value& gameData = _config->gameData();
    if (_kind.lobby) {
        _resultData.set("playerTypeId", DataUtils::safeValue(gameData, GameConfig::PLAYER));
        _resultData.set("playerSkinId", DataUtils::safeValue(gameData, GameConfig::SKIN));
        _resultData.set("transition", false);
        // Registered before the popups are queued, so the event that reports the queue empty
        // cannot slip by.
        listenOnBus(POPUP_QUEUE_EMPTY, &EndGameCommand::popupQueueEmptyHandler);
        if (_link) _link->queuePopup(POPUP_LEVEL_COMPLETE, _resultData, LayerNames::DEFAULT_POPUP_LAYER);
    } else if (_kind.tutorial) {
        // Outside the lobby only a tutorial queues a result popup; another level goes straight on
        // to the reward popups.
        if (_link)
            _link->queuePopup(TUTORIAL_RESULT,
                              engine::Value::object({{"shortTutorial", textOf(gameData, GameConfig::LEVEL_TYPE_ID) ==
                                                                           SHORT_TUTORIAL_LEVEL},
                                                     {"levelTypeId", DataUtils::safeValue(gameData, GameConfig::LEVEL_TYPE_ID)}}),
                              {});
    }
    flushRewardPopups();
}

// Queues a popup for each reward and level-up that has arrived, in a fixed order, and sets the
// count back to 0 for the next battle. Entries are erased once queued, except the trial's, which
// popupQueueEmptyHandler still reads.
void EndGameCommand::flushRewardPopups() {
    _awaitedEvents = 0;
    auto queue = [this](std::string_view type, const engine::Value& data) {
        if (_link) _link->queuePopup(type, data, LayerNames::DEFAULT_POPUP_LAYER);
    };
    // Missing and null entries both come back as undefined, so one test is enough for the callers.
    auto present = [this](std::string_view key) {
        const engine::Value* value = _resultData.find(key);
        return value && !value->isNullish() ? *value : engine::Value();
    };
    if (engine::Value rewards = present("rewards"); !rewards.isUndefined()) {
        queue(POPUP_SHARDS_REWARD, engine::Value::object({{"reward", rewards}, {"from", "gameEnd"}}));
        _resultData.erase("rewards");
    }
    if (engine::Value data = present("playerXpData"); !data.isUndefined()) {
        queue(POPUP_LEVEL_UP, data);
        _resultData.erase("playerXpData");
    }
    if (engine::Value data = present("heroXpData"); !data.isUndefined()) {
        queue(POPUP_HERO_LEVEL_UP, data);
        const engine::Value reward = DataUtils::safeValue(data, "reward", engine::Value::array());
        // One reward with a skin is enough for the extra popup, which gets the same data as the
        // level-up and follows it in the queue.
        bool skin = false;
        for (std::size_t i = 0; i < reward.size(); ++i) {
            const std::string type = DataUtils::safeValue(reward.at(i), "typeId").toText();
            auto description = ResourceManager::instance() ? ResourceManager::instance()->getResourceDescriptionByTypeId(type)
                                                           : nullptr;
            skin = skin || (description && description->skinBehavior());
        }
        if (skin) queue(POPUP_SKIN_UNLOCKED, data);
        _resultData.erase("heroXpData");
    }
    if (engine::Value data = present("auraXpData"); !data.isUndefined()) {
        queue(POPUP_AURA_LEVEL_UP, data);
        _resultData.erase("auraXpData");
    }
    stopListeningOnBus(TRIAL_COMPLETE);
    if (engine::Value trial = present("trial"); !trial.isUndefined()) queue(POPUP_TRIAL_COMPLETE, trial);
}

// Leaves the finished lobby battle once the popup queue is empty. A trial goes back to the
// preparation scene with settings for the next battle, and other battles go to the result scene
// with the data collected so far.
void EndGameCommand::popupQueueEmptyHandler(engine::Event&) {
    stopListeningOnBus(POPUP_QUEUE_EMPTY);
    auto& bus = CustomEventDispatcher::instance();
    const engine::Value& gameData = _config->gameData();
    if (_kind.trial) {
        // Works on a copy, so setting the trial flag for the next battle does not write into the
        // configuration of the one just played.
        auto next = _config->copyForNextBattle();
        next->gameData().set(std::string(GameConfig::TRIAL), true);
        bus.executePushStateCommand(DataUtils::intValue(gameData, GameConfig::BATTLE_TYPE, -1),
                                    DataUtils::intValue(gameData, GameConfig::BATTLE_MODE, -1), IN_BATTLE);
        // A trial counts as completed when its completion event brought data. The hero phase then
        // opens; otherwise the player goes on to the opponent phase.
        const bool completed = _resultData.has("trial") && !_resultData.get("trial").isNullish();
        bus.executeChangeSceneCommand("preparationScene",
                                      engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(next)},
                                                             {"phase", completed ? "PHASE_TRIAL_HERO" : "PHASE_TRIAL_OPPONENT"}}));
        return;
    }
    bus.executeChangeSceneCommand("battleResultScene", _resultData);
}

// Takes the listeners off the bus and the link while their ids are still known, and only then
// empties the lists. The flags are reset with them, so a command that is used again registers
// anew. The link itself is kept, but the factory has to be set again through
// initControllerFactory.
void EndGameCommand::clean() {
    auto& bus = CustomEventDispatcher::instance();
    for (const auto& [type, id] : _busListeners) bus.removeEventListener(id);
    _busListeners.clear();
    if (_link)
        for (const engine::ListenerId id : _pushListeners) _link->stopListening(id);
    _pushListeners.clear();
    _rewardPushHeard = _gameEndPushHeard = _winCountHeard = false;
    _host.reset();
    _config.reset();
    _controllerFactory.reset();
}

}  // namespace vortalis
