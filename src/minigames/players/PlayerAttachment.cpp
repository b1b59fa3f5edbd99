/*
 * Puts a particle emitter on a hero for a named status property and keeps it in place while the
 * battle runs. The name picks the particle configuration and the placement mode once, at build
 * time; from then on the gameplay clock drives both the emitter and the attachment, which moves
 * the emitter on every tick. Removal is either gradual, where the emitter's completion event leads
 * to the clean-up, or immediate. The player is held weakly, so an effect does not keep its hero
 * alive.
 */
#include "minigames/players/PlayerAttachment.h"

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/MinigameManager.h"
#include "minigames/consts/PlayerPropertyNames.h"
#include "minigames/interfaces/IEffectsController.h"
#include "minigames/interfaces/IPlayerView.h"
#include "minigames/players/Player.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr std::string_view ROYAL_GUARD = "royal-guard-value";
// The stationary effects sit this far above the hero's feet.
constexpr double FEET_OFFSET = 16;
}  // namespace

// Construction takes two steps because build passes shared_from_this to the clock, which works
// only once a shared_ptr owns the object.
std::shared_ptr<PlayerAttachment> PlayerAttachment::create(std::string propertyName, const std::shared_ptr<Player>& player) {
    auto attachment = std::make_shared<PlayerAttachment>(std::move(propertyName), player);
    attachment->build();
    return attachment;
}

PlayerAttachment::PlayerAttachment(std::string propertyName, const std::shared_ptr<Player>& player)
    : _propertyName(std::move(propertyName)), _player(player) {}

// Covers an attachment dropped without clean, which otherwise has already released the emitter.
PlayerAttachment::~PlayerAttachment() {
    if (_emitter && !_cleaned) {
        _emitter->removeFromParent();
        _emitter->dispose();
    }
}

void PlayerAttachment::build() {
    if (_propertyName == PlayerPropertyNames::BLADE_POISON) {
        _mode = Mode::Attached;
        _emitter = engine::ParticleSystem::create(PexConfigs::POISON, nullptr);
    } else if (_propertyName == PlayerPropertyNames::CURSE || _propertyName == ROYAL_GUARD ||
               _propertyName == PlayerPropertyNames::SHADOW_CURSE) {
        _mode = Mode::Stationary;
        _emitter = engine::ParticleSystem::create(PexConfigs::CURSED, nullptr);
        auto& settings = _emitter->settings();
        settings.emitAngle = 0;
        if (_propertyName == ROYAL_GUARD) {
            // Plain CURSE skips both colour branches and keeps the configuration's own colours.
            settings.startColor = {0, 0.2, 1, 0.75};
            settings.endColor = {0, 0.2, 1, 0};
        } else if (_propertyName == PlayerPropertyNames::SHADOW_CURSE) {
            settings.startColor = {0, 0.8, 0, 0.75};
            settings.endColor = {0.5, 0, 0.5, 0};
        }
    } else {
        Debug::log("Notice: Atachment type '" + _propertyName + "' does not exist.");
        // An unknown name leaves the mode at None with no emitter and nothing on the clock; place,
        // stop and clean all accept that state.
        return;
    }
    auto player = _player.lock();
    engine::DisplayObjectContainer* layer = player && player->minigame() && player->minigame()->effectsController()
                                                ? player->minigame()->effectsController()->topLayer()
                                                : nullptr;
    if (layer) {
        layer->addChild(_emitter);
    } else {
        // Nothing draws a battle without an effects layer (the runner's, the server's replays):
        // the emitter keeps its place and run time and spawns no particle, as a skill's does.
        _emitter->keepEmpty();
    }
    // Placed before the start, so the first particles already appear at the hero.
    place();
    if (const auto& clock = JugglerController::instance().gameplay()) {
        clock->add(_emitter);
        clock->add(shared_from_this());
    }
    _emitter->start();
}

void PlayerAttachment::place() {
    if (!_emitter) return;
    auto player = _player.lock();
    if (!player || !player->view()) return;
    const auto frame = player->view()->heroFrame();
    if (!frame) return;
    if (_mode == Mode::Attached) {
        const auto bone = player->view()->attachmentBonePosition();
        // Without the bone the emitter stays where it is.
        if (!bone) return;
        // The bone's x is mirrored for the right-side hero: with the frame at 500 and the bone at
        // 30, the emitter goes to 470 instead of 530.
        const double boneX = player->rightSidePlayer() ? -bone->x : bone->x;
        _emitter->setEmitterPosition(frame->position.x + boneX, frame->position.y + bone->y);
    } else if (_mode == Mode::Stationary) {
        // Centre of the frame, just above its lower edge: x 100, y 50, width 80 and height 200
        // give (140, 234).
        _emitter->setEmitterPosition(frame->position.x + frame->width * 0.5, frame->position.y + frame->height - FEET_OFFSET);
    }
}

void PlayerAttachment::advanceTime(double) {
    if (_cleaned) return;
    place();
}

void PlayerAttachment::stop() {
    Debug::log("Removing attachment for " + _propertyName + ".");
    if (!_emitter) return;
    _emitter->stop();
    // The attachment owns the emitter and the emitter holds this listener, so a strong pointer
    // here would keep both alive in a cycle.
    std::weak_ptr<PlayerAttachment> weak = weak_from_this();
    _emitter->addEventListener(engine::Event::COMPLETE, [weak] {
        if (auto attachment = weak.lock()) attachment->clean();
    });
}

void PlayerAttachment::clean() {
    if (_cleaned) return;
    // Set before the teardown, so a later or nested call returns at once, and isFinished reports
    // true from here on.
    _cleaned = true;
    if (_emitter) {
        if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(_emitter);
        _emitter->removeFromParent();
        _emitter->dispose();
        _emitter.reset();
    }
    _player.reset();
}

}  // namespace vortalis
