#pragma once

// A match from its game configuration to the screen after the result, without a window: the
// game's own content, the battle host with its headless view and HUD, the end of battle with a
// recording server link and popup layers, the game's scene controller on a real root view with
// the scene commands, and the bus requests carried out as the game manager carries them
// (registered commands run; every request recorded).
// Time moves only in step(): the run time and the display framework's root clock together.
// Header-only; links the battle scene, the commands and the battle runner's content loader.

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "command/ConcedeCommand.h"
#include "command/InitBattleSceneCommand.h"
#include "command/SceneCommands.h"
#include "command/EndGameCommand.h"
#include "command/TutorialCommand.h"
#include "command/IMatchFlowLink.h"
#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleResultViewController.h"
#include "controller/battleScene/BattleSceneController.h"
#include "controller/scene/SceneController.h"
#include "utils/assets/CustomAssetManager.h"
#include "engine/display/Texture.h"
#include "server/RemoteUserData.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/GameAssetManager.h"
#include "view/GameView.h"
#include "engine/animation/Juggler.h"
#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Clock.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/DisplayObjectContainer.h"
#include "view/base/BaseView.h"
#include "events/CustomEventDispatcher.h"
#include "manager/CommandFactory.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/tutorial/TutorialCard.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "tests/support/FileText.h"
#include "tests/support/RepositoryRoot.h"
#include "utils/Debug.h"
#include "utils/Random.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis::test {

// The server link, popup layers, analytics and progression as the end of battle sees them:
// every call and popup is recorded in order as a line; pushes are delivered by push().
class RecordingMatchLink : public IMatchFlowLink {
public:
    engine::Value userId() const override { return signedInUserId; }
    void callServer(std::string_view role, std::string_view function, const engine::Value& args) override {
        journal.push_back("server " + std::string(role) + " " + std::string(function));
        calls.push_back({std::string(function), args});
    }
    engine::ListenerId listenToPush(std::string_view function, PushHandler handler) override {
        _handlers.push_back({++_nextId, std::string(function), std::move(handler)});
        return _nextId;
    }
    void stopListening(engine::ListenerId id) override {
        std::erase_if(_handlers, [id](const auto& entry) { return entry.id == id; });
    }
    bool hasChatConnection() const override { return chatConnected; }
    void queuePopup(std::string_view popupTypeId, const engine::Value& data, std::string_view layer) override {
        journal.push_back("popup " + std::string(popupTypeId));
        popups.push_back({std::string(popupTypeId), data, std::string(layer)});
    }
    void trackEvent(std::string_view name, const engine::Value&, std::optional<double>) override {
        journal.push_back("track " + std::string(name));
    }
    void completeTrialLevel(const std::string& trialId, const std::string& levelId, bool won,
                            const engine::Value& battleData) override {
        journal.push_back("trial " + trialId + " " + levelId + (won ? " won" : " lost"));
        calls.push_back({"CompleteTrialLevel", battleData});
    }
    bool isTutorialLevel(const std::string& levelTypeId) const override {
        return levelTypeId == tutorialLevel || levelTypeId.rfind("level-tutorial-0", 0) == 0;
    }
    void tutorialLevelWon(const std::string& levelTypeId) override { journal.push_back("tutorial won " + levelTypeId); }
    void dropGameServer() override { journal.push_back("drop GS"); }
    std::shared_ptr<const void> gameServerConnection() const override { return gameServer; }

    // A server push to whoever listens to that function.
    void push(std::string_view function, const engine::Value& data) {
        const auto handlers = _handlers;
        for (const auto& entry : handlers)
            if (entry.function == function) entry.handler(data);
    }
    // Every queued popup is closed: the default layer's queue runs empty.
    void closePopups() {
        popups.clear();
        CustomEventDispatcher::instance().dispatchEventWith(EndGameCommand::POPUP_QUEUE_EMPTY);
    }
    int count(std::string_view line) const {
        int n = 0;
        for (const auto& entry : journal) n += entry == line;
        return n;
    }
    const engine::Value* lastCall(std::string_view function) const {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->function == function) return &it->args;
        return nullptr;
    }

    struct Call {
        std::string function;
        engine::Value args;
    };
    struct Popup {
        std::string type;
        engine::Value data;
        std::string layer;
    };
    engine::Value signedInUserId = 4711;
    // The game-server connection as the server link holds it now (none: nullptr).
    std::shared_ptr<const void> gameServer;
    bool chatConnected = true;
    std::string tutorialLevel = "level-tutorial";
    std::vector<std::string> journal;
    std::vector<Call> calls;
    std::vector<Popup> popups;

private:
    struct Handler {
        engine::ListenerId id;
        std::string function;
        PushHandler handler;
    };
    std::vector<Handler> _handlers;
    engine::ListenerId _nextId = 0;
};

class MatchFlowFixture : public testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 30;

    void SetUp() override {
        CustomEventDispatcher::resetInstance();
        JugglerController::resetInstance();
        JugglerController::instance().init();
        JugglerController::instance().attachMenu(*rootClock);
        engine::Clock::setSource(time);
        engine::Audio::setBackend(std::make_unique<engine::NullAudioBackend>());
        SoundManager::saveMuteToCookies(false);
        SoundManager::resetInstance();
        BattleManager::resetStatics();
        SkillActionFactory::install();
        engine::UnseededRandom::setSource([this] { return platformRandom.nextNumber(); });
        Debug::reset();
        Debug::setOutput([this](std::string_view line) { logLines.emplace_back(line); });
        RemoteUserData::reset();
        RemoteUserData::userLogin = "anna";

        std::string error;
        content = runner::BattleContent::load(repositoryRoot() + "/content", error);
        ASSERT_TRUE(content) << error;
        content->install();

        commands.registerCommand(CommandConfig::END_GAME_COMMAND, [this] { return endGame = std::make_shared<EndGameCommand>(link); });
        commands.registerCommand(CommandConfig::CONCEDE_COMMAND, [this] {
            return std::make_shared<ConcedeCommand>(
                [this](const engine::Value&, std::function<void(const std::string&)> answer) {
                    pendingConfirmation = answer;
                    return [this] { ++questionsTakenDown; };
                });
        });
        controllers->registerController(ControllerConfig::BATTLE_SCENE_CONTROLLER, [this] {
            BattleSceneController::Services services;
            services.rootClock = rootClock;
            services.makeView = makeView;
            services.makeHud = makeHud;
            services.levelLayout = [](const std::string& name) -> std::optional<std::string> {
                return readFile(repositoryRoot() + "/content/levels/" + name + ".xml");
            };
            return std::make_shared<BattleSceneController>(services);
        });
        controllers->registerController<BattleResultViewController>(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER);
        controllers->registerController<SceneController>(ControllerConfig::SCENE_CONTROLLER);
        SceneCommands::registerCommands(commands);
        commands.registerCommand<InitBattleSceneCommand>(CommandConfig::INIT_BATTLE_SCENE_COMMAND);
        commands.registerCommand<TutorialCommand>(CommandConfig::TUTORIAL_COMMAND);
        CustomEventDispatcher::instance().addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER,
                                                           [this](engine::Event& event) { onRequest(event.data()); });
        auto common = CustomAssetManager::create();
        common->addTexture("loader_0001", engine::Texture::fromColor(64, 64, 0xFFFFFFFF));
        GameAssetManager::instance().setAssetManager(GameAssetManager::COMMON, common);
        gameView = std::make_shared<GameView>();
        gameView->setRootClock(rootClock);
        gameView->initLayers();
        scenes = std::dynamic_pointer_cast<SceneController>(controllers->getControllerByName(ControllerConfig::SCENE_CONTROLLER));
        scenes->init(engine::Value::object({{"gameView", engine::Value::native(gameView)}}));
        // The game manager runs the end of battle once at start-up.
        runCommand(CommandConfig::END_GAME_COMMAND, engine::Value());
    }

    void TearDown() override {
        controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
        controllers->cleanControllerByName(ControllerConfig::BATTLE_RESULT_SCENE_CONTROLLER);
        controllers->cleanControllerByName(ControllerConfig::SCENE_CONTROLLER);
        commands.cleanInitializedCommands();
        gameView.reset();
        GameAssetManager::resetInstance();
        BattleManager::resetStatics();
        SoundManager::resetInstance();
        engine::UnseededRandom::setSource({});
        engine::Clock::setSource(nullptr);
        JugglerController::resetInstance();
        CustomEventDispatcher::resetInstance();
        RemoteUserData::reset();
        Debug::reset();
    }

    // A practice battle against a computer hero on the timed level, as the practice screen
    // makes it.
    std::shared_ptr<GameConfig> practiceConfig(const std::string& hero = "emily", const std::string& aiHero = "bot-ember") {
        auto config = std::make_shared<GameConfig>();
        const engine::Value& data = config->gameData();
        data.set("gameType", GameConfig::MULTI_PLAYER);
        data.set("levelTypeId", "level-multiplayer-time");
        data.set("battleType", GameConfig::BATTLE_TYPE_TIME);
        data.set("battleMode", GameConfig::BATTLE_MODE_CASUAL);
        data.set("practice", true);
        data.set("aiTypeId", aiHero);
        data.set("player", hero);
        data.set("aura", "aura-ConcentrationAura");
        data.set("login", "anna");
        config->remotePlayerGameData().set("aura", "aura-FuryAura");
        return config;
    }

    // The hero the battles are played with, held and with a clean lifetime record.
    HeroComponent& heldHero(const std::string& typeId = "emily") {
        ResourceManager* store = ResourceManager::instance();
        if (!store->getResourceCountByTypeId(typeId)) store->addResourceItemByDesc(store->getResourceDescriptionByTypeId(typeId));
        HeroComponent& hero = *store->getResourceItemByTypeId(typeId)->heroComponent();
        hero.wins = hero.losts = 0;
        return hero;
    }

    // The scene change to "battleScene" (its assets load at once here).
    std::shared_ptr<BattleSceneController> enterBattle(const std::shared_ptr<GameConfig>& config) {
        CustomEventDispatcher::instance().executeChangeSceneCommand(
            "battleScene", engine::Value::object({{"gameConfig", GameConfig::toValue(config)}, {"transition", false}}));
        return liveHost();
    }
    // The battle scene's controller while one lives.
    std::shared_ptr<BattleSceneController> liveHost() {
        for (const auto& controller : controllers->getActiveControllers())
            if (auto host = std::dynamic_pointer_cast<BattleSceneController>(controller)) return host;
        return nullptr;
    }

    // A longer time goes as several frames of at most the second the battle clocks' steps are
    // capped at per frame, so none of it is dropped.
    void step(double seconds = FRAME) {
        constexpr double LONGEST_FRAME = engine::FixedStepClock::DEFAULT_MAX_STEPS * JugglerController::BATTLE_STEP;
        for (double left = seconds; left > 0; left -= LONGEST_FRAME) {
            const double frame = std::min(left, LONGEST_FRAME);
            time->advance(frame * 1000);
            rootClock->advanceTime(frame);
            SoundManager::instance().advanceFrame();
        }
    }
    bool runUntil(const std::function<bool()>& condition, double limit) {
        for (double passed = 0; passed < limit; passed += FRAME) {
            if (condition()) return true;
            step();
        }
        return condition();
    }

    // Plays the user's turns: whenever the user may move on a settled board, the first swap
    // that lines up a group (of gems not frozen, as a player can only take those).
    void playUserSwaps(BattleSceneController& host) {
        MinigameManager* board = host.minigame();
        BattleManager* battle = host.battleManager();
        if (!board || !battle || battle->gameEnded()) return;
        const auto& current = battle->playerManager()->currentPlayer();
        if (!current || !current->userControlled() || !current->enabled()) return;
        if (board->anyActionsInProgress() || board->gameplayLocked()) return;
        IGameEngine& engine = *board->engine();
        for (const Swap& swap : AdvancedAI::findAllAvailableSwaps(engine)) {
            if (swap.swapPairA->isFrozen() || swap.swapPairB->isFrozen()) continue;
            if (engine.engineSettings()->refillLogic()->getGroupsAfterSwap(swap.swapPairA, swap.swapPairB).empty()) continue;
            Match3LogicEvent request(Match3LogicEvent::SWAP_BLOCKS);
            request.addParameter(ParameterNames::BLOCKS_TO_SWAP,
                                 std::make_shared<BlockList>(BlockList{swap.swapPairA, swap.swapPairB}));
            engine.eventDispatcher()->dispatchEvent(request);
            ++requestsSwapped;
            return;
        }
    }
    // Steps the battle with the user's swaps until it has ended; false when it has not within
    // the limit.
    bool playToTheEnd(BattleSceneController& host, double limit = 1800) {
        for (double passed = 0; passed < limit; passed += FRAME) {
            if (host.battleManager() && host.battleManager()->gameEnded()) return true;
            playUserSwaps(host);
            step();
        }
        return false;
    }

    // The steps the coach triggered, by their event names, in order.
    std::vector<std::string> stepsTriggered() const {
        std::vector<std::string> steps;
        for (const auto& line : logLines)
            if (auto at = line.find("Tutorial step [ "); at != std::string::npos)
                steps.push_back(line.substr(at + 16, line.find(" ]", at) - at - 16));
        return steps;
    }
    // Plays as a new player follows the coach: a card asking to go on is closed with its OK, a
    // ready spell of the use type the lesson teaches is cast, and otherwise the first swap that
    // lines up a group is made, no sooner than `pace` seconds after the last (a newcomer takes
    // a while to find a move, and with `whenLit` casts only while the coach's spotlight is up).
    // Until the battle has ended, or `done` holds; false when neither came within the limit.
    bool followTheCoach(BattleSceneController& host, double limit = 1800, std::string_view castUseType = "offensive",
                        const std::function<bool()>& done = {}, double pace = 0, bool whenLit = false) {
        double sinceMove = pace;
        for (double passed = 0; passed < limit; passed += FRAME, sinceMove += FRAME) {
            if (host.battleManager() && host.battleManager()->gameEnded()) return true;
            if (done && done()) return true;
            auto* coach = host.tutorial();
            if (coach && coach->locked() && coach->currentStep() && coach->currentStep()->stepName() == "CONTINUE") {
                if (auto card = std::dynamic_pointer_cast<TutorialCard>(coach->shownCard())) card->pressOk();
            }
            const auto& current = host.battleManager()->playerManager()->currentPlayer();
            const bool mayMove = current && current->userControlled() && !(coach && coach->locked()) && sinceMove >= pace;
            bool cast = false;
            if (mayMove && !host.minigame()->anyActionsInProgress() && (!whenLit || (coach && coach->dimVisible())))
                for (const auto& spell : current->spells())
                    if (spell->abilityUseType() == castUseType && spell->isReady() && !cast) {
                        spell->triggerSpell();
                        cast = true;
                    }
            const std::size_t before = requestsSwapped;
            if (!cast && mayMove) playUserSwaps(host);
            if (cast || requestsSwapped != before) sinceMove = 0;
            step();
        }
        return false;
    }

    void runCommand(std::string_view name, const engine::Value& args) {
        auto command = commands.getCommandByName(name);
        command->initControllerFactory(controllers);
        command->execute(args);
    }

    // Steps a started battle to its first turn and tells what went wrong before it: nothing is
    // matched, dealt or paid before anyone has moved, and the first turn comes to a settled
    // board (no group, every cell one gem, each gem drawn in its own cell, fully shown). Taken
    // on the last frame before the turn starts, as the turn's own start may act. Empty when all
    // is well.
    std::vector<std::string> openingFaults(BattleSceneController& host, double limit = 15) {
        MinigameManager* board = host.minigame();
        BattleManager* battle = host.battleManager();
        if (!board || !battle || !board->engine()) return {"no battle"};
        IGameEngine& engine = *board->engine();
        int destroyed = 0;
        const auto listener = engine.eventDispatcher()->addEventListener(Match3LogicEvent::BLOCKS_TO_DESTROY,
                                                                         [&destroyed] { ++destroyed; });
        const auto purses = [&] {
            std::vector<double> out;
            for (const auto& player : battle->playerManager()->playerList()) {
                double mana = 0;
                for (const SpellPtr& spell : player->spells())
                    for (const ManaLevel& bar : spell->mana()) mana += bar.currentValue();
                out.insert(out.end(), {player->health(), static_cast<double>(player->shield()), mana});
            }
            return out;
        };
        const auto faultsNow = [&] {
            std::vector<std::string> faults;
            if (destroyed) faults.push_back(std::to_string(destroyed) + " destructions before the first move");
            IEngineSettings& settings = *engine.engineSettings();
            if (!settings.logicManager()->retrieveGroups(settings.minimumGroupSize()).empty())
                faults.push_back("a group on the opening board");
            for (const auto& cell : settings.nodesList()) {
                if (cell->dontFill()) continue;
                const std::string where = "cell " + std::to_string(cell->id());
                const auto& gem = cell->block();
                if (!gem) {
                    faults.push_back(where + " is empty");
                    continue;
                }
                if (gem->parentNode() != cell.get()) faults.push_back(where + " holds a gem of another cell");
                if (gem->x() != cell->position().x || gem->y() != cell->position().y)
                    faults.push_back(where + ": its " + gem->type() + " gem is drawn at (" + std::to_string(gem->x()) +
                                     ", " + std::to_string(gem->y()) + ")");
                if (!gem->visible() || gem->alpha() != 1) faults.push_back(where + ": its gem is not fully shown");
            }
            return faults;
        };
        const std::vector<double> atStart = purses();
        std::vector<double> lastPurses = atStart;
        std::vector<std::string> faults = {"the first turn never started"};
        for (double passed = 0; passed < limit && !battle->playerManager()->turnUnderWay(); passed += FRAME) {
            lastPurses = purses();
            faults = faultsNow();
            step();
        }
        engine.eventDispatcher()->removeEventListener(listener);
        if (!battle->playerManager()->turnUnderWay()) return {"the first turn never started"};
        if (lastPurses != atStart) faults.push_back("health, shield or mana changed before the first move");
        return faults;
    }

    // The game manager's part: a registered command runs; every request is recorded (a scene
    // change with its scene).
    void onRequest(const engine::Value& request) {
        const std::string name = request.get(CustomEventDispatcher::COMMAND_NAME).toText();
        requests.push_back(name == CommandConfig::CHANGE_SCENE_COMMAND || name == CommandConfig::CHANGE_OVERLAY_SCENE_COMMAND
                               ? name + " " + request.get(CustomEventDispatcher::SCENE_NAME).toText()
                               : name);
        if (name == CommandConfig::CHANGE_SCENE_COMMAND) lastSceneData = request;
        if (commands.isRegistered(name)) runCommand(name, request);
    }

    int countRequests(std::string_view line) const {
        int n = 0;
        for (const auto& entry : requests) n += entry == line;
        return n;
    }

    std::shared_ptr<engine::Juggler> rootClock = std::make_shared<engine::Juggler>();
    std::shared_ptr<engine::ManualClockSource> time = std::make_shared<engine::ManualClockSource>();
    Random platformRandom{12345};
    std::unique_ptr<runner::BattleContent> content;
    std::shared_ptr<RecordingMatchLink> link = std::make_shared<RecordingMatchLink>();
    CommandFactory commands;
    std::shared_ptr<ControllerFactory> controllers = std::make_shared<ControllerFactory>();
    std::shared_ptr<EndGameCommand> endGame;
    std::shared_ptr<GameView> gameView;
    std::shared_ptr<SceneController> scenes;
    // The battle host's view; none: the headless one.
    std::function<std::shared_ptr<IBattleSceneView>(const std::string& backgroundTexture)> makeView;
    std::function<std::shared_ptr<IBattleHud>(const std::shared_ptr<GameConfig>&, const std::shared_ptr<IBattleSceneView>&)> makeHud;
    // The open concede question's answer (kept when it is taken down, to answer it late).
    std::function<void(const std::string&)> pendingConfirmation;
    int questionsTakenDown = 0;
    std::vector<std::string> requests;
    engine::Value lastSceneData;
    std::vector<std::string> logLines;
    // Swaps playUserSwaps asked for.
    std::size_t requestsSwapped = 0;
};

}  // namespace vortalis::test
