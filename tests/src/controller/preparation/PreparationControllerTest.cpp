// The preparation controller: the phase rules of each road, the choices it writes into the
// battle's configuration and where its first picks come from, and the road a player takes from
// the play screen's tile through the preparation screen by mouse and keyboard to a battle
// against the computer, or back to the play screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/GameConfig.h"
#include "controller/battleScene/MatchHandOver.h"
#include "controller/play/PlayConfigs.h"
#include "controller/play/PlayViewController.h"
#include "controller/preparation/PreparationController.h"
#include "controller/preparation/PreparationMatchFinder.h"
#include "engine/core/Json.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/storage/LocalStorage.h"
#include "engine/storage/MemoryLocalStorage.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/List.h"
#include "engine/ui/controls/ToggleButton.h"
#include "config/LayerNames.h"
#include "manager/AuraUpgradeManager.h"
#include "manager/ChallengeManager.h"
#include "server/RemotingManager.h"
#include "server/RemoteUserData.h"
#include "server/ServerEvent.h"
#include "view/popup/BasePopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"
#include "manager/TrialManager.h"
#include "socialTemplate/localization/Text.h"
#include "support/MenuScreenFixture.h"
#include "utils/FlashCookies.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "support/BattleFixture.h"
#include "config/AppConstants.h"
#include "view/common/TwoLabelsButton.h"
#include "view/play/PlayView.h"
#include "view/preloader/PreloaderView.h"
#include "view/preparation/AuraPanel.h"
#include "view/preparation/ChampionPanel.h"
#include "view/preparation/PotionPanel.h"
#include "view/preparation/PreparationView.h"
#include "view/battleScene/animations/HeroPortrait.h"
#include "view/preparation/TrialOpponentItem.h"
#include "view/preparation/TrialOpponentsPanel.h"

using namespace vortalis;

namespace {

std::string jsonOf(const engine::Value& value) { return engine::Json::stringify(value); }

// The three kinds of opponent, each with its own phases: a person goes from hero to aura and then
// waits for a match, the computer goes from hero to aura and straight to battle, and a trial has
// an opponent phase after its aura.
enum class Road { Person, Computer, Trial };

// Uses the builders of the play and practice tiles, so the tests start from the configurations a
// player would bring. The practice one names bot-tide; the other two name no opponent.
std::shared_ptr<GameConfig> configFor(Road road) {
    switch (road) {
        case Road::Person: return PlayConfigs::quickFight(GameConfig::BATTLE_TYPE_TIME, GameConfig::BATTLE_MODE_CASUAL);
        case Road::Computer: return PlayConfigs::practice(GameConfig::BATTLE_TYPE_MOVES, "bot-tide");
        case Road::Trial: return PlayConfigs::trials();
    }
    // Each Road returns inside the switch; this line gives the function a result for a value
    // outside the enum.
    return nullptr;
}

// Holds one preparation controller at a time and the disk behind the local storage. The disk is a
// separate object from the storage provider, so a test can end a run and begin another that finds
// what the first one wrote.
class Preparation : public test::MenuScreenFixture {
protected:
    void SetUp() override {
        MenuScreenFixture::SetUp();
        // The loader returns its error as text, so an empty string means the group was loaded.
        ASSERT_EQ(test::loadBakedGroup("heroSpineScene", true), "");
        restartStorage();
    }
    // The device's storage as a new run finds it.
    void restartStorage() {
        // Puts a new storage provider over the same disk and initialises the cookies again; what
        // was written to the disk is all that carries over. A test that wants an empty device
        // replaces the disk before calling this.
        FlashCookies::reset();
        engine::LocalStorage::setProvider(std::make_shared<engine::MemoryLocalStorage>(disk));
        FlashCookies::init("Vrt_Account");
    }
    // The pointer is null when a test has already cleaned and dropped its controller. The storage
    // provider is global, so it is taken away here before the base fixture goes down.
    void TearDown() override {
        if (controller) controller->clean();
        controller.reset();
        FlashCookies::reset();
        engine::LocalStorage::setProvider(nullptr);
        MenuScreenFixture::TearDown();
    }
    // The screen as the scene controller opens it.
    void open(const std::shared_ptr<GameConfig>& config, std::optional<std::string> phase = std::nullopt) {
        // Packs the configuration under the key that GameConfig::fromSceneData reads. Without a
        // phase the key is left out altogether, and the controller starts in the first phase of
        // its road.
        engine::Value data = engine::Value::object({{std::string(GameConfig::SCENE_DATA_KEY), GameConfig::toValue(config)}});
        if (phase) data.set("phase", *phase);
        openWith(data);
    }
    // Takes finished scene data, so a test can pass on exactly what a tile sent. It replaces the
    // controller pointer without cleaning the old one: a test that opens a second screen has to
    // clean the first itself, as the loops do.
    void openWith(const engine::Value& data) {
        controller = std::make_shared<PreparationController>(rootClock);
        controller->init(data);
        controller->setSceneAsset(nullptr);
        root->addViewToLayer("mainMenuLayer", controller->currentView());
        controller->transitionComplete();
        step(0.2);
    }
    // Adds the item once for each unit, so give("potion-time", 2) makes two additions to the
    // store.
    void give(std::string_view typeId, int amount = 1) {
        for (int i = 0; i < amount; ++i) store->store->addResourceItemByDesc(store->store->getResourceDescriptionByTypeId(typeId));
    }
    // A reference into the controller's live configuration, so each call sees the latest choices.
    // It belongs to the current controller and has to be fetched again after another open.
    const engine::Value& data() const { return controller->gameConfig()->gameData(); }
    const std::shared_ptr<PreparationView>& view() const { return controller->view(); }
    // Presses ready as the player does, which needs the button to be visible. A failed assertion
    // ends this helper but not the test that called it, so the checks that follow still run.
    void ready() {
        ASSERT_TRUE(view()->readyButton()->visible());
        tapOn(*view()->readyButton());
        step(0.1);
    }
    // A push as the server link raises it, from the connection it holds for that role.
    static void push(std::string_view role, const char* function, engine::Value args) {
        auto& link = RemotingManager::instance();
        ServerEvent event(engine::Value::object({{"f", function}, {"args", std::move(args)}}), std::string(role),
                          link.hasServer(role) ? link.getServer(role) : nullptr);
        link.dispatchServerEvent(event);
    }

    std::shared_ptr<PreparationController> controller;
    std::shared_ptr<engine::MemoryLocalStorage::Disk> disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
};

// One walk through the phases. An empty initPhase opens the screen without naming one, the steps
// are the words next and back, and the commands must match exactly, so an empty list says that the
// walk sends nothing.
struct StepCase {
    const char* name;
    Road road;
    const char* initPhase;  // "" for none
    std::vector<std::string> steps;
    const char* phase;
    std::vector<std::string> commands;
};

TEST_F(Preparation, EachRoadStepsThroughItsPhases) {
    const std::vector<std::string> leave = {"GO_BACK_COMMAND"};
    // A battle starts with three commands: the loading cover is shown, the side bar's controller
    // is cleaned, and then the scene changes.
    const std::vector<std::string> battle = {"showViewCommand", "cleanControllerCommand", "changeSceneCommand"};
    // Back undoes one phase and leaves the screen only from the first one. A trial walked next,
    // next, back passes hero, aura and opponent and ends in PHASE_TRIAL_AURA without a command,
    // while back as its first step sends GO_BACK_COMMAND and the phase stays PHASE_TRIAL_HERO.
    const StepCase cases[] = {
        {"a person: hero, then aura", Road::Person, "", {"next"}, "PHASE_SIDEKICK", {}},
        {"a person: back from the aura to the hero", Road::Person, "", {"next", "back"}, "PHASE_HERO", {}},
        {"a person: back from the hero leaves", Road::Person, "", {"back"}, "PHASE_HERO", leave},
        {"the computer: ready twice starts the battle", Road::Computer, "", {"next", "next"}, "PHASE_SIDEKICK", battle},
        {"the computer: back from the hero leaves", Road::Computer, "", {"back"}, "PHASE_HERO", leave},
        {"a trial: hero, aura, opponent", Road::Trial, "", {"next", "next"}, "PHASE_TRIAL_OPPONENT", {}},
        {"a trial: back from the opponent", Road::Trial, "", {"next", "next", "back"}, "PHASE_TRIAL_AURA", {}},
        {"a trial: back from the aura", Road::Trial, "", {"next", "back"}, "PHASE_TRIAL_HERO", {}},
        {"a trial: back from its first phase leaves", Road::Trial, "", {"back"}, "PHASE_TRIAL_HERO", leave},
        {"a trial without an opponent starts nothing", Road::Trial, "", {"next", "next", "next"}, "PHASE_TRIAL_OPPONENT", {}},
        {"opened in the aura phase", Road::Person, "PHASE_SIDEKICK", {}, "PHASE_SIDEKICK", {}},
        {"a trial opened at its opponent", Road::Trial, "PHASE_TRIAL_OPPONENT", {"back"}, "PHASE_TRIAL_AURA", {}},
        {"an unknown phase keeps the first", Road::Person, "PHASE_NONE", {}, "PHASE_HERO", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A controller listens to the bus and the keyboard until it is cleaned, so the one from
        // the row before must go first or it would answer this row's input too.
        if (controller) controller->clean();
        // The empty text becomes nullopt, so the scene data has no phase key at all. That is a
        // different case from the unknown name PHASE_NONE, which is passed on and must be ignored.
        open(configFor(c.road), *c.initPhase ? std::optional<std::string>(c.initPhase) : std::nullopt);
        auto commands = recordCommands();
        // Inside this loop, step is the row's word and hides the fixture's step() function.
        for (const auto& step : c.steps) {
            if (step == "next") controller->next();
            else controller->back();
        }
        EXPECT_EQ(controller->phase(), c.phase);
        EXPECT_EQ(view()->phase(), c.phase) << "the screen shows the controller's phase";
        EXPECT_EQ(commands->names, c.commands);
        // One side is made a std::string so that the text is compared; two plain char pointers
        // would be compared by address.
        if (c.phase == std::string("PHASE_TRIAL_OPPONENT")) {
            EXPECT_FALSE(view()->readyButton()->visible()) << "no trial opponent is chosen yet";
        }
        // The flag in the data tells the way back where to lead: true for the computer road, which
        // came from the practice screen, false for the other two.
        if (c.commands == leave) {
            EXPECT_EQ(commands->data[0].get("practice").toBoolean(), c.road == Road::Computer) << "back to where it came from";
        }
        if (c.commands == battle) {
            EXPECT_EQ(commands->data[2].get("sceneName").toText(), "battleScene");
            // Compares two shared pointers, so the scene data must carry the very same
            // configuration object and not an equal copy.
            EXPECT_EQ(GameConfig::fromSceneData(commands->data[2]), controller->gameConfig()) << "the same configuration";
        }
    }
}

// Follows the choices into the configuration, then to the disk, then into a second run. The steps
// depend on one another: the potions granted here are still held at the second opening, which is
// why they return among its first picks.
TEST_F(Preparation, TheChoicesGoIntoTheConfiguration) {
    give("potion-healing");
    give("potion-time", 2);
    give("skin-ki-default");
    open(configFor(Road::Computer));
    EXPECT_EQ(data().get("player").toText(), "hero-ki-player") << "the game's default hero";
    EXPECT_TRUE(data().get("skin").isNull());
    EXPECT_EQ(data().get("aura").toText(), "aura-ConcentrationAura");
    EXPECT_EQ(jsonOf(data().get("potions")), "[]");
    EXPECT_FALSE(data().get("badgeID").isUndefined());

    const auto& panel = view()->championPanel();
    // The hero list has the order of heroesFor(false), so an index in the list can be checked
    // against the same index there.
    panel->heroList()->setSelectedIndex(1);
    step(0.1);
    EXPECT_EQ(data().get("player").toText(), ChampionPanel::heroesFor(false)[1]);
    // Back to the first hero, because the granted skin belongs to it. Index 1 of the skin list is
    // then that skin.
    panel->heroList()->setSelectedIndex(0);
    panel->skinList()->setSelectedIndex(1);
    step(0.1);
    EXPECT_EQ(data().get("skin").toText(), "skin-ki-default") << "a skin of the hero";
    // The skin has to be cleared along with the change of hero, or the configuration would pair a
    // skin with a hero it does not belong to.
    panel->heroList()->setSelectedIndex(2);
    step(0.1);
    EXPECT_TRUE(data().get("skin").isNull()) << "another hero comes in its own look";

    controller->next();
    step(0.1);
    const auto& potions = view()->potionPanel();
    // Taps each slot but the mana one. Two units of potion-time are held, yet a single tap enters
    // it once, so the list below has one entry for each potion.
    for (std::size_t i = 0; i < potions->slots().size(); ++i)
        if (potions->slotTypeIds()[i] != "potion-mana") tapOn(*potions->slots()[i]);
    EXPECT_EQ(jsonOf(data().get("potions")), R"(["potion-healing","potion-time"])");
    // The counter is read just before the last ready, so that what this step writes can be told
    // from earlier writes.
    const int writes = disk->writes;
    controller->next();
    const auto& remote = controller->gameConfig()->remotePlayerGameData();
    EXPECT_TRUE(remote.has("skin") && remote.has("aura")) << "the computer's look is drawn";
    // The choices reach the disk in a later frame: a synced write in the ready click's own frame
    // held it for as long as the disk took.
    EXPECT_EQ(disk->writes, writes) << "written in the ready click's frame";
    // Two frames on, the counter has gone up by exactly one: the choices are stored together, in a
    // single write.
    FlashCookies::nextFrame();
    FlashCookies::nextFrame();
    EXPECT_EQ(disk->writes, writes + 1);

    // The next visit, in a new run, starts from the choices that went into the battle.
    controller->clean();
    // Dropping the controller and restarting the storage leaves only the disk between the two
    // runs. The new configuration names no player, so the hero found below can only have come from
    // there.
    controller.reset();
    restartStorage();
    open(configFor(Road::Computer));
    EXPECT_EQ(data().get("player").toText(), ChampionPanel::heroesFor(false)[2]);
    EXPECT_EQ(jsonOf(data().get("potions")), R"(["potion-healing","potion-time"])");
    EXPECT_EQ(view()->championPanel()->currentChampionId(), ChampionPanel::heroesFor(false)[2]);
}

// One source of first picks against another. The config text holds keys laid over the practice
// configuration, lastChoices is what an earlier run stored, with null for nothing, and expected
// lists player, skin, aura and potions in that order.
struct FirstPickCase {
    const char* name;
    const char* config;  // keys over a computer battle's configuration
    const char* lastChoices;
    const char* expected;  // player, skin, aura, potions
};

// For each pick the configuration is asked first, then the stored choices, then the game's
// default. Picks the player doesn't hold or the game doesn't have are left out.
TEST_F(Preparation, FirstPicksComeFromTheConfigurationThenTheLastChoicesAndDropWhatCannotBeTaken) {
    give("potion-mana");
    // With emily in the configuration and mudruk stored, emily is taken. Of healing, mana and mana
    // only one mana remains, since one is held and healing is not. An aura that isn't held ends as
    // an empty string with no default in its place, while an unknown stored hero gives way to the
    // default one.
    const FirstPickCase cases[] = {
        {"nothing named: the game's defaults", "{}", "null",
         R"(["hero-ki-player",null,"aura-ConcentrationAura",[]])"},
        {"the configuration's own choices", R"({"player": "emily", "aura": "aura-ConcentrationAura", "potions": ["potion-mana"]})",
         R"({"player": "mudruk"})", R"(["emily",null,"aura-ConcentrationAura",["potion-mana"]])"},
        {"the last choices", "{}", R"({"player": "mudruk", "aura": "aura-ConcentrationAura", "potions": ["potion-mana"]})",
         R"(["mudruk",null,"aura-ConcentrationAura",["potion-mana"]])"},
        {"an aura not held is dropped", R"({"aura": "aura-FuryAura"})", "null", R"(["hero-ki-player",null,"",[]])"},
        {"potions not held are dropped", R"({"potions": ["potion-healing", "potion-mana", "potion-mana"]})", "null",
         R"(["hero-ki-player",null,"aura-ConcentrationAura",["potion-mana"]])"},
        {"a last hero the game no longer has", "{}", R"({"player": "hero-gone"})",
         R"(["hero-ki-player",null,"aura-ConcentrationAura",[]])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (controller) controller->clean();
        // Each row gets an empty disk; otherwise the choices stored for one row would be the last
        // choices of the next.
        disk = std::make_shared<engine::MemoryLocalStorage::Disk>();
        restartStorage();
        const engine::Value last = test::json(c.lastChoices);
        // For null nothing is stored, so the key is truly absent, as on a first visit. The write
        // has to come after the restart and before the screen opens, which is when the choices are
        // read.
        if (!last.isNull()) FlashCookies::setData(PreparationController::LAST_CHOICES_KEY, last);
        auto config = configFor(Road::Computer);
        const engine::Value keys = test::json(c.config);
        for (const auto& [key, value] : keys.asObject()) config->gameData().set(key, value);
        open(config);
        // The four picks are put in one array so that a failure prints them all. It also keeps two
        // kinds of nothing apart: no skin is null, no aura is an empty string.
        EXPECT_EQ(jsonOf(engine::Value::array({data().get("player"), data().get("skin"), data().get("aura"), data().get("potions")})),
                  c.expected);
    }
}

// The chain leads from ConcentrationAura to WardAura. The 12 uses recorded are fewer than the 25
// that Ward lists, but Ward is already held, so a configuration that names the first aura must
// open with the second.
TEST_F(Preparation, AnAuraOfAChainComesAtTheLevelThePlayerHasReached) {
    // Ward bought ahead since the last battle with the chain's first aura.
    give("aura-WardAura");
    AuraUpgradeManager::init(test::json(R"({"aura-ConcentrationAura": {"totalusesrequired": 0, "nextauraid": "aura-WardAura"},
                                            "aura-WardAura": {"totalusesrequired": 25}})"),
                             test::json(R"({"aura-ConcentrationAura": 12})"), test::json(R"({"aura-WardAura_1": {"amt": 1}})"));
    auto config = configFor(Road::Computer);
    config->gameData().set("aura", "aura-ConcentrationAura");
    open(config, std::string("PHASE_SIDEKICK"));
    EXPECT_EQ(data().get("aura").toText(), "aura-WardAura");
    EXPECT_EQ(view()->auraPanel()->currentAuraId(), std::optional<std::string>("aura-WardAura")) << "the strip's row of the chain";
    // The manager's data is static, so the chain is taken out again before other tests open an
    // aura panel.
    AuraUpgradeManager::clean();
}

// One player's whole way in two parts: a quick fight opened from the tile and left with Escape,
// then a practice battle chosen by keyboard and mouse up to the start of the battle.
TEST_F(Preparation, FromThePlayTileByMouseAndKeyboardToABattleAgainstTheComputer) {
    // The play screen's quick-fight tile opens the preparation screen for a person.
    auto play = std::make_shared<PlayViewController>();
    // The play screen is opened by hand, because the fixture's open() and its controller member
    // are for the preparation screen.
    play->init();
    play->setSceneAsset(nullptr);
    root->addViewToLayer("mainMenuLayer", play->currentView());
    step(0.1);
    auto commands = recordCommands();
    tapOn(*play->view()->tiles()[3]);
    ASSERT_FALSE(commands->data.empty());
    // The tile's scene data is kept as it was sent and given to the preparation screen unchanged,
    // so the two screens are checked against each other and not against data made up for the test.
    const engine::Value sceneData = commands->data.back();
    EXPECT_EQ(sceneData.get("sceneName").toText(), "preparationScene");
    // The play screen goes before the other opens, as in a scene change, so the two never share
    // keyboard input.
    play->clean();
    openWith(sceneData);
    EXPECT_EQ(controller->opponentType(), "PVP");
    EXPECT_EQ(controller->phase(), "PHASE_HERO");
    draw("flow-hero");

    // Escape steps back through the phases, then leaves for the play screen.
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::ENTER);  // the first hero again: nothing changes
    tapOn(*view()->readyButton());
    EXPECT_EQ(controller->phase(), "PHASE_SIDEKICK");
    commands = recordCommands();
    key(engine::KeyCode::ESCAPE);
    // The key is let go between the two presses, as on a real keyboard: the first Escape goes back
    // to the hero, the second is a new press and leaves the screen.
    stage->dispatchEvent(*std::make_shared<engine::KeyboardEvent>(engine::KeyboardEvent::KEY_UP, engine::KeyCode::ESCAPE, 0, false, false));
    EXPECT_EQ(controller->phase(), "PHASE_HERO");
    key(engine::KeyCode::ESCAPE);
    ASSERT_EQ(commands->names, std::vector<std::string>{"GO_BACK_COMMAND"});
    EXPECT_FALSE(commands->data[0].get("practice").toBoolean()) << "the play screen, not the practice screen";
    controller->clean();

    // After a practice battle the result screen opens it with the computer named: the player
    // picks a hero by keyboard, an aura and a potion by mouse, and ready starts the battle at once.
    give("potion-time");
    open(configFor(Road::Computer));
    // Each Tab moves one hero along, so three of them focus the third, index 2 in
    // heroesFor(false).
    for (int i = 0; i < 3; ++i) key(engine::KeyCode::TAB);
    key(engine::KeyCode::ENTER);
    step(0.1);
    const std::string hero = ChampionPanel::heroesFor(false)[2];
    EXPECT_EQ(data().get("player").toText(), hero);
    // Ready by keyboard: End reaches back, the hidden purchase is passed over on the way up.
    key(engine::KeyCode::END);
    key(engine::KeyCode::TAB, true);
    EXPECT_EQ(view()->keys().focused(), view()->readyButton());
    key(engine::KeyCode::ENTER);
    step(0.2);
    EXPECT_EQ(controller->phase(), "PHASE_SIDEKICK");
    const auto& potions = view()->potionPanel();
    for (std::size_t i = 0; i < potions->slots().size(); ++i)
        if (potions->slotTypeIds()[i] == "potion-time") tapOn(*potions->slots()[i]);
    draw("flow-aura");
    // A new recorder just before the last ready, so that the list holds the three commands of the
    // battle's start and nothing from the choices.
    commands = recordCommands();
    ready();
    ASSERT_EQ(commands->names, (std::vector<std::string>{"showViewCommand", "cleanControllerCommand", "changeSceneCommand"}));
    EXPECT_EQ(commands->data[0].get("layerName").toText(), "preloaderLayer") << "the loading screen covers the change";
    EXPECT_EQ(commands->data[1].get("controllerName").toText(), "MainHudController");
    const auto config = GameConfig::fromSceneData(commands->data[2]);
    ASSERT_TRUE(config);
    EXPECT_EQ(commands->data[2].get("sceneName").toText(), "battleScene");
    EXPECT_FALSE(commands->data[2].get("transition").toBoolean());
    EXPECT_EQ(config->gameData().get("player").toText(), hero);
    EXPECT_EQ(config->gameData().get("aiTypeId").toText(), "bot-tide");
    EXPECT_EQ(jsonOf(config->gameData().get("potions")), R"(["potion-time"])");
    EXPECT_EQ(config->gameData().get("aura").toText(), "aura-ConcentrationAura");
}

// Declared ahead of its definition, which stands with the trial tests further down, since tests
// before that point need it.
engine::Value emilyTrial(const char* standing);

// Watches two things at once: which sound files the battle's asset manager has queued, and which
// sounds the sound manager asks its source for. Loading must happen while the player chooses,
// speaking not before the hero is taken.
TEST_F(Preparation, TheHerosReadyLinesLoadWhileChoosingAndOneIsSaidWhenTheHeroIsTaken) {
    // The battle's optional sounds, as the asset lists name them.
    const std::string other = ChampionPanel::heroesFor(false)[1];
    auto battleSounds = CustomAssetManager::create(1.0);
    engine::Value optional = engine::Value::array();
    // Both ready lines of three heroes are offered, and one line of another kind, the hello, which
    // must stay unqueued to show that the rest of the optional list is left alone.
    for (const std::string& sound : {std::string("hero-ki-player-ready"), std::string("hero-ki-player-ready-2"),
                                     std::string("emily-ready"), std::string("emily-ready-2"), other + "-ready",
                                     other + "-ready-2", other + "-hello"})
        optional.push("sounds/" + sound + ".wav");
    battleSounds->initAssetList("battleScene", engine::Value::array(), optional);
    GameAssetManager::instance().setAssetManager("battleScene", battleSounds);
    auto queued = [&battleSounds](const std::string& sound) {
        return battleSounds->isQueued(AppConstants::assetPath + "sounds/" + sound + ".wav");
    };
    // The sound manager asks this source for its sounds, and the source notes each name; its list
    // therefore tells what would have been said.
    auto voices = std::make_shared<test::RecordingSoundSource>();
    SoundManager::instance().setAssetSource(voices);

    for (const Road road : {Road::Computer, Road::Trial}) {
        SCOPED_TRACE(road == Road::Trial ? "a trial" : "against the computer");
        if (controller) controller->clean();
        // One source serves both roads, so its record is emptied for each; otherwise the line
        // spoken in the first round would be counted in the second.
        voices->requested.clear();
        // Trials must be known before the screen opens, because the heroes a trial offers come
        // from them.
        if (road == Road::Trial) TrialManager::init(emilyTrial(R"("levelid": "emily-1", "rewarded": false)"));
        open(configFor(road));
        const std::string hero = data().get("player").toText();
        EXPECT_TRUE(queued(hero + "-ready") && queued(hero + "-ready-2")) << hero;
        if (road == Road::Computer) {
            // Checked before the selection, so that the same file found queued a moment later is
            // known to be the work of the change of hero.
            EXPECT_FALSE(queued(other + "-ready"));
            view()->championPanel()->heroList()->setSelectedIndex(1);
            step(0.1);
            ASSERT_EQ(data().get("player").toText(), other);
            EXPECT_TRUE(queued(other + "-ready") && queued(other + "-ready-2")) << "the new hero's lines, while still choosing";
            EXPECT_FALSE(queued(other + "-hello")) << "nothing else of the battle";
        }
        EXPECT_TRUE(voices->requested.empty()) << "nothing is said while choosing";
        ready();
        ASSERT_EQ(voices->requested.size(), 1u) << "the hero is taken";
        const std::string said = voices->requested[0];
        // There are two lines to choose from and the test does not fix which is said, so it takes
        // either one, as long as it belongs to the chosen hero.
        EXPECT_TRUE(said == data().get("player").toText() + "-ready" || said == data().get("player").toText() + "-ready-2") << said;
        ready();
        EXPECT_EQ(voices->requested.size(), 1u) << "the next steps say nothing";
    }
    TrialManager::init(engine::Value());
}

// One way out to a store and back. The number of nexts brings the screen to the phase where the
// event belongs, and returnPhase is the phase the queued scene must reopen in.
struct StoreRoadCase {
    const char* name;
    Road road;
    int nexts;              // ready presses before the event
    const char* event;
    const char* returnPhase;
    std::vector<std::string> commands;
    const char* scene;
};

// Leaving for a store makes two separate things happen: the way back is queued through
// updateSceneQueue, and the commands open the store. The queued entry must hold the phase and the
// same configuration object, or the player would return to a fresh screen without the choices.
TEST_F(Preparation, EachStoreScreenIsQueuedToComeBackToItsPhaseWithTheSameConfiguration) {
    const std::vector<std::string> withoutHud = {"changeOverlaySceneCommand", "changeSceneCommand"};
    const std::vector<std::string> withHud = {"changeSceneCommand"};
    // The same event returns to a different phase on each road: BUY_AURA after one next gives
    // PHASE_SIDEKICK for a person and PHASE_TRIAL_AURA in a trial. The shards store has no overlay
    // command in front of its scene change.
    const StoreRoadCase cases[] = {
        {"a hero to buy", Road::Person, 0, "BUY_HERO", "PHASE_HERO", withoutHud, "confirmationScene"},
        {"a skin to buy", Road::Person, 0, "BUY_SKIN", "PHASE_HERO", withoutHud, "confirmationScene"},
        {"an aura to buy", Road::Person, 1, "BUY_AURA", "PHASE_SIDEKICK", withoutHud, "confirmationScene"},
        {"an aura to buy in a trial", Road::Trial, 1, "BUY_AURA", "PHASE_TRIAL_AURA", withoutHud, "confirmationScene"},
        {"the hero card", Road::Person, 0, "INFO", "PHASE_HERO", withoutHud, "heroesShopScene"},
        {"the hero card in a trial", Road::Trial, 0, "INFO", "PHASE_TRIAL_HERO", withoutHud, "heroesShopScene"},
        {"the shards store keeps the side bar", Road::Computer, 1, "SOFT_CURRENCY", "PHASE_SIDEKICK", withHud, "iapScene"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (controller) controller->clean();
        if (c.road == Road::Trial) TrialManager::init(emilyTrial(R"("levelid": "emily-1", "rewarded": false)"));
        open(configFor(c.road));
        for (int i = 0; i < c.nexts; ++i) controller->next();
        std::vector<engine::Value> queued;
        // The listener refers to a vector that lives for one round, so it is removed below before
        // the vector goes out of scope.
        const auto listener = CustomEventDispatcher::instance().addEventListener(
            "updateSceneQueue", [&queued](engine::Event& event) { queued.push_back(event.data()); });
        auto commands = recordCommands();
        const engine::Value data = engine::Value::object({{"auraTypeId", "aura-WardAura"}, {"transition", false}});
        // The event is raised on the view itself, so a row needs no purchase button on the screen.
        // The extra aura id shows whether the event's data reaches the store's scene.
        view()->dispatchEventWith(c.event, false, data);
        CustomEventDispatcher::instance().removeEventListener(listener);
        ASSERT_EQ(queued.size(), 1u);
        EXPECT_TRUE(queued[0].get("startQueue").toBoolean());
        EXPECT_EQ(queued[0].get("sceneName").toText(), "preparationScene");
        EXPECT_EQ(queued[0].get("sceneData").get("phase").toText(), c.returnPhase);
        EXPECT_EQ(GameConfig::fromSceneData(queued[0].get("sceneData")), controller->gameConfig()) << "the choices are kept";
        EXPECT_EQ(commands->names, c.commands);
        EXPECT_EQ(commands->data.back().get("sceneName").toText(), c.scene);
        if (std::string(c.event) != "SOFT_CURRENCY") {
            EXPECT_EQ(commands->data.back().get("auraTypeId").toText(), "aura-WardAura") << "the screen's own data goes on";
        }
    }
    TrialManager::init(engine::Value());
}

// Ready starts the search and back ends it. Going back also puts a new idle search in place, so a
// later ready begins from the start and does not revive the cancelled one.
TEST_F(Preparation, ReadyForAPersonWaitsWithTheSearchAndBackEndsIt) {
    open(configFor(Road::Person));
    ASSERT_NE(controller->matchFinder(), nullptr) << "a person is searched for";
    controller->next();
    auto commands = recordCommands();
    ready();
    EXPECT_EQ(controller->phase(), "PHASE_WAIT");
    EXPECT_FALSE(view()->readyButton()->visible());
    EXPECT_TRUE(view()->backButton()->visible()) << "a quick fight may be left while searching";
    EXPECT_EQ(controller->matchFinder()->state(), PreparationMatchFinder::State::Queued);
    // No battle may start from being queued alone; the list is searched for the scene change so
    // that other commands don't matter.
    EXPECT_TRUE(std::find(commands->names.begin(), commands->names.end(), "changeSceneCommand") == commands->names.end())
        << "no battle before a match is found";
    step(8.9);  // 9 s after ready
    EXPECT_EQ(view()->prepareMessage(), "Finding an opponent… 86%");
    draw("flow-wait");
    // Keeps hold of the running search, because back() gives the controller a new one and the old
    // one's final state could not be read through the controller any more.
    const auto searching = controller->matchFinder();
    controller->back();
    EXPECT_EQ(searching->state(), PreparationMatchFinder::State::Cancelled);
    EXPECT_EQ(controller->phase(), "PHASE_SIDEKICK");
    EXPECT_TRUE(view()->readyButton()->visible());
    ASSERT_NE(controller->matchFinder(), nullptr);
    EXPECT_EQ(controller->matchFinder()->state(), PreparationMatchFinder::State::Idle) << "a new search waits for ready";
    // The cancelled search had shown 86%. Ten more seconds without a change prove that neither it
    // nor the new idle search goes on counting.
    step(10);
    EXPECT_EQ(view()->prepareMessage(), "Finding an opponent… 86%") << "the count stops with the search";
}

// The master ends a quick-fight search it cannot turn into a match with "MatchTimeout": out of
// the queue, the search screen is left under the challenge manager's popup saying so; still in
// it, the search goes on.
TEST_F(Preparation, ASearchTheMasterEndsLeavesTheScreenWithItsMessage) {
    // The queued number in the message decides the case: 0 says the player is out of the queue and
    // the screen is left, 1 says still in it and the search goes on. The popup appears in both.
    const struct {
        const char* name;
        int queued;
        bool leaves;
    } cases[] = {{"out of the queue", 0, true}, {"still in the queue", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (controller) controller->clean();
        // The popup is the challenge manager's work, not the screen's, so a renewed and
        // initialised manager has to be listening before the message arrives. Renewing it also
        // keeps one row's state out of the next.
        ChallengeManager::resetInstance();
        ChallengeManager::instance().init();
        open(configFor(Road::Person));
        controller->next();
        ready();
        const auto searching = controller->matchFinder();
        ASSERT_EQ(searching->state(), PreparationMatchFinder::State::Queued);
        auto commands = recordCommands();
        ServerEvent timedOut(engine::Value::object({{"f", "MatchTimeout"}, {"args", engine::Value::object({{"queued", c.queued}})}}));
        RemotingManager::instance().dispatchServerEvent(timedOut);
        step(1.0);
        auto middle = PopUpManager::getLayerPopupManager(LayerNames::MIDDLE_POPUP_LAYER);
        ASSERT_TRUE(middle);
        auto popup = std::dynamic_pointer_cast<BasePopup>(middle->shownPopUp());
        ASSERT_TRUE(popup && popup->description()) << "the player is told";
        EXPECT_EQ(popup->description()->typeId(), "popup-quickfightTimeout");
        if (c.leaves) draw("flow-search-ended");
        // Out of the queue, the screen sends the way back by itself, while the popup is still
        // open; in the queue it sends nothing at all.
        EXPECT_EQ(commands->names, c.leaves ? std::vector<std::string>{"GO_BACK_COMMAND"} : std::vector<std::string>{});
        EXPECT_EQ(searching->state(), c.leaves ? PreparationMatchFinder::State::Cancelled : PreparationMatchFinder::State::Queued);
        EXPECT_EQ(ChallengeManager::status, c.leaves ? ChallengeManager::IN_MENU : ChallengeManager::IN_BATTLE);
        // The popup is closed and given time to go, so that the popup found in the next row is its
        // own.
        popup->closePopup();
        step(1.0);
    }
    controller->clean();
    controller.reset();
    ChallengeManager::resetInstance();
}

// The master ends a room whose game server it lost with "GameEnd" {"winner": 0, "noContest":
// true}. A player whose screen holds that room, choosing or waiting, is told plainly that nobody
// plays it and goes back once the popup is closed: never left waiting on the hung server, never
// shown a battle, a win or a loss. Before a room is joined the word is about an earlier match.
TEST_F(Preparation, AMatchTheMasterCallsNoContestIsToldAndLeftBeforeItStarts) {
    // How far the player has come when the master's word arrives. Ready and Queued take the same
    // steps in the loop and differ by road: a challenge already has its room, a quick fight is
    // still looking for one.
    enum class Where { Choosing, Ready, Queued, Matched };
    const struct {
        const char* name;
        bool challenge;
        Where where;
        bool told;
    } cases[] = {
        {"challenge: choosing the hero, seated in the room", true, Where::Choosing, true},
        {"challenge: ready, waiting for the opponent's choices", true, Where::Ready, true},
        {"quick fight: matched, waiting for the game server", false, Where::Matched, true},
        {"quick fight: still queued, no room yet", false, Where::Queued, false},
        {"quick fight: choosing before ready", false, Where::Choosing, false},
    };
    // The same id as uid1 in the GameInit messages below, which makes this player the first of the
    // two and 42 the opponent.
    RemoteUserData::userId = "41";
    const std::string_view game = RemotingManager::GAME_SERVER;
    const std::string_view master = RemotingManager::MASTER_SERVER;
    // Used in two ways: a challenge has it in its configuration, and a quick fight receives it
    // from the master with GameJoin.
    const engine::Value gameServer = engine::Value::object({{"ip", "127.0.0.1"}, {"port", 9}, {"ticket", "t"}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (controller) controller->clean();
        // The link is shared by all rows. A connection left from the row before would spoil the
        // later check that none is held.
        RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
        auto config = configFor(Road::Person);
        if (c.challenge) config->gameData().set(std::string(GameConfig::SERVER_CONFIG), gameServer);
        open(config);
        const auto finder = controller->matchFinder();
        ASSERT_NE(finder, nullptr);
        // A challenge is seated at once: the game server names both players, with the opponent's
        // choices in data2 and nothing yet in data1.
        if (c.challenge)
            push(game, "GameInit", engine::Value::object({{"uid1", 41}, {"uid2", 42}, {"turn", 42}, {"data1", "{}"},
                                                          {"data2", R"({"login":"bert","player":"ki"})"}, {"randseed", 7}}));
        if (c.where != Where::Choosing) {
            controller->next();
            ready();
        }
        if (c.where == Where::Matched) push(master, "GameJoin", gameServer);
        step(0.2);
        // The quiet rows have no single expected state, so the state from before the message is
        // kept to show that nothing moved.
        const auto stateBefore = finder->state();
        auto commands = recordCommands();
        push(master, "GameEnd", engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
        step(2.0);
        auto top = PopUpManager::getLayerPopupManager(LayerNames::TOP_POPUP_LAYER);
        ASSERT_TRUE(top);
        auto popup = std::dynamic_pointer_cast<BasePopup>(top->shownPopUp());
        if (!c.told) {
            EXPECT_FALSE(popup) << "nothing to tell";
            EXPECT_EQ(finder->state(), stateBefore) << "the search goes on";
            EXPECT_TRUE(commands->names.empty());
            // The rest of the loop deals with the popup and the way back, which the quiet rows
            // don't have.
            continue;
        }
        EXPECT_EQ(finder->state(), PreparationMatchFinder::State::Cancelled);
        EXPECT_FALSE(RemotingManager::instance().hasServer(RemotingManager::GAME_SERVER)) << "nothing waits on the hung server";
        ASSERT_TRUE(popup && popup->description()) << "the player is told";
        EXPECT_EQ(popup->description()->typeId(), "popup-noContest");
        EXPECT_EQ(popup->headerField()->text(), "No contest");
        ASSERT_EQ(popup->okButtons().size(), 1u);
        if (c.where == Where::Ready) draw("flow-no-contest");
        // What the hung server still sends starts nothing.
        push(game, "SendData", engine::Value::object({{"uid", 42}, {"data", R"({"login":"bert","player":"sol"})"}}));
        // Both messages come after the connection was dropped. They would otherwise complete the
        // opponent's choices and begin a match, so the command list must still be empty after
        // them.
        push(game, "GameInit", engine::Value::object({{"uid1", 41}, {"uid2", 42}, {"turn", 42}, {"data1", "{}"}, {"data2", "{}"}, {"randseed", 7}}));
        step(0.2);
        EXPECT_TRUE(commands->names.empty()) << "no battle, no result, and the screen waits for the player";
        // The way back waits for this tap. Until then the command list was empty, so
        // GO_BACK_COMMAND is the answer to the button and not to the master's message.
        tapOn(*popup->okButtons().front());
        step(0.2);
        EXPECT_EQ(commands->names, std::vector<std::string>{"GO_BACK_COMMAND"}) << "back to where a duel starts";
    }
    controller->clean();
    controller.reset();
}

// Once the screen hands a quick fight over, the battle's assets load before its host listens:
// what the servers say meanwhile goes with the battle's scene data, in the order it came.
TEST_F(Preparation, WhatTheServersSayAfterTheHandOverGoesWithTheBattle) {
    RemoteUserData::userId = "41";
    RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
    open(configFor(Road::Person));
    controller->next();
    ready();
    // The match is found, but the screen still waits for the game server; the battle follows from
    // the GameInit below, which is why the recorder starts between the two.
    push(RemotingManager::MASTER_SERVER, "GameJoin",
         engine::Value::object({{"ip", "127.0.0.1"}, {"port", 9}, {"ticket", "t"}, {"type", 2}, {"mode", 1}}));
    auto commands = recordCommands();
    push(RemotingManager::GAME_SERVER, "GameInit",
         engine::Value::object({{"uid1", 41}, {"uid2", 42}, {"turn", 42}, {"data1", "{}"},
                                {"data2", R"({"login":"bert","player":"ki"})"}, {"randseed", 7}}));
    ASSERT_FALSE(commands->names.empty());
    ASSERT_EQ(commands->names.back(), "changeSceneCommand") << "on to the battle";
    const auto handOver = MatchHandOver::fromSceneData(commands->data.back());
    ASSERT_TRUE(handOver) << "the battle's scene data carries the hand-over";
    push(RemotingManager::GAME_SERVER, "OpponentLeft", engine::Value::object({{"r", 0}}));
    push(RemotingManager::MASTER_SERVER, "GameEnd", engine::Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
    // Each message is kept under its function name with "on" in front, so OpponentLeft comes out
    // as onOpponentLeft. One is from the game server and one from the master, which shows that
    // both are collected in a single order.
    const auto words = handOver->take();
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].type, "onOpponentLeft");
    EXPECT_EQ(words[1].type, "onGameEnd");
    controller->clean();
    controller.reset();
    // The connection is held by a shared link, so it is cleared for the tests that follow.
    RemotingManager::instance().clearServer(RemotingManager::GAME_SERVER);
}

// The two ways of being thrown out of the screen, one heard on the bus and one called directly.
// They start in the aura phase, where back() would merely return to the hero, so the single
// GO_BACK_COMMAND shows that they leave at once.
TEST_F(Preparation, AConcedeOrAReconnectLeavesTheScreenAndACleanedControllerHearsNothing) {
    for (const bool concede : {true, false}) {
        SCOPED_TRACE(concede ? "concede" : "reconnect");
        if (controller) controller->clean();
        open(configFor(Road::Person));
        controller->next();
        auto commands = recordCommands();
        if (concede) CustomEventDispatcher::instance().dispatchEventWith(PreparationController::SEND_CONCEDE);
        else controller->reconnect();
        EXPECT_EQ(commands->names, std::vector<std::string>{"GO_BACK_COMMAND"});
    }
    // The controller is cleaned but still held by the fixture, so the silence that follows comes
    // from clean() having removed its listeners, not from the object being gone.
    controller->clean();
    auto commands = recordCommands();
    CustomEventDispatcher::instance().dispatchEventWith(PreparationController::SEND_CONCEDE);
    key(engine::KeyCode::ESCAPE);
    EXPECT_TRUE(commands->names.empty());
    controller.reset();
}


// Emily's trial as the login reply brings it: three levels, the last the boss, fought on the
// trial level; "levelid" and "rewarded" say where the player stands.
engine::Value emilyTrial(const char* standing) {
    return engine::Json::parse(std::string(R"([{"id": "trial-emily", "nameid": "TRIAL-EMILY-NAME", "descriptionid": "TRIAL-EMILY-DESC",
        "heroid": "emily", "rewardid": "gems", "level": "level-trial", )") + standing + R"(, "levels": {
        "emily-1": {"opponentid": "bot-tide", "nameid": "TRIAL-EMILY-1-NAME", "descriptionid": "TRIAL-EMILY-1-DESC", "nextlevelid": "emily-2"},
        "emily-2": {"opponentid": "bot-iron", "nameid": "TRIAL-EMILY-2-NAME", "descriptionid": "TRIAL-EMILY-2-DESC",
                    "dependentlevelid": "emily-1", "nextlevelid": "emily-3"},
        "emily-3": {"opponentid": "bot-shade", "nameid": "TRIAL-EMILY-3-NAME", "descriptionid": "TRIAL-EMILY-3-DESC",
                    "dependentlevelid": "emily-2"}}}])").value;
}

// Adds a reading of the opponent strip to the preparation fixture, and removes the trials after
// each test, since the trial manager keeps them for the whole program.
class TrialPreparation : public Preparation {
protected:
    void TearDown() override {
        TrialManager::init(engine::Value());
        Preparation::TearDown();
    }
    // The opponent rows as the strip shows them: "opponent" plus "*" won, "!" boss label,
    // "#" locked (lock, locked frame and grey portrait), "@" selected.
    std::string rows() const {
        std::string text;
        const auto& list = view()->opponentsPanel()->list();
        list->validate();
        for (int i = 0; i < static_cast<int>(list->dataProvider()->length()); ++i) {
            auto* item = dynamic_cast<TrialOpponentItem*>(list->rendererAt(i));
            // A missing row ends the reading with a text that no expected line equals, so the
            // comparison fails with a readable reason.
            if (!item) return "no renderer";
            // A row counts as locked when all four signs agree. One that shows the lock but keeps
            // its default frame gets no "#", and the comparison fails.
            const bool locked = item->showsLockedFrame() && item->showsLock() && item->greyed() && !item->showsDefaultFrame();
            text += (text.empty() ? "" : " ") + item->opponentId() + (item->showsStar() ? "*" : "") + (item->showsBoss() ? "!" : "") +
                    (locked ? "#" : "") + (item->showsSelectedFrame() ? "@" : "");
        }
        return text;
    }
    // Casts to a reference, so a renderer of another type throws instead of handing back a null
    // pointer.
    TrialOpponentItem& row(int index) const {
        view()->opponentsPanel()->list()->validate();
        return dynamic_cast<TrialOpponentItem&>(*view()->opponentsPanel()->list()->rendererAt(index));
    }
};

// The player stands at emily-2, so the first level is won, the second is the one to fight and the
// third is locked. The test goes from the hero to the start of the battle and then draws the
// loading cover with the opponent's picture.
TEST_F(TrialPreparation, AStartedTrialOffersItsHeroThenFightsTheCurrentLevelsOpponentOnTheTrialLevel) {
    TrialManager::init(emilyTrial(R"("levelid": "emily-2", "rewarded": false)"));
    open(configFor(Road::Trial));
    EXPECT_EQ(ChampionPanel::heroesFor(true), std::vector<std::string>{"emily"}) << "only a hero with a trial";
    EXPECT_EQ(view()->championPanel()->currentChampionId(), "emily");
    EXPECT_EQ(view()->trialNameShown(), "EMILY'S TRIAL");
    EXPECT_NE(view()->trialDescriptionShown().find("\n\nReward: "), std::string::npos) << view()->trialDescriptionShown();
    EXPECT_FALSE(view()->shows("skinList")) << "a trial's hero comes in its own look";
    EXPECT_EQ(view()->readyButton()->label(), "Play trial");
    EXPECT_EQ(data().get("trialId").toText(), "trial-emily");
    draw("trial-hero");

    // Two presses go past the hero and the aura and end at the opponent.
    ready();
    ready();
    EXPECT_EQ(controller->phase(), "PHASE_TRIAL_OPPONENT");
    EXPECT_EQ(rows(), "bot-tide* bot-iron@ bot-shade!#");
    EXPECT_TRUE(view()->shows("opponentContainer"));
    EXPECT_FALSE(view()->shows("heroContainer"));
    EXPECT_EQ(view()->titleShown(), "Choose your opponent");
    ASSERT_NE(view()->opponentsPanel()->newOpponentImage(), nullptr);
    EXPECT_EQ(view()->heroPicture(), view()->opponentsPanel()->newOpponentImage()) << "a trial goes to meet its opponent";
    EXPECT_EQ(view()->trialNameShown(), "THE IRON WALL") << "the level's own name once chosen";
    step(0.6);
    draw("trial-opponents");

    // Only a complete trial lets the player choose: a tap on another level changes nothing.
    tapOn(row(0));
    step(0.1);
    EXPECT_EQ(rows(), "bot-tide* bot-iron@ bot-shade!#");
    EXPECT_EQ(data().get("aiTypeId").toText(), "bot-iron");
    EXPECT_EQ(data().get("levelId").toText(), "emily-2");
    EXPECT_EQ(data().get("levelTypeId").toText(), "level-trial") << "the server replays the battle on the trial's level";

    auto commands = recordCommands();
    // The picture is taken before the press so that it can be compared, as an object, with the one
    // the loading command carries.
    const auto opponent = view()->heroPicture();
    ready();
    ASSERT_EQ(commands->names, (std::vector<std::string>{"showViewCommand", "cleanControllerCommand", "changeSceneCommand"}));
    EXPECT_EQ(commands->data[0].get("viewData").native<engine::DisplayObject>(), opponent) << "the loading cover shows the opponent";
    EXPECT_EQ(opponent->avatarId(), HeroPortrait::avatarOf("bot-iron", ""));
    // The commands were recorded, so the test builds the cover itself and gives it the same data
    // as the command. It is cleaned and removed again after the drawing.
    auto cover = std::make_shared<PreloaderView>();
    root->addViewToLayer("preloaderLayer", cover);
    cover->createPreloader(commands->data[0].get("viewData"));
    EXPECT_EQ(cover->figure(), opponent);
    draw("trial-loading-cover");
    cover->clean();
    cover->removeFromParent();
    const auto config = GameConfig::fromSceneData(commands->data[2]);
    ASSERT_TRUE(config);
    EXPECT_TRUE(config->gameData().get("trial").toBoolean());
    EXPECT_EQ(config->gameData().get("trialId").toText(), "trial-emily");
    EXPECT_EQ(config->gameData().get("aiTypeId").toText(), "bot-iron");
}

// At the last level with its reward taken, the trial is complete and each row can be chosen. The
// choice lasts while the opponent phase is open; coming in again returns to the trial's current
// level.
TEST_F(TrialPreparation, ACompleteTrialLetsThePlayerPickAnyLevelByMouseOrKeyboardAndComesBackToItsCurrentOne) {
    TrialManager::init(emilyTrial(R"("levelid": "emily-3", "rewarded": true)"));
    open(configFor(Road::Trial), std::string("PHASE_TRIAL_OPPONENT"));
    EXPECT_EQ(rows(), "bot-tide* bot-iron* bot-shade*@") << "all won, none locked, no boss label";
    const auto firstPicture = view()->opponentsPanel()->newOpponentImage();

    tapOn(row(0));
    // The longer step leaves time for the new picture to fade in. The check below then finds one
    // child in the container, not the old and the new picture together.
    step(0.6);
    EXPECT_EQ(rows(), "bot-tide*@ bot-iron* bot-shade*");
    EXPECT_EQ(data().get("aiTypeId").toText(), "bot-tide");
    EXPECT_EQ(data().get("levelId").toText(), "emily-1");
    EXPECT_NE(view()->opponentsPanel()->newOpponentImage(), firstPicture) << "a new picture for another opponent";
    EXPECT_EQ(view()->opponentsPanel()->newOpponentImage()->parent()->numChildren(), 1) << "the faded-in picture replaced the old";

    // The keyboard walks the rows first: Tab twice and Enter picks the second level.
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::TAB);
    key(engine::KeyCode::ENTER);
    step(0.1);
    EXPECT_EQ(data().get("levelId").toText(), "emily-2");
    const auto picture = view()->opponentsPanel()->newOpponentImage();
    // This row is already the chosen one, so the picture must be the same object and not a fresh
    // one fading in again.
    tapOn(row(1));
    EXPECT_EQ(view()->opponentsPanel()->newOpponentImage(), picture) << "the same opponent: no new picture";

    // Back to the aura and on again: the trial's current level is chosen once more.
    controller->back();
    controller->next();
    EXPECT_EQ(rows(), "bot-tide* bot-iron* bot-shade*@");
    EXPECT_EQ(data().get("levelId").toText(), "emily-3");
    EXPECT_EQ(view()->readyButton()->label(), "Fight");
    // From the opponent, two steps back pass the aura and reach the hero, where the button and the
    // description must speak of a trial already complete.
    controller->back();
    controller->back();
    EXPECT_EQ(controller->phase(), "PHASE_TRIAL_HERO");
    EXPECT_EQ(view()->readyButton()->label(), Text::byKey("BUTTON-PLAY-TRIAL-AGAIN"));
    EXPECT_NE(view()->trialDescriptionShown().find("\n\n" + Text::byKey("INFO-TRIAL-COMPLETE")), std::string::npos);
}

}  // namespace
