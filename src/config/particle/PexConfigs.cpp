/*
 * Turns each particle document compiled into the program into a ready preset while static objects
 * are being initialised. The included list expands into one text constant per document, read()
 * runs the parser over such a text, and each definition below stores one result. The texts are
 * constexpr, so they exist before the first parse runs. The definitions are initialised from top
 * to bottom, but their order against static objects of other source files is not fixed, so no such
 * object should use a preset in its own initialiser.
 */
#include "config/particle/PexConfigs.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/particles/ParticlePresetParser.h"

namespace vortalis {

namespace {

namespace documents {
// Each entry of the list becomes a string_view constant in the documents namespace, so its text
// must be a constant expression. The macro is removed right after the include, which leaves the
// name free for another expansion.
#define PEX_DOCUMENT(name, text) constexpr std::string_view name = text;
#include "PexDocuments.inc"
#undef PEX_DOCUMENT
}  // namespace documents

// The name goes to the parser next to the text and plays no part in choosing the document. The
// caller must therefore pair the two correctly: read("FIRE", documents::MUD) would compile and
// give a preset parsed from the wrong text.
engine::ParticlePreset read(std::string_view name, std::string_view document) {
    engine::ParticlePresetParseResult result = engine::ParticlePresetParser::parse(document, name);
    // The check must come before the preset is taken out, because a failed parse need not hold
    // one. The exception leaves a static initialiser, where nothing can catch it, so the program
    // ends through std::terminate.
    if (!result.ok()) throw std::logic_error("Particle preset unusable: " + result.error);
    // The result is a local non-const object, so the preset can be moved out of it; making it
    // const would turn this into a copy.
    return std::move(*result.preset);
}

}  // namespace

// A further preset needs three matching names: an entry in the included list, a declaration in the
// class and a definition here. A missing list entry fails to compile, while a declared preset
// without a definition fails at link time once something uses it.
const engine::ParticlePreset PexConfigs::CURSED = read("CURSED", documents::CURSED);
const engine::ParticlePreset PexConfigs::SPORES = read("SPORES", documents::SPORES);
const engine::ParticlePreset PexConfigs::KNIFE = read("KNIFE", documents::KNIFE);
const engine::ParticlePreset PexConfigs::STAB = read("STAB", documents::STAB);
const engine::ParticlePreset PexConfigs::POISON = read("POISON", documents::POISON);
const engine::ParticlePreset PexConfigs::SPELLCHARGEDSTAR = read("SPELLCHARGEDSTAR", documents::SPELLCHARGEDSTAR);
const engine::ParticlePreset PexConfigs::FIREORB = read("FIREORB", documents::FIREORB);
const engine::ParticlePreset PexConfigs::SHADOWBOLTORB = read("SHADOWBOLTORB", documents::SHADOWBOLTORB);
const engine::ParticlePreset PexConfigs::SHADOWBOLT = read("SHADOWBOLT", documents::SHADOWBOLT);
const engine::ParticlePreset PexConfigs::ELECTRIC = read("ELECTRIC", documents::ELECTRIC);
const engine::ParticlePreset PexConfigs::CLOWN = read("CLOWN", documents::CLOWN);
const engine::ParticlePreset PexConfigs::MUD = read("MUD", documents::MUD);
const engine::ParticlePreset PexConfigs::NATURE = read("NATURE", documents::NATURE);
const engine::ParticlePreset PexConfigs::SLICE = read("SLICE", documents::SLICE);
const engine::ParticlePreset PexConfigs::FIREBULLET = read("FIREBULLET", documents::FIREBULLET);
const engine::ParticlePreset PexConfigs::PRETZEL = read("PRETZEL", documents::PRETZEL);
const engine::ParticlePreset PexConfigs::ICEBOLT = read("ICEBOLT", documents::ICEBOLT);
const engine::ParticlePreset PexConfigs::CLOUD = read("CLOUD", documents::CLOUD);
const engine::ParticlePreset PexConfigs::BURST = read("BURST", documents::BURST);
const engine::ParticlePreset PexConfigs::BURST_NO_COLOR = read("BURST_NO_COLOR", documents::BURST_NO_COLOR);
const engine::ParticlePreset PexConfigs::COMMET = read("COMMET", documents::COMMET);
const engine::ParticlePreset PexConfigs::FIRE = read("FIRE", documents::FIRE);
const engine::ParticlePreset PexConfigs::PLASMA = read("PLASMA", documents::PLASMA);
const engine::ParticlePreset PexConfigs::SMALL_EXPLOSION = read("SMALL_EXPLOSION", documents::SMALL_EXPLOSION);
const engine::ParticlePreset PexConfigs::MAGIC = read("MAGIC", documents::MAGIC);
const engine::ParticlePreset PexConfigs::CHARGE = read("CHARGE", documents::CHARGE);
const engine::ParticlePreset PexConfigs::ZIGG = read("ZIGG", documents::ZIGG);
const engine::ParticlePreset PexConfigs::SCALE_CIRCLE = read("SCALE_CIRCLE", documents::SCALE_CIRCLE);
const engine::ParticlePreset PexConfigs::CIRCLE = read("CIRCLE", documents::CIRCLE);
const engine::ParticlePreset PexConfigs::FIREBALL = read("FIREBALL", documents::FIREBALL);
const engine::ParticlePreset PexConfigs::SPELL_READY = read("SPELL_READY", documents::SPELL_READY);
const engine::ParticlePreset PexConfigs::STRIKE = read("STRIKE", documents::STRIKE);
const engine::ParticlePreset PexConfigs::DRAIN = read("DRAIN", documents::DRAIN);
const engine::ParticlePreset PexConfigs::HEAL = read("HEAL", documents::HEAL);
const engine::ParticlePreset PexConfigs::HIT = read("HIT", documents::HIT);
const engine::ParticlePreset PexConfigs::HIT_PCES = read("HIT_PCES", documents::HIT_PCES);
const engine::ParticlePreset PexConfigs::BLOOD = read("BLOOD", documents::BLOOD);
const engine::ParticlePreset PexConfigs::SELECT_GEM_1_PEX = read("SELECT_GEM_1_PEX", documents::SELECT_GEM_1_PEX);
const engine::ParticlePreset PexConfigs::VINES_PEX = read("VINES_PEX", documents::VINES_PEX);
const engine::ParticlePreset PexConfigs::UPGRADE_STAR_PEX = read("UPGRADE_STAR_PEX", documents::UPGRADE_STAR_PEX);
const engine::ParticlePreset PexConfigs::WIZZARD_MATCH_PEX = read("WIZZARD_MATCH_PEX", documents::WIZZARD_MATCH_PEX);
const engine::ParticlePreset PexConfigs::SELECT_PEX = read("SELECT_PEX", documents::SELECT_PEX);
const engine::ParticlePreset PexConfigs::DESTORY_ALL = read("DESTORY_ALL", documents::DESTORY_ALL);

}  // namespace vortalis
