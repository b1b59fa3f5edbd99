/*
 * Builds the particle effects of the board by looking up a name, pairing a preset with a texture
 * and tuning the settings where a gem needs a smaller or recoloured version. An effect made
 * through create joins the gameplay juggler if there is one, so it should be handed to dispose,
 * which takes it off again. The mana colours come from one function shared by the whole program,
 * which has to be installed before the colours differ from white.
 */
#include "minigames/match3/managers/display/BlockParticleEffects.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "config/particle/PexConfigs.h"
#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/core/UnseededRandom.h"
#include "minigames/match3/managers/display/BlockAssets.h"

namespace vortalis {

namespace {

// A static inside a function is built on first use, so a source can be installed from other
// start-up code without depending on the order in which globals are set up.
std::function<std::uint32_t(std::string_view)>& manaColorSource() {
    static std::function<std::uint32_t(std::string_view)> source;
    return source;
}

std::shared_ptr<engine::ParticleSystem> make(const engine::ParticlePreset& preset, std::string_view texture) {
    return engine::ParticleSystem::create(preset, BlockAssets::instance().getTexture(texture));
}

// A share of the preset's particle count, as a whole number.
int shareOfParticles(const engine::ParticlePreset& preset, double share) {
    // Rounds down twice, so a preset of 50 particles at a share of 0.05 gives 2.5 and then 2. A
    // small enough preset comes out as 0.
    return static_cast<int>(std::floor(std::floor(preset.maxParticles) * share));
}

std::shared_ptr<engine::ParticleSystem> makeNamed(std::string_view name) {
    using Effects = BlockParticleEffects;
    if (name == Effects::SELECTING) return make(PexConfigs::SELECT_PEX, "unitselect2");
    if (name == Effects::DESTROY) return make(PexConfigs::SMALL_EXPLOSION, "pice");
    if (name == Effects::POWER_BLOCK) return make(PexConfigs::SELECT_GEM_1_PEX, "unitselect2");
    if (name == Effects::MAGIC) return make(PexConfigs::BURST, "heal_texture");
    if (name == Effects::NEAR_BY) return make(PexConfigs::SMALL_EXPLOSION, "zigg");
    if (name == Effects::VINES) return make(PexConfigs::VINES_PEX, "leaf");
    if (name == Effects::HALLUCINOGEN) {
        auto effect = make(PexConfigs::HEAL, "heal_texture");
        effect->setCapacity(shareOfParticles(PexConfigs::HEAL, 0.05));
        auto& settings = effect->settings();
        settings.speed *= 0.4;
        settings.minRadius *= 0.3;
        settings.maxRadius *= 0.1;
        settings.maxRadiusVariance = 0;
        return effect;
    }
    if (name == Effects::TIME_BOMB) {
        auto effect = make(PexConfigs::BURST_NO_COLOR, "smokeTexture");
        effect->settings().startColor = Effects::colorFromArgb(0x77BC0003);
        effect->settings().endColor = Effects::colorFromArgb(0x77ED6E00);
        return effect;
    }
    if (name == Effects::IMMUNE) {
        auto effect = make(PexConfigs::PRETZEL, "fireball_Texture");
        effect->setCapacity(shareOfParticles(PexConfigs::PRETZEL, 0.2));
        effect->setEmitterX(effect->emitterX() + 30);
        auto& settings = effect->settings();
        settings.startSize /= 2;
        settings.endSize /= 2;
        // Adds a random turn of up to a full circle in radians, so that several of these effects
        // do not all start at the same angle.
        settings.emitAngle += engine::UnseededRandom::next() * 2 * std::numbers::pi;
        return effect;
    }
    return nullptr;
}

}  // namespace

std::shared_ptr<engine::ParticleSystem> BlockParticleEffects::create(std::string_view name) {
    auto effect = makeNamed(name);
    // An unknown name ends here, before the juggler is touched.
    if (!effect) return nullptr;
    if (const auto& clock = JugglerController::instance().gameplay()) clock->add(effect);
    return effect;
}

std::shared_ptr<engine::ParticleSystem> BlockParticleEffects::createHint() {
    auto hint = make(PexConfigs::SCALE_CIRCLE, HINT_TEXTURE);
    hint->settings().startSize /= 1.5;
    hint->settings().endSize /= 1.5;
    return hint;
}

std::uint32_t BlockParticleEffects::ownEffectColor(std::string_view matchType) {
    const auto& source = manaColorSource();
    // The mask drops whatever alpha the source put in the top byte, which would otherwise mix with
    // the fixed one. An answer of 0x12FF8000 becomes 0xFF8000 and is returned as 0x88FF8000.
    const std::uint32_t rgb = source ? source(matchType) & 0xFFFFFF : 0xFFFFFF;
    return (OWN_EFFECT_ALPHA << 24) | rgb;
}

void BlockParticleEffects::setManaColorSource(std::function<std::uint32_t(std::string_view)> source) {
    manaColorSource() = std::move(source);
}

engine::ParticleColor BlockParticleEffects::colorFromArgb(std::uint32_t argb) {
    // Shifts one byte down and scales it to the range 0 to 1. For 0x77BC0003 the shift of 16 gives
    // 0xBC, which is 188 / 255 or about 0.74, and the shift of 24 gives an alpha of 119 / 255 or
    // about 0.47. Alpha leads in the number but goes last in the result.
    const auto channel = [argb](int shift) { return static_cast<double>((argb >> shift) & 0xFF) / 255.0; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

void BlockParticleEffects::dispose(const std::shared_ptr<engine::ParticleSystem>& effect) {
    // Accepts null, so the result of create can be passed on unchecked.
    if (!effect) return;
    if (const auto& clock = JugglerController::instance().gameplay()) clock->remove(effect);
    effect->removeFromParent(true);
}

}  // namespace vortalis
