// Any bytes as an emitter description: the parser reports an error or yields a preset within
// its limits, and an emitter built from that preset runs and draws without fault.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/UnseededRandom.h"
#include "engine/particles/ParticlePresetParser.h"
#include "engine/particles/ParticleSystem.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    const engine::ParticlePresetParseResult parsed = engine::ParticlePresetParser::parse(text, "fuzzed");
    if (parsed.ok() != parsed.error.empty()) std::abort();
    if (!parsed.ok()) return 0;
    const engine::ParticlePreset& preset = *parsed.preset;
    if (!(preset.maxParticles >= 0 && preset.maxParticles <= engine::ParticlePreset::MAX_PARTICLES_LIMIT)) std::abort();

    // The same draws on every run, so a finding replays.
    double draw = 0;
    engine::UnseededRandom::setSource([&draw] {
        draw = std::fmod(draw + 0.377, 1.0);
        return draw;
    });
    auto emitter = engine::ParticleSystem::create(preset, nullptr);
    // Large counts only repeat the same work; a small emitter keeps each input quick.
    emitter->setCapacity(std::min(emitter->capacity(), 256));
    emitter->populate(8);
    emitter->start();
    for (int frame = 0; frame < 20; ++frame) emitter->advanceTime(1.0 / 60);
    emitter->advanceTime(30);
    emitter->stop();
    emitter->advanceTime(1.0 / 60);
    if (emitter->numParticles() > emitter->capacity()) std::abort();
    (void)emitter->getBounds(nullptr);
    engine::UnseededRandom::setSource({});
    return 0;
}
