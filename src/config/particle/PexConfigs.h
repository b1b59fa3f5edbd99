#pragma once

#include "engine/particles/ParticlePreset.h"

namespace vortalis {

// The particle-emitter presets of the battle's effects: one read-only emitter description each,
// compiled into the program from content/particles/<name>.pex. Users build an emitter from a
// preset and a texture of their own (engine::ParticleSystem), then adjust the emitter, never
// the preset, which all its users share. Every preset is read when the program starts; one
// that could not be read is a broken build and stops the program with the parser's message.
class PexConfigs {
public:
    PexConfigs() = delete;

    static const engine::ParticlePreset CURSED;
    static const engine::ParticlePreset SPORES;
    static const engine::ParticlePreset KNIFE;
    static const engine::ParticlePreset STAB;
    static const engine::ParticlePreset POISON;
    static const engine::ParticlePreset SPELLCHARGEDSTAR;
    static const engine::ParticlePreset FIREORB;
    static const engine::ParticlePreset SHADOWBOLTORB;
    static const engine::ParticlePreset SHADOWBOLT;
    static const engine::ParticlePreset ELECTRIC;
    static const engine::ParticlePreset CLOWN;
    static const engine::ParticlePreset MUD;
    static const engine::ParticlePreset NATURE;
    static const engine::ParticlePreset SLICE;
    static const engine::ParticlePreset FIREBULLET;
    static const engine::ParticlePreset PRETZEL;
    static const engine::ParticlePreset ICEBOLT;
    static const engine::ParticlePreset CLOUD;
    static const engine::ParticlePreset BURST;
    static const engine::ParticlePreset BURST_NO_COLOR;
    static const engine::ParticlePreset COMMET;
    static const engine::ParticlePreset FIRE;
    static const engine::ParticlePreset PLASMA;
    static const engine::ParticlePreset SMALL_EXPLOSION;
    static const engine::ParticlePreset MAGIC;
    static const engine::ParticlePreset CHARGE;
    static const engine::ParticlePreset ZIGG;
    static const engine::ParticlePreset SCALE_CIRCLE;
    static const engine::ParticlePreset CIRCLE;
    static const engine::ParticlePreset FIREBALL;
    static const engine::ParticlePreset SPELL_READY;
    static const engine::ParticlePreset STRIKE;
    static const engine::ParticlePreset DRAIN;
    static const engine::ParticlePreset HEAL;
    static const engine::ParticlePreset HIT;
    static const engine::ParticlePreset HIT_PCES;
    static const engine::ParticlePreset BLOOD;
    static const engine::ParticlePreset SELECT_GEM_1_PEX;
    static const engine::ParticlePreset VINES_PEX;
    static const engine::ParticlePreset UPGRADE_STAR_PEX;
    static const engine::ParticlePreset WIZZARD_MATCH_PEX;
    static const engine::ParticlePreset SELECT_PEX;
    static const engine::ParticlePreset DESTORY_ALL;
};

}  // namespace vortalis
