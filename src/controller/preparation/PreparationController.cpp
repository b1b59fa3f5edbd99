/*
 * Settles the player's picks for a battle and carries the screen from the first choice to the
 * change into the battle scene. init reads the configuration and must come before setSceneAsset,
 * which builds nothing without one. After that the view's events write into the same game data,
 * next and back move between phases, and startBattle either hands over at once or waits for the
 * match finder, whose hook ends in the same handOver. The configuration is the shared state: the
 * store trips, the last-choices record and the battle all take their data from it.
 */
#include "controller/preparation/PreparationController.h"

#include <algorithm>
#include <cmath>

#include "config/CommandConfig.h"
#include "config/ControllerConfig.h"
#include "config/GameConfig.h"
#include "config/LayerNames.h"
#include "config/SceneConfig.h"
#include "controller/JugglerController.h"
#include "controller/battleScene/BattleSceneAssetsHelper.h"
#include "controller/battleScene/MatchHandOver.h"
#include "controller/preparation/PreparationMatchFinder.h"
#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/events/Event.h"
#include "engine/ui/controls/Button.h"
#include "events/CustomEventDispatcher.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/TrialManager.h"
#include "server/RemotingManager.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/SoundTransform.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/FlashCookies.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/ChampionPanel.h"
#include "view/preparation/PotionPanel.h"
#include "view/preparation/PreparationGate.h"
#include "view/preparation/PreparationView.h"

namespace vortalis {

namespace {

constexpr std::string_view UPDATE_SCENE_QUEUE = "updateSceneQueue";
constexpr std::string_view GAME_SERVER = "GS";
constexpr std::string_view READY_LINES = "ready";
constexpr std::string_view VOICE_GROUP = "vo";

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

// A missing key and a value that is not text both read as an empty string, so callers need only
// one test for "not named".
std::string textOf(const engine::Value& data, std::string_view key) {
    const engine::Value value = DataUtils::safeValue(data, key);
    return value.isString() ? value.toText() : std::string();
}

// Gives null for an empty id or when there is no resource store, so optional ids can be passed in
// unchecked.
std::shared_ptr<ResourceDescription> describe(std::string_view typeId) {
    ResourceManager* store = ResourceManager::instance();
    return store && !typeId.empty() ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
}

std::vector<std::string> textsOf(const engine::Value& list) {
    std::vector<std::string> texts;
    // The array test sits in the loop condition, so anything but an array gives an empty list.
    // Entries that are not text are skipped.
    for (std::size_t i = 0; list.isArray() && i < list.size(); ++i)
        if (list.at(i).isString()) texts.push_back(list.at(i).toText());
    return texts;
}

engine::Value listOf(const std::vector<std::string>& texts) {
    engine::Value list = engine::Value::array();
    for (const auto& text : texts) list.push(text);
    return list;
}

// The "ready" lines of a hero in a skin (the skin's own sound data when it has any): one name,
// or a list of names.
std::vector<std::string> readyLines(const engine::Value& gameData) {
    auto hero = describe(textOf(gameData, GameConfig::PLAYER));
    const auto& behavior = hero ? hero->heroBehavior() : nullptr;
    if (!behavior) return {};
    const engine::Value sounds =
        BattleSceneAssetsHelper::getSoundsBySkinId(*behavior, DataUtils::safeValue(gameData, GameConfig::SKIN));
    const engine::Value ready = DataUtils::safeValue(sounds, READY_LINES);
    // A single name becomes a list of one and an empty name a list of none, so callers only have
    // to ask whether the list is empty.
    if (ready.isString()) return ready.toText().empty() ? std::vector<std::string>{} : std::vector<std::string>{ready.toText()};
    return textsOf(ready);
}

// The potions of a wish that the player may take: each held one once, in the slots' order.
std::vector<std::string> takeablePotions(const std::vector<std::string>& wished) {
    std::vector<std::string> kept;
    const ResourceManager* store = ResourceManager::instance();
    // Walking the offered potions instead of the wished ones gives the order and removes
    // duplicates. With A, B, C offered and B, A, B wished, the result is A, B if both are held.
    for (const auto& typeId : PotionPanel::potionsOffered()) {
        if (std::find(wished.begin(), wished.end(), typeId) == wished.end()) continue;
        if (store && store->getResourceCountByTypeId(typeId) != 0) kept.push_back(typeId);
    }
    return kept;
}

}  // namespace

PreparationController::PreparationController(std::shared_ptr<engine::Juggler> rootClock)
    : _rootClock(std::move(rootClock)), _currentView(std::make_shared<PreparationView>()) {
    // Handlers keep a weak reference to this flag and give up once it is gone. The flag is the
    // last member declared, so it is the first destroyed, before the state the handlers would
    // touch.
    std::weak_ptr<bool> alive = _alive;
    _concedeListener = bus().addEventListener(SEND_CONCEDE, [this, alive] {
        if (!alive.lock()) return;
        if (_currentView) _currentView->hidePopups();
        dropMatchFinder(true);
        leaveScreen(true);
    });
    if (_rootClock) JugglerController::instance().attachTutorial(*_rootClock);
}

PreparationController::~PreparationController() {
    *_alive = false;
    // After clean the ids, the view and the finder are already released and these calls find
    // nothing to do. Without it, they release the listeners and the finder here.
    stopListening();
    dropMatchFinder(false);
}

void PreparationController::init(const engine::Value& data) {
    _gameConfig = GameConfig::fromSceneData(data);
    if (!_gameConfig) {
        // Every caller passes one; a screen without it still opens and offers the default choices.
        Debug::error("The preparation screen was opened without a game configuration.");
        _gameConfig = std::make_shared<GameConfig>();
    }
    // toStore puts this key beside the configuration when it queues the way back to this screen.
    // It is only stored here; transitionComplete acts on it, and back looks at it too.
    const engine::Value phase = DataUtils::safeValue(data, "phase");
    _initPhase = phase.isString() ? std::optional<std::string>(phase.toText()) : std::nullopt;
    const engine::Value& gameData = _gameConfig->gameData();
    const auto& config = ResourceManager::config();
    const std::optional<std::string> badge = config ? config->badgeID() : std::nullopt;
    // Written on every init, as null when there is no badge, so a configuration used before does
    // not keep an old one.
    gameData.set(std::string(GameConfig::BADGE_ID), badge ? engine::Value(*badge) : engine::Value(nullptr));
    // This copy is the opponent the configuration named on arrival. A trial opponent picked later
    // goes into the game data only, which is why startBattle reads that in the trial phase.
    const std::string ai = textOf(gameData, GameConfig::AI_TYPE_ID);
    _aiTypeId = ai.empty() ? std::nullopt : std::optional<std::string>(ai);
    const engine::Value server = DataUtils::safeValue(gameData, GameConfig::SERVER_CONFIG);
    _serverConfig = server.isObject() ? server : engine::Value();
}

std::shared_ptr<BaseView> PreparationController::currentView() const { return _currentView; }

void PreparationController::setSceneAsset(std::shared_ptr<engine::Image>) { build(); }

// The order matters: the view is created, the picks are settled and shown, what the panel really
// shows is read back, and only then are listeners attached. Events raised while the defaults are
// being set therefore do not reach the handlers.
void PreparationController::build() {
    if (!_currentView || !_gameConfig) return;
    _currentView->createView(_gameConfig);
    const engine::Value& gameData = _gameConfig->gameData();
    const bool trial = DataUtils::booleanValue(gameData, GameConfig::TRIAL, false);
    _opponentType = std::string(trial ? OPPONENT_PVE : OPPONENT_PVP);
    _startPhase = std::string(trial ? PHASE_TRIAL_HERO : PHASE_HERO);
    _preparationPhase = _startPhase;

    const engine::Value last = FlashCookies::data(LAST_CHOICES_KEY);
    const auto& config = ResourceManager::config();
    const ConfigBehavior defaults;

    // The hero: the configuration's, else the last one taken into a battle, else the game's.
    std::string hero = textOf(gameData, GameConfig::PLAYER);
    std::optional<std::string> skin;
    // The skin comes from the same source as the hero. If the configuration names a hero without a
    // skin, the remembered skin is not used, as it may belong to another hero.
    if (!hero.empty()) {
        const std::string ownSkin = textOf(gameData, GameConfig::SKIN);
        if (!ownSkin.empty()) skin = ownSkin;
    } else if (const std::string lastHero = textOf(last, GameConfig::PLAYER); describe(lastHero)) {
        hero = lastHero;
        const std::string lastSkin = textOf(last, GameConfig::SKIN);
        if (!lastSkin.empty()) skin = lastSkin;
    }
    // A remembered hero is taken only if the store can describe it, so a record with an unknown id
    // ends up here as well.
    if (hero.empty()) hero = std::string(config ? config->defaultHero() : defaults.defaultHero());
    // A trial is fought with a hero that has one: otherwise the first such hero is taken.
    if (trial && !TrialManager::findTrialForHero(hero)) {
        const auto trialHeroes = ChampionPanel::heroesFor(true);
        if (!trialHeroes.empty()) {
            hero = trialHeroes.front();
            // The skin belonged to the hero just replaced. If no hero has a trial, the earlier
            // hero and skin both stay.
            skin.reset();
        }
    }

    // The aura: one the player may take, else none.
    std::optional<std::string> aura;
    // An empty aura counts as no wish, and it is also what this method stores when none can be
    // taken. Building again from such a configuration therefore tries the remembered aura and then
    // the default.
    std::string wishedAura = textOf(gameData, GameConfig::AURA);
    if (wishedAura.empty()) wishedAura = textOf(last, GameConfig::AURA);
    if (wishedAura.empty()) wishedAura = std::string(config ? config->defaultAura() : defaults.defaultAura());
    // An aura of an upgrade chain comes at the member the player has reached (the strip shows
    // only that one): a level bought or earned since the wish was made is taken.
    if (const auto reached = AuraUpgradeManager::getCurrentAuraForChainMemeber(wishedAura)) wishedAura = *reached;
    // Availability is tested on the chain member the player has reached, not on the one first
    // wished for. An aura that fails is not replaced by the next source; the pick becomes none.
    if (auto description = describe(wishedAura); description && PreparationGate::isAvailable(*description)) aura = wishedAura;
    gameData.set(std::string(GameConfig::AURA), aura ? engine::Value(*aura) : engine::Value(""));

    // An array in the configuration wins even when it is empty, so a player who chose no potions
    // comes back to none. Only a missing value or one that is not an array falls back to the
    // record.
    const engine::Value ownPotions = DataUtils::safeValue(gameData, GameConfig::POTIONS);
    const std::vector<std::string> potions =
        takeablePotions(textsOf(ownPotions.isArray() ? ownPotions : DataUtils::safeValue(last, GameConfig::POTIONS)));
    gameData.set(std::string(GameConfig::POTIONS), listOf(potions));

    // The skin the panel is made with goes to the first hero shown.
    if (skin) gameData.set(std::string(GameConfig::SKIN), *skin);
    _currentView->defaultVales(hero, aura, potions);
    _currentView->cacheDefaultPositions(_sidekickType);
    _currentView->changeDisplay(_preparationPhase, _sidekickType, true);
    // The panel may show another hero than the one asked for, so its answer goes into the
    // configuration. The asked hero is kept only when there is no panel or its id is empty.
    const std::string shownHero =
        _currentView->championPanel() ? _currentView->championPanel()->currentChampionId() : std::string();
    gameData.set(std::string(GameConfig::PLAYER), shownHero.empty() ? hero : shownHero);
    // Null replaces the skin set before the panel was made if the panel shows none, so the
    // configuration matches the screen.
    const auto shownSkin = _currentView->championPanel() ? _currentView->championPanel()->currentSkinId() : std::nullopt;
    gameData.set(std::string(GameConfig::SKIN), shownSkin ? engine::Value(*shownSkin) : engine::Value(nullptr));
    preloadReadyLines();

    listenToView();
    // Opened while the player is still choosing, so the finder is already there when ready is
    // pressed. A trial or a named computer opponent needs none.
    if (_opponentType == OPPONENT_PVP && !_aiTypeId) openMatchFinder();
    // The cover between scenes goes last, when the screen under it is filled and listening.
    bus().executeCleanControllerCommand(ControllerConfig::PRELOADER_CONTROLLER);
}

void PreparationController::listenToView() {
    auto& view = *_currentView;
    std::weak_ptr<bool> alive = _alive;
    // Each view handler is wrapped in the lifetime check, and its id is kept so that stopListening
    // can remove it.
    auto on = [&](std::string_view type, std::function<void(engine::Event&)> handler) {
        _viewListeners.push_back(view.addEventListener(type, [alive, handler = std::move(handler)](engine::Event& event) {
            if (alive.lock()) handler(event);
        }));
    };
    const engine::Value& gameData = _gameConfig->gameData();
    on(PreparationView::CHAMPION_CHANGE, [this, gameData](engine::Event& event) {
        Debug::log("PREP champion change: " + event.data().toText());
        gameData.set(std::string(GameConfig::PLAYER), event.data());
        // The old skin belongs to the previous hero. It has to be cleared before the ready lines
        // are looked up, or they would be sought with the wrong skin.
        gameData.set(std::string(GameConfig::SKIN), nullptr);
        preloadReadyLines();
    });
    on(PreparationView::SKIN_CHANGE, [this, gameData](engine::Event& event) {
        Debug::log("PREP skin change: " + event.data().toText());
        const engine::Value skin = event.data();
        // Empty text is stored as null, so "no skin" has one form in the configuration.
        gameData.set(std::string(GameConfig::SKIN),
                     skin.isString() && !skin.toText().empty() ? skin : engine::Value(nullptr));
        preloadReadyLines();
    });
    // This event carries an object with a typeId, while the hero and skin events carry the id
    // itself.
    on(PreparationView::AURA_CHANGE, [gameData](engine::Event& event) {
        Debug::log("PREP aura change: " + event.data().get("typeId").toText());
        gameData.set(std::string(GameConfig::AURA), event.data().get("typeId"));
    });
    on(PreparationView::POTIONS_CHANGE, [gameData](engine::Event& event) {
        gameData.set(std::string(GameConfig::POTIONS), event.data());
    });
    on(PreparationView::TRIAL_OPPONENT_CHANGE, [gameData](engine::Event& event) {
        Debug::log("Trial Level: " + engine::Json::stringify(event.data()), Debug::LOG_CHANNEL_TRIAL);
        // The opponent id written here is what startBattle asks for before it lets a trial battle
        // begin.
        for (const std::string_view key : {GameConfig::TRIAL_ID, GameConfig::LEVEL_ID, GameConfig::AI_TYPE_ID})
            gameData.set(std::string(key), DataUtils::safeValue(event.data(), key));
        // The server replays a trial battle on the trial's own level, so it is fought there.
        const auto level = TrialManager::getTrialBattleLevel(DataUtils::safeValue(event.data(), GameConfig::TRIAL_ID).toText());
        // A trial without a level of its own leaves the level in the configuration as it was.
        if (level) gameData.set(std::string(GameConfig::LEVEL_TYPE_ID), *level);
    });
    on(PreparationView::BACK, [this](engine::Event&) { back(); });
    // The phase passed along is where the player lands after the store. The first phase of either
    // kind is also where build starts, so a hero purchase leads back to the hero choice.
    on(PreparationView::BUY_HERO, [this](engine::Event& event) {
        toStore(_opponentType == OPPONENT_PVE ? PHASE_TRIAL_HERO : PHASE_HERO, SceneConfig::CONFIRMATION_SCENE, event.data(), true);
    });
    on(PreparationView::BUY_SKIN, [this](engine::Event& event) {
        toStore(_opponentType == OPPONENT_PVE ? PHASE_TRIAL_HERO : PHASE_HERO, SceneConfig::CONFIRMATION_SCENE, event.data(), true);
    });
    // Auras are chosen one phase later, so the return skips the hero choice: PHASE_SIDEKICK
    // against a person, PHASE_TRIAL_AURA in a trial.
    on(PreparationView::BUY_AURA, [this](engine::Event& event) {
        toStore(_opponentType == OPPONENT_PVE ? PHASE_TRIAL_AURA : PHASE_SIDEKICK, SceneConfig::CONFIRMATION_SCENE, event.data(),
                true);
    });
    on(PreparationView::INFO, [this](engine::Event& event) {
        toStore(_opponentType == OPPONENT_PVE ? PHASE_TRIAL_HERO : PHASE_HERO, SceneConfig::HEROES_SHOP_SCENE, event.data(), true);
    });
    on(PreparationView::SOFT_CURRENCY, [this](engine::Event&) {
        // The side bar stays over the shards store.
        toStore(_preparationPhase, SceneConfig::IAP_SCENE, engine::Value::object({{"transition", false}}), false);
    });
    // The buttons raise their own events, so their ids are kept apart from the view's and must be
    // removed from the buttons themselves.
    if (const auto& ready = view.readyButton())
        _readyListener = ready->addEventListener(engine::Event::TRIGGERED, [this, alive] {
            if (alive.lock()) next();
        });
    if (const auto& backButton = view.backButton())
        _backListener = backButton->addEventListener(engine::Event::TRIGGERED, [this, alive] {
            if (alive.lock()) back();
        });
}

// Applies the phase stored by init once the scene change is over. PHASE_HERO is not listed because
// build already starts there, and an unknown text is ignored.
void PreparationController::transitionComplete() {
    if (!_initPhase) return;
    const std::string& phase = *_initPhase;
    if (phase == PHASE_WAIT) {
        // The phase is still the first one here, so a screen opened with PHASE_WAIT goes straight
        // to battle with the picks build settled and no further input.
        startBattle();
    } else if (phase == PHASE_SIDEKICK || phase == PHASE_TRIAL_HERO || phase == PHASE_TRIAL_AURA ||
               phase == PHASE_TRIAL_OPPONENT) {
        changePhase(phase);
    }
}

// The phase is recorded even without a view, since next and back decide by this member and not by
// what is displayed.
void PreparationController::changePhase(std::string_view phase) {
    _preparationPhase = std::string(phase);
    if (_currentView) _currentView->changeDisplay(_preparationPhase, _sidekickType);
}

// Each press moves one phase on. Against a person the first press leads from PHASE_HERO to
// PHASE_SIDEKICK and the second starts the search. PHASE_SIDEKICK and PHASE_TRIAL_OPPONENT reach
// the last branch, and a press during PHASE_WAIT is ignored so that no second search begins.
void PreparationController::next() {
    Debug::log("PREP ready. " + _preparationPhase);
    if (_preparationPhase == PHASE_HERO) {
        changePhase(PHASE_SIDEKICK);
        playReadyLine();
    } else if (_preparationPhase == PHASE_TRIAL_HERO) {
        changePhase(PHASE_TRIAL_AURA);
        playReadyLine();
    }
    else if (_preparationPhase == PHASE_TRIAL_AURA) changePhase(PHASE_TRIAL_OPPONENT);
    else if (_preparationPhase != PHASE_WAIT) startBattle();
}

void PreparationController::back() {
    Debug::log("PREP goBack. ");
    // A screen opened in the waiting phase has no choosing phases behind it for the player, so
    // back goes to the play screen. The stored phase is not cleared, so this holds for the whole
    // visit.
    if (_initPhase == PHASE_WAIT) {
        bus().executeChangeOverlaySceneCommand(SceneConfig::MAIN_HUD_SCENE,
                                               engine::Value::object({{"overlayScene", true}, {"transition", false}}));
        bus().executeChangeSceneCommand(SceneConfig::PLAY_VIEW_SCENE, engine::Value::object({{"transition", false}}));
        dropMatchFinder(true);
        return;
    }
    // These are the first phases, with nothing to step back to. The finder opened by build is
    // cancelled before the screen is left.
    if (_preparationPhase == PHASE_HERO || _preparationPhase == PHASE_TRIAL_HERO) {
        dropMatchFinder(true);
        leaveScreen(true);
    } else if (_preparationPhase == PHASE_SIDEKICK) {
        changePhase(PHASE_HERO);
    } else if (_preparationPhase == PHASE_WAIT) {
        // The search is over; a new one starts with the next ready.
        dropMatchFinder(true);
        // openMatchFinder does nothing while a finder exists, so the old one has to be dropped
        // first.
        openMatchFinder();
        if (_currentView) _currentView->stopPrepareMessage();
        changePhase(PHASE_SIDEKICK);
        // Undoes the hiding in startBattle, which happens when a server configuration was given.
        if (_currentView && _currentView->backButton()) _currentView->backButton()->setVisible(true);
    } else if (_preparationPhase == PHASE_TRIAL_AURA) {
        changePhase(PHASE_TRIAL_HERO);
    } else if (_preparationPhase == PHASE_TRIAL_OPPONENT) {
        changePhase(PHASE_TRIAL_AURA);
    }
}

// There are three ways on: a trial opponent or a named computer opponent leads to handOver at
// once, and anything else waits for the finder.
void PreparationController::startBattle() {
    Debug::log("PREP startBattle.");
    // Tested before _aiTypeId, because a trial configuration that returns from a store can already
    // name an opponent. The choice now in the game data is the one that counts.
    if (_preparationPhase == PHASE_TRIAL_OPPONENT) {
        // The opponent comes from the trial's levels; without one there is no battle to start.
        if (textOf(_gameConfig->gameData(), GameConfig::AI_TYPE_ID).empty()) {
            Debug::error("PREP a trial battle needs an opponent; none was chosen.");
            return;
        }
        randomLookOfOpponent();
        handOver();
        return;
    }
    if (_currentView && _currentView->readyButton()) _currentView->readyButton()->setVisible(false);
    if (_aiTypeId) {
        // The look must be written before handOver, which turns the configuration into the
        // battle's scene data.
        randomLookOfOpponent();
        handOver();
        return;
    }
    changePhase(PHASE_WAIT);
    if (_currentView) _currentView->startPrepareMessage();
    if (!_serverConfig.isNullish() && _currentView && _currentView->backButton())
        _currentView->backButton()->setVisible(false);
    // Usually build has opened the finder already. This covers the cases where it did not.
    if (!_matchFinder) openMatchFinder();
    // The picks are recorded before the search, so they are kept even if no match is found.
    // handOver records them again when the battle starts.
    rememberChoices();
    if (_matchFinder) _matchFinder->playerReady();
}

void PreparationController::preloadReadyLines() const {
    // Loaded while the player is still choosing, so that the battle has them when it starts.
    const auto lines = readyLines(_gameConfig->gameData());
    if (!lines.empty()) GameAssetManager::instance().preloadOptionalAssetsForScene(SceneConfig::BATTLE_SCENE, lines);
}

void PreparationController::playReadyLine() const {
    const auto lines = readyLines(_gameConfig->gameData());
    if (lines.empty()) return;
    // With 3 lines, a random value of 0.5 gives floor(1.5) = 1, the second line. The limit on the
    // next line keeps the index at 2 should the product ever reach 3.
    auto index = static_cast<std::size_t>(std::floor(static_cast<double>(lines.size()) * engine::UnseededRandom::next()));
    index = std::min(index, lines.size() - 1);
    const auto& transform = AccountCache::instance().voTransform();
    // The scene name has to be the one preloadReadyLines loaded the lines under. Without a stored
    // voice setting the line plays at volume 1.
    SoundManager::instance().playSound(engine::Value::object({{"name", lines[index]},
                                                              {"sceneName", SceneConfig::BATTLE_SCENE},
                                                              {"group", VOICE_GROUP},
                                                              {"transform", transform ? transform->volume : 1.0}}));
}

// The opponent's id is read from the player's game data, but the look is written to the remote
// player's. If the id has no hero behavior, the remote data stays as it is and the caller still
// hands over.
void PreparationController::randomLookOfOpponent() {
    const std::string ai = textOf(_gameConfig->gameData(), GameConfig::AI_TYPE_ID);
    auto description = describe(ai);
    const HeroBehavior* hero = description ? description->heroBehavior().get() : nullptr;
    if (!hero) {
        Debug::error("Can't find BOT with typeId: " + ai);
        return;
    }
    const engine::Value& remote = _gameConfig->remotePlayerGameData();
    const auto skin = hero->getRandomSkinTypeId();
    const auto aura = hero->getRandomAuraTypeId();
    // Null is written when the hero offers no skin or aura, so a look from an earlier battle with
    // this configuration does not remain.
    remote.set(std::string(GameConfig::SKIN), skin ? engine::Value(*skin) : engine::Value(nullptr));
    remote.set(std::string(GameConfig::AURA), aura ? engine::Value(*aura) : engine::Value(nullptr));
}

// Reached from startBattle for computer opponents and from the finder's hook for a found match.
// The scene change comes last, because the cover must be up and the scene data complete by then.
void PreparationController::handOver() {
    rememberChoices();
    // The loading cover shows who goes into the battle: the chosen hero, or a trial's opponent.
    // The figure moves over to it; this screen goes away under it.
    engine::Value cover = engine::Value::object();
    // Without a figure the cover gets an empty object, so the view data is present in either case.
    if (auto figure = _currentView ? _currentView->heroPicture() : nullptr)
        cover = engine::Value::native<engine::DisplayObject>(figure);
    bus().executeShowViewCommand(ControllerConfig::PRELOADER_CONTROLLER, LayerNames::PRELOADER_LAYER,
                                 engine::Value::object({{"viewData", cover}}));
    bus().executeCleanControllerCommand(ControllerConfig::MAIN_HUD_CONTROLLER);
    // The whole configuration travels with the scene, including the opponent's look. The match
    // hand-over is added only when a finder has one.
    engine::Value sceneData =
        engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(_gameConfig)}, {"transition", false}});
    // A match found through the servers: what they say while the battle loads goes with it.
    if (const auto handOver = _matchFinder ? _matchFinder->matchHandOver() : nullptr)
        sceneData.set(std::string(MatchHandOver::SCENE_DATA_KEY), engine::Value::native(handOver));
    bus().executeChangeSceneCommand(SceneConfig::BATTLE_SCENE, sceneData);
}

// Only the four picks that build reads back are kept; opponent, level and server are left out.
// Missing potions are stored as an empty list.
void PreparationController::rememberChoices() const {
    const engine::Value& gameData = _gameConfig->gameData();
    // Written to disk a frame later: the ready click that starts a battle must not wait on it.
    FlashCookies::setDataSoon(LAST_CHOICES_KEY,
                              engine::Value::object({{std::string(GameConfig::PLAYER), DataUtils::safeValue(gameData, GameConfig::PLAYER)},
                                                     {std::string(GameConfig::SKIN), DataUtils::safeValue(gameData, GameConfig::SKIN)},
                                                     {std::string(GameConfig::AURA), DataUtils::safeValue(gameData, GameConfig::AURA)},
                                                     {std::string(GameConfig::POTIONS),
                                                      DataUtils::safeValue(gameData, GameConfig::POTIONS, engine::Value::array())}}));
}

void PreparationController::leaveScreen(bool dropGameServer) {
    // A concede can arrive before init has set a configuration, since its listener is attached in
    // the constructor. It then counts as no practice battle.
    const bool practice = DataUtils::booleanValue(_gameConfig ? _gameConfig->gameData() : engine::Value(), GameConfig::PRACTICE, false);
    bus().executeCommand(CommandConfig::GO_BACK_COMMAND, engine::Value::object({{"practice", practice}}));
    // The finder's own leaveScreen hook passes false and keeps the server; concede, back,
    // reconnect and a failed match clear it.
    if (dropGameServer) RemotingManager::instance().clearServer(GAME_SERVER);
}

void PreparationController::toStore(std::string_view returnPhase, std::string_view sceneName, const engine::Value& data,
                                    bool removeHud) {
    // The way back is queued before the scene changes. It carries the configuration with the
    // current picks, from which build restores them, and the phase for transitionComplete.
    bus().dispatchEventWith(UPDATE_SCENE_QUEUE, false,
                            engine::Value::object({{"startQueue", true},
                                                   {"sceneName", SceneConfig::PREPARATION_SCENE},
                                                   {"sceneData", engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY),
                                                                                         GameConfig::toValue(_gameConfig)},
                                                                                        {"phase", returnPhase}})}}));
    // An empty overlay name takes the side bar away. The shards store passes false and keeps it.
    if (removeHud)
        bus().executeChangeOverlaySceneCommand(
            "", engine::Value::object({{"transition", false}, {"previousScene", ControllerConfig::MAIN_HUD_CONTROLLER}}));
    bus().executeChangeSceneCommand(sceneName, data);
}

void PreparationController::openMatchFinder() {
    // At most one finder exists at a time, so repeated calls are harmless. A new one can be opened
    // only after dropMatchFinder.
    if (_matchFinder || !_gameConfig) return;
    std::weak_ptr<bool> alive = _alive;
    PreparationMatchFinder::Hooks hooks;
    // The finder reports back through these hooks. Each checks the lifetime flag first, because a
    // report could arrive after the controller is gone.
    hooks.startBattle = [this, alive] {
        if (alive.lock()) handOver();
    };
    hooks.leaveScreen = [this, alive] {
        if (alive.lock()) leaveScreen(false);
    };
    hooks.matchFailed = [this, alive](const std::string& reason) {
        if (!alive.lock()) return;
        Debug::error("PREP the match cannot go on: " + reason);
        leaveScreen(true);
    };
    _matchFinder = PreparationMatchFinder::create(_gameConfig, std::move(hooks), _rootClock);
    // The member is set before open runs, so a hook called during open already finds the finder,
    // and handOver can take its match data.
    _matchFinder->open();
}

void PreparationController::dropMatchFinder(bool cancel) {
    if (!_matchFinder) return;
    // The search is cancelled while the finder is still listening. Cleaning and resetting follow
    // in both cases, with or without a cancel.
    if (cancel) _matchFinder->cancel();
    _matchFinder->clean();
    _matchFinder.reset();
}

// The screen does not resume a search after a reconnect. It leaves the same way as on a concede,
// with the search cancelled and the game server cleared.
void PreparationController::reconnect() {
    dropMatchFinder(true);
    leaveScreen(true);
}

void PreparationController::stopListening() {
    // The concede listener sits on the shared bus, so it is removed before the test for a view. An
    // id of 0 means not attached, which makes repeated calls harmless.
    if (_concedeListener) bus().removeEventListener(_concedeListener);
    _concedeListener = 0;
    if (!_currentView) return;
    for (const auto id : _viewListeners) _currentView->removeEventListener(id);
    _viewListeners.clear();
    // The buttons are reached through the view, so this has to run while the view still exists.
    if (const auto& ready = _currentView->readyButton(); ready && _readyListener) ready->removeEventListener(_readyListener);
    if (const auto& backButton = _currentView->backButton(); backButton && _backListener)
        backButton->removeEventListener(_backListener);
    _readyListener = _backListener = 0;
}

// Ends all input but leaves the view in place, so it can still be seen during the transition.
// clean removes it later.
void PreparationController::cleanBeforeTransition() {
    stopListening();
    // The game-server connection stays for the battle or the store's return; the finder only
    // stops listening.
    dropMatchFinder(false);
}

void PreparationController::clean() {
    // Runs first because the listeners can only be removed from a view that is still held. If it
    // ran before the transition, this second pass finds nothing left.
    cleanBeforeTransition();
    if (!_currentView) return;
    _currentView->clean();
    _currentView->removeFromParent(true);
    _currentView.reset();
}

}  // namespace vortalis
