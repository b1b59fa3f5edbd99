/*
 * Sets up the flying effects of match-three blocks: one flies from a block to its target, the
 * other throws a short text off the block and fades it out. Both return a RigidBodyFly with fixed
 * tuning and a random kick, so the same block gives varying flights.
 */
#include "minigames/ui/BlockEffectFactory.h"

#include <string>

#include "controller/JugglerController.h"
#include "engine/animation/ITweenTarget.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "engine/animation/Tween.h"
#include "engine/core/UnseededRandom.h"
#include "engine/text/TextField.h"
#include "engine/text/TextFormat.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/ui/FloatingText.h"
#include "minigames/ui/RigidBodyFly.h"

namespace vortalis {

namespace {

double random() { return engine::UnseededRandom::next(); }

// Picks only the sign: 150 gives 150 or -150, nothing in between.
double eitherWay(double magnitude) { return random() < 0.5 ? magnitude : -magnitude; }

}  // namespace

std::shared_ptr<engine::DisplayObject> BlockEffectFactory::crateFloatingText(std::string_view, std::string_view,
                                                                             const IBlock&, engine::DisplayObjectContainer*) {
    return nullptr;
}

std::shared_ptr<RigidBodyFly> BlockEffectFactory::createDestryFly(const IBlock& block) {
    const engine::Point from = block.globalCoordinates();
    // A block without a target gets its own position, so the fly is kicked away and ends where it
    // began.
    const engine::Point to = block.destroyTargetPosition().value_or(from);
    auto fly = RigidBodyFly::create(from, to);
    fly->kick({eitherWay(150), -350});
    fly->setRandomFactor(250 * random());
    fly->setMaxForce(75);
    fly->setEaseFactor(5);
    fly->setScaleDistance(100);
    fly->setCompleteDistance(2);
    fly->setTimeChangeCap(0.1);
    fly->setFrictionFactor(0.91);
    return fly;
}

std::shared_ptr<RigidBodyFly> BlockEffectFactory::crateTextFly(std::uint32_t color, std::string_view text,
                                                               const IBlock& unit) {
    const engine::Point at = unit.globalCoordinates();
    const double life = 1 + 0.2 * random();
    auto fly = RigidBodyFly::create({at.x, at.y - 30}, std::nullopt, engine::Point{0, 8}, life);
    // The vertical kick lies between -220 and -170, against the pull of 8 given at creation.
    fly->kick({eitherWay(50), -220 + 50 * random()});
    fly->setRandomFactor(0);
    fly->setEaseFactor(1);
    fly->setScaleDistance(0);
    fly->setCompleteDistance(2);
    fly->setTimeChangeCap(0.02);
    fly->setFrictionFactor(0.97);

    engine::TextFormat format;
    format.font = std::string(FloatingText::GAMEPLAY_FONT);
    format.size = 28;
    format.color = color;
    auto sprite = engine::TextField::create(100, 40, std::string(text), format);
    // Half of 100 by 40, so the text grows around its centre.
    sprite->setPivot(50, 20);
    sprite->setScale(0.3);
    sprite->setTouchable(false);
    // Without a clock the text stays at scale 0.3 and doesn't fade, but the fly is still returned.
    if (const auto& clock = JugglerController::instance().gameplay()) {
        clock->tween(sprite, 0.2, {{engine::TweenProperties::SCALE_X, 1}, {engine::TweenProperties::SCALE_Y, 1}},
                     engine::Transitions::EASE_IN);
        // The fade ends with the fly's life: a life of 1.1 starts it at 0.7 for 0.4 seconds.
        clock->tween(sprite, 0.4, {{engine::TweenProperties::ALPHA, 0}})->setDelay(std::max(0.0, life - 0.4));
    }
    fly->setClip(sprite);
    return fly;
}

}  // namespace vortalis
