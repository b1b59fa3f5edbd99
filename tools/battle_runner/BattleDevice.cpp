#include "BattleDevice.h"

#include "Relay.h"

#include <cmath>
#include <deque>
#include <exception>

#include "controller/JugglerController.h"
#include "engine/animation/IAnimatable.h"
#include "engine/core/Clock.h"
#include "engine/core/Json.h"
#include "engine/core/NumberText.h"
#include "engine/core/UnseededRandom.h"
#include "events/CustomEventDispatcher.h"
#include "manager/TrialReplayLog.h"
#include "minigames/BattleManager.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/common/abilities/SkillSetup.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/consts/GameplayTypeNames.h"
#include "minigames/data/GameData.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/events/MinigameEvent.h"
#include "minigames/common/observer/SetupCommands.h"
#include "minigames/headless/HeadlessHud.h"
#include "minigames/ui/BaseTimer.h"
#include "minigames/ui/EmotePanel.h"
#include "minigames/ui/Hud.h"
#include "view/battleScene/BattleSceneView.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/match3/utils/GridHelper.h"
#include "minigames/players/BoardChecksum.h"
#include "minigames/players/Player.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/players/ai/AdvancedAI.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/Random.h"
#include "utils/sounds/SoundManager.h"

namespace vortalis::runner {

namespace {

constexpr std::int32_t DEFAULT_TURN_TIME = 30;
// What a turn may take besides its own time: the banner, the last cascade, the peer's record.
constexpr double TURN_MARGIN = 15;
// How a hang's problem begins, and how many of the battle's last log lines it carries.
constexpr std::string_view HANG = "hang: ";
constexpr std::size_t HANG_LOG_LINES = 5;

std::vector<std::string> textsOf(const engine::Value& list) {
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < list.size(); ++i) texts.push_back(list.at(i).toText());
    return texts;
}

std::string number(double value) { return engine::NumberText::format(value); }

std::string cellOf(const BlockPtr& gem, const IEngineSettings& settings) {
    if (!gem || !gem->parentNode()) return "(?)";
    const auto point = settings.gridHelper().gridPointOf(gem->parentNode());
    if (!point) return "(?)";
    std::string text = "(";
    text += std::to_string(point->x);
    text += ',';
    text += std::to_string(point->y);
    text += ')';
    return text;
}

void requestSwap(IGameEngine& engine, const BlockPtr& first, const BlockPtr& second) {
    Match3LogicEvent request(Match3LogicEvent::SWAP_BLOCKS);
    request.addParameter(ParameterNames::BLOCKS_TO_SWAP, std::make_shared<BlockList>(BlockList{first, second}));
    engine.eventDispatcher()->dispatchEvent(request);
}

}  // namespace

// Lives on the gameplay clock, which may outlive the device: the device lets go on its way out.
struct BattleDevice::ScriptDriver : engine::IAnimatable {
    BattleDevice* device = nullptr;
    void advanceTime(double) override {
        if (device) device->driveScripts(Setup::ScriptMoment::OnGameplayClock);
    }
};

// A player and what drives it on this device: a script, the computer opponent the battle
// manager attached (nothing to do here), or, for a PvP user played by the AI, a computer
// opponent that decides for the user without taking the player over.
struct BattleDevice::Side {
    std::shared_ptr<Player> player;
    bool drivenHere = false;
    std::optional<std::vector<ScriptStep>> script;
    std::size_t nextStep = 0;
    bool waitingForTurnEnd = false;
    // Cells the script chose with the cast it plays: its pointers take them as they open.
    std::deque<std::uint32_t> cellsAhead;
    std::shared_ptr<AdvancedAI> autopilot;
    // The computer's own stream of draws for this player.
    std::shared_ptr<Random> decisions;
};

std::unique_ptr<BattleDevice> BattleDevice::create(const Setup& setup, std::string& error) {
    std::unique_ptr<BattleDevice> device(new BattleDevice());
    device->_instances = std::make_unique<DeviceInstances>();
    const auto entered = device->enter();
    try {
        if (!device->build(setup, error)) return nullptr;
    } catch (const std::exception& failure) {
        error = std::string("the battle cannot be built: ") + failure.what();
        return nullptr;
    }
    return device;
}

bool BattleDevice::build(const Setup& setup, std::string& error) {
    _setup = setup;
    const RunnerOptions& options = setup.options;
    const LevelBehavior& level = *setup.level.behavior;

    // The device's own instances start afresh; its content is the store its lookups ask.
    if (setup.content) setup.content->install();
    JugglerController::instance().init();
    // The clocks a live, unpaused battle has attached, as the battle scene attaches them: the
    // battle's three in fixed steps, then the menu clock (the battle view's fade cover).
    _rootClock = std::make_shared<engine::Juggler>();
    JugglerController::instance().attachBattleClocks(*_rootClock);
    JugglerController::instance().attachMenu(*_rootClock);
    SkillActionFactory::install();
    LayoutHelper::setStageSize(1024, 576);
    _time = std::make_shared<engine::ManualClockSource>();
    engine::Clock::setSource(_time);
    _cosmetic = std::make_shared<Random>(static_cast<std::int32_t>(setup.cosmeticSeed & 0x7fffffff));
    engine::UnseededRandom::setSource([cosmetic = _cosmetic] { return cosmetic->nextNumber(); });
    Debug::reset();
    Debug::logToInAppConsole(false);
    Debug::logLevel(Debug::LOG_LEVEL_IMPORTANT | Debug::LOG_LEVEL_CRITICAL);
    Debug::setOutput([this](std::string_view line) {
        _problems.emplace_back(line);
        if (_view) _view->notice(line);
    });
    if (options.render && !buildView(error)) return false;

    BattleManager::MOVES = options.moves ? *options.moves : level.movesLimit();
    BattleManager::TIME = options.time ? *options.time : (level.timeLimit() > 0 ? level.timeLimit() : DEFAULT_TURN_TIME);
    BattleManager::MODE_MOVES_BASED = BattleManager::MOVES != 0;
    BattleManager::MODE_SPELL_READY = options.spellsReady;
    // The relay delays each delivery by up to its longest delay: the peer's last records of a
    // turn come back a round trip after this device's deadline for that turn.
    if (setup.role != Role::Local)
        BattleManager::PEER_TURN_GRACE = std::max(BattleManager::PEER_TURN_GRACE, 2 * options.relayMaxDelay + 1);
    BattleManager::WIN_CONDITION = std::string(GameplayTypeNames::getWinConditionByType(level.gameplayType()));
    BattleManager::LOSE_CONDITION = std::string(GameplayTypeNames::getLoseConditionByType(level.gameplayType()));

    _battle = std::make_unique<BattleManager>();
    if (_view) {
        _sceneHud = std::make_shared<Hud>(engine::Value::object({{"gameType", "multiPlayer"}}));
        BattleSceneView& scene = _view->scene();
        _sceneHud->initView(scene.dynamicTopContainer(), scene.dynamicBottomContainer(), BattleManager::MODE_MOVES_BASED,
                            "multiPlayer");
        _sceneHud->registerBattleManager(_battle.get());
        _hud = _sceneHud;
    } else {
        _headlessHud = std::make_shared<HeadlessHud>();
        _hud = _headlessHud;
    }
    _battle->registerHud(_hud.get());
    if (setup.role == Role::Local) {
        _battle->playerManager()->setSinglePlayer();
        if (setup.recordPlayer1 && setup.recordPlayer2) _battle->setRecordedPlayers({"player-1", "player-2"});
        else if (setup.recordPlayer1) _battle->setRecordedPlayers({"player-1"});
    } else {
        _battle->playerManager()->setMultiplayer();
        _battle->playerManager()->setHost(setup.role == Role::Host);
    }

    MinigameManager::Services services;
    // Without a view no touch reaches the board: the scripts, the computer and the peer's
    // records all move by swap requests.
    services.boardSetup = SetupCommands::factory(_view ? SetupCommands::Input::Touches : SetupCommands::Input::SwapRequestsOnly);
    if (_view) {
        services.effectsController = _view->effectsControllerFactory();
        services.showInfoText = [view = _view.get()](std::string_view text, std::uint32_t color) {
            view->showInfoText(text, color);
        };
    }
    _minigame = std::make_shared<MinigameManager>(_view ? _view->boardContainer() : nullptr, _battle->playerManager(),
                                                  _hud.get(), std::move(services));
    auto data = std::make_shared<GameData>();
    data->seed = setup.seed;
    data->gameplayType = level.gameplayType();
    data->blockList = BlockDataFactory::buildBlockDataList(level.blocksList());
    data->currentLevel = setup.level.document ? setup.level.document
                                              : std::shared_ptr<const pugi::xml_document>(
                                                    LevelParser::loadDocument(setup.level.levelXml, setup.level.levelPath));
    data->currentLevelName = setup.level.levelPath;
    data->skillList = textsOf(level.skillsList());
    if (level.boardCoverData().isArray()) data->boardCover = level.boardCoverData();
    data->shuffleOddsPassed = setup.content && setup.content->shuffleOddsPassed(setup.level.typeId);
    _minigame->init(data);
    // The set-up refuses a level that fails the measure: this one passed.
    if (setup.content) setup.content->noteShuffleOddsPassed(setup.level.typeId);
    if (_view && _minigame->effectsController()) _view->mountEffects(*_minigame->effectsController());
    _minigame->showBoard();
    listen();

    // The local player is made first, on the left; in PvP the second player made is the peer's.
    const bool pvp = setup.role != Role::Local;
    const std::string id1 = pvp ? "player-1-battleId" : "player-1";
    const std::string id2 = pvp ? "player-2-battleId" : "player-2";
    _hero1 = setup.hero1;
    _hero2 = setup.hero2;
    if (setup.role == Role::Guest) {
        _player2 = addPlayer(setup.hero2, id2, false);
        _player1 = addPlayer(setup.hero1, id1, true);
    } else {
        _player1 = addPlayer(setup.hero1, id1, false);
        _player2 = addPlayer(setup.hero2, id2, true);
    }

    const std::optional<std::string> scripts[] = {options.script1, options.script2};
    const BattleContent::Hero* heroes[] = {&setup.hero1, &setup.hero2};
    const std::shared_ptr<Player> players[] = {_player1, _player2};
    for (int index = 0; index < 2; ++index) {
        auto side = std::make_unique<Side>();
        side->player = players[index];
        const bool local = setup.role == Role::Local || (setup.role == Role::Host) == (index == 0);
        side->decisions = std::make_shared<Random>(static_cast<std::int32_t>(setup.aiSeeds[index] & 0x7fffffff));
        const AdvancedAI::RandomSource decisions = [stream = side->decisions] { return stream->nextNumber(); };
        if (local) {
            engine::Value aiData = heroes[index]->behavior->aiData();
            if (!aiData.isObject()) aiData = level.aiData();
            if (scripts[index]) {
                side->script = parseScript(*scripts[index], error);
                if (!side->script) return false;
                side->drivenHere = true;
            } else if (setup.role == Role::Local && !(index == 0 && setup.recordPlayer1)) {
                _battle->setAI(side->player, aiData, options.difficulty);
                if (auto ai = std::dynamic_pointer_cast<AdvancedAI>(side->player->AIController())) {
                    // A battle logged for the server's replay draws the computer's decisions as
                    // the game's client does.
                    if (index == 1 && setup.recordPlayer2) {
                        auto logged = std::make_shared<TrialReplayLog::ComputerDecisions>(setup.seed);
                        ai->setRandomSource([logged, battle = _battle.get()] { return logged->next(battle->playedTurns()); });
                    } else {
                        ai->setRandomSource(decisions);
                    }
                }
            } else {
                // The AI plays for the PvP user as its controller, so that a turn's end cancels a
                // pending decision at once, as it does for every computer player; the player
                // stays the user, whose moves go out as the user's records.
                const std::int32_t difficulty = options.difficulty == -1 ? AdvancedAI::DEFAULT_DIFFICULTY : options.difficulty;
                side->autopilot = std::make_shared<AdvancedAI>(
                    _minigame->engineShared(), _battle.get(), DataUtils::safeValue(aiData, "minDelay", 0.5).toNumber(),
                    DataUtils::safeValue(aiData, "delaySpread", 1).toNumber(),
                    DataUtils::safeValue(aiData, "priorities", engine::Value()), difficulty);
                side->autopilot->setRandomSource(decisions);
                side->autopilot->setPlayer(side->player);
                side->autopilot->setOpponent(players[1 - index]);
                side->player->setAIController(side->autopilot);
                side->player->setUserControlled(true);
            }
        }
        _sides.push_back(std::move(side));
    }
    if (_view && !_view->loadSounds(fighterSounds(), error)) return false;
    if (_view) buildScreen();
    return true;
}

void BattleDevice::buildScreen() {
    BattleSceneView& scene = _view->scene();
    scene.createBoard({LayoutHelper::getCenterX() - 224.0, 0}, 457, LayoutHelper::getHeight());
    const auto& left = _player1->rightSidePlayer() ? _player2 : _player1;
    const auto& right = _player1->rightSidePlayer() ? _player1 : _player2;
    _sceneHud->setPlayers(left, right, scene);
    _sceneHud->turnTimer()->init(scene.createTimer(BattleManager::MOVES, BattleManager::TIME, false), BattleManager::MOVES,
                                 BattleManager::TIME);
    _sceneHud->initSettings(scene.createSettings());
    // The left-hand player's emotes, as the game gives the player on this device; the
    // computer on the right answers some of them.
    const auto emotionsOf = [this](const std::shared_ptr<Player>& player) {
        const BattleContent::Hero& hero = player == _player1 ? _hero1 : _hero2;
        return hero.behavior ? hero.behavior->emotions() : engine::Value();
    };
    _sceneHud->initEmotePanel(left, emotionsOf(left), emotionsOf(right), true);
    // The left-hand hero greets, so the pictures of the first moments show the speech bubble.
    if (const auto& emotes = _sceneHud->emotes()) emotes->chooseEmotion("greeting");
}

void BattleDevice::showResult(bool won) {
    if (!_sceneHud) return;
    _sceneHud->showResultText(won);
    if (auto* timer = _sceneHud->timer()) {
        timer->resetSounds();
        timer->stopTimer();
    }
    _sceneHud->closeSettings();
    _resultPictureDue = true;
}

void BattleDevice::drawResult() {
    // The end came inside an advance of the clocks: the text grows in on later frames, drawn
    // once the clocks are free, before the last picture.
    _resultPictureDue = false;
    const double frame = _setup.options.frame;
    for (double shown = 0; shown < BattleView::RESULT_PICTURE_DELAY; shown += frame) {
        _time->advance(frame * 1000);
        _rootClock->advanceTime(frame);
        _view->drawFrame(frame);
    }
    _view->finish();
}

std::vector<std::string> BattleDevice::fighterSounds() const {
    std::vector<std::string> ids;
    std::function<void(const engine::Value&)> collect = [&](const engine::Value& value) {
        if (value.isString()) ids.push_back(value.toText());
        for (std::size_t i = 0; value.isArray() && i < value.size(); ++i) collect(value.at(i));
        if (value.isObject())
            for (const auto& entry : value.asObject()) collect(entry.second);
    };
    for (const BattleContent::Hero* hero : {&_setup.hero1, &_setup.hero2}) {
        collect(hero->behavior->soundsData());
        collect(hero->behavior->emotions());
    }
    for (const auto& player : {_player1, _player2})
        for (const auto& spell : player->spells())
            for (const auto& ability : spell->abilities())
                if (ability && ability->castSound()) ids.push_back(*ability->castSound());
    return ids;
}

bool BattleDevice::buildView(std::string& error) {
    const RunnerOptions& options = _setup.options;
    BattleView::Settings settings;
    settings.assetDir = options.assetDir.empty() ? BattleView::defaultAssetDir() : options.assetDir;
    settings.assetList = options.assetList.empty() ? BattleView::defaultAssetList() : options.assetList;
    settings.pictureDir = options.pictureDir;
    settings.pictureEvery = options.pictureEvery;
    settings.pixels = options.pixels;
    settings.reuseFrameStart = options.reuseFrameStart;
    settings.window = options.window;
    static constexpr const char* ROLE_NAMES[] = {"battle", "host", "guest"};
    settings.pictureName = std::string(ROLE_NAMES[static_cast<int>(_setup.role)]) + "-seed" + std::to_string(_setup.seed);
    std::string reason;
    _view = BattleView::create(settings, reason);
    if (!_view) error = "the battle cannot be drawn: " + reason;
    return _view != nullptr;
}

void BattleDevice::checkGemPictures() {
    for (const auto& column : _minigame->engine()->engineSettings()->gridHelper().grid())
        for (const NodePtr& cell : column)
            if (const BlockPtr gem = cell ? cell->block() : nullptr)
                if (gem->blockData()) _view->checkGemPicture(gem->blockData()->graphicType);
}

std::shared_ptr<Player> BattleDevice::addPlayer(const BattleContent::Hero& hero, const std::string& id, bool rightSide) {
    const HeroBehavior& behavior = *hero.behavior;
    const std::vector<std::string> skills = textsOf(behavior.skills());
    const bool movesBased = BattleManager::MODE_MOVES_BASED;
    // Unless told otherwise, both sides of a duel start with the configuration's health, as in
    // the game, whatever the heroes carry: a balance run with the heroes' own plays another battle.
    const auto& config = ResourceManager::config();
    const std::int32_t health = _setup.health.value_or(config ? config->pvpMaxHP() : behavior.health());
    auto player = _battle->createPlayer(_minigame.get(), id, hero.typeId, health, rightSide, behavior.soundsData(),
                                 SkillSetup::createSkillsForPlayer(true, skills, _minigame.get(), movesBased, {}, hero.potions),
                                 SkillSetup::createSkillsForPlayer(false, skills, _minigame.get(), movesBased, hero.aura),
                                 textsOf(behavior.elements()), "", behavior.heroType(),
                                 engine::Value::object({{"battleType", movesBased ? 1 : 2}}));
    if (_view) _view->addHero(player, behavior.avatar(), rightSide);
    return player;
}

void BattleDevice::listen() {
    auto& bus = CustomEventDispatcher::instance();
    bus.addEventListener(CustomEventDispatcher::UPDATE_GAME_MANAGER,
                         [this](engine::Event& event) { onCommand(event.data()); });
    _minigame->addEventListener(MinigameEvent::ALL_ACTIONS_COMPLETE, [this] {
        onSettle();
        if (!_view) return;
        checkGemPictures();
        _view->noteSettle();
    });
    _minigame->addEventListener(GameplayEvent::CAST_SPELL, [this](engine::Event& event) {
        noteAction("spell " + event.data().toText());
        if (_view) _view->noteCast(_battle->playedTurns() + 1);
    });
    IGameEngine* engine = _minigame->engine();
    engine->eventDispatcher()->addEventListener(Match3LogicEvent::SWAP_BLOCKS, [this, engine](Match3LogicEvent& event) {
        const auto gems = event.getBlockList(ParameterNames::BLOCKS_TO_SWAP);
        if (!gems || gems->size() < 2) return;
        const IEngineSettings& settings = *engine->engineSettings();
        noteAction("swap " + cellOf((*gems)[0], settings) + "-" + cellOf((*gems)[1], settings));
        noteRunState();
        if (_view) _view->noteSwap();
    });
    bus.addEventListener(NodePointer::CHOICE_AWAITED, [this] { onChoiceAwaited(); });
    engine->eventDispatcher()->addEventListener(TutorialEvent::TUTORIAL_EVENT, [this](TutorialEvent& event) {
        if (event.gameplayEventName() == Player::PRE_CAST_SPELL) noteRunState();
    });
    // The end of a turn; also raised by the end check once a player is beaten, which each
    // device makes at moments of its own.
    bus.addEventListener(BattleManager::TURN_CHANGE, [this] {
        if (_player1->health() > 0 && _player2->health() > 0) noteRunState();
    });
    _battle->playerManager()->addEventListener(PlayerManager::PLAYER_CHANGED,
                                               [this](engine::Event& event) { onPlayerChanged(event.data()); });
    // The battle scene's part of the PvP records: it completes what the battle raises and sends it.
    auto relay = [this](std::string_view event, std::string_view dataType, bool withMoveState) {
        _battle->addEventListener(event, [this, dataType, withMoveState](engine::Event& raised) {
            engine::Value record = raised.data().isObject() ? raised.data().shallowCopy() : engine::Value::object();
            record.set(std::string(RemoteDataType::KEY_DATA_TYPE), dataType);
            if (withMoveState) {
                record.set(std::string(RemoteDataType::KEY_TURNS_LEFT), _battle->moveUsed());
                record.set(std::string(RemoteDataType::KEY_CHECKSUM), _battle->boardCheckSum());
            }
            send(std::move(record));
        });
    };
    if (_setup.role == Role::Local) {
        // Against the computer only the recorded user's moves go out; nothing else is checked.
        if (!_setup.recordPlayer1) return;
        relay(BattleManager::SEND_MOVE_COORDINATES, RemoteDataType::MOVE_COORDINATES, true);
        relay(BattleManager::SEND_SKILL_USE, RemoteDataType::SKILL_USE_PARAMETERS, false);
        relay(BattleManager::SEND_NODE_POINTED, RemoteDataType::POINTED_NODE, false);
        return;
    }
    relay(BattleManager::SEND_MOVE_COORDINATES, RemoteDataType::MOVE_COORDINATES, true);
    relay(BattleManager::SEND_SKILL_USE, RemoteDataType::SKILL_USE_PARAMETERS, false);
    relay(BattleManager::SEND_SKILL_CHARGE, RemoteDataType::SKILL_CHARGE_PARAMETERS, false);
    relay(BattleManager::SEND_NODE_POINTED, RemoteDataType::POINTED_NODE, false);
    _battle->addEventListener(BattleManager::SEND_DAMAGE_OVER_TIME, [this](engine::Event& raised) {
        engine::Value record = engine::Value::object({{std::string(RemoteDataType::KEY_DATA_TYPE), RemoteDataType::DAMAGE_OVER_TIME}});
        for (const std::string_view key :
             {RemoteDataType::KEY_OVER_TIME_ID, RemoteDataType::KEY_DODGE_ROLL, RemoteDataType::KEY_TIME_INTO_TURN}) {
            const engine::Value value = DataUtils::safeValue(raised.data(), key);
            if (!value.isUndefined()) record.set(std::string(key), value);
        }
        send(std::move(record));
    });
    bus.addEventListener(AbilitiesController::SEND_TIME_LIMIT, [this](engine::Event& event) {
        const auto current = _battle->playerManager()->currentPlayer();
        if (!current || current->rightSidePlayer() || !current->userControlled()) return;
        engine::Value record = engine::Value::object({{std::string(RemoteDataType::KEY_DATA_TYPE), RemoteDataType::SEND_TIME_LIMIT},
                                                      {std::string(RemoteDataType::KEY_VALUE), event.data().get("value")}});
        for (const std::string_view key :
             {RemoteDataType::KEY_PLAYER_ID, RemoteDataType::KEY_ABILITY_ID, RemoteDataType::KEY_ABILITY_INDEX}) {
            const engine::Value value = DataUtils::safeValue(event.data(), key);
            if (!value.isUndefined()) record.set(std::string(key), value);
        }
        send(std::move(record));
    });
}

void BattleDevice::send(engine::Value record) {
    // A drawn device runs its clocks on after its battle has ended, while the result shows:
    // what its board still does then is no part of the match (an undrawn device stops there).
    if (_result.finished) return;
    const auto current = _battle->playerManager()->currentPlayer();
    const bool player2 = _setup.role == Role::Local && current == _player2;
    // The game server's commands stamp the one counter that "MakeMove" and "CastSpell" share;
    // a log of a battle against the computer numbers each player's records apart.
    record.set(std::string(RemoteDataType::KEY_ORDER), player2 ? _player2Order++ : _order++);
    _outbox.push_back({_frame, engine::Json::stringify(record), current ? current->id() : std::string()});
}

void BattleDevice::deliver(const std::string& json) {
    const auto entered = enter();
    // The battle scene stops listening to the peer once its battle has ended.
    if (_result.finished) {
        if (json.find(Relay::HOSTILE_MARK) == std::string::npos) return;
        if (json.find("\"flood\"") == std::string::npos || _floodsUnapplied.insert(json).second) ++_hostileUnapplied;
        return;
    }
    const auto parsed = engine::Json::parse(json);
    if (!parsed.ok()) {
        constexpr std::size_t SHOWN = 200;
        _problems.push_back("a record from the peer is no JSON: " + parsed.error + ": " + json.substr(0, SHOWN));
        return;
    }
    _battle->addRemoteData(parsed.value);
}

void BattleDevice::deliver(const engine::Value& record) {
    const auto entered = enter();
    // Rare enough to write out: only the text tells whether the relay slipped the record in.
    if (_result.finished) return deliver(engine::Json::stringify(record));
    // A copy of its own, as a record read from text is: the battle may keep and amend what it
    // is given, and the caller's record is shared (copies of a value share its object).
    _battle->addRemoteData(record.clone());
}

void BattleDevice::expectScriptedCharge(const std::string& json) {
    const auto entered = enter();
    const auto parsed = engine::Json::parse(json);
    if (parsed.ok() && _battle->remoteReplay()) _battle->remoteReplay()->expectCharge(parsed.value);
}

std::vector<std::string> BattleDevice::takeScriptedCharges() { return std::exchange(_scriptedCharges, {}); }

int BattleDevice::hostileUnapplied() const {
    int queued = 0;
    if (_result.finished)
        for (const engine::Value& record : _battle->remoteReplay()->queue())
            queued += record.find(Relay::HOSTILE_MARK) != nullptr;
    return queued + _hostileUnapplied;
}

void BattleDevice::start() {
    const auto entered = enter();
    if (_started) return;
    _started = true;
    std::shared_ptr<Player> first = _player1;
    std::shared_ptr<Player> second = _player2;
    // On one device the set-up chooses; in PvP the host's hero moves first.
    if (_setup.role == Role::Local && _setup.firstMover == 2) std::swap(first, second);
    if (_setup.scriptOnGameplayClock && _setup.role != Role::Local) {
        // Added before the battle starts anything on the clock, so it runs first in every step.
        _scriptDriver = std::make_shared<ScriptDriver>();
        _scriptDriver->device = this;
        if (const auto& clock = JugglerController::instance().gameplay()) clock->add(_scriptDriver);
    }
    _battle->start(first, second);
    _minigame->startGameplay();
    if (_view) {
        _view->scene().flattenOnStart();
        _view->scene().fadeOut();
    }
}

void BattleDevice::step() { step(_setup.options.frame); }

void BattleDevice::step(double frame) {
    const auto entered = enter();
    if (_result.finished) {
        // An end that came with a peer's record, outside this device's frames.
        if (_resultPictureDue) drawResult();
        return;
    }
    _time->advance(frame * 1000);
    // The frame's time goes to the battle clocks in whole fixed steps, as on a player's device:
    // however this device's frames fall, the battle plays the same.
    const auto& steps = JugglerController::instance().battleSteps();
    const std::uint64_t stepsBefore = steps ? steps->stepsMade() : 0;
    _rootClock->advanceTime(frame);
    const double battleTime = steps ? static_cast<double>(steps->stepsMade() - stepsBefore) * steps->step() : frame;
    ++_frame;
    if (_resultPictureDue) drawResult();
    if (_view) {
        const auto& timer = _sceneHud->turnTimer();
        if (timer && timer->counting() && timer->runningTimeLeft() < BattleView::TIMER_LOW) _view->noteTimerLow();
        _view->drawFrame(frame);
    }
    driveScripts(Setup::ScriptMoment::AfterClocks);
    if (_result.finished) return;

    // In the battle's own time: a stall past the steps' cap runs none of the battle.
    _busyTime = _minigame->anyActionsInProgress() ? _busyTime + battleTime : 0;
    _turnTime += battleTime;
    if (_busyTime > _setup.options.settleLimit) {
        finish(std::string(HANG) + "the board did not settle within " + number(_setup.options.settleLimit) + " s", true);
    } else if (_turnTime > 2.0 * BattleManager::TIME + _setup.options.settleLimit + TURN_MARGIN) {
        finish(std::string(HANG) + "turn " + std::to_string(_battle->playedTurns() + 1) + " did not end", true);
    } else if (_battle->playedTurns() >= _setup.options.maxTurns) {
        _result.turnLimit = true;
        finish({}, false);
    }
}

void BattleDevice::driveScripts(Setup::ScriptMoment moment) {
    for (auto& side : _sides)
        if (side->drivenHere && !_result.finished) drive(*side, moment);
}

std::size_t BattleDevice::userScriptStepsPlayed() const {
    for (const auto& side : _sides)
        if (side->drivenHere && side->script) return side->nextStep;
    return 0;
}

void BattleDevice::drive(Side& side, Setup::ScriptMoment moment) {
    const bool onTurn = _battle->playerManager()->currentPlayer() == side.player && side.player->enabled();
    if (!onTurn || side.waitingForTurnEnd) {
        // A user may give up at any time, the other side's turn included.
        if (side.script && side.nextStep < side.script->size() && (*side.script)[side.nextStep].kind == ScriptStep::Kind::Concede &&
            (!_setup.scriptStepReady || _setup.scriptStepReady(side.nextStep, moment))) {
            ++side.nextStep;
            concede(side);
        }
        return;
    }
    // With a clock driver and nobody to choose the moment, steps play on the gameplay clock only.
    if (moment == Setup::ScriptMoment::AfterClocks && _scriptDriver && !_setup.scriptStepReady) return;
    // A targeted spell of the user waits under its cell pointer for a finger: a "point" step
    // next taps the cell, as the user does, while the cast holds the board.
    const bool ready = !_setup.scriptStepReady || _setup.scriptStepReady(side.nextStep, moment);
    // A user gives up through the settings, whatever the board is doing.
    if (side.script && side.nextStep < side.script->size() && (*side.script)[side.nextStep].kind == ScriptStep::Kind::Concede &&
        ready) {
        ++side.nextStep;
        concede(side);
        return;
    }
    if (side.script && side.nextStep < side.script->size() && (*side.script)[side.nextStep].kind == ScriptStep::Kind::Point &&
        NodePointer::choicesAwaited() > 0 && ready) {
        tapCell((*side.script)[side.nextStep++].nodeId);
        return;
    }
    if (_minigame->anyActionsInProgress() || _minigame->gameplayLocked()) return;
    if (!side.script || side.nextStep >= side.script->size()) return;
    if (!ready) return;
    if (playCastWithCells(side, moment)) return;
    playScriptStep(side);
}

bool BattleDevice::playCastWithCells(Side& side, Setup::ScriptMoment moment) {
    const std::vector<ScriptStep>& script = *side.script;
    std::size_t cast = side.nextStep;
    while (cast < script.size() && script[cast].kind == ScriptStep::Kind::Point) ++cast;
    if (cast == side.nextStep || cast == script.size() ||
        (script[cast].kind != ScriptStep::Kind::Cast && script[cast].kind != ScriptStep::Kind::CastSlotId))
        return false;
    for (std::size_t step = side.nextStep + 1; step <= cast; ++step)
        if (_setup.scriptStepReady && !_setup.scriptStepReady(step, moment)) return true;
    for (; side.nextStep < cast; ++side.nextStep) side.cellsAhead.push_back(script[side.nextStep].nodeId);
    playScriptStep(side);
    // A cell the cast's pointers did not take (the spell opens none, or not yet) stays the
    // cast's: a pointer it opens later in the turn takes it.
    return true;
}

void BattleDevice::onChoiceAwaited() {
    for (auto& side : _sides) {
        if (side->cellsAhead.empty() || _battle->playerManager()->currentPlayer() != side->player) continue;
        const std::uint32_t cell = side->cellsAhead.front();
        side->cellsAhead.pop_front();
        tapCell(cell);
        return;
    }
}

void BattleDevice::tapCell(std::uint32_t nodeId) {
    const std::int32_t awaited = NodePointer::choicesAwaited();
    CustomEventDispatcher::instance().dispatchEventWith(NodePointer::CELL_CHOSEN, false,
                                                        engine::Value::object({{"nodeId", static_cast<double>(nodeId)}}));
    if (NodePointer::choicesAwaited() == awaited)
        _problems.push_back("script: the cell pointer would not take cell " + std::to_string(nodeId));
    noteAction("point " + std::to_string(nodeId));
}

void BattleDevice::playScriptStep(Side& side) {
    const ScriptStep& step = (*side.script)[side.nextStep++];
    IGameEngine& engine = *_minigame->engine();
    IEngineSettings& settings = *engine.engineSettings();
    const SpellList& spells = side.player->spells();
    auto spellOf = [&](int slot) -> SpellPtr {
        if (slot < 0 || slot >= static_cast<int>(spells.size())) {
            _problems.push_back("script: " + side.player->id() + " has no spell in slot " + std::to_string(slot));
            return nullptr;
        }
        return spells[static_cast<std::size_t>(slot)];
    };
    switch (step.kind) {
        case ScriptStep::Kind::AnySwap: {
            for (const Swap& swap : AdvancedAI::findAllAvailableSwaps(engine)) {
                if (settings.refillLogic()->getGroupsAfterSwap(swap.swapPairA, swap.swapPairB).empty()) continue;
                requestSwap(engine, swap.swapPairA, swap.swapPairB);
                return;
            }
            _problems.push_back("script: no swap forms a group");
            return;
        }
        case ScriptStep::Kind::Swap: {
            const GridHelper& grid = settings.gridHelper();
            auto gemAt = [&](int column, int row) -> BlockPtr {
                if (!grid.validateGridXY(column, row)) return nullptr;
                const NodePtr& cell = grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
                return cell ? cell->block() : nullptr;
            };
            const BlockPtr first = gemAt(step.column, step.row);
            const BlockPtr second = gemAt(step.otherColumn, step.otherRow);
            if (!first || !second) {
                _problems.push_back("script: no gems to swap in \"" + step.text + "\"");
                return;
            }
            requestSwap(engine, first, second);
            return;
        }
        case ScriptStep::Kind::SwapCells: {
            ILogicManager* logic = settings.logicManager().get();
            const BlockPtr first = logic ? logic->getBlockByNodeId(step.nodeId) : nullptr;
            const BlockPtr second = logic ? logic->getBlockByNodeId(step.otherNodeId) : nullptr;
            if (!first || !second) {
                _problems.push_back("script: no gems to swap in \"" + step.text + "\"");
                return;
            }
            // As the peer's replay of it: any two cells only while a free-moves effect lasts.
            if (!settings.freeMoves() &&
                !GridHelper::neighbours(settings.gridHelper(), first->parentNode(), second->parentNode())) {
                _problems.push_back("script: the cells of \"" + step.text + "\" are not neighbours");
                return;
            }
            requestSwap(engine, first, second);
            return;
        }
        case ScriptStep::Kind::CastSlotId: {
            SpellPtr spell;
            for (const SpellPtr& candidate : spells)
                if (candidate && candidate->slotId() == step.slotId) spell = candidate;
            if (!spell) {
                _problems.push_back("script: " + side.player->id() + " has no spell " + step.slotId);
                return;
            }
            if (!spell->isReady()) {
                _problems.push_back("script: the spell " + spell->slotId() + " is not ready; the cast is skipped");
                return;
            }
            spell->triggerSpell();
            return;
        }
        case ScriptStep::Kind::Cast: {
            const SpellPtr spell = spellOf(step.slot);
            if (!spell) return;
            if (!spell->isReady()) {
                _problems.push_back("script: the spell " + spell->slotId() + " is not ready; the cast is skipped");
                return;
            }
            spell->triggerSpell();
            return;
        }
        case ScriptStep::Kind::Charge:
            if (const SpellPtr spell = spellOf(step.slot)) {
                // A charge no board or action made: in PvP the peer learns of it beside the
                // records (as a developers' tool would charge both devices), or it would refuse it.
                if (_setup.role != Role::Local && side.player->userControlled())
                    _scriptedCharges.push_back(engine::Json::stringify(
                        engine::Value::object({{std::string(RemoteDataType::KEY_TYPE), spell->slotId()},
                                               {std::string(RemoteDataType::KEY_MANA_TYPE), step.manaType},
                                               {std::string(RemoteDataType::KEY_MANA_VALUE), step.manaValue},
                                               {std::string(RemoteDataType::KEY_OWNER), side.player->id()}})));
                spell->charge(step.manaType, step.manaValue);
            }
            return;
        case ScriptStep::Kind::Point:
            CustomEventDispatcher::instance().dispatchEventWith(GameplayEvent::NODE_POINTED, false,
                                                                engine::Value::object({{"nodeId", step.nodeId}}));
            noteAction("point " + std::to_string(step.nodeId));
            return;
        case ScriptStep::Kind::TimeUp:
        case ScriptStep::Kind::TurnEnd:
            side.waitingForTurnEnd = true;
            return;
        case ScriptStep::Kind::Concede:
            concede(side);
            return;
    }
}

void BattleDevice::concede(Side& side) {
    noteAction("concede");
    _conceded = side.player->id();
    if (_setup.role != Role::Local)
        send(engine::Value::object({{std::string(RemoteDataType::KEY_DATA_TYPE), RemoteDataType::CONCEDE}}));
    CustomEventDispatcher::instance().executeCommand(BattleManager::END_GAME_COMMAND,
                                                     engine::Value::object({{"won", false}, {"concede", true}}));
}

void BattleDevice::noteAction(const std::string& action) { _turnActions.push_back(action); }

std::string BattleDevice::turnLine(const Player& player, std::int32_t turn) const {
    std::string line = "turn " + std::to_string(turn) + ": " + player.id();
    if (_turnActions.empty()) line += " -";
    for (const auto& action : _turnActions) line += " " + action;
    line += " | " + _player1->id() + " " + number(_player1->health()) + " " + _player2->id() + " " +
            number(_player2->health()) + " | " + BoardChecksum::compute(*_minigame->engine()->engineSettings());
    return line;
}

std::string BattleDevice::stateLine(const Player& player, std::int32_t turn) const {
    return "turn " + std::to_string(turn) + " | " + playerState(player);
}

std::string BattleDevice::playerState(const Player& player) const {
    std::string line = player.id();
    line += ' ';
    line += number(player.health());
    line += '+';
    line += number(player.shield());
    for (const SpellPtr& spell : player.spells()) {
        line += ' ';
        line += spell->slotId();
        for (const ManaLevel& bar : spell->mana()) {
            line += ':';
            line += number(bar.currentValue());
        }
    }
    return line;
}

void BattleDevice::onSettle() {
    if (!_setup.boardReports) return;
    const std::string checksum = BoardChecksum::compute(*_minigame->engine()->engineSettings());
    _settles.push_back(checksum);
    if (_runChecksum != checksum) {
        closeRun();
        _runChecksum = checksum;
    }
}

void BattleDevice::noteRunState() {
    if (!_setup.boardReports || !_runChecksum || _result.finished) return;
    if (BoardChecksum::compute(*_minigame->engine()->engineSettings()) != *_runChecksum) return;
    _runState = *_runChecksum + " | " + playerState(*_player1) + " | " + playerState(*_player2);
}

void BattleDevice::closeRun() {
    if (_runChecksum && !_runState.empty()) _settleStates.push_back(_runState);
    _runChecksum.reset();
    _runState.clear();
}

void BattleDevice::onPlayerChanged(const engine::Value& data) {
    const auto ended = data.get(PlayerManager::KEY_DISABLED_PLAYER).native<Player>();
    // The switch has counted the turn that ends.
    if (ended && _setup.boardReports) {
        _turnLines.push_back(turnLine(*ended, _battle->playedTurns()));
        _stateLines.push_back(stateLine(*ended, _battle->playedTurns()));
    }
    _turnActions.clear();
    _turnTime = 0;
    for (auto& side : _sides) {
        // The turn that a "turnend" step was written for has ended without it.
        if (ended && side->player == ended && !side->waitingForTurnEnd && side->script &&
            side->nextStep < side->script->size() && (*side->script)[side->nextStep].kind == ScriptStep::Kind::TurnEnd)
            ++side->nextStep;
        side->waitingForTurnEnd = false;
        side->cellsAhead.clear();
    }
}

void BattleDevice::onCommand(const engine::Value& request) {
    if (request.get(CustomEventDispatcher::COMMAND_NAME).toText() != BattleManager::END_GAME_COMMAND) return;
    if (_battle->gameEnded()) return;
    // The battle scene's end of the battle.
    _battle->setGameEnded(true);
    if (auto* effects = _minigame->effectsController()) effects->stopAllEffects();
    if (auto* abilities = _minigame->abilitiesController()) abilities->removeAllEffects();
    _minigame->removeMatch3Listeners();
    if (_hud->timer()) _hud->timer()->stopTimer();
    _result.won = request.get("won").toBoolean();
    _result.winner = winnerOf(request);
    // The screen tells the device's own user: the left-hand player on one device.
    if (_view) showResult(_setup.role == Role::Local ? _result.winner == (_player1->rightSidePlayer() ? _player2 : _player1)->id()
                                                     : _result.won.value_or(false));
    finish({}, false);
}

std::string BattleDevice::winnerOf(const engine::Value& request) const {
    const PlayerManager& players = *_battle->playerManager();
    if (_setup.role != Role::Local) {
        const auto& local = _setup.role == Role::Host ? _player1 : _player2;
        const auto& remote = _setup.role == Role::Host ? _player2 : _player1;
        return request.get("won").toBoolean() ? local->id() : remote->id();
    }
    if (!_conceded.empty()) return _conceded == _player1->id() ? _player2->id() : _player1->id();
    // Both sides are on this device: the defeated one tells, as the end check found it.
    std::shared_ptr<Player> defeated = _battle->defeatedPlayer();
    if (!defeated && players.currentEnemy() && players.currentEnemy()->health() <= 0) defeated = players.currentEnemy();
    if (!defeated && players.currentPlayer() && players.currentPlayer()->health() <= 0) defeated = players.currentPlayer();
    if (!defeated) return "none";
    return defeated == _player1 ? _player2->id() : _player1->id();
}

void BattleDevice::finish(std::string problem, bool failed) {
    if (_result.finished) return;
    // A hang says only what did not happen; what the battle itself logged says why.
    if (failed && problem.rfind(HANG, 0) == 0 && !_problems.empty()) {
        problem += "; the battle's last log lines:";
        const std::size_t first = _problems.size() > HANG_LOG_LINES ? _problems.size() - HANG_LOG_LINES : 0;
        for (std::size_t i = first; i < _problems.size(); ++i)
            problem += " [" + _problems[i].substr(0, _problems[i].find('\n')) + "]";
    }
    if (const auto current = _battle->playerManager()->currentPlayer(); current && _setup.boardReports)
        _turnLines.push_back(turnLine(*current, _battle->playedTurns() + 1));
    _turnActions.clear();
    // The battle ends on each device at the blow that decides it, with the peer's charges of
    // that last cascade perhaps still on their way: the last board compares health and shield.
    if (_runChecksum) {
        _runState = "the end | " + _player1->id() + " " + number(_player1->health()) + "+" + number(_player1->shield()) +
                    " | " + _player2->id() + " " + number(_player2->health()) + "+" + number(_player2->shield());
        closeRun();
    }
    _result.finished = true;
    _result.failed = failed;
    _result.problem = std::move(problem);
    _result.turns = _battle->playedTurns() + 1;
    _result.checksum = BoardChecksum::compute(*_minigame->engine()->engineSettings());
    for (auto& side : _sides)
        if (side->autopilot) side->autopilot->disable();
    if (_view && !_resultPictureDue) _view->finish();
}

std::vector<BattleDevice::OutgoingRecord> BattleDevice::takeOutbox() { return std::exchange(_outbox, {}); }

std::vector<std::string> BattleDevice::takeTurnLines() { return std::exchange(_turnLines, {}); }
std::vector<std::string> BattleDevice::takeStateLines() { return std::exchange(_stateLines, {}); }
std::vector<std::string> BattleDevice::takeSettleStates() { return std::exchange(_settleStates, {}); }

BattleDevice::~BattleDevice() {
    if (!_instances) return;
    const auto entered = enter();
    if (_scriptDriver) {
        _scriptDriver->device = nullptr;
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(_scriptDriver);
    }
    for (auto& side : _sides)
        if (side->autopilot) side->autopilot->clean();
    // The battle scene's clean-up order: the board instance, then the HUD and the battle manager.
    if (_minigame) _minigame->clean();
    if (_sceneHud) _sceneHud->clean();
    if (_headlessHud) _headlessHud->clean();
    if (_battle) _battle->clean();
    _sides.clear();
    _player1.reset();
    _player2.reset();
    _battle.reset();
    _minigame.reset();
    _hud.reset();
    _sceneHud.reset();
    _headlessHud.reset();
    _scriptDriver.reset();
    _rootClock.reset();
    ISkillActionFactory::reset();
    CustomEventDispatcher::resetInstance();
    JugglerController::resetInstance();
    SoundManager::resetInstance();
    // Last, as the battle scene drops its view: the board's pictures hung on it.
    _view.reset();
}

}  // namespace vortalis::runner
