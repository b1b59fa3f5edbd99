#include "minigames/common/effects/EffectsController.h"

#include <cmath>
#include <functional>
#include <string_view>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/LayoutHelper.h"
#include "minigames/StageAnchors.h"
#include "minigames/common/actions/ChargeSpellWithMana.h"
#include "controller/JugglerController.h"
#include "minigames/common/abilities/AbilitiesController.h"
#include "minigames/common/abilities/ActiveAbility.h"
#include "minigames/common/explosions/ExplosionController.h"
#include "minigames/common/observer/SetupCommands.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/managers/display/BlockAssets.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/players/spells/Spell.h"
#include "tests/support/BattleFixture.h"
#include "tests/support/CharacterAnimationDouble.h"
#include "minigames/common/actions/ChangeRefillDirecton.h"
#include "minigames/common/actions/CollectAllHeatedGems.h"
#include "minigames/common/actions/CoverBottomBoard.h"
#include "minigames/common/actions/DamageFireStrike.h"
#include "minigames/common/actions/DamageHeatStrike.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/common/actions/DamageKnifeStrike.h"
#include "minigames/common/actions/DamageLeafStrike.h"
#include "minigames/common/actions/DamagePlasmaStrike.h"
#include "minigames/common/actions/DamageReflectStrike.h"
#include "minigames/common/actions/DamageStrike.h"
#include "minigames/common/actions/DamageVoidStrike.h"
#include "minigames/common/actions/DamageStrikeBase.h"
#include "minigames/common/actions/DimBoardArea.h"
#include "minigames/common/actions/LockBoardArea.h"
#include "minigames/common/actions/ProjectileToss.h"
#include "minigames/players/PlayerManager.h"
#include "utils/assets/CustomAssetManager.h"
#include "utils/assets/GameAssetManager.h"
#include "engine/assets/AssetManager.h"
#include "engine/core/UnseededRandom.h"
#include "engine/display/Texture.h"
#include "tests/support/DescriptionTesting.h"
#include "tests/support/GemAtlasFixture.h"
#include "tests/support/ParticleTesting.h"

namespace vortalis::test {
namespace {

constexpr std::string_view BOARD = "YBGPB\nYGBYP\nRRGRP\nYPBGY\nBYPBG";

constexpr std::string_view SKILLS = R"([
  {"typeId": "skill-hold", "behavior_list": {"Skill": {"useType": "offensive", "cost": [{"type": "fire", "value": 3}],
    "outcome": [{"actions": [{"actionName": "Hold"}]}]}}},
  {"typeId": "skill-two", "behavior_list": {"Skill": {"useType": "control",
    "cost": [{"type": "earth", "value": 3}, {"type": "air", "value": 3}],
    "outcome": [{"actions": [{"actionName": "Hold"}]}]}}}
])";

// The shared emitters of the top layer, bottom to top, as the controller builds them.
enum SharedEmitter { BUBBLES, LINE, RING, ORBIT_RING, ORBIT_STAR, GLOW, BURST, SHARED_EMITTERS };

// A displayed battle with the real effects controller; A's spells start ready when `ready`.
class EffectsBattle {
public:
    explicit EffectsBattle(bool ready = false, std::vector<std::string> skillsB = {"skill-hold"},
                           BoardSetupFactory boardSetup = {}) {
        LayoutHelper::setStageSize(1024, 576);
        BattleOptions options;
        options.board = std::string(BOARD);
        options.descriptions = std::string(SKILLS);
        options.skillsA = ready ? std::vector<std::string>{"skill-hold:1", "skill-two:1"}
                                : std::vector<std::string>{"skill-hold", "skill-two"};
        options.skillsB = std::move(skillsB);
        options.effectsController = [] { return EffectsController::create(); };
        options.boardContainer = board.get();
        options.boardSetup = std::move(boardSetup);
        battle = std::make_unique<BattleFixture>(std::move(options));
        // The end fade's gradient lives in the common scene.
        auto common = vortalis::CustomAssetManager::create();
        common->addTexture(std::string(EffectsController::END_FADE_TEXTURE),
                           engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255)));
        GameAssetManager::instance().setAssetManager(GameAssetManager::COMMON, common);
        stage->addChild(board);
        stage->addChild(effects().bottomLayerShared());
        stage->addChild(effects().topLayerShared());
        effects().addShakeLayer(board);
    }

    EffectsController& effects() const { return *static_cast<EffectsController*>(battle->minigame->effectsController()); }
    engine::DisplayObjectContainer& top() const { return *effects().topLayer(); }
    engine::ParticleSystem& shared(SharedEmitter which) const {
        return *std::static_pointer_cast<engine::ParticleSystem>(top().getChildAt(which));
    }
    int particles(SharedEmitter which) const { return shared(which).numParticles(); }
    void advance(double seconds) const { battle->advance(seconds); }
    BlockPtr gem(int column, int row) const { return battle->node(column, row)->block(); }

    GemAtlasFixture atlas;
    std::shared_ptr<engine::DisplayObjectContainer> stage = engine::DisplayObjectContainer::create();
    std::shared_ptr<engine::DisplayObjectContainer> board = engine::DisplayObjectContainer::create();
    std::unique_ptr<BattleFixture> battle;
    ~EffectsBattle() { GameAssetManager::resetInstance(); }
};

// The headless board with the game's display: the board's layers on the battle's board
// container, so that a cell's and a gem's place on the stage follow the layers wherever they
// are moved.
class DisplayedBoardSetup : public HeadlessBoardSetup {
public:
    DisplayedBoardSetup(IGameEngine& engine, MinigameSettings& settings)
        : HeadlessBoardSetup(engine, settings), _game(engine, settings) {}
    void setupDisplayManager() override { _game.setupDisplayManager(); }
    void setupDisplay(engine::DisplayObjectContainer* container) override { _game.setupDisplay(container); }

private:
    SetupCommands _game;
};

// A displayed battle whose drawn gems stand on the board's layer.
std::unique_ptr<EffectsBattle> battleOnDisplayedBoard() {
    auto fx = std::make_unique<EffectsBattle>(false, std::vector<std::string>{"skill-hold"},
                                              [](IGameEngine& engine, MinigameSettings& settings) {
                                                  return std::make_unique<DisplayedBoardSetup>(engine, settings);
                                              });
    IEngineSettings& settings = fx->battle->settings();
    for (const NodePtr& cell : settings.nodesList())
        if (cell && cell->block()) settings.displayManager()->displayBlock(cell->block());
    return fx;
}

engine::Point centreOf(const EffectsBattle& fx, int column, int row) { return fx.battle->node(column, row)->globalPosition(); }

// Where a piece on the top layer shows its head: a projectile's place, or where an emitter
// emits.
engine::Point headOf(const engine::DisplayObject& piece) {
    if (const auto* emitter = dynamic_cast<const engine::ParticleSystem*>(&piece))
        return {emitter->x() + emitter->emitterX(), emitter->y() + emitter->emitterY()};
    return {piece.x(), piece.y()};
}

// ---- Every effect of the contract --------------------------------------------------------

struct EffectCase {
    const char* name;
    std::function<void(EffectsBattle&)> request;
    // The shared emitter that shows it, or SHARED_EMITTERS for an object of its own.
    SharedEmitter shownBy;
    // Seconds before anything shows, and when it shows at the latest.
    double delay;
    // Objects of its own added to the top layer, and whether they stay until the battle's end.
    int added;
    bool addedStays;
};

const EffectCase kEffectCases[] = {
    {"gem burst on a fading gem",
     [](EffectsBattle&) {
         CustomEventDispatcher::instance().dispatchEventWith(
             Block::BLOCK_DESTROY_EFFECT, false,
             json(R"({"position": {"x": 300, "y": 200}, "type": "water"})"));
     },
     BURST, 0, 0, false},
    {"destroy line after its delay",
     [](EffectsBattle& fx) { fx.effects().addDestroyLineEffect(centreOf(fx, 2, 2), {0, 5}, 3.0, 0.5); }, LINE, 0.5, 0,
     false},
    {"destroy ring after its delay",
     [](EffectsBattle& fx) { fx.effects().addDestroyCircleEffect(centreOf(fx, 2, 2), 3, 0.5); }, RING, 0.5, 0, false},
    {"spell-ready glow", [](EffectsBattle& fx) { fx.effects().addSpellReadyNowEffect({120, 480}); }, GLOW, 0, 0, false},
    {"immune cloud from the spell's button",
     [](EffectsBattle& fx) { fx.effects().showImune(*fx.battle->a->spells().front()); }, SHARED_EMITTERS, 0, 1, true},
    {"end sequence fade", [](EffectsBattle& fx) { fx.effects().endGameEffect(centreOf(fx, 2, 2)); }, SHARED_EMITTERS,
     0, 1, true},
};

TEST(EffectsController, EachEffectShowsOnTheTopLayerAndGoesAtClean) {
    for (const auto& c : kEffectCases) {
        SCOPED_TRACE(c.name);
        EffectsBattle fx;
        fx.battle->start();
        const int before = fx.top().numChildren();
        ASSERT_EQ(before, SHARED_EMITTERS);
        c.request(fx);
        if (c.delay > 0) {
            fx.advance(c.delay - 0.1);
            if (c.shownBy != SHARED_EMITTERS) {
                EXPECT_EQ(fx.particles(c.shownBy), 0) << "nothing before the delay";
            }
        }
        fx.advance(0.2);
        EXPECT_EQ(fx.top().numChildren(), before + c.added);
        if (c.shownBy != SHARED_EMITTERS) {
            EXPECT_GT(fx.particles(c.shownBy), 0);
        }
        for (int i = before; i < fx.top().numChildren(); ++i) EXPECT_TRUE(fx.top().getChildAt(i)->visible());

        // Shared emitters empty out on their own; objects of their own stay to the battle's end.
        fx.advance(6);
        for (int emitter = 0; emitter < SHARED_EMITTERS; ++emitter)
            EXPECT_EQ(fx.particles(static_cast<SharedEmitter>(emitter)), 0) << "emitter " << emitter;
        EXPECT_EQ(fx.top().numChildren(), before + (c.addedStays ? c.added : 0));

        std::shared_ptr<engine::DisplayObjectContainer> top = fx.effects().topLayerShared();
        std::shared_ptr<engine::DisplayObjectContainer> bottom = fx.effects().bottomLayerShared();
        const std::size_t clockBefore = fx.battle->clocks.clock().size();
        fx.battle->minigame->clean();
        fx.advance(1.0 / 60);
        EXPECT_EQ(top->parent(), nullptr);
        EXPECT_EQ(bottom->parent(), nullptr);
        EXPECT_EQ(top->numChildren(), 0);
        EXPECT_LT(fx.battle->clocks.clock().size(), clockBefore);
    }
}

TEST(EffectsController, BurstTakesTheGemsManaColourAndLineRunsItsFullLength) {
    EffectsBattle fx;
    fx.battle->start();
    SteadyRandom steady(0.5);
    CustomEventDispatcher::instance().dispatchEventWith(Block::BLOCK_DESTROY_EFFECT, false,
                                                        json(R"({"position": {"x": 300, "y": 200}, "type": "fire"})"));
    ASSERT_EQ(fx.particles(BURST), EffectsController::BURST_PARTICLES);
    const auto& burst = fx.shared(BURST).particleAt(0);
    EXPECT_NEAR(burst.color.red, 0xDA / 255.0, 1e-9);
    EXPECT_NEAR(burst.color.green, 0x33 / 255.0, 1e-9);

    // The line sweeps 768 units along the direction, whatever its speed factor, in 1.3312 s.
    const engine::Point from{100, 300};
    fx.effects().addDestroyLineEffect(from, {3, 0}, 10.0, 0);
    fx.advance(EffectsController::LINE_TIME / 2);
    const double halfway = fx.shared(LINE).emitterX();
    EXPECT_GT(halfway, from.x + 768 / 2.0) << "eases out";
    fx.advance(EffectsController::LINE_TIME / 2 + 0.05);
    EXPECT_NEAR(fx.shared(LINE).emitterX(), from.x + 768, 1e-6);
    EXPECT_NEAR(fx.shared(LINE).emitterY(), from.y, 1e-6);
}

// ---- Shake ------------------------------------------------------------------------------

TEST(EffectsController, ShakeAddsUpToItsCapAndComesToRest) {
    EffectsBattle fx;
    fx.battle->start();
    const double shiftX = LayoutHelper::getShiftX();
    fx.effects().addShake(30);
    EXPECT_EQ(fx.effects().shakePower(), 25);
    fx.effects().stopAllEffects();
    fx.effects().addShake(20);
    fx.effects().addShake(20);
    EXPECT_EQ(fx.effects().shakePower(), 25);

    bool moved = false;
    for (int frame = 0; frame < 180 && fx.effects().shakePower() > 0; ++frame) {
        fx.advance(1.0 / 60);
        const double dx = fx.board->x() - shiftX;
        EXPECT_EQ(dx, std::trunc(dx)) << "whole units";
        EXPECT_LE(std::abs(dx), 25);
        moved = moved || dx != 0 || fx.board->y() != 0;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(fx.effects().shakePower(), 0) << "at rest within about 2.25 s";
    EXPECT_EQ(fx.board->x(), shiftX);
    EXPECT_EQ(fx.board->y(), 0);

    // A shake of 1 ends at its first step without a visible move.
    fx.effects().addShake(1);
    fx.advance(1.0 / 60);
    EXPECT_EQ(fx.effects().shakePower(), 0);
    EXPECT_EQ(fx.board->x(), shiftX);
}

// Two bombs of one blast wave explode in the same frame: both show on the bottom layer, and the
// screen shakes once for the frame.
TEST(EffectsController, ExplosionsShowOnTheBottomLayerAndShakeOncePerFrame) {
    EffectsBattle fx;
    for (int frame = 0; frame < 6; ++frame)
        BlockAssets::instance().assetManager()->addTexture(
            std::string(ExplosionController::BLAST_FRAMES) + std::to_string(frame),
            engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255)));
    fx.battle->start();
    ASSERT_NE(fx.effects().explosions(), nullptr);
    for (double x : {200.0, 260.0}) {
        Match3LogicEvent event(Match3LogicEvent::EXPLOSION_ANIM);
        event.addParameter("type", std::string(ExplosionController::BOMB));
        event.addParameter("globalPosition", engine::Value::object({{"x", x}, {"y", 200.0}}));
        fx.battle->engine().eventDispatcher()->dispatchEvent(event);
    }
    EXPECT_EQ(fx.effects().bottomLayer()->numChildren(), 2);
    EXPECT_EQ(fx.effects().shakePower(), 0);
    fx.advance(1.0 / 60);
    // One shake for both, its first step already taken (a seventh off).
    EXPECT_DOUBLE_EQ(fx.effects().shakePower(), EffectsController::EXPLOSION_SHAKE * 6 / 7);
    fx.advance(1.0);
    EXPECT_EQ(fx.effects().bottomLayer()->numChildren(), 0) << "gone once their frames are played";
}

// ---- Warps ------------------------------------------------------------------------------

// Where each gem's picture stands on its layer, row by row.
std::vector<engine::Point> gemPictures(const EffectsBattle& fx) {
    std::vector<engine::Point> at;
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 5; ++column) {
            const auto& picture = fx.gem(column, row)->graphic();
            at.push_back({picture->x(), picture->y()});
        }
    return at;
}

TEST(EffectsController, WarpsPushGemsAwayFromTheirCentre) {
    EffectsBattle fx;
    fx.battle->start();
    fx.battle->runUntilIdle();
    const engine::Point centre = centreOf(fx, 2, 2);
    const auto positions = [&fx] { return gemPictures(fx); };
    const auto rest = positions();
    fx.effects().addWarpCircleEffect(centre, 1, 0, 0.3);
    fx.advance(0.25);
    EXPECT_EQ(positions()[0].x, rest[0].x) << "nothing before the delay";
    fx.advance(0.15);
    const auto pushed = positions();
    const std::size_t corner = 0;  // column 0, row 0: up and to the left of the centre
    EXPECT_LT(pushed[corner].x, rest[corner].x);
    EXPECT_LT(pushed[corner].y, rest[corner].y);
    const std::size_t right = 2 * 5 + 4;  // row 2, column 4
    EXPECT_GT(pushed[right].x, rest[right].x);
    fx.advance(3);

    // A vertical warp line leaves the row through its point alone.
    const auto settled = positions();
    fx.effects().addWarpLineEffect(centre, true, 0, 0);
    fx.advance(0.2);
    const auto lined = positions();
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(lined[2 * 5 + column].y, settled[2 * 5 + column].y) << "row of the point, column " << column;
        EXPECT_EQ(lined[0 * 5 + column].x, settled[0 * 5 + column].x) << "pushed up and down only";
        EXPECT_LT(lined[0 * 5 + column].y, settled[0 * 5 + column].y) << "row above, column " << column;
        EXPECT_GT(lined[4 * 5 + column].y, settled[4 * 5 + column].y) << "row below, column " << column;
    }
}

// ---- Spell orbits and swirls --------------------------------------------------------------

TEST(EffectsController, ReadySpellsOrbitAndBlockedSpellsSwirl) {
    EffectsBattle fx(true);
    fx.battle->start();
    fx.advance(0.5);
    EXPECT_GT(fx.particles(ORBIT_RING), 0);
    EXPECT_GT(fx.particles(ORBIT_STAR), 0);

    // B wards its opponent's offensive spells: A's offensive spell swirls, its control spell not.
    auto ward = ActiveAbility::create("skill-ward", "defensive", fx.battle->minigame.get(),
                                      json(R"({"block": {"type": ["offensive"]},
                                               "limits": {"limitType": "LIMIT_TURNS", "limitValue": 5}})"));
    ward->setOwner(fx.battle->b);
    fx.battle->minigame->abilitiesController()->addLimitedAbility(ward, fx.battle->b);
    const int before = fx.top().numChildren();
    fx.advance(0.2);
    EXPECT_EQ(fx.effects().blockedSpellEffectCount(), 1u);
    ASSERT_EQ(fx.top().numChildren(), before + 1);
    auto swirl = std::static_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(before));
    EXPECT_TRUE(swirl->isEmitting());

    // Unblocked, it fades out and leaves the layer once its last particle is gone.
    fx.battle->minigame->abilitiesController()->removeAbility(ward, fx.battle->b);
    fx.advance(0.1);
    EXPECT_EQ(fx.effects().blockedSpellEffectCount(), 0u);
    EXPECT_FALSE(swirl->isEmitting());
    fx.advance(5);
    EXPECT_EQ(swirl->parent(), nullptr);
    EXPECT_EQ(fx.top().numChildren(), before);
}

TEST(EffectsController, HallucinogenGemsChangeTheirPictureButNotTheirType) {
    EffectsBattle fx;
    fx.battle->start();
    fx.battle->runUntilIdle();
    const BlockPtr marked = fx.gem(1, 1);
    const BlockPtr plain = fx.gem(2, 1);
    marked->addProperty(BlockProperties::HALLUCINOGEN);
    marked->setPropertyParam(BlockProperties::HALLUCINOGEN, json(R"(["gemSkull"])"));
    const std::string type = marked->type();
    const auto before = marked->graphic();
    const auto plainBefore = plain->graphic();
    {
        SteadyRandom rare(0.5);
        fx.advance(0.5);
    }
    EXPECT_EQ(marked->graphic(), before) << "a draw of 0.01 or more leaves the picture";
    {
        SteadyRandom often(0.005);
        fx.advance(1.0 / 60);
    }
    EXPECT_NE(marked->graphic(), before);
    EXPECT_EQ(plain->graphic(), plainBefore) << "only gems with the mark";
    EXPECT_EQ(marked->type(), type) << "it still matches as its real type";
}

TEST(EffectsController, EndSequenceFadesInTheDarkGradientAndLetsTheGemsDrift) {
    EffectsBattle fx;
    fx.battle->start();
    fx.effects().endGameEffect(centreOf(fx, 2, 2));
    auto fade = fx.top().getChildAt(fx.top().numChildren() - 1);
    EXPECT_EQ(fade->alpha(), 0);
    EXPECT_EQ(fade->y(), LayoutHelper::getHeight() - 300);
    fx.advance(1.4);
    EXPECT_EQ(fade->alpha(), 0) << "waits 1.5 s";
    fx.advance(2.2);
    EXPECT_NEAR(fade->alpha(), 0.9, 1e-9);
    EXPECT_EQ(fx.battle->sounds->count("EndSequence"), 1);
    EXPECT_FALSE(std::static_pointer_cast<Block>(fx.gem(0, 0))->useBackForce()) << "pushed gems drift away";
}

// Mana on its way to a spell's button when the window changes shape lands where the button
// now stands, on the bottom edge of the taller stage; so does the end's shade.
TEST(EffectsController, WhatIsOnItsWayToTheBottomEdgeFollowsAChangeOfShape) {
    EffectsBattle fx;
    auto anchors = std::make_shared<StageAnchors>();
    anchors->watchClock([] { return JugglerController::instance().gameplay(); });
    fx.effects().followStage(anchors);
    const SpellPtr& spell = fx.battle->a->spells().front();
    spell->setChargePoint(LayoutHelper::getOffensiveSpellChargePoint(false));
    auto charge = std::make_shared<ChargeSpellWithMana>(fx.battle->minigame.get(), spell, "fire", 3,
                                                        std::vector<engine::Point>{centreOf(fx, 2, 2)});
    charge->execute(nullptr, engine::Value::object({{"time", 1}}));
    auto flight = std::static_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(fx.top().numChildren() - 1));
    fx.effects().endGameEffect(centreOf(fx, 2, 2));
    auto fade = fx.top().getChildAt(fx.top().numChildren() - 1);
    fx.advance(0.5);
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    fx.advance(0.49);
    const double landing = 768 - 42;
    EXPECT_NEAR(flight->y() + flight->emitterY(), landing, 20) << "nearly there";
    fx.advance(0.05);
    EXPECT_EQ(charge->arrivals(), 1u);
    EXPECT_DOUBLE_EQ(flight->y() + flight->emitterY(), landing);
    EXPECT_EQ(fade->y(), 768 - 300);
    LayoutHelper::setStageSize(1024, 576);
}

// The battle screen's anchors as the effects follow them, moving the tweens of the gameplay
// clock with their pieces.
std::shared_ptr<StageAnchors> followedStage(EffectsBattle& fx) {
    auto anchors = std::make_shared<StageAnchors>();
    anchors->watchClock([] { return JugglerController::instance().gameplay(); });
    fx.effects().followStage(anchors);
    return anchors;
}

// A hero standing where the layout puts it, with an attachment bone and a target bone, moved
// by the anchors as the battle screen keeps its heroes.
std::shared_ptr<CharacterAnimationDouble> heroOnStage(StageAnchors& anchors, const PlayerPtr& player, bool left) {
    auto made = CharacterAnimationDouble::create(LayoutHelper::getAvatarPosition(left), !left);
    made->setBone("attachment", {40, -150});
    made->setBone("target", {30, -120});
    player->setView(std::make_shared<PlayerViewDouble>(made));
    std::weak_ptr<CharacterAnimationDouble> weak = made;
    anchors.follow(StageAnchors::heroFeet, [weak](double offset) {
        const auto held = weak.lock();
        if (held) held->setPosition(held->position() + engine::Point{0, offset});
        return held != nullptr;
    });
    return made;
}

// A strike aimed at the enemy hero's body is in the air when the window changes shape: the
// heroes go down with the taller stage and the strike lands on the body where it now is, when
// it always would.
TEST(EffectsController, AStrikeInTheAirLandsOnTheBodyOfTheMovedHero) {
    EffectsBattle fx;
    const auto anchors = followedStage(fx);
    auto caster = heroOnStage(*anchors, fx.battle->a, true);
    auto enemy = heroOnStage(*anchors, fx.battle->b, false);
    DamageStrikeBase strike(json(R"({"value": 10, "travelTime": 1, "moveType": "curved"})"), fx.battle->minigame.get());
    strike.execute(nullptr, engine::Value::object({{"useType", engine::Value("offensive")},
                                                   {"owner", engine::Value::native(fx.battle->a)}}));
    auto projectile = std::static_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(fx.top().numChildren() - 1));
    caster->raiseEvent("customEvent");
    fx.advance(0.5);
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    const engine::Point body = LayoutHelper::getAvatarPosition(false) + engine::Point{-30, -120};
    ASSERT_DOUBLE_EQ(enemy->position().y, LayoutHelper::getAvatarPosition(false).y) << "the hero went down";
    fx.advance(0.48);
    EXPECT_TRUE(projectile->isEmitting()) << "still in the air";
    EXPECT_NEAR(headOf(*projectile).x, body.x, 40) << "nearly there";
    EXPECT_NEAR(headOf(*projectile).y, body.y, 20);
    fx.advance(0.04);
    EXPECT_FALSE(projectile->isEmitting()) << "landed on time";
    EXPECT_NEAR(headOf(*projectile).x, body.x, 20);
    EXPECT_NEAR(headOf(*projectile).y, body.y, 10);
    strike.clean();
    LayoutHelper::setStageSize(1024, 576);
}

// What a skill lays over the board for turns (ink, a lock's cloud, water over the bottom rows)
// or while its show runs (the refill arrows) goes with the board, which stands about the
// middle, when the window changes shape.
TEST(EffectsController, WhatASkillLaysOverTheBoardGoesWithIt) {
    struct Overlay {
        const char* name;
        std::function<std::shared_ptr<ISkillAction>(MinigameManager*)> make;
    };
    const Overlay overlays[] = {
        {"ink", [](MinigameManager* m) { return std::make_shared<DimBoardArea>(json("{}"), m); }},
        {"a lock's cloud", [](MinigameManager* m) { return std::make_shared<LockBoardArea>(engine::Value::object(), m); }},
        {"the refill arrows", [](MinigameManager* m) { return std::make_shared<ChangeRefillDirecton>(json(R"({"x": 1, "y": 0})"), m); }},
        {"water over the bottom rows", [](MinigameManager* m) { return std::make_shared<CoverBottomBoard>(engine::Value::object(), m); }},
    };
    for (const Overlay& overlay : overlays) {
        SCOPED_TRACE(overlay.name);
        EffectsBattle fx;
        const auto anchors = followedStage(fx);
        fx.atlas.assets().addTexture("reverseArrows", engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255)));
        const int shared = fx.top().numChildren();
        auto action = overlay.make(fx.battle->minigame.get());
        action->execute(nullptr, engine::Value::object());
        fx.advance(0.1);
        std::vector<std::pair<std::shared_ptr<engine::DisplayObject>, double>> laid;
        for (int i = shared; i < fx.top().numChildren(); ++i) laid.emplace_back(fx.top().getChildAt(i), fx.top().getChildAt(i)->y());
        ASSERT_FALSE(laid.empty());
        LayoutHelper::setStageSize(1024, 768);
        anchors->relayout();
        for (const auto& [piece, before] : laid) EXPECT_DOUBLE_EQ(piece->y(), before + 96);
        action->clean();
        LayoutHelper::setStageSize(1024, 576);
    }
}

// The shared emitters' particles already shown go with their part of the screen when the
// window changes shape (a gem's burst with the board, a ready glow with the spell buttons on
// the bottom edge), and those born afterwards are born where the layer's point now is.
TEST(EffectsController, SharedEmittersParticlesGoWithTheirPartOfTheScreen) {
    EffectsBattle fx;
    auto anchors = std::make_shared<StageAnchors>();
    fx.effects().followStage(anchors);
    auto burstAt = [](double x, double y) {
        CustomEventDispatcher::instance().dispatchEventWith(
            Block::BLOCK_DESTROY_EFFECT, false,
            engine::Value::object({{"position", engine::Value::object({{"x", x}, {"y", y}})}, {"type", "water"}}));
    };
    burstAt(300, 200);
    fx.effects().addSpellReadyNowEffect({42, 534});
    fx.advance(0.05);
    const auto shownY = [&fx](SharedEmitter which) { return fx.shared(which).y() + fx.shared(which).particleAt(0).y; };
    const double burst = shownY(BURST), glow = shownY(GLOW);
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    EXPECT_DOUBLE_EQ(shownY(BURST), burst + 96);
    EXPECT_DOUBLE_EQ(shownY(GLOW), glow + 192);
    burstAt(300, 296);
    EXPECT_DOUBLE_EQ(fx.shared(BURST).y() + fx.shared(BURST).emitterY(), 296);
    fx.effects().addSpellReadyNowEffect({42, 726});
    EXPECT_DOUBLE_EQ(fx.shared(GLOW).y() + fx.shared(GLOW).emitterY(), 726);
    LayoutHelper::setStageSize(1024, 576);
}

// The shown heights of the first particle of each emitter a strike added (from `first` on).
std::vector<double> trailHeights(const EffectsBattle& fx, int first) {
    std::vector<double> heights;
    for (int i = first; i < fx.top().numChildren(); ++i) {
        const auto emitter = std::dynamic_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(i));
        if (emitter && emitter->numParticles() > 0) heights.push_back(emitter->y() + emitter->particleAt(0).y);
    }
    return heights;
}

// The knives gather about the caster and fly at the enemy's body; the window changes shape
// while they gather: every knife lands on the body where the hero now stands, and their trail's
// fire goes down with them, what burns already and what is born after.
TEST(EffectsController, KnivesGatheringWhenTheShapeChangesLandOnTheMovedBody) {
    EffectsBattle fx;
    const auto anchors = followedStage(fx);
    fx.atlas.assets().addTexture("knifeTexture", engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255)));
    heroOnStage(*anchors, fx.battle->a, true);
    auto enemy = heroOnStage(*anchors, fx.battle->b, false);
    const int before = fx.top().numChildren();
    DamageKnifeStrike strike(json(R"({"value": 10})"), fx.battle->minigame.get());
    strike.execute(nullptr, engine::Value::object({{"owner", engine::Value::native(fx.battle->a)}}));
    fx.advance(DamageKnifeStrike::APPEAR_SPREAD + 0.05);
    std::vector<std::shared_ptr<engine::DisplayObject>> knives;
    for (int i = before; i < fx.top().numChildren(); ++i)
        if (!std::dynamic_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(i))) knives.push_back(fx.top().getChildAt(i));
    ASSERT_EQ(knives.size(), static_cast<std::size_t>(DamageKnifeStrike::NUMBER_OF_PROJECTILES));
    const std::vector<double> burning = trailHeights(fx, before);
    ASSERT_EQ(burning.size(), 1u) << "one trail for all the knives";
    const double feet = StageAnchors::heroFeet();
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    const std::vector<double> moved = trailHeights(fx, before);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_NEAR(moved[0] - burning[0], StageAnchors::heroFeet() - feet, 1e-6);
    fx.advance(0.02);
    std::shared_ptr<engine::ParticleSystem> trail;
    for (int i = before; i < fx.top().numChildren() && !trail; ++i)
        trail = std::dynamic_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(i));
    ASSERT_TRUE(trail);
    const engine::Point born = ActionVisuals::emissionOf(*trail);
    double nearest = 1e9;
    for (const auto& knife : knives) nearest = std::min(nearest, engine::Point::distance(born, {knife->x(), knife->y()}));
    EXPECT_LT(nearest, 1e-6) << "the fire is born at a knife";
    fx.advance(DamageKnifeStrike::HIT_TIME);
    const engine::Point body = enemy->position() + engine::Point{-30, -120};
    for (const auto& knife : knives) {
        EXPECT_NEAR(knife->x(), body.x, 1e-6);
        EXPECT_NEAR(knife->y(), body.y, 1e-6);
    }
    strike.clean();
    LayoutHelper::setStageSize(1024, 576);
}

// Strikes whose courses bend about the screen's centre (and the void's, which leaves from it)
// are in the air when the window changes shape: the bend goes down with the centre of the
// taller stage, the particles already trailing it go with it, and the strike still lands on
// the bar at the top when it always would. Each
// is flown twice, the window kept and the window made taller part of the way, with the same
// draws of the wobbles.
struct BentStrike {
    const char* name;
    std::function<std::shared_ptr<ISkillAction>(MinigameManager*)> make;
    // When the course begins and how long it lasts.
    double delay;
    double seconds;
};

const BentStrike kBentStrikes[] = {
    {"void", [](MinigameManager* m) { return std::make_shared<DamageVoidStrike>(json(R"({"value": 10})"), m); },
     DamageVoidStrike::SPACING, DamageVoidStrike::FLIGHT_TIME},
    {"plasma", [](MinigameManager* m) { return std::make_shared<DamagePlasmaStrike>(json(R"({"value": 10})"), m); },
     DamagePlasmaStrike::SPACING * (DamagePlasmaStrike::PROJECTILES - 1),
     DamagePlasmaStrike::FLIGHT_TIME - DamagePlasmaStrike::SPACING * (DamagePlasmaStrike::PROJECTILES - 1)},
    {"reflected comet", [](MinigameManager* m) { return std::make_shared<DamageReflectStrike>(json(R"({"value": 10})"), m); },
     0, DamageReflectStrike::FLIGHT_TIME},
    {"plain curve", [](MinigameManager* m) { return std::make_shared<DamageStrike>(json(R"({"value": 10})"), m); }, 0,
     DamageStrike::FLIGHT_TIME},
    {"fire", [](MinigameManager* m) { return std::make_shared<DamageFireStrike>(json(R"({"value": 10})"), m); },
     DamageFireStrike::FLIGHT_DELAY, DamageFireStrike::FLIGHT_TIME},
    {"leaf", [](MinigameManager* m) { return std::make_shared<DamageLeafStrike>(json(R"({"value": 10})"), m); },
     -DamageLeafStrike::HEAD_START, DamageLeafStrike::FLIGHT_TIME},
    {"heat", [](MinigameManager* m) { return std::make_shared<DamageHeatStrike>(json(R"({"value": 10})"), m); },
     DamageHeatStrike::FLIGHT_DELAY, DamageHeatStrike::FLIGHT_TIME},
};

// The strike's head: the last piece on the top layer that moves on the next step.
std::shared_ptr<engine::DisplayObject> movingHead(const EffectsBattle& fx, double step) {
    std::vector<std::pair<std::shared_ptr<engine::DisplayObject>, engine::Point>> before;
    for (int i = 0; i < fx.top().numChildren(); ++i)
        before.emplace_back(fx.top().getChildAt(i), headOf(*fx.top().getChildAt(i)));
    fx.advance(step);
    for (auto piece = before.rbegin(); piece != before.rend(); ++piece)
        if (engine::Point::distance(headOf(*piece->first), piece->second) > 1) return piece->first;
    return nullptr;
}

struct FlownStrike {
    // How far the strike's particles already shown went when the shape changed: the furthest.
    double trailMoved = 0;
    engine::Point afterShapeChange;
    engine::Point landed;
    double healthBeforeLanding;
    double healthAfterLanding;
};

FlownStrike fly(const BentStrike& strike, bool reshape) {
    double draw = 0;
    engine::UnseededRandom::setSource([&draw] { return draw = draw > 0.9 ? 0.05 : draw + 0.13; });
    EffectsBattle fx;
    const auto anchors = followedStage(fx);
    auto action = strike.make(fx.battle->minigame.get());
    const int first = fx.top().numChildren();
    action->execute(nullptr, engine::Value::object({{"useType", engine::Value("offensive")},
                                                    {"owner", engine::Value::native(fx.battle->a)}}));
    fx.advance(strike.delay + 0.35 * strike.seconds);
    const auto head = movingHead(fx, 0.05 * strike.seconds);
    EXPECT_TRUE(head) << "something flies";
    const std::vector<double> trails = trailHeights(fx, first);
    if (reshape) {
        LayoutHelper::setStageSize(1024, 768);
        anchors->relayout();
    }
    FlownStrike flight;
    const std::vector<double> moved = trailHeights(fx, first);
    EXPECT_EQ(moved.size(), trails.size());
    for (std::size_t i = 0; i < std::min(moved.size(), trails.size()); ++i)
        flight.trailMoved = std::max(flight.trailMoved, std::abs(moved[i] - trails[i]));
    fx.advance(0.2 * strike.seconds);
    if (head) flight.afterShapeChange = headOf(*head);
    fx.advance(0.39 * strike.seconds);
    flight.healthBeforeLanding = fx.battle->b->health();
    fx.advance(0.1);
    flight.healthAfterLanding = fx.battle->b->health();
    if (head) flight.landed = headOf(*head);
    action->clean();
    LayoutHelper::setStageSize(1024, 576);
    engine::UnseededRandom::setSource({});
    return flight;
}

TEST(EffectsController, BentStrikesInTheAirFollowTheCentreAndLandOnTheBar) {
    const double centreMoved = 384 - 288;
    for (const BentStrike& strike : kBentStrikes) {
        SCOPED_TRACE(strike.name);
        const FlownStrike kept = fly(strike, false);
        const FlownStrike reshaped = fly(strike, true);
        const double followed = reshaped.afterShapeChange.y - kept.afterShapeChange.y;
        EXPECT_GT(followed, 0.25 * centreMoved) << "the course went down with the centre";
        EXPECT_LT(followed, 1.2 * centreMoved) << "and no further";
        EXPECT_EQ(kept.trailMoved, 0);
        EXPECT_GT(reshaped.trailMoved, 0.1 * centreMoved) << "the trail already shown goes with its head";
        EXPECT_NEAR(reshaped.landed.x, kept.landed.x, 1e-6) << "lands on the same bar";
        EXPECT_NEAR(reshaped.landed.y, kept.landed.y, 1e-6);
        EXPECT_EQ(reshaped.healthBeforeLanding, kept.healthBeforeLanding) << "not early";
        EXPECT_EQ(reshaped.healthAfterLanding, kept.healthAfterLanding) << "and on time";
    }
}

// The void's two projectiles share their trail and sparks, and the second lands a spacing after
// the first: the window changes shape in between, and what the volley has shown goes with the
// projectile still in the air, as its head jumps.
TEST(EffectsController, AVolleysTrailGoesWithTheProjectileStillFlying) {
    const auto shown = [](bool reshape) {
        EffectsBattle fx;
        const auto anchors = followedStage(fx);
        auto action = std::make_shared<DamageVoidStrike>(json(R"({"value": 10})"), fx.battle->minigame.get());
        const int first = fx.top().numChildren();
        action->execute(nullptr, engine::Value::object({{"useType", engine::Value("offensive")},
                                                        {"owner", engine::Value::native(fx.battle->a)}}));
        fx.advance(DamageVoidStrike::FLIGHT_TIME + DamageVoidStrike::SPACING / 2);
        EXPECT_EQ(fx.battle->b->health(), fx.battle->b->maxHealth()) << "the second is still in the air";
        const std::vector<double> before = trailHeights(fx, first);
        if (reshape) {
            LayoutHelper::setStageSize(1024, 768);
            anchors->relayout();
        }
        std::vector<double> moved = trailHeights(fx, first);
        EXPECT_EQ(moved.size(), before.size());
        for (std::size_t i = 0; i < std::min(moved.size(), before.size()); ++i) moved[i] -= before[i];
        action->clean();
        LayoutHelper::setStageSize(1024, 576);
        return moved;
    };
    for (const double move : shown(false)) EXPECT_EQ(move, 0);
    const auto moves = shown(true);
    ASSERT_FALSE(moves.empty());
    for (const double move : moves) EXPECT_GT(move, 1) << "the trail and the sparks went down with the second";
}

// A destroy line or ring asked for on a cell waits and runs over that cell wherever the window's
// new shape puts the board: the shape changes while the line waits and again while it runs,
// and while the ring waits.
TEST(EffectsController, LinesAndRingsOnTheBoardRunOverTheMovedCells) {
    EffectsBattle fx;
    const auto anchors = followedStage(fx);
    const engine::Point cell = fx.top().globalToLocal(centreOf(fx, 2, 2));
    const auto emitsAtY = [&fx](SharedEmitter which) { return fx.shared(which).y() + fx.shared(which).emitterY(); };
    fx.effects().addDestroyLineEffect(centreOf(fx, 2, 2), {1, 0}, 3.0, 0.5);
    fx.effects().addDestroyCircleEffect(centreOf(fx, 2, 2), 3, 0.5);
    fx.advance(0.2);
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    fx.advance(0.5);
    EXPECT_DOUBLE_EQ(emitsAtY(LINE), cell.y + 96);
    EXPECT_DOUBLE_EQ(emitsAtY(RING), cell.y + 96);
    const double x = fx.shared(LINE).x() + fx.shared(LINE).emitterX();
    EXPECT_GT(x, cell.x) << "running";
    LayoutHelper::setStageSize(1024, 640);
    anchors->relayout();
    fx.advance(0.1);
    EXPECT_DOUBLE_EQ(emitsAtY(LINE), cell.y + 32);
    EXPECT_GT(fx.shared(LINE).x() + fx.shared(LINE).emitterX(), x) << "runs on";
    LayoutHelper::setStageSize(1024, 576);
}

// The heated gems' collection bursts at each gem for half a second before the flight to the
// bar: the window changes shape during the burst, and it goes on bursting where the board has
// taken the gem.
TEST(EffectsController, TheHeatedGemsBurstGoesWithTheBoard) {
    EffectsBattle fx;
    const auto anchors = followedStage(fx);
    fx.gem(2, 2)->addProperty(BlockProperties::SLAG);
    const engine::Point gem = fx.top().globalToLocal(centreOf(fx, 2, 2));
    auto collect = std::make_shared<CollectAllHeatedGems>(json(R"({"damageValue": 4})"), fx.battle->minigame.get());
    collect->execute(nullptr, engine::Value());
    auto burst = std::dynamic_pointer_cast<engine::ParticleSystem>(fx.top().getChildAt(fx.top().numChildren() - 1));
    ASSERT_TRUE(burst);
    fx.advance(0.2);
    EXPECT_DOUBLE_EQ(headOf(*burst).y, gem.y);
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    fx.advance(0.1);
    EXPECT_DOUBLE_EQ(headOf(*burst).x, gem.x);
    EXPECT_DOUBLE_EQ(headOf(*burst).y, gem.y + 96);
    collect->clean();
    LayoutHelper::setStageSize(1024, 576);
}

// The board's layers on the anchors as the battle screen keeps them about the middle, so that
// a change of shape moves the gems' cells and pictures on the stage.
void boardOnStage(StageAnchors& anchors, EffectsBattle& fx) {
    std::weak_ptr<engine::DisplayObjectContainer> weak = fx.board;
    anchors.follow(StageAnchors::middle, [weak, &anchors](double offset) {
        const auto board = weak.lock();
        if (!board) return false;
        for (const auto& layer : board->children()) anchors.move(*layer, offset);
        return true;
    });
}

using WarpRequest = std::function<void(EffectsBattle&, const engine::Point&)>;
const WarpRequest WARP_LINE = [](EffectsBattle& fx, const engine::Point& at) { fx.effects().addWarpLineEffect(at, true, 0, 0.3); };
const WarpRequest WARP_CIRCLE = [](EffectsBattle& fx, const engine::Point& at) { fx.effects().addWarpCircleEffect(at, 1, 0, 0.3); };
// What moves the board: the battle shown, with its board on the anchors.
using BoardMove = std::function<void(EffectsBattle&, StageAnchors&)>;
const BoardMove BOARD_LEFT_ALONE = [](EffectsBattle&, StageAnchors&) {};
const BoardMove WINDOW_RESHAPED = [](EffectsBattle& fx, StageAnchors& anchors) {
    const double before = centreOf(fx, 2, 2).y;
    LayoutHelper::setStageSize(1024, 768);
    anchors.relayout();
    EXPECT_DOUBLE_EQ(centreOf(fx, 2, 2).y, before + 96) << "the board went down";
};
// The board's layers moved as a layout would move them, by any amount.
BoardMove boardShifted(double shift) {
    return [shift](EffectsBattle& fx, StageAnchors& anchors) {
        for (const auto& layer : fx.board->children()) anchors.move(*layer, shift);
    };
}

constexpr int SIDE = 5;

// How far each gem's picture has been pushed on its layer, row by row, a while after a warp
// asked for on the centre cell starts: `placed` moves the board before the warp is asked for,
// `waiting` while it waits.
std::vector<engine::Point> warpPushes(const WarpRequest& request, const BoardMove& placed, const BoardMove& waiting) {
    const auto shown = battleOnDisplayedBoard();
    EffectsBattle& fx = *shown;
    EXPECT_EQ(fx.gem(2, 2)->parent(), fx.battle->settings().displayManager()->layer().get()) << "on the board";
    fx.battle->start();
    fx.battle->runUntilIdle();
    const auto anchors = followedStage(fx);
    boardOnStage(*anchors, fx);
    placed(fx, *anchors);
    const auto rest = gemPictures(fx);
    request(fx, centreOf(fx, 2, 2));
    fx.advance(0.2);
    waiting(fx, *anchors);
    fx.advance(0.4);
    auto moved = gemPictures(fx);
    for (std::size_t i = 0; i < moved.size(); ++i) moved[i] = moved[i] - rest[i];
    LayoutHelper::setStageSize(1024, 576);
    return moved;
}

void expectSamePushes(const std::vector<engine::Point>& moved, const std::vector<engine::Point>& alone) {
    ASSERT_EQ(moved.size(), alone.size());
    for (std::size_t i = 0; i < alone.size(); ++i) {
        EXPECT_DOUBLE_EQ(moved[i].x, alone[i].x) << "gem " << i;
        EXPECT_DOUBLE_EQ(moved[i].y, alone[i].y) << "gem " << i;
    }
}

// A warp asked for on the centre cell waits while the window changes shape, which takes the
// board down with the middle: it pushes the same gems the same ways as it does on a window
// left alone (the line leaving the centre's row in place, the circle pushing every gem away
// from the centre), where the point it was asked for would lie above the moved board.
TEST(EffectsController, AWarpWaitingThroughAChangeOfShapePushesTheGemsItWouldHave) {
    struct Warp {
        const char* name;
        WarpRequest request;
    };
    const Warp warps[] = {{"line", WARP_LINE}, {"circle", WARP_CIRCLE}};
    for (const Warp& warp : warps) {
        SCOPED_TRACE(warp.name);
        const auto alone = warpPushes(warp.request, BOARD_LEFT_ALONE, BOARD_LEFT_ALONE);
        const auto reshaped = warpPushes(warp.request, BOARD_LEFT_ALONE, WINDOW_RESHAPED);
        ASSERT_LT(alone[0].y, 0) << "the top-left gem is pushed up";
        if (std::string_view(warp.name) == "line") {
            for (int column = 0; column < SIDE; ++column) EXPECT_EQ(alone[2 * SIDE + column].y, 0) << "centre row";
        }
        expectSamePushes(reshaped, alone);
    }
}

// A warp line leaves the row it was asked for alone wherever a layout puts the board, by a
// fraction of a pixel too: the board placed off the whole pixel before the warp is asked for,
// or moved while it waits, by itself or with the window's change of shape. The other gems are
// pushed as on the board left alone.
TEST(EffectsController, AWarpLineLeavesItsRowAloneOnABoardMovedByAFractionOfAPixel) {
    struct Case {
        const char* name;
        BoardMove placed;
        BoardMove waiting;
    };
    const Case cases[] = {
        {"moved a tenth down while it waits", BOARD_LEFT_ALONE, boardShifted(0.1)},
        {"moved a third up while it waits", BOARD_LEFT_ALONE, boardShifted(-1.0 / 3)},
        {"moved far and a fraction while it waits", BOARD_LEFT_ALONE, boardShifted(96.7)},
        {"placed a tenth down, then the window reshaped", boardShifted(0.1), WINDOW_RESHAPED},
        {"placed a third down, then moved a tenth up", boardShifted(1.0 / 3), boardShifted(-0.1)},
        {"placed a fifth down, then moved a fifth more", boardShifted(0.2), boardShifted(0.2)},
    };
    const auto alone = warpPushes(WARP_LINE, BOARD_LEFT_ALONE, BOARD_LEFT_ALONE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto moved = warpPushes(WARP_LINE, c.placed, c.waiting);
        for (int column = 0; column < SIDE; ++column)
            EXPECT_EQ(moved[2 * SIDE + column].y, 0) << "the row of the point, column " << column;
        expectSamePushes(moved, alone);
    }
}

// A bomb tossed from the hero's hand to the middle of the screen: the window changes shape
// while it waits in the hand and again while it flies, and it lands in the new middle.
TEST(EffectsController, ATossedBombLandsInTheMiddleOfTheNewShape) {
    EffectsBattle fx;
    const auto anchors = followedStage(fx);
    fx.atlas.assets().addTexture(std::string(ProjectileToss::BOMB_TEXTURE),
                                 engine::Texture::fromPixels(4, 4, std::vector<std::uint8_t>(64, 255)));
    fx.battle->players().setFirstAndSecondPlayer(fx.battle->a, fx.battle->b);
    auto thrower = heroOnStage(*anchors, fx.battle->a, true);
    thrower->setBone(std::string(ProjectileToss::HAND_BONE), {20, -80});
    auto toss = std::make_shared<ProjectileToss>(json(R"({"type": "spark"})"), fx.battle->minigame.get());
    toss->execute({}, engine::Value());
    LayoutHelper::setStageSize(1024, 640);
    anchors->relayout();
    fx.advance(ProjectileToss::TOSS_DELAY + 0.02);
    auto bomb = fx.top().getChildAt(fx.top().numChildren() - 1);
    ASSERT_FALSE(std::dynamic_pointer_cast<engine::ParticleSystem>(bomb));
    EXPECT_NEAR(bomb->y(), thrower->position().y - 80, 20) << "leaves the hand where it now is";
    fx.advance(ProjectileToss::FLIGHT_TIME / 2);
    LayoutHelper::setStageSize(1024, 768);
    anchors->relayout();
    fx.advance(ProjectileToss::FLIGHT_TIME / 2 + 0.02);
    EXPECT_DOUBLE_EQ(bomb->x(), 512);
    EXPECT_DOUBLE_EQ(bomb->y(), 384);
    toss->clean();
    LayoutHelper::setStageSize(1024, 576);
}

}  // namespace
}  // namespace vortalis::test
