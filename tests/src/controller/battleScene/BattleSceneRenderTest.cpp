#include <cmath>
#include <filesystem>
#include <numbers>
#include <set>

#include <gtest/gtest.h>

#include "utils/ui/UiBuilder.h"

#include "controller/battleScene/BattleHudAdapter.h"
#include "controller/battleScene/BattleSceneViewAdapter.h"
#include "minigames/ui/Hud.h"
#include "socialTemplate/localization/Text.h"
#include "engine/display/Stage.h"
#include "engine/ui/core/Theme.h"
#include "engine/ui/core/ValidationQueue.h"
#include "minigames/LayoutHelper.h"
#include "minigames/common/effects/EffectsController.h"
#include "minigames/common/explosions/ExplosionController.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/spells/Spell.h"
#include "minigames/tutorial/TutorialCard.h"
#include "minigames/tutorial/TutorialController.h"
#include "minigames/tutorial/CustomTextField.h"
#include "minigames/tutorial/TutorialStep.h"
#include "engine/ui/controls/Button.h"
#include "minigames/ui/FloatingText.h"
#include "minigames/match3/events/TutorialEvent.h"
#include "events/CustomEventDispatcher.h"
#include "engine/text/TextField.h"
#include "tests/support/MatchFlowFixture.h"
#include "tests/support/PixelTesting.h"
#include "tests/support/RenderTesting.h"
#include "tests/support/ScreenAssets.h"
#include "utils/GameAssetManager.h"
#include "view/battleScene/BattleSceneView.h"
#include "view/common/VortalisTheme.h"

namespace vortalis::test {
namespace {

// A battle against the computer hosted by the battle scene with the game's drawn view and the
// baked art and the drawn HUD, drawn to PNG beside the test (hostedBattle/).
class BattleSceneRenderTest : public MatchFlowFixture {
protected:
    static constexpr int WIDTH = 1024;
    static constexpr int HEIGHT = 576;

    void SetUp() override {
        MatchFlowFixture::SetUp();
        LayoutHelper::setStageSize(WIDTH, HEIGHT);
        ASSERT_EQ(loadBakedGroup(GameAssetManager::COMMON), "");
        ASSERT_EQ(loadBakedGroup(GameAssetManager::BATTLE_SCENE), "");
        // The layouts find their pictures in every loaded group, as the game's start-up has them.
        UiBuilder::setTextureFactory([](std::string_view id) { return GameAssetManager::instance().getTexture(id); });
        ASSERT_EQ(loadLayout(repositoryRoot() + "content/layouts/tutorial/tut-07-02.json"), "");
        BlockAssets::instance().setAssetManager(GameAssetManager::instance().assetManager(GameAssetManager::BATTLE_SCENE));
        stage = engine::Stage::create(WIDTH, HEIGHT);
        // The English strings, as the start-up loads them.
        Text::init(*readFile(repositoryRoot() + "/content/strings/lang_en-US.json"));
        folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "hostedBattle";
        std::filesystem::create_directories(folder);
        makeView = [this](const std::string& background) {
            backgroundAsked = background;
            return BattleSceneViewAdapter::create(background);
        };
        makeHud = [](const std::shared_ptr<GameConfig>& config, const std::shared_ptr<IBattleSceneView>& view) {
            return std::make_shared<BattleHudAdapter>(std::make_shared<Hud>(config->gameData()),
                                                      std::dynamic_pointer_cast<BattleSceneViewAdapter>(view));
        };
    }
    void TearDown() override {
        MatchFlowFixture::TearDown();
        UiBuilder::setTextureFactory({});
        Text::reset();
        stage.reset();
        BlockAssets::instance().setAssetManager(nullptr);
        engine::Theme::resetForTests();
        engine::ValidationQueue::resetForTests();
        GameAssetManager::resetInstance();
    }
    engine::PixelBuffer draw(const std::string& name) {
        return drawStageToPng(*stage, WIDTH, HEIGHT, (folder / (name + ".png")).string());
    }
    // A tutorial level's battle on the drawn screen with the game's theme, and its coach.
    std::shared_ptr<BattleSceneController> startTutorial(const std::string& level) {
        VortalisTheme::create();
        stage->addChild(gameView);
        runCommand(CommandConfig::TUTORIAL_COMMAND, engine::Value::object({{"tutorialLevelId", level}}));
        auto host = liveHost();
        EXPECT_TRUE(host && host->battleStarted() && host->tutorial());
        return host && host->tutorial() ? host : nullptr;
    }

    std::shared_ptr<engine::Stage> stage;
    std::filesystem::path folder;
    std::string backgroundAsked;
};

TEST_F(BattleSceneRenderTest, AHostedBattleIsDrawnWithItsEnvironmentAndBoard) {
    auto config = practiceConfig();
    stage->addChild(gameView);
    auto host = enterBattle(config);
    ASSERT_TRUE(host && host->battleStarted());
    // The drawn battle draws its effects, on the screen's effect layers.
    auto* effects = dynamic_cast<EffectsController*>(host->minigame()->effectsController());
    ASSERT_TRUE(effects);
    EXPECT_TRUE(effects->topLayer()->parent());
    EXPECT_TRUE(effects->bottomLayer()->parent());
    // The cover fades and the first gems drop.
    ASSERT_TRUE(runUntil([&] { return host->battleManager()->playerManager()->turnUnderWay(); }, 15));
    step(1);
    const engine::PixelBuffer start = draw("hosted-battle-start");
    ASSERT_FALSE(start.isEmpty());
    EXPECT_TRUE(GameAssetManager::instance().hasTexture(backgroundAsked)) << backgroundAsked;
    // The board's cells hold gem pictures of many colours, not the plain shade behind them.
    std::set<std::uint32_t> colours;
    for (int y = 40; y < 440; y += 4)
        for (int x = 330; x < 730; x += 4) {
            const Rgba p = pixelAt(start, x, y);
            colours.insert((std::uint32_t(p.r) << 16) | (std::uint32_t(p.g) << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 200u);
    // The HUD on top: both health bars full and red in their headers.
    EXPECT_GT(countNear(start, 250, 24, 468, 42, Rgba{0xFF, 0, 0, 0xFF}, 60), 2000);
    EXPECT_GT(countNear(start, 556, 24, 774, 42, Rgba{0xFF, 0, 0, 0xFF}, 60), 2000);

    ASSERT_TRUE(playToTheEnd(*host));
    step(2);
    draw("hosted-battle-end");
}

// A blast, a streak and an amplifier's burst set off in the board's top corner: each lights the
// board around it and leaves the header above it as it was.
TEST_F(BattleSceneRenderTest, TheBoardsExplosionsStayOffTheHeader) {
    stage->addChild(gameView);
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(host && host->battleStarted());
    ASSERT_TRUE(runUntil([&] { return host->battleManager()->playerManager()->turnUnderWay(); }, 15));
    step(1);
    IGameEngine& engine = *host->minigame()->engine();
    auto& effects = dynamic_cast<EffectsController&>(*host->minigame()->effectsController());
    std::shared_ptr<Node> corner;
    for (const auto& cell : engine.engineSettings()->nodesList()) {
        if (!cell) continue;
        const engine::Point at = cell->globalPosition(), best = corner ? corner->globalPosition() : at;
        if (!corner || at.y < best.y - 1 || (std::abs(at.y - best.y) <= 1 && at.x < best.x)) corner = cell;
    }
    ASSERT_TRUE(corner);
    const engine::Point at = corner->globalPosition();
    // The left header, from the board's edge to the timer, and the board under the corner gem.
    const int headerLeft = 220, headerRight = 470, headerBottom = 56;
    auto differing = [](const engine::PixelBuffer& a, const engine::PixelBuffer& b, int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgba p = pixelAt(a, x, y), q = pixelAt(b, x, y);
                count += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24;
            }
        return count;
    };
    for (std::string_view type : {ExplosionController::BOMB, ExplosionController::AMPLIFIER, ExplosionController::POWER_BLOCK}) {
        SCOPED_TRACE(std::string(type));
        const engine::PixelBuffer before = draw("explosion-before");
        Match3LogicEvent blast(Match3LogicEvent::EXPLOSION_ANIM);
        blast.addParameter("type", std::string(type));
        blast.addParameter("rotation", type == ExplosionController::POWER_BLOCK ? std::numbers::pi / 2 : 0.0);
        blast.addParameter("globalPosition", engine::Value::object({{"x", at.x}, {"y", at.y}}));
        blast.addParameter("delay", 0.0);
        engine.eventDispatcher()->dispatchEvent(blast);
        step(0.1);
        effects.stopAllEffects();  // the shake would move the header itself
        const engine::PixelBuffer during = draw("explosion-" + std::string(type));
        EXPECT_GT(differing(before, during, int(at.x) - 30, int(at.y) - 30, int(at.x) + 30, int(at.y) + 30), 600)
            << "the explosion shows on the board";
        EXPECT_EQ(differing(before, during, headerLeft, 0, headerRight, headerBottom), 0) << "the header is untouched";
        step(1);
    }
}

// The short tutorial over the drawn battle: the merchant's welcome card, the spells lit with the
// rest of the screen dimmed, then the card of the first move beside the board.
TEST_F(BattleSceneRenderTest, TheTutorialsCoachIsDrawnOverTheBattle) {
    auto host = startTutorial("level-tutorial-07");
    ASSERT_TRUE(host);
    TutorialController& coach = *host->tutorial();
    auto pressCard = [&] {
        auto card = std::dynamic_pointer_cast<TutorialCard>(coach.shownCard());
        ASSERT_TRUE(card);
        card->pressOk();
    };
    ASSERT_TRUE(runUntil([&] { return coach.shownCard() != nullptr; }, 5));
    for (int frame = 0; frame < 45; ++frame) step();  // the card comes in layer by layer
    const engine::PixelBuffer welcome = draw("tutorial-welcome");
    pressCard();
    ASSERT_TRUE(runUntil([&] { return coach.dimVisible() && coach.shownCard(); }, 15));
    for (int frame = 0; frame < 75; ++frame) step();
    const engine::PixelBuffer spells = draw("tutorial-spells");
    // The spells are lit, and the dim darkens what lies outside them (the top-right sky).
    ASSERT_EQ(coach.cutOuts().size(), 1u);
    const engine::Rectangle lit = coach.cutOuts().front();
    EXPECT_GT(lit.y, HEIGHT / 2.0) << "the spells sit at the bottom";
    auto brightness = [](const engine::PixelBuffer& shot, int x, int y) {
        const Rgba p = pixelAt(shot, x, y);
        return p.r + p.g + p.b;
    };
    EXPECT_LT(brightness(spells, 900, 300) * 2, brightness(welcome, 900, 300));
    const int litX = int(lit.x + lit.width / 2 - LayoutHelper::getShiftX()), litY = int(lit.y + lit.height / 2);
    coach.layer()->setVisible(false);
    const engine::PixelBuffer spellsUndimmed = draw("tutorial-spells-undimmed");
    coach.layer()->setVisible(true);
    EXPECT_EQ(brightness(spells, litX, litY), brightness(spellsUndimmed, litX, litY)) << "the spells are not dimmed";
    pressCard();
    ASSERT_TRUE(runUntil([&] { return coach.currentStep() && coach.currentStep()->stepName() == "SWAP_START"; }, 5));
    // The opening cascade is still falling: the hinted move is lit once the board has settled,
    // three gems and the one to swap with them, undimmed, with the rest of the board dark.
    ASSERT_TRUE(runUntil([&] { return !host->minigame()->anyActionsInProgress(); }, 10));
    for (int frame = 0; frame < 60; ++frame) step();
    const engine::PixelBuffer hint = draw("tutorial-hint");
    ASSERT_TRUE(coach.dimVisible());
    ASSERT_GE(coach.cutOuts().size(), 3u);
    EXPECT_TRUE(coach.arrowVisible());
    EXPECT_GT(coach.arrow()->getBounds(stage.get()).width, 30) << "the arrow shows its picture";
    coach.layer()->setVisible(false);
    const engine::PixelBuffer undimmed = draw("tutorial-hint-undimmed");
    coach.layer()->setVisible(true);
    const auto move = host->minigame()->engine()->engineSettings()->refillLogic()->getMovesCreatingGroupsOfTypeAndGroup("air", 3);
    ASSERT_GE(move.size(), 2u);
    // The coach's arrow slides over the lit line: where it lies, it is drawn over the gem.
    const engine::Rectangle arrow = coach.arrow()->getBounds(stage.get());
    for (const auto& gems : move)
        for (const auto& gem : gems) {
            const engine::Rectangle drawn = gem->getBounds(stage.get());
            const int x = int(drawn.x + drawn.width / 2), y = int(drawn.y + drawn.height / 2);
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-24, -24}, {24, 24}, {-24, 24}, {24, -24}}) {
                if (arrow.contains(x + dx, y + dy)) continue;
                EXPECT_EQ(brightness(hint, x + dx, y + dy), brightness(undimmed, x + dx, y + dy))
                    << "the hinted gem at " << x << ", " << y << " is lit across";
            }
        }
    EXPECT_LT(brightness(hint, 150, 250) * 2, brightness(undimmed, 150, 250)) << "the rest is dimmed";
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// The text field showing the text, anywhere under the container; none if there is none.
std::shared_ptr<engine::TextField> findText(engine::DisplayObjectContainer& container, std::string_view text) {
    for (int i = 0; i < container.numChildren(); ++i) {
        const auto child = container.getChildAt(i);
        if (auto field = std::dynamic_pointer_cast<engine::TextField>(child); field && field->text() == text) return field;
        if (auto* inner = child->asContainer())
            if (auto found = findText(*inner, text)) return found;
    }
    return nullptr;
}

int brightness(const Rgba& p) { return p.r + p.g + p.b; }

// The defence lesson drawn: once the shield has reached Emily's bar the coach holds the battle
// and lights the bar, which shows the shield's blue: the whole bar, not the hourglass beside
// it; the rest is dimmed. The name of the spell cast rises whole into view while the battle is
// held.
TEST_F(BattleSceneRenderTest, TheDefenceLessonLightsTheShieldOnTheBar) {
    auto host = startTutorial("level-tutorial-03");
    ASSERT_TRUE(host);
    TutorialController& coach = *host->tutorial();
    const auto& player = host->battleManager()->playerManager()->playerList().front();
    auto at = [&](std::string_view name) { return coach.currentStep() && coach.currentStep()->stepName() == name; };
    // As a player follows the lesson: on with the cards, the lit swap, the lit spell.
    ASSERT_TRUE(followTheCoach(*host, 120, "defensive", [&] { return coach.pointer() == 6 && at("CONTINUE"); }));
    ASSERT_TRUE(coach.paused());
    // The spell's name, on its way up when the coach held the battle, rises on into view.
    const std::string name = Text::byKey("SKILL-EMILY-DEFENSIVE-NAME");
    double highest = HEIGHT * 2;
    for (int frame = 0; frame < 60; ++frame) {
        if (auto field = findText(*stage, name)) highest = std::min(highest, field->getBounds(stage.get()).y + field->height() / 2);
        step();
    }
    EXPECT_LE(highest + FloatingText::INFO_TEXT_SIZE / 2, HEIGHT) << name << " never stood whole on the screen";
    const engine::PixelBuffer lit = draw("tutorial-defence-shield");
    ASSERT_EQ(coach.cutOuts().size(), 1u);
    const engine::Rectangle bar = coach.cutOuts().front();
    EXPECT_LT(bar.y, 100) << "the bar in the header";
    EXPECT_GT(player->shield(), 0);
    const int x0 = int(bar.x - LayoutHelper::getShiftX()), y0 = int(bar.y);
    EXPECT_GT(countNear(lit, x0, y0, x0 + int(bar.width), y0 + int(bar.height), Rgba{0x26, 0x9D, 0xF9, 0xFF}, 60), 100)
        << "the shield's blue shows on the lit bar";
    coach.layer()->setVisible(false);
    const engine::PixelBuffer undimmed = draw("tutorial-defence-undimmed");
    coach.layer()->setVisible(true);
    EXPECT_LT(brightness(pixelAt(lit, 512, 400)) * 2, brightness(pixelAt(undimmed, 512, 400))) << "the board is dimmed";
    // Every pixel of the player's bar (its red health and blue shield, left of the hourglass) is
    // as bright lit as undimmed; the hourglass itself is dimmed.
    int barPixels = 0, dimmedBarPixels = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 150; x < WIDTH / 2 - 40; ++x) {
            const Rgba p = pixelAt(undimmed, x, y);
            const bool red = p.r > 200 && p.g < 60 && p.b < 60, blue = p.b > 200 && p.r < 80 && p.g > 120 && p.g < 190;
            if (!red && !blue) continue;
            ++barPixels;
            dimmedBarPixels += brightness(pixelAt(lit, x, y)) * 10 < brightness(p) * 9;
        }
    EXPECT_GT(barPixels, 1000);
    EXPECT_EQ(dimmedBarPixels, 0) << "of " << barPixels << " pixels of the bar";
    int hourglassDimmed = 0;
    for (int y = 10; y < 50; y += 2)
        for (int x = WIDTH / 2 - 20; x < WIDTH / 2 + 20; x += 2)
            hourglassDimmed += brightness(pixelAt(lit, x, y)) * 3 < brightness(pixelAt(undimmed, x, y)) * 2;
    EXPECT_GT(hourglassDimmed, 100) << "the hourglass is dimmed";
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// Blasts running when the coach holds the battle stay where they are, under its card: the
// card's text reads as it did before them, and the blasts show beside it.
TEST_F(BattleSceneRenderTest, TheCoachsCardDrawsOverTheBlastsItsPauseHolds) {
    auto host = startTutorial("level-tutorial-07");
    ASSERT_TRUE(host);
    TutorialController& coach = *host->tutorial();
    ASSERT_TRUE(runUntil([&] { return coach.shownCard() != nullptr && coach.paused(); }, 5));
    for (int frame = 0; frame < 45; ++frame) step();
    const engine::PixelBuffer before = draw("tutorial-card-before-blasts");
    // The card's text.
    auto shown = std::dynamic_pointer_cast<TutorialCard>(coach.shownCard());
    ASSERT_TRUE(shown && shown->textField());
    const engine::Rectangle card = shown->textField()->getBounds(stage.get());
    IGameEngine& engine = *host->minigame()->engine();
    // Blasts on the cells under the card's middle, set off while the battle runs, then held.
    auto& bus = CustomEventDispatcher::instance();
    bus.dispatchEventWith(TutorialController::RESUME);
    int blasts = 0;
    for (const auto& cell : engine.engineSettings()->nodesList()) {
        if (!cell) continue;
        const engine::Point p = cell->globalPosition();
        if (std::abs(p.y - (card.y + card.height / 2)) > 40 || std::abs(p.x - (card.x + card.width / 2)) > 160) continue;
        Match3LogicEvent blast(Match3LogicEvent::EXPLOSION_ANIM);
        blast.addParameter("type", std::string(blasts % 2 ? ExplosionController::BOMB : ExplosionController::POWER_BLOCK));
        blast.addParameter("rotation", 0.0);
        blast.addParameter("globalPosition", engine::Value::object({{"x", p.x}, {"y", p.y}}));
        blast.addParameter("delay", 0.0);
        engine.eventDispatcher()->dispatchEvent(blast);
        ++blasts;
    }
    ASSERT_GT(blasts, 2);
    step(0.15);
    bus.dispatchEventWith(TutorialController::PAUSE);
    step(1);
    dynamic_cast<EffectsController&>(*host->minigame()->effectsController()).stopAllEffects();  // no shake
    const engine::PixelBuffer held = draw("tutorial-card-over-blasts");
    int glyphs = 0, glyphsChanged = 0, changedBeside = 0;
    for (int y = 60; y < HEIGHT - 100; ++y)
        for (int x = 0; x < WIDTH; ++x) {
            const Rgba p = pixelAt(before, x, y), q = pixelAt(held, x, y);
            const int change = std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
            if (card.contains(x, y)) {
                // The white of the letters' cores.
                if (p.r > 245 && p.g > 245 && p.b > 245) {
                    ++glyphs;
                    glyphsChanged += change > 30;
                }
            } else {
                changedBeside += change > 100;
            }
        }
    EXPECT_GT(glyphs, 300);
    EXPECT_EQ(glyphsChanged, 0) << "the card's text reads as before";
    EXPECT_GT(changedBeside, 200) << "the held blasts show beside the card";
}

// Every lesson on the drawn battle, played as a new player follows the coach: each script runs
// to its last step (or to the battle's end) without ever holding the player locked with nothing
// to do (no card to go on), and the battle then goes on to its end with nothing held or locked.
TEST_F(BattleSceneRenderTest, EveryTutorialLessonPlaysThroughOnTheDrawnBattle) {
    struct Lesson {
        const char* level;
        const char* castUseType;  // the spell the lesson teaches
    };
    const Lesson lessons[] = {{"level-tutorial-07", "offensive"}, {"level-tutorial-01", "offensive"},
                              {"level-tutorial-02", "offensive"}, {"level-tutorial-03", "defensive"},
                              {"level-tutorial-04", "control"},   {"level-tutorial-05", "ultimate"},
                              {"level-tutorial-06", "offensive"}};
    // A swap or a cast every few seconds, as a newcomer finds them; the lesson's spell is cast
    // when the coach lights it.
    constexpr double NEWCOMERS_PACE = 2.5;
    // Each lesson from where the lesson before left the platform chance, as in one process; then
    // each from the same chance, as a first run of it. In one process the defence lesson once
    // reached a board where gems its last steps froze looked free after a swap yet were refused,
    // and the computer proposed one of them at every settle of its turns until the test's limit.
    for (const bool freshChance : {false, true}) {
        SCOPED_TRACE(freshChance ? "each lesson from the same platform chance" : "each from where the one before left it");
        platformRandom = Random{12345};
        for (const Lesson& lesson : lessons) {
            SCOPED_TRACE(lesson.level);
            logLines.clear();
            if (freshChance) platformRandom = Random{12345};
            auto host = startTutorial(lesson.level);
            ASSERT_TRUE(host);
            TutorialController& coach = *host->tutorial();
            // How long the coach held the player with nothing to do: locked, and no card to go on.
            double held = 0, longestHeld = 0;
            auto over = [&] {
                const bool idle = coach.locked() && !(coach.currentStep() && coach.currentStep()->stepName() == "CONTINUE");
                held = idle ? held + FRAME : 0;
                longestHeld = std::max(longestHeld, held);
                return !coach.currentStep();
            };
            ASSERT_TRUE(followTheCoach(*host, 600, lesson.castUseType, over, NEWCOMERS_PACE, true));
            EXPECT_LT(longestHeld, 10) << "the coach held the player locked, waiting";
            const std::vector<std::string> triggered = stepsTriggered();
            // A lesson whose later steps wait for the turns to pass may see the dummy fall first
            // (the dummy's pace is its own); it must never stop anywhere else.
            EXPECT_TRUE(!coach.currentStep() || host->battleManager()->gameEnded())
                << "the lesson stopped after " << triggered.size() << " steps, at "
                << (triggered.empty() ? std::string("none") : triggered.back());
            draw(std::string(lesson.level) + "-over");
            ASSERT_TRUE(followTheCoach(*host, 900, lesson.castUseType, {}, NEWCOMERS_PACE, true)) << "the battle did not end";
            EXPECT_FALSE(coach.paused());
            EXPECT_FALSE(coach.locked());
            controllers->cleanControllerByName(ControllerConfig::BATTLE_SCENE_CONTROLLER);
            stage->removeChildren();
        }
    }
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

// A hint list on the drawn battle: a match of four made on the player's turn holds the battle
// with the merchant's card, the four matched gems lit and the rest dimmed.
TEST_F(BattleSceneRenderTest, AMatchOfFoursHintLightsTheMatchedGems) {
    VortalisTheme::create();
    stage->addChild(gameView);
    auto host = enterBattle(practiceConfig());
    ASSERT_TRUE(host && host->battleStarted());
    ASSERT_TRUE(runUntil([&] {
        const auto& current = host->battleManager()->playerManager()->currentPlayer();
        return current && current->userControlled() && !host->minigame()->anyActionsInProgress();
    }, 60));
    auto coach = std::make_shared<TutorialController>(std::nullopt, std::vector<std::string>{"powerBlockCreated"});
    coach->init(host->minigame()->engine(), gameView.get(), host->minigame(), true);
    // Four cells of the middle row.
    const auto& cells = host->minigame()->engine()->engineSettings()->nodesList();
    std::vector<std::shared_ptr<Node>> row;
    for (const auto& cell : cells)
        if (cell && cell->block() && std::abs(cell->globalPosition().y - cells[24]->globalPosition().y) < 2 && row.size() < 4)
            row.push_back(cell);
    ASSERT_EQ(row.size(), 4u);
    engine::Value matched = engine::Value::array();
    for (const auto& cell : row) matched.push(engine::Value(double(cell->id())));
    TutorialEvent event("LONG_MATCH|4|none", matched);
    host->minigame()->engine()->eventDispatcher()->dispatchEvent(event);
    ASSERT_TRUE(coach->paused());
    step(1);
    const engine::PixelBuffer lit = draw("tutorial-hint-long-match");
    coach->layer()->setVisible(false);
    const engine::PixelBuffer undimmed = draw("tutorial-hint-long-match-undimmed");
    coach->layer()->setVisible(true);
    for (const auto& cell : row) {
        const engine::Rectangle drawn = cell->block()->getBounds(stage.get());
        const int x = int(drawn.x + drawn.width / 2), y = int(drawn.y + drawn.height / 2);
        EXPECT_EQ(brightness(pixelAt(lit, x, y)), brightness(pixelAt(undimmed, x, y))) << "matched gem at " << x << ", " << y;
    }
    std::shared_ptr<Node> top;
    for (const auto& cell : cells)
        if (cell && cell->block() && (!top || cell->globalPosition().y < top->globalPosition().y)) top = cell;
    ASSERT_TRUE(top);
    const engine::Rectangle other = top->block()->getBounds(stage.get());
    const int x = int(other.x + other.width / 2), y = int(other.y + other.height / 2);
    EXPECT_LT(brightness(pixelAt(lit, x, y)) * 2, brightness(pixelAt(undimmed, x, y))) << "another gem is dimmed";
    coach->clean();
}

}  // namespace
}  // namespace vortalis::test

namespace vortalis::test {
namespace {

class CoachRenderTest : public BattleSceneRenderTest {
protected:
    // A battle against the computer on the screen, settled on the player's turn. The turn must
    // be under way: its opening check of the board comes first, and a gem changed before it
    // that lines up a group would burst there, under a spotlight already cut.
    std::shared_ptr<BattleSceneController> settledBattle() {
        VortalisTheme::create();
        stage->addChild(gameView);
        auto host = enterBattle(practiceConfig());
        EXPECT_TRUE(host && host->battleStarted());
        if (!host) return nullptr;
        EXPECT_TRUE(runUntil([&] {
            const auto& players = *host->battleManager()->playerManager();
            const auto& current = players.currentPlayer();
            return current && current->userControlled() && players.turnUnderWay() &&
                   !host->minigame()->anyActionsInProgress();
        }, 60));
        return host;
    }
    void frames(double seconds) {
        for (double t = 0; t < seconds; t += FRAME) step();
    }
};

// Every card drawn over a battle with the real art and strings: its text whole inside its field
// (the letters' white there, none cut off at its edges), and its OK where it has one.
TEST_F(CoachRenderTest, EveryCardIsDrawnWithItsTextWhole) {
    auto host = settledBattle();
    ASSERT_TRUE(host);
    struct Case {
        const char* variant;
        const char* key;
    };
    const Case cases[] = {
        {"upper", "tut-06-02"},       {"lower", "tut-02-01"},         {"swap", "tut-03-04"},
        {"swapbigface", "tut-02-05"}, {"tut-01-01", "tut-01-01"},     {"tut-01-02", "tut-01-02"},
        {"tut-01-04", "tut-01-04"},   {"tut-01-06", "tut-01-06"},     {"tut-07-01", "tut-07-01"},
        {"tut-07-02", "tut-07-02"},   {"tut-07-03", "tut-07-03"},     {"tut-07-04", "tut-07-04"},
        {"tut-07-05", "tut-07-05"},   {"tut-07-06", "tut-07-06"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.variant);
        auto card = TutorialCard::create(c.variant, Text::byKey(c.key));
        ASSERT_TRUE(card);
        stage->addChild(card);
        card->startAnims();
        frames(2.5);
        const engine::PixelBuffer shot = draw(std::string("tutorial-card-") + c.variant);
        const engine::Rectangle box = card->textField()->getBounds(stage.get());
        const engine::Rectangle glyphs = card->textField()->textBounds();
        EXPECT_GT(glyphs.width, 100) << "the text is laid out";
        EXPECT_LE(glyphs.right(), card->textField()->boxWidth() + 0.5) << "nothing passes the field's edge";
        EXPECT_LE(glyphs.bottom(), card->textField()->boxHeight() + 0.5);
        const int white = countNear(shot, std::max(0, int(box.x)), std::max(0, int(box.y)), int(box.right()),
                                    int(box.bottom()), Rgba{0xFF, 0xFF, 0xFF, 0xFF}, 40);
        EXPECT_GT(white, 100) << "the letters are drawn";
        if (card->okButton()) {
            const engine::Rectangle ok = card->okButton()->getBounds(stage.get());
            EXPECT_LE(ok.right(), WIDTH);
            EXPECT_LE(ok.bottom(), HEIGHT);
            EXPECT_TRUE(countNear(shot, int(ok.x), int(ok.y), int(ok.right()), int(ok.bottom()), Rgba{0x2c, 0x7e, 0x36, 0xFF}, 60) > 200)
                << "the OK is drawn";
        }
        card->removeFromParent(true);
    }
}

// The skills card shows the short tutorial's skills on their slots: each labelled by its raw use
// type, a passive by its own picture, the others by their first mana type's gem over its disc
// (Emily's ultimate costs two types, so one gem); a slot without a skill keeps its label hidden.
TEST_F(CoachRenderTest, TheSkillsCardShowsTheTutorialsSkillsOnTheirSlots) {
    auto host = settledBattle();
    ASSERT_TRUE(host);
    auto card = TutorialCard::create("tut-07-02", Text::byKey("tut-07-02"));
    ASSERT_TRUE(card && card->layout() && card->spells());
    stage->addChild(card);
    card->startAnims();
    frames(2.5);
    draw("tutorial-card-skills");
    std::vector<std::string> labels;
    for (const auto& label : card->skillLabels()) {
        labels.push_back(std::dynamic_pointer_cast<engine::TextField>(label)->text());
        EXPECT_EQ(label->alpha(), 1) << labels.back() << " faded in";
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"offensive", "control", "ultimate", "passive"}));
    auto* spells = card->spells()->asContainer();
    ASSERT_TRUE(spells);
    auto child = [&](const char* name) {
        for (int i = 0; i < spells->numChildren(); ++i)
            if (spells->getChildAt(i)->name() == name) return spells->getChildAt(i);
        return std::shared_ptr<engine::DisplayObject>();
    };
    ASSERT_TRUE(child("defensiveText"));
    EXPECT_EQ(child("defensiveText")->alpha(), 0) << "no defensive skill in the lesson";
    EXPECT_EQ(child("icons")->asContainer()->numChildren(), 4) << "three gems and the passive's picture";
    EXPECT_EQ(child("mana")->asContainer()->numChildren(), 3) << "a disc under each gem";
    // The ultimate's gem is its first type's: water's frame (0) of the gem sequence, 35 above.
    const auto gems = child("icons")->asContainer();
    const engine::Point ultimate = spells->globalToLocal(
        std::dynamic_pointer_cast<engine::DisplayObjectContainer>(child("ultimate"))->getChildAt(0)->localToGlobal({0, 0}));
    bool waterGemAbove = false;
    for (int i = 0; i < gems->numChildren(); ++i) {
        auto image = std::dynamic_pointer_cast<engine::Image>(gems->getChildAt(i));
        if (image && std::abs(image->x() - ultimate.x) < 1 && std::abs(image->y() - (ultimate.y - 35)) < 1)
            waterGemAbove = image->texture() == GameAssetManager::instance().getTexture("spellIconGem0");
    }
    EXPECT_TRUE(waterGemAbove);
    card->removeFromParent(true);
}

// The swap-pair spotlight over the drawn board, for pairs across and down, in the board's
// corners, along its edges and in its middle: on the picture, each gem of the pair shows as it
// does with the coach hidden, across its whole face, and the gems beside the pair are dimmed.
// The pair is marked by two properties no gem has, so the board keeps its gems and colours.
TEST_F(CoachRenderTest, TheSwapPairSpotlightLightsItsGemsWhereTheyAreDrawn) {
    auto host = settledBattle();
    ASSERT_TRUE(host);
    auto& engine = *host->minigame()->engine();
    // The board's cells by column and row, as the screen shows them.
    std::vector<double> columns, rows;
    auto addOnce = [](std::vector<double>& list, double value) {
        if (std::none_of(list.begin(), list.end(), [&](double v) { return std::abs(v - value) < 2; })) list.push_back(value);
    };
    const auto& cells = engine.engineSettings()->nodesList();
    for (const auto& cell : cells)
        if (cell) {
            addOnce(columns, cell->globalPosition().x);
            addOnce(rows, cell->globalPosition().y);
        }
    std::sort(columns.begin(), columns.end());
    std::sort(rows.begin(), rows.end());
    ASSERT_GE(columns.size(), 5u);
    ASSERT_GE(rows.size(), 5u);
    const int lastColumn = int(columns.size()) - 1, lastRow = int(rows.size()) - 1;
    auto gemAt = [&](int column, int row) -> BlockPtr {
        for (const auto& cell : cells)
            if (cell && std::abs(cell->globalPosition().x - columns[column]) < 2 && std::abs(cell->globalPosition().y - rows[row]) < 2)
                return cell->block();
        return nullptr;
    };
    struct PairCase {
        const char* name;
        int column, row;  // the first gem; the second is right of it, or below it
        bool down;
    };
    const PairCase cases[] = {
        {"across, top left corner", 0, 0, false},
        {"across, bottom right corner", lastColumn - 1, lastRow, false},
        {"down, top right corner", lastColumn, 0, true},
        {"down, bottom left corner", 0, lastRow - 1, true},
        {"across, middle", lastColumn / 2, lastRow / 2, false},
        {"down, middle", lastColumn / 2, lastRow / 2, true},
    };
    constexpr const char* FIRST = "LIT_FIRST";
    constexpr const char* SECOND = "LIT_SECOND";
    for (const PairCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int column2 = c.down ? c.column : c.column + 1, row2 = c.down ? c.row + 1 : c.row;
        const BlockPtr first = gemAt(c.column, c.row), second = gemAt(column2, row2);
        ASSERT_TRUE(first && second);
        first->addProperty(FIRST);
        second->addProperty(SECOND);
        ASSERT_EQ(std::count_if(cells.begin(), cells.end(), [&](const auto& cell) {
                      return cell && cell->block() && (cell->block()->hasProperty(FIRST) || cell->block()->hasProperty(SECOND));
                  }), 2) << "only the pair is marked";
        auto lit = std::make_shared<TutorialStep>("ACTIONS_COMPLETE");
        lit->addCommand("MASK");
        lit->addHighlight(std::string("HIGHLIGHT_SWAP_PAIR:") + SECOND + ":" + FIRST);
        auto coach = std::make_shared<TutorialController>(TutorialSteps{lit, std::make_shared<TutorialStep>("CONTINUE")});
        coach->init(host->minigame()->engine(), host->view()->tutorialContainer(), host->minigame(), true);
        TutorialEvent settled("ACTIONS_COMPLETE");
        engine.eventDispatcher()->dispatchEvent(settled);
        EXPECT_EQ(coach->cutOuts().size(), 2u);
        frames(0.6);  // the dim's zoom
        const std::string picture = std::string("tutorial-swap-pair-") + (c.down ? "down-" : "across-") +
                                    std::to_string(c.column) + "-" + std::to_string(c.row);
        const engine::PixelBuffer shot = draw(picture);
        coach->layer()->setVisible(false);
        const engine::PixelBuffer undimmed = draw(picture + "-undimmed");
        coach->layer()->setVisible(true);
        // Brightness summed over the centre and four points near the corners of a gem's face.
        auto across = [&](const engine::PixelBuffer& picture, const BlockPtr& gem) {
            const engine::Rectangle drawn = gem->getBounds(stage.get());
            const int x = int(drawn.x + drawn.width / 2), y = int(drawn.y + drawn.height / 2);
            const int reach = int(drawn.width * 0.35);
            int sum = 0;
            for (const auto& [dx, dy] : {std::pair{0, 0}, {-reach, -reach}, {reach, reach}, {-reach, reach}, {reach, -reach}})
                sum += brightness(pixelAt(picture, x + dx, y + dy));
            return sum;
        };
        for (const BlockPtr& gem : {first, second}) EXPECT_EQ(across(shot, gem), across(undimmed, gem)) << "a gem of the pair is lit";
        // Beyond each end of the pair, and beside it, where the board has a cell.
        const int beyondColumn = c.down ? c.column : (c.column > 0 ? c.column - 1 : column2 + 1);
        const int beyondRow = c.down ? (c.row > 0 ? c.row - 1 : row2 + 1) : c.row;
        const int besideColumn = c.down ? (c.column > 0 ? c.column - 1 : c.column + 1) : c.column;
        const int besideRow = c.down ? c.row : (c.row > 0 ? c.row - 1 : c.row + 1);
        for (const auto& [column, row] : {std::pair{beyondColumn, beyondRow}, {besideColumn, besideRow}}) {
            const BlockPtr other = gemAt(column, row);
            ASSERT_TRUE(other);
            EXPECT_LT(across(shot, other) * 2, across(undimmed, other)) << "the gem at column " << column << ", row " << row << " is dimmed";
        }
        coach->clean();
        first->removeProperty(FIRST);
        second->removeProperty(SECOND);
        frames(0.1);
    }
}

// A step's own text in the coach's box over a swap-pair spotlight: the marked words are drawn in
// their colour, the rest in white, and the two lit gems stay undimmed.
TEST_F(CoachRenderTest, TheTextBoxDrawsItsColouredWordsInTheirColour) {
    auto host = settledBattle();
    ASSERT_TRUE(host);
    auto& engine = *host->minigame()->engine();
    const MoveList swaps = engine.engineSettings()->refillLogic()->getAvailableSwaps();
    ASSERT_GT(swaps.size(), 12u);
    const BlockPtr amplifier = engine.replaceBlock(swaps[12][0], "block-amplifier");
    const BlockPtr power = engine.replaceBlock(swaps[12][1], "block-firePower");
    ASSERT_TRUE(amplifier && power);
    auto lit = std::make_shared<TutorialStep>("ACTIONS_COMPLETE");
    lit->addCommand("MASK");
    lit->addHighlight("HIGHLIGHT_SWAP_PAIR:MATCH_ALL:MATCH_ACTION");
    lit->setText("Swap <font color='0xFFD24A'>the amplifier and the power gem</font> to blast them both.");
    auto coach = std::make_shared<TutorialController>(TutorialSteps{lit, std::make_shared<TutorialStep>("CONTINUE")});
    coach->init(host->minigame()->engine(), host->view()->tutorialContainer(), host->minigame(), true);
    TutorialEvent settled("ACTIONS_COMPLETE");
    engine.eventDispatcher()->dispatchEvent(settled);
    ASSERT_EQ(coach->cutOuts().size(), 2u);
    frames(1.5);
    const engine::PixelBuffer shot = draw("tutorial-text-box-span");
    coach->layer()->setVisible(false);
    const engine::PixelBuffer undimmed = draw("tutorial-text-box-span-undimmed");
    coach->layer()->setVisible(true);
    ASSERT_TRUE(coach->textBoxVisible());
    EXPECT_EQ(coach->textField()->text(), "Swap the amplifier and the power gem to blast them both.");
    const engine::Rectangle box = coach->textField()->getBounds(stage.get());
    const int x0 = int(box.x), y0 = int(box.y), x1 = int(box.right()), y1 = int(box.bottom());
    EXPECT_GT(countNear(shot, x0, y0, x1, y1, Rgba{0xFF, 0xD2, 0x4A, 0xFF}, 30), 80) << "the marked words in their gold";
    EXPECT_GT(countNear(shot, x0, y0, x1, y1, Rgba{0xFF, 0xFF, 0xFF, 0xFF}, 30), 60) << "the others in white";
    for (const BlockPtr& gem : {amplifier, power}) {
        const engine::Rectangle drawn = gem->getBounds(stage.get());
        const int x = int(drawn.x + drawn.width / 2), y = int(drawn.y + drawn.height / 2);
        EXPECT_EQ(brightness(pixelAt(shot, x, y)), brightness(pixelAt(undimmed, x, y))) << "a lit gem is not dimmed";
        EXPECT_FALSE(box.contains(x, y)) << "the box stands clear of the lit gems";
    }
    coach->clean();
}

}  // namespace
}  // namespace vortalis::test
