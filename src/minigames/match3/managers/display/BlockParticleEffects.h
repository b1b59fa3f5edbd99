#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/particles/ParticleColor.h"
#include "engine/particles/ParticleSystem.h"

namespace vortalis {

// The particle effects a gem can show, by name: each an emitter made from a particle preset
// and a texture of the battle scene, put on the gameplay clock when made. Every draw of chance
// in them is cosmetic and comes from the unseeded source.
class BlockParticleEffects {
public:
    BlockParticleEffects() = delete;

    static constexpr std::string_view SELECTING = "sellecting";
    static constexpr std::string_view DESTROY = "destroy";
    static constexpr std::string_view POWER_BLOCK = "powerBlock";
    static constexpr std::string_view MAGIC = "magic";
    static constexpr std::string_view NEAR_BY = "nearBy";
    static constexpr std::string_view HALLUCINOGEN = "hallucinogen";
    static constexpr std::string_view VINES = "vines";
    static constexpr std::string_view TIME_BOMB = "timeBomb";
    static constexpr std::string_view IMMUNE = "immune";

    static constexpr std::string_view HINT_TEXTURE = "effectCircleLight";
    // The alpha of a gem's own effect colour (0x88RRGGBB).
    static constexpr std::uint32_t OWN_EFFECT_ALPHA = 0x88;

    // The effect of that name, not started, on the gameplay clock; nullptr for any name outside
    // the table (nothing is made then).
    static std::shared_ptr<engine::ParticleSystem> create(std::string_view name);
    // The hint's effect, made on no clock: the scale circle, its sizes divided by 1.5.
    static std::shared_ptr<engine::ParticleSystem> createHint();

    // The colour of a gem's own effect: the mana colour of its match type with the alpha 0x88.
    static std::uint32_t ownEffectColor(std::string_view matchType);
    // The mana colours of the match types; the battle rules install theirs. Without one, or for
    // a type it has no colour for (it answers white), every type is white.
    static void setManaColorSource(std::function<std::uint32_t(std::string_view matchType)> source);

    // A colour of the form 0xAARRGGBB as particle settings hold it.
    static engine::ParticleColor colorFromArgb(std::uint32_t argb);
    // Takes an effect off the gameplay clock and the display, and disposes of it.
    static void dispose(const std::shared_ptr<engine::ParticleSystem>& effect);
};

}  // namespace vortalis
