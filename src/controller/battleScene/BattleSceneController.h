#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controller/BaseController.h"
#include "controller/battleScene/MatchGameServer.h"
#include "controller/battleScene/MatchHandOver.h"
#include "controller/environment/EnvironmentController.h"
#include "engine/animation/DelayedCall.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/IBoardSetup.h"
#include "minigames/players/RemoteSessionSettings.h"

namespace engine {
class Juggler;
}

namespace vortalis {

class BattleManager;
class CastSpellCommand;
class DoEmoteCommand;
class GameConfig;
class MakeMoveCommand;
class HeroBehavior;
class IBattleHud;
class IBattleSceneView;
class LevelBehavior;
class MinigameManager;
class TutorialController;
class Player;
class Skill;
class ISkillAction;
struct GameData;

// The controller of the scene "battleScene": it hosts exactly one battle. From the game
// configuration of the scene data it builds the view, the HUD, the battle manager and the board
// instance, makes the players with their spells, aura and potions, starts the battle (a
// tutorial level against the computer or alone, or a battle of two heroes against the
// computer), freezes it when the end of battle asks (endBattle) and releases everything in
// clean. Each battle scene gets a new instance.
//
// A battle against a person (startMultiplayer) is built alike on both devices: the host's
// player is "player-1-battleId" and moves first everywhere, the local player is made first and
// stands on the left. The battle is built but held (no timer, no opening line, the loading
// screen up) until the game server's "GameStart"; its listener is in place before
// "GameReadyToStart" goes out. From then on the battle manager's records leave through the
// battle's "MakeMove", "CastSpell" and "DoEmote" commands (one "order" counter for the first
// two) and the peer's come back through the battle manager's replay, which checks each before
// it acts; emotes go straight to the HUD.
//
// In every kind of battle the first "onOpponentLeft" (from setSceneAsset until
// cleanBeforeTransition) ends it as a win: once the PvP battle runs, after every record the
// peer sent before leaving; before that, when the player closes "popup-opponentLeft". A
// "GSclose" is this device's own game-server link closing, which the game server counts as this
// player leaving: in a battle played through the game server (a person or a server bot) it ends
// the battle as lost by the lost link a second later while the master link holds (when that
// went too, the reconnect popup comes and reconnect() ends it the same way), and it never shows
// the opponent leaving; in other battles it counts as the opponent leaving. Against a server
// bot an "onOpponentLeft" is the lost room too. Only the first of the two events counts. Each
// of these words ("onGameEnd" too) counts only from the match's own game-server connection
// (MatchGameServer), the one handed over with the match, else the one held when this host began
// to listen; of any other connection only a no contest.
// A game server that hangs closes nothing: the master, which watches its link, tells both
// players with "onGameEnd" {"winner": 0, "noContest": true}. Heard while the battle runs, that
// ends it as a match nobody won (no win, no loss), and the game-server connection, which would
// otherwise wait on the hung server for ever, is closed at once. A result ("onGameEnd" with its
// winner) from the match's own game server before this device ended the battle (the room was
// decided without it, e.g. a bot room past its time bound) ends it as that result says, the
// result being its verdict; after this device's end, the result is the end of battle's to hear.
//
// The battle's assets load between the match finder's hand-over and setSceneAsset; what the
// servers said meanwhile comes in the scene data's MatchHandOver. setSceneAsset takes it as it
// starts listening itself, and initBattle, once the battle is built (a PvP battle waiting for
// "GameStart"), acts on each word in arrival order as if it had come then: the first of
// "onOpponentLeft" and "GSclose" counts, a no contest ends the battle as nobody's, the game
// server's result ends it with that result, a "pause" of the server link holds it behind the
// reconnect popup, and a reconnect (the player signed in again meanwhile) ends it as lost.
//
// The battle's objects are the controller's: the board instance (shared, since abilities and
// delayed calls reach it) goes first in clean, then the HUD and the battle manager, then the
// view. Everything of the battle runs on the gameplay clocks, which init attaches and clean
// empties; a pause detaches the gameplay and gameplay-animation clocks only.
class BattleSceneController : public BaseController, public std::enable_shared_from_this<BattleSceneController> {
public:
    // Bus events the host hears while its battle lives.
    static constexpr std::string_view UPDATE_BATTLE_SCENE_CONTROLLER = "updateBattleSceneController";
    static constexpr std::string_view END_GAME_HIDE_UI = "END_GAME_HIDE_UI";
    static constexpr std::string_view SEND_CONCEDE = "SEND_CONCEDE";
    static constexpr std::string_view SEND_TIME_LIMIT = "sendTimeLimit";
    static constexpr std::string_view PAUSE = "pause";
    static constexpr std::string_view RESUME = "resume";
    // The developers' console (development builds): health and shields of the current player
    // and enemy (data: two texts), a gem the user picks changed to a type (data: its type id),
    // and a shuffle of the board.
    static constexpr std::string_view CHEAT_HEALTH = "cheatHealt";
    static constexpr std::string_view CHEAT_SHIELD = "cheatShield";
    static constexpr std::string_view CHEAT_CHANGE_BLOCK = "cheatChangeBlock";
    static constexpr std::string_view CHEAT_SHUFFLE = "cheatShuffle";
    static constexpr std::string_view TURN_CHANGE_SOUND = "TurnChange";
    static constexpr std::string_view LOG_CHANNEL = "multiplayer";
    static constexpr std::string_view DEFAULT_LAYOUT = "level_7x7";
    static constexpr std::string_view CRITTER_NAME = "Critter";
    // A level that limits neither moves nor time plays timed turns of this length.
    static constexpr std::int32_t DEFAULT_TURN_TIME = 60;
    // Seeds and first-mover draws of battles without a peer come from the platform's source.
    static constexpr std::int32_t RANDOM_SEED_RANGE = 100;
    static constexpr double SECOND_OPENING_LINE_DELAY = 2.5;

    // What the host is plugged into. Empty entries take the headless defaults: a view and a HUD
    // without a display, and the board set-up of the game's board logic.
    struct Services {
        // The display framework's root clock, which the battle's clocks hang off; none: they
        // are driven by hand (tests, headless runs).
        std::shared_ptr<engine::Juggler> rootClock;
        std::function<std::shared_ptr<IBattleSceneView>(const std::string& backgroundTexture)> makeView;
        // The HUD of the battle on its view.
        std::function<std::shared_ptr<IBattleHud>(const std::shared_ptr<GameConfig>& config,
                                                  const std::shared_ptr<IBattleSceneView>& view)>
            makeHud;
        BoardSetupFactory boardSetup;
        // The text of the board layout of that name ("level_7x7"); none when it cannot be read.
        std::function<std::optional<std::string>(const std::string& layoutName)> levelLayout;
        // Shows a popup of that type on the layer and returns what raises its "close"; nullptr
        // when there is no such popup (the battle then goes on as if it had been closed).
        // Empty: the game's popup factory on the popup layers.
        std::function<std::shared_ptr<engine::EventDispatcher>(std::string_view typeId, std::string_view layer)> showPopup;
    };

    static constexpr std::string_view ON_GAME_START = "onGameStart";
    static constexpr std::string_view ON_OPPONENT_LEFT = "onOpponentLeft";
    static constexpr std::string_view GAME_SERVER_CLOSE = "GSclose";
    static constexpr std::string_view ON_GAME_END = "onGameEnd";
    // The key of the master's "GameEnd" of a match whose game server was lost before it decided.
    static constexpr std::string_view NO_CONTEST = "noContest";
    // The argument of "endGameCommand" that carries the game server's result when that result
    // ends the battle: it is the battle's verdict, and no "won" goes with it (who won is read
    // from the verdict in one place, the end of battle).
    static constexpr std::string_view VERDICT = "verdict";
    static constexpr std::string_view OPPONENT_LEFT_POPUP = "popup-opponentLeft";
    static constexpr std::string_view PLAYER_1_BATTLE_ID = "player-1-battleId";
    static constexpr std::string_view PLAYER_2_BATTLE_ID = "player-2-battleId";

    // The board seed of a configuration's "seed": its integer part, wrapping at 32 bits.
    static std::int32_t boardSeedOf(const engine::Value& seed);

    explicit BattleSceneController(Services services = {});
    ~BattleSceneController() override;

    // IController.
    void init(const engine::Value& data = engine::Value()) override;
    void setSceneAsset(std::shared_ptr<engine::Image> image) override;
    void reconnect() override;
    void cleanBeforeTransition() override;
    std::shared_ptr<BaseView> currentView() const override;
    void clean() override;

    // The battle, in the order the scene command calls it.
    void initBattle();
    void createBattle();
    void startSinglePlayer();
    void startAIMultiPlayer();
    // A trial battle: the computer decides from the seed, and the user's moves are kept for
    // the server's replay (the game configuration's "trialReplay").
    void recordTrial(std::int32_t seed, const std::string& heroId, const std::string& aiHeroId,
                     const std::vector<std::string>& potions);
    void startMultiplayer();
    // Freezes the battle once its end is accepted: no gem is clickable, effects and timers
    // stop; the view and the players stay until clean.
    void endBattle();
    void pause();
    void resume();

    // What the end of battle reads.
    MinigameManager* minigame() const { return _minigame.get(); }
    TutorialController* tutorial() const { return _tutorial.get(); }
    const std::shared_ptr<IBattleHud>& hud() const { return _hud; }
    BattleManager* battleManager() const { return _battleManager.get(); }
    const std::shared_ptr<GameConfig>& gameConfig() const { return _gameConfig; }
    const std::shared_ptr<IBattleSceneView>& view() const { return _view; }
    EnvironmentController& environment() { return _environment; }
    // Whether a battle was started (a start ran to its end).
    bool battleStarted() const { return _battleStarted; }
    // The PvP state; nullptr outside a battle against a person.
    const RemoteSessionSettings* remoteSession() const { return _remoteSession.get(); }
    // The opening line pair of a battle against a person, as the start stores it for "GameStart".
    const std::string& openingLines() const { return _openingLines; }

    // The spells the keys Q W E R T Y pick, when the current player is the user's.
    void triggerAbilityByKey(std::int32_t keyCode);

    // The skill lists of a player, as every start builds them (see SkillSetup).
    std::vector<std::shared_ptr<Skill>> createSkillsForPlayer(bool active, const std::vector<std::string>& skills,
                                                              const std::string& auraId = {},
                                                              const std::vector<std::string>& potionIds = {}) const;

private:
    struct HeroLook {
        std::string avatarId;
        engine::Value emotes;
        engine::Value sounds;
    };

    bool setupBattleConfig();
    // The start the configuration's kind of battle calls for, on a created battle.
    void startBattle();
    bool initMinigame(std::int32_t seed, const std::string& layoutName, const engine::Value& blocks,
                      const engine::Value& skills, const engine::Value& boardCover = {},
                      const engine::Value& predefinedBlocks = {},
                      const std::optional<std::string>& tutorialSteps = std::nullopt);
    void applyPredefinedBlocks(const engine::Value& predefinedBlocks);
    static HeroLook lookBySkin(const HeroBehavior& hero, const engine::Value& skinTypeId);
    void startGameplay();
    void playOpeningLines(const std::string& keys);
    void listenOnBus(std::string_view type, std::function<void(engine::Event&)> handler);
    void listenToConsole();
    void removeBusListeners();
    void listenOnServer(std::string_view type, std::function<void(engine::Event&)> handler);
    // As listenOnServer, for a word of the match: heard only when it is this match's (_gameServer).
    using WordHandler = void (*)(BattleSceneController&, const engine::Value&);
    void listenToMatch(std::string_view type, WordHandler handler);
    void stopListeningOnServer(std::string_view type);
    void handShakeAndStart(const std::shared_ptr<Player>& first, const std::shared_ptr<Player>& second);
    void onOpponentReadyHandler();
    void addRelayListeners();
    void sendRecord(engine::Value record, std::string_view dataType, bool withMoveState, std::string_view logText);
    void onRemoteRecord(const engine::Value& args, std::string_view key);
    void onRemoteEmote(const engine::Value& args);
    void onOpponentLeftHandler();
    void onGameServerClosedHandler();
    void onGameEndHandler(const engine::Value& data);
    // The words the hand-over kept, each through the handler that hears it now, while it still
    // listens (the first of the opponent-left words stops the other).
    void applyWordsBeforeListening();
    bool listeningOnServer(std::string_view type) const;
    // The game server counts a player whose link to it is gone as having left the match (its
    // loss), whoever the opponent: the device ends the battle as lost by the lost link.
    void onOwnGameServerLinkLost();
    void lostLinkCheck();
    void trackDisconnect();
    bool againstPerson() const;
    bool againstServerBot() const;
    void cleanRelay();
    std::shared_ptr<LevelBehavior> level() const;
    std::int32_t randomSeed() const;

    Services _services;
    EnvironmentController _environment;
    std::shared_ptr<IBattleSceneView> _view;
    std::unique_ptr<BattleManager> _battleManager;
    std::shared_ptr<IBattleHud> _hud;
    std::shared_ptr<MinigameManager> _minigame;
    // The coach of a tutorial battle (made for any battle while hint lists remain; started only
    // by the tutorial's start). The board instance holds it too and cleans it with itself.
    std::shared_ptr<TutorialController> _tutorial;
    std::shared_ptr<GameConfig> _gameConfig;
    std::shared_ptr<GameData> _gameData;
    std::vector<std::pair<std::string, engine::ListenerId>> _busListeners;
    // The console's gem change under way.
    std::shared_ptr<ISkillAction> _consoleAction;
    std::vector<engine::ListenerId> _viewListeners;
    std::vector<std::pair<std::string, engine::ListenerId>> _serverListeners;
    std::vector<engine::ListenerId> _battleListeners;
    std::unique_ptr<RemoteSessionSettings> _remoteSession;
    std::shared_ptr<MatchHandOver> _handOver;
    std::vector<MatchHandOver::Word> _wordsBeforeListening;
    // The match's game-server connection: the one handed over with it, else the one held when
    // this host began to listen. The match's words come from it alone.
    MatchGameServer _gameServer;
    std::string _openingLines;
    std::shared_ptr<MakeMoveCommand> _makeMoveCommand;
    std::shared_ptr<CastSpellCommand> _castSpellCommand;
    std::shared_ptr<DoEmoteCommand> _doEmoteCommand;
    std::weak_ptr<engine::EventDispatcher> _emotePanel;
    engine::DelayedCallHandle _lostLinkCheck;
    engine::ListenerId _emoteListener = 0;
    std::shared_ptr<engine::EventDispatcher> _opponentLeftPopup;
    engine::ListenerId _opponentLeftPopupListener = 0;
    bool _battleStarted = false;
    bool _cleaned = false;
    bool _solo = false;
};

}  // namespace vortalis
