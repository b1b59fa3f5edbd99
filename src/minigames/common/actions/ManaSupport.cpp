/*
 * Small helpers for actions that change mana: they reach a spell's bars, refresh its view and show
 * a short coloured puff. The puff takes its tint from manaColor and hands its emitter to
 * emitThenRetire, which ends it on its own.
 */
#include "minigames/common/actions/ManaSupport.h"

#include "config/particle/PexConfigs.h"
#include "engine/events/Event.h"
#include "engine/particles/ParticleSystem.h"
#include "minigames/common/actions/ActionVisuals.h"
#include "minigames/consts/ManaNames.h"
#include "minigames/interfaces/ISpellView.h"
#include "minigames/players/spells/Spell.h"

namespace vortalis::ManaSupport {

namespace {
constexpr std::string_view DRAIN_TEXTURE = "heal_texture";
constexpr double DRAIN_PUFF_SECONDS = 0.5;
}  // namespace

std::vector<ManaLevel>& bars(Spell& spell) { return spell.manaBars(); }

void redraw(Spell& spell) {
    if (const auto& view = spell.view()) view->updateMana(spell.mana());
}

engine::ParticleColor manaColor(std::string_view type, double alpha) {
    const std::uint32_t rgb = ManaNames::manaColor(type);
    // Splits a 0xRRGGBB number into channels of 0 to 1: 0xFF8000 becomes 1, about 0.502 and 0.
    return {((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0, alpha};
}

void emitThenRetire(const std::shared_ptr<engine::ParticleSystem>& emitter, double seconds) {
    if (!emitter) return;
    std::weak_ptr<engine::ParticleSystem> weak = emitter;
    // The emitter owns this listener, so a strong pointer in it would form a cycle and keep the
    // emitter alive for good.
    emitter->addEventListener(engine::Event::COMPLETE, [weak] {
        if (auto held = weak.lock()) ActionVisuals::retireEmitter(held);
    });
    emitter->start(seconds);
}

void showDrainPuff(MinigameManager& minigame, const engine::Point& point, std::string_view type, double endAlpha) {
    auto puff = ActionVisuals::createEmitter(minigame, PexConfigs::DRAIN, DRAIN_TEXTURE);
    puff->setEmitterPosition(point.x, point.y);
    puff->settings().startColor = manaColor(type);
    puff->settings().endColor = manaColor(type, endAlpha);
    emitThenRetire(puff, DRAIN_PUFF_SECONDS);
}

}  // namespace vortalis::ManaSupport
