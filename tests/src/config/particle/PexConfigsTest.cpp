/*
 * Compares the particle presets with tables of expected numbers, then runs real emitters built
 * from them. The tables refer to presets by address, and that address is also the key that links
 * them: the main table has a row for each preset under test, while the radial and colour tables
 * list only those that need more. Later tests create a ParticleSystem from a preset and look at
 * its capacity, particles and settings. Where a position or a lifetime has to be predictable, a
 * SteadyRandom holds the random draws at a chosen number.
 */
#include "config/particle/PexConfigs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "support/ParticleTesting.h"

using engine::EmitterType;
using engine::ParticleColor;
using engine::ParticlePreset;
using engine::ParticleSystem;
using vortalis::PexConfigs;
using vortalis::test::SteadyRandom;

namespace {

// A value and its spread, as "a ± b".
struct Spread {
    // The pair also carries plain x and y components, in which case variance holds y: a gravity of
    // {0, -250} means 0 along x and -250 along y.
    double value, variance;
};

// The label is streamed into both checks so that a failure names the field and tells the value
// from its spread. The comparison allows only the last few bits of a double to differ, so expected
// decimals must be written as the preset has them.
void expectSpread(double value, double variance, const Spread& expected, const char* what) {
    EXPECT_DOUBLE_EQ(value, expected.value) << what;
    EXPECT_DOUBLE_EQ(variance, expected.variance) << what << " spread";
}

// Each channel has its own check, so the failing expression names the channel while the label
// names the colour.
void expectColor(const ParticleColor& actual, const ParticleColor& expected, const char* what) {
    EXPECT_DOUBLE_EQ(actual.red, expected.red) << what;
    EXPECT_DOUBLE_EQ(actual.green, expected.green) << what;
    EXPECT_DOUBLE_EQ(actual.blue, expected.blue) << what;
    EXPECT_DOUBLE_EQ(actual.alpha, expected.alpha) << what;
}

// The telling fields of every preset, in declaration order.
struct TellingFields {
    // The name only labels failures; lookups between the tables go by the preset's address.
    const char* name;
    const ParticlePreset* preset;
    // Compared with the emitter type cast to int. The value is 1 in exactly the six rows that
    // kRadialFields repeats.
    int type;
    // A double, because presets hold fractional counts such as 100.17; only the emitter cuts them
    // to whole numbers.
    double maxParticles;
    Spread life, angle, speed;
    Spread spawnSpread;  // x, y
    Spread gravity;      // x, y
    Spread radial, tangential;
    Spread birthSize, deathSize;
    ParticleColor birthColor, deathColor;
    // The order is source, then destination, as BlendMode::custom takes them in the emitter test.
    std::uint32_t blendSource, blendDestination;
};

// Rows are filled by position, so a number left out or swapped lands in a neighbouring field. The
// CURSED row reads as type 0, at most 100.17 particles, life 1 ± 0.59, angle 299.82 ± 2, speed 50
// ± 106.67, spawn spread 120 by 0 and gravity 0, -250. A preset added here also changes the row
// count that the first test expects.
const TellingFields kTellingFields[] = {
    {"CURSED", &PexConfigs::CURSED, 0, 100.17, {1, 0.59}, {299.82, 2}, {50, 106.67}, {120, 0}, {0, -250}, {0, 4.3}, {-185.29, 38.81}, {70, 50}, {70, 70}, {0.33, 0, 0.57, 1}, {0.07, 0, 0.28, 0}, 770, 1},
    {"SPORES", &PexConfigs::SPORES, 0, 46.54, {1.09, 0}, {0, 0}, {0, 5.42}, {25, 25}, {0, 11.05}, {5.88, 0}, {-1.76, 52.99}, {26, 10}, {1.54, 11.58}, {0.12, 0.13, 0.22, 1}, {0.33, 0.47, 1, 0.66}, 770, 1},
    {"KNIFE", &PexConfigs::KNIFE, 1, 1, {0.5, 0}, {0, 0}, {0, 5.42}, {0, 0}, {0, 11.05}, {5.88, 0}, {-1.76, 52.99}, {150, 0}, {150, 11.58}, {0.55, 0.46, 0.75, 1}, {0.5, 0.4, 0.58, 1}, 770, 1},
    {"STAB", &PexConfigs::STAB, 0, 106.04, {1.09, 0}, {0, 0}, {74, 15.83}, {0, 0}, {0, 100}, {5.29, 0}, {-1.76, 0}, {90, 80}, {60, 50}, {0.92, 0.49, 0.75, 0.4}, {0, 0.1, 0.12, 0.11}, 770, 1},
    {"POISON", &PexConfigs::POISON, 0, 6, {0.9, 0}, {0, 2}, {0, 49.58}, {3, 3}, {0, 485.47}, {5.29, 0}, {-1.76, 0}, {16, 6}, {8, 2}, {0.13, 1, 0.22, 0.92}, {0.28, 0.43, 0.4, 0.24}, 770, 1},
    {"SPELLCHARGEDSTAR", &PexConfigs::SPELLCHARGEDSTAR, 0, 500, {0.2, 0}, {270, 2}, {0, 3.33}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {25, 0}, {15, 0}, {0.67, 0.54, 0.23, 1}, {0, 0, 0, 1}, 770, 1},
    {"FIREORB", &PexConfigs::FIREORB, 1, 500, {2, 1.9}, {270, 2}, {100, 30}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {120, 70}, {3.16, 5}, {0.52, 0.21, 0, 0.62}, {0.63, 0.27, 0.45, 0}, 770, 1},
    {"SHADOWBOLTORB", &PexConfigs::SHADOWBOLTORB, 1, 300, {0.43, 0}, {193.43, 2}, {0, 30}, {0, 0}, {58.14, 0}, {0, 0}, {0, 0}, {70, 70}, {70, 70}, {0, 0, 0.05, 1}, {0.05, 0.02, 0.06, 0}, 770, 1},
    {"SHADOWBOLT", &PexConfigs::SHADOWBOLT, 0, 1000, {1.4, 0}, {193.43, 2}, {10, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {80, 65}, {40, 30}, {0.02, 0, 0.1, 1}, {0.17, 0.02, 0.07, 0}, 770, 1},
    {"ELECTRIC", &PexConfigs::ELECTRIC, 0, 294.82, {0.48, 0.36}, {0, 2}, {42, 46.67}, {0, 25}, {0, 51.16}, {3.53, 0}, {-5.88, 0}, {70, 35.81}, {70, 52.92}, {0.18, 0.33, 0.61, 1}, {0.44, 0.72, 1, 0}, 770, 1},
    {"CLOWN", &PexConfigs::CLOWN, 0, 1000, {0.98, 0}, {270, 2}, {10, 0}, {0, 0}, {0, 0}, {-500, 500}, {-500, 500}, {42.13, 5.86}, {70, 70}, {1, 0.31, 0, 0.62}, {1, 0.31, 0, 0}, 768, 771},
    {"MUD", &PexConfigs::MUD, 0, 186.11, {0.95, 0}, {157.97, 251.43}, {30, 0}, {5, 15}, {0, 0}, {-500, 0}, {-5.88, 0}, {140, 0}, {20, 0}, {0.39, 0.31, 0.27, 0.77}, {0.08, 0.06, 0.04, 0.02}, 768, 771},
    {"NATURE", &PexConfigs::NATURE, 0, 150.85, {0.45, 0}, {270, 2}, {30, 0}, {5, 15}, {0, 0}, {-500, 0}, {-5.88, 0}, {70, 9.44}, {2.48, 5}, {1, 0.77, 0.75, 0.55}, {0, 1, 0, 0.68}, 770, 1},
    {"SLICE", &PexConfigs::SLICE, 0, 200, {0.25, 1}, {-90, 15}, {250, 100}, {-1, 5}, {0, -100}, {90, 180}, {0, 0}, {60, 45}, {5, 0}, {1, 1, 1, 1}, {0.9, 0.9, 0.1, 1}, 770, 1},
    {"FIREBULLET", &PexConfigs::FIREBULLET, 0, 150, {0.287, 0.6754}, {135, 0}, {0, 400}, {16, 16}, {0, 250}, {0, 0}, {0, 0}, {80, 50}, {0, 20}, {0.31, 0.09, 0, 1}, {0, 0, 0, 1}, 770, 1},
    {"PRETZEL", &PexConfigs::PRETZEL, 0, 160, {2.5, 0}, {225, 0}, {260, 0}, {0, 0}, {-434.21, 0}, {-828.95, 0}, {0, 0}, {35, 25}, {30, 15}, {0.25, 0.07, 0.56, 1}, {0.09, 0.01, 0.23, 1}, 770, 1},
    {"ICEBOLT", &PexConfigs::ICEBOLT, 0, 118, {0.4605, 0.4605}, {90, 0}, {177.63, 30}, {7, 7}, {0, 0}, {0, 0}, {0, 0}, {40, 2}, {0, 0}, {0.1, 0.15, 0.35, 1}, {0, 0.19, 0.44, 1}, 770, 1},
    {"CLOUD", &PexConfigs::CLOUD, 0, 30, {1, 0}, {0, 360}, {30, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {75, 0}, {150, 100}, {1, 1, 1, 0}, {1, 1, 1, 0}, 772, 772},
    {"BURST", &PexConfigs::BURST, 0, 200, {0.3205, 0}, {90, 360}, {111.84, 59.21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 0}, {0, 0}, {0, 0, 1, 1}, {0.15, 0.27, 1, 1}, 1, 1},
    {"BURST_NO_COLOR", &PexConfigs::BURST_NO_COLOR, 0, 200, {0.3205, 0}, {90, 360}, {111.84, 59.21}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {64, 0}, {0, 0}, {1, 1, 1, 1}, {1, 1, 1, 1}, 1, 1},
    {"COMMET", &PexConfigs::COMMET, 0, 156, {0.5, 0.1}, {0, 45}, {300, 30}, {7, 7}, {0, 0}, {0, 0}, {0, 0}, {65, 26.63}, {34.63, 0}, {1, 0.19, 0.19, 1}, {0.15, 0, 0.31, 1}, 770, 1},
    {"FIRE", &PexConfigs::FIRE, 0, 200, {0.2, 1.2}, {-90, 15}, {250, 100}, {-1, 5}, {0, -100}, {90, 180}, {0, 0}, {125, 45}, {5, 0}, {0.97, 0.46, 0.2, 1}, {0, 0, 0, 1}, 770, 1},
    {"PLASMA", &PexConfigs::PLASMA, 0, 92, {1.3816, 0}, {0, 0}, {0, 0}, {7, 7}, {0, 0}, {0, 0}, {0, 0}, {367.16, 64}, {100, 0}, {1, 1, 0.55, 1}, {0.81, 0.92, 0.09, 1}, 770, 1},
    {"SMALL_EXPLOSION", &PexConfigs::SMALL_EXPLOSION, 0, 100, {0.1974, 0.1989}, {22.19, 360}, {50, 100}, {25, 25}, {434.21, 2055.26}, {0, 0}, {0, 0}, {20, 0}, {0, 0}, {1, 0.09, 0, 0.2}, {1, 1, 0, 0.1}, 1, 771},
    {"MAGIC", &PexConfigs::MAGIC, 0, 350, {0.4605, 1.3816}, {360, 360}, {0, 190.79}, {7, 7}, {0.25, 0.86}, {-671.05, 65.79}, {-92.11, 65.79}, {3.37, 64}, {30.32, 0}, {0.48, 0.63, 0.55, 0.64}, {0.81, 0.92, 0.09, 0.84}, 775, 1},
    {"CHARGE", &PexConfigs::CHARGE, 1, 250, {0, 1.1184}, {360, 360}, {19.74, 99}, {0, 0}, {1.15, 1.58}, {0, 0}, {0, 0}, {10.11, 0}, {60, 0}, {0.31, 1, 0.19, 0.6}, {0, 0, 0, 0.85}, 770, 1},
    {"ZIGG", &PexConfigs::ZIGG, 0, 20, {2.0395, 1.1184}, {0, 5}, {0, 0}, {107.5, 10}, {-5, 5}, {5, 0}, {10, 0}, {30.32, 60.74}, {60.74, 4.26}, {0, 1, 1, 0}, {0, 0, 0, 1}, 770, 1},
    {"SCALE_CIRCLE", &PexConfigs::SCALE_CIRCLE, 0, 300, {0.6, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {80, 0}, {150, 0}, {1, 1, 1, 0.3}, {0, 0, 0, 0}, 1, 771},
    {"CIRCLE", &PexConfigs::CIRCLE, 0, 809, {0.2, 0}, {360, 360}, {700, 1}, {0, 0}, {1.15, 1.58}, {0, 0}, {0, 0}, {34.11, 38.32}, {13.59, 0}, {0.89, 0.56, 0.36, 1}, {0, 0, 0, 0.84}, 770, 1},
    {"FIREBALL", &PexConfigs::FIREBALL, 0, 407, {0, 0.2}, {177.63, 0}, {100, 30}, {30, 30}, {0, 0}, {0, 0}, {0, 0}, {80.95, 3.79}, {0, 0}, {0.31, 0.09, 0, 1}, {0, 0.16, 1, 1}, 770, 1},
    {"SPELL_READY", &PexConfigs::SPELL_READY, 0, 300, {0.25, 0}, {0, 0}, {100, 0}, {10, 10}, {0, 0}, {100, 1000}, {2, 0}, {150, 0}, {10, 0}, {0.1, 0.1, 0.1, 0}, {0.1, 0.1, 0.1, 0}, 775, 771},
    {"STRIKE", &PexConfigs::STRIKE, 0, 118.53, {0.54, 1.73}, {0, 0}, {70, 0}, {0, 0}, {34.3, 0}, {0, 0}, {0, 7.46}, {25.17, 25.88}, {7.51, 5}, {1, 0.72, 0.53, 0.4}, {0.31, 0.1, 0.06, 0}, 772, 771},
    {"DRAIN", &PexConfigs::DRAIN, 0, 20, {0.5, 0}, {90, 10}, {85, 30}, {22, 7}, {0, 0}, {0, 0}, {0, 0}, {14, 5}, {0, 0}, {0.8, 0.14, 0.67, 1}, {0, 0, 0, 1}, 1, 771},
    {"HEAL", &PexConfigs::HEAL, 0, 118, {1.3816, 0}, {360, 310.26}, {190.79, 0}, {0, 0}, {0, 0}, {-1000, 0}, {-302.63, 0}, {25.37, 64}, {43.37, 0}, {1, 0.15, 0.65, 0.48}, {0, 0.48, 0.31, 0.85}, 770, 1},
    {"HIT", &PexConfigs::HIT, 0, 150, {0, 0.3289}, {0, 140.55}, {519.74, 440.79}, {0, 0}, {0, -3000}, {0, 0}, {309.47, 0}, {64, 64}, {0, 0}, {1, 0, 0, 1}, {1, 0, 0, 0}, 1, 771},
    {"HIT_PCES", &PexConfigs::HIT_PCES, 0, 64, {0.3, 0.1}, {90, 32}, {300, 0}, {30, 10}, {0, 1400}, {118.42, 0}, {0, 0}, {30, 0}, {10, 0}, {0.15, 0.02, 0.02, 1}, {0.19, 0.19, 0.19, 0.27}, 770, 1},
    {"BLOOD", &PexConfigs::BLOOD, 0, 59.03, {0.67, 0.18}, {268.66, 360}, {8, 6}, {12.5, 0}, {0, 126.16}, {0, 39.06}, {0, 37.31}, {20.2, 17.91}, {5.93, 6.67}, {0.78, 0, 0, 0.68}, {0.51, 0, 0, 1}, 772, 771},
    {"SELECT_GEM_1_PEX", &PexConfigs::SELECT_GEM_1_PEX, 0, 200, {0.1974, 0.0658}, {90, 71.51}, {125, 0}, {0, 16}, {39.47, 118.42}, {-671.05, 0}, {0, 0}, {27.37, 49.26}, {10.96, 0}, {0.14, 0.14, 0.26, 1}, {0.62, 0.14, 0, 1}, 1, 1},
    {"VINES_PEX", &PexConfigs::VINES_PEX, 0, 51.68, {0.52, 0.0658}, {90, 71.51}, {0, 0}, {0, 16}, {-112.21, -91.28}, {-671.05, 0}, {0, 0}, {27.37, 49.26}, {10.96, 0}, {0.14, 0.14, 0.26, 1}, {0.62, 0.14, 0, 1}, 1, 1},
    {"UPGRADE_STAR_PEX", &PexConfigs::UPGRADE_STAR_PEX, 0, 26, {0.4, 0}, {150, 360}, {80, 20}, {10, 10}, {1.55, 0.73}, {0, 190}, {0, 0}, {10, 0}, {30, 10}, {1, 0.64, 0.43, 1}, {1, 0.76, 0.51, 0.5}, 770, 1},
    {"WIZZARD_MATCH_PEX", &PexConfigs::WIZZARD_MATCH_PEX, 1, 74.46, {1.74, 0.38}, {268.66, 52.46}, {70, 25}, {0, 0}, {0, 22.09}, {0, 7.81}, {0, 37.31}, {15.98, 29.22}, {3.41, 0}, {1, 0.72, 0.26, 0.27}, {1, 0.83, 0.46, 0}, 772, 771},
    {"SELECT_PEX", &PexConfigs::SELECT_PEX, 1, 60, {4.02, 0}, {268.66, 52.46}, {0, 25}, {0, 0}, {0, 22.09}, {0, 7.81}, {0, 37.31}, {13.49, 9.77}, {10.71, 10}, {0.65, 0.82, 1, 0.29}, {0.54, 0.8, 1, 0.18}, 772, 771},
    {"DESTORY_ALL", &PexConfigs::DESTORY_ALL, 0, 162.6, {2, 1.9}, {270, 0}, {0, 0}, {50, 50}, {0, 0}, {0, 0}, {0, 0}, {70, 49.53}, {10, 5}, {0.18, 0.31, 0.46, 0.62}, {1, 0.31, 0, 0}, 771, 1},
};

struct RadialFields {
    const char* name;
    const ParticlePreset* preset;
    // Birth is compared with maxRadius and death with minRadius, and the names do not order the
    // numbers: FIREORB goes from 0 at birth to 74.07 at death, SELECT_PEX from 26.28 down to
    // 16.21.
    Spread birthRadius, deathRadius, angularSpeed;
};

// Rows must be distinct and cover each preset of type 1, since the test counts the radial presets
// in the main table and not the rows here.
const RadialFields kRadialFields[] = {
    {"KNIFE", &PexConfigs::KNIFE, {0, 0}, {0, 0}, {8.9, 121.76}},
    {"FIREORB", &PexConfigs::FIREORB, {0, 0}, {74.07, 0}, {360, 0}},
    {"SHADOWBOLTORB", &PexConfigs::SHADOWBOLTORB, {0, 0}, {0, 126.92}, {360, 91.06}},
    {"CHARGE", &PexConfigs::CHARGE, {250, 50}, {0, 0}, {0, 0}},
    {"WIZZARD_MATCH_PEX", &PexConfigs::WIZZARD_MATCH_PEX, {55.13, 0}, {0, 0}, {4.04, 142.94}},
    {"SELECT_PEX", &PexConfigs::SELECT_PEX, {26.28, 0}, {16.21, 0}, {441.57, 0}},
};

// Holds the spread of each channel around the birth and death colours; the colours themselves are
// in the main table.
struct ColourSpreads {
    const char* name;
    const ParticlePreset* preset;
    ParticleColor birth, death;
};

// Leaving a preset out is a statement too: the first test then expects both of its colour spreads
// to equal a default ParticleColor. A row is needed even if a single channel varies, as with the
// 0.5 in UPGRADE_STAR_PEX.
const ColourSpreads kColourSpreads[] = {
    {"CLOWN", &PexConfigs::CLOWN, {1, 0.99, 1, 0}, {1, 1, 1, 0}},
    {"FIREBULLET", &PexConfigs::FIREBULLET, {0, 0, 0, 0}, {0, 0, 0.44, 0}},
    {"PRETZEL", &PexConfigs::PRETZEL, {0.26, 0, 0, 0}, {0, 0, 0, 0}},
    {"BURST", &PexConfigs::BURST, {0, 0, 0, 1}, {0, 0, 0, 1}},
    {"BURST_NO_COLOR", &PexConfigs::BURST_NO_COLOR, {1, 1, 1, 1}, {0, 0, 0, 1}},
    {"COMMET", &PexConfigs::COMMET, {0, 0, 0.86, 0}, {0, 0, 0, 0}},
    {"MAGIC", &PexConfigs::MAGIC, {0.9, 1, 0.68, 0.78}, {0.42, 0.98, 0.98, 0.74}},
    {"CHARGE", &PexConfigs::CHARGE, {0.2, 0.2, 0.2, 1}, {0, 0, 0, 0.67}},
    {"ZIGG", &PexConfigs::ZIGG, {0.3, 0.24, 0.44, 0}, {0, 0, 0, 0}},
    {"CIRCLE", &PexConfigs::CIRCLE, {0.2, 0.2, 0.2, 0.5}, {0, 0, 0, 0}},
    {"HEAL", &PexConfigs::HEAL, {1, 1, 1, 1}, {1, 1, 1, 1}},
    {"HIT", &PexConfigs::HIT, {1, 0, 0, 0}, {1, 0, 0, 0}},
    {"SELECT_GEM_1_PEX", &PexConfigs::SELECT_GEM_1_PEX, {0, 0, 0, 1}, {0, 0, 0, 1}},
    {"VINES_PEX", &PexConfigs::VINES_PEX, {0, 0, 0, 1}, {0, 0, 0, 1}},
    {"UPGRADE_STAR_PEX", &PexConfigs::UPGRADE_STAR_PEX, {0, 0, 0, 0}, {0, 0, 0, 0.5}},
    {"SELECT_PEX", &PexConfigs::SELECT_PEX, {0, 0.15, 0.25, 0.11}, {0, 0.14, 0.25, 0.09}},
    {"DESTORY_ALL", &PexConfigs::DESTORY_ALL, {0.08, 0.17, 0.42, 0}, {0, 0, 0, 0}},
};

// Compares addresses, not contents, so it works for the PexConfigs objects the tables point to,
// while a copy of a preset would never be found.
bool hasColourSpread(const ParticlePreset* preset) {
    for (const ColourSpreads& c : kColourSpreads)
        if (c.preset == preset) return true;
    return false;
}

}  // namespace

TEST(PexConfigs, EveryPresetMatchesItsTellingFields) {
    // A fixed count catches a row that gets lost, which the loop alone would pass over in silence.
    // It has to grow with the table.
    ASSERT_EQ(std::size(kTellingFields), 43u);
    for (const TellingFields& c : kTellingFields) {
        SCOPED_TRACE(c.name);
        const ParticlePreset& p = *c.preset;
        EXPECT_EQ(static_cast<int>(p.emitterType), c.type);
        EXPECT_DOUBLE_EQ(p.maxParticles, c.maxParticles);
        expectSpread(p.particleLifeSpan, p.particleLifespanVariance, c.life, "life");
        expectSpread(p.angle, p.angleVariance, c.angle, "angle");
        expectSpread(p.speed, p.speedVariance, c.speed, "speed");
        // Here and for gravity the two arguments are x and y, so a failure labelled as the spread
        // concerns the y component.
        expectSpread(p.sourcePositionVarianceX, p.sourcePositionVarianceY, c.spawnSpread, "spawn spread x, y");
        expectSpread(p.gravityX, p.gravityY, c.gravity, "gravity x, y");
        expectSpread(p.radialAcceleration, p.radialAccelVariance, c.radial, "radial acceleration");
        expectSpread(p.tangentialAcceleration, p.tangentialAccelVariance, c.tangential, "tangential acceleration");
        expectSpread(p.startParticleSize, p.startParticleSizeVariance, c.birthSize, "birth size");
        expectSpread(p.finishParticleSize, p.finishParticleSizeVariance, c.deathSize, "death size");
        expectColor(p.startColor, c.birthColor, "birth colour");
        expectColor(p.finishColor, c.deathColor, "death colour");
        EXPECT_EQ(p.blendFuncSource, c.blendSource);
        EXPECT_EQ(p.blendFuncDestination, c.blendDestination);
        // Presets with a row in kColourSpreads are left to ColourSpreadsMatch, so between the two
        // tests the colour spreads of each preset in the main table are checked.
        if (!hasColourSpread(c.preset)) {
            expectColor(p.startColorVariance, {}, "birth colour spread");
            expectColor(p.finishColorVariance, {}, "death colour spread");
        }
    }
}

TEST(PexConfigs, RadialPresetsMatchTheirRadialFields) {
    int radialPresets = 0;
    // Each comparison adds 0 or 1. Counting over the main table reveals a preset that turns radial
    // without a row in kRadialFields.
    for (const TellingFields& c : kTellingFields) radialPresets += c.preset->emitterType == EmitterType::Radial;
    EXPECT_EQ(radialPresets, 6);
    for (const RadialFields& c : kRadialFields) {
        SCOPED_TRACE(c.name);
        const ParticlePreset& p = *c.preset;
        EXPECT_EQ(p.emitterType, EmitterType::Radial);
        expectSpread(p.maxRadius, p.maxRadiusVariance, c.birthRadius, "birth radius");
        expectSpread(p.minRadius, p.minRadiusVariance, c.deathRadius, "death radius");
        expectSpread(p.rotatePerSecond, p.rotatePerSecondVariance, c.angularSpeed, "angular speed");
    }
}

TEST(PexConfigs, ColourSpreadsMatch) {
    for (const ColourSpreads& c : kColourSpreads) {
        SCOPED_TRACE(c.name);
        expectColor(c.preset->startColorVariance, c.birth, "birth colour spread");
        expectColor(c.preset->finishColorVariance, c.death, "death colour spread");
    }
}

TEST(PexConfigs, DurationsAreEndlessButFive) {
    // Lists only the presets with a duration of their own; the loop below finds them by address.
    const struct {
        const ParticlePreset* preset;
        double duration;
    } timed[] = {{&PexConfigs::CLOUD, 0.2},
                 {&PexConfigs::SMALL_EXPLOSION, 0.03},
                 {&PexConfigs::CIRCLE, 0.01},
                 {&PexConfigs::HIT, 0.3},
                 {&PexConfigs::HIT_PCES, 0.15}};
    for (const TellingFields& c : kTellingFields) {
        SCOPED_TRACE(c.name);
        // A duration of -1 stands for endless and holds unless the timed list replaces it: CURSED
        // keeps -1, CLOUD gets 0.2.
        double expected = -1;
        for (const auto& t : timed)
            if (t.preset == c.preset) expected = t.duration;
        EXPECT_DOUBLE_EQ(c.preset->duration, expected);
    }
}

TEST(PexConfigs, ThePresetsGivenInFullMatchElementForElement) {
    // Covers fields the main table leaves out: texture, source position and rotation. maxRadius is
    // included because presets that are not radial carry one as well, such as 100 in CURSED.
    struct Full {
        const ParticlePreset* preset;
        const char* texture;
        double sourceX, sourceY, maxRadius;
        double rotationStart, rotationStartVariance, rotationEnd, rotationEndVariance;
    };
    // The CURSED row means a start rotation of 20.2 ± 360 and an end rotation of 360 ± 84.71. The
    // blank inside CIRCLE's texture name belongs to the name and must be kept.
    const Full cases[] = {
        {&PexConfigs::CURSED, "texture.png", 300, 300, 100, 20.2, 360, 360, 84.71},
        {&PexConfigs::CIRCLE, "explosionRing _Texture.png", 160, 262.8, 100, 0, 0, 0, 0},
        {&PexConfigs::SHADOWBOLTORB, "texture.png", 300, 300, 0, 0, 360, 360, 158.82},
    };
    for (const Full& c : cases) {
        SCOPED_TRACE(c.texture);
        const ParticlePreset& p = *c.preset;
        EXPECT_EQ(p.textureName, c.texture);
        EXPECT_DOUBLE_EQ(p.sourcePositionX, c.sourceX);
        EXPECT_DOUBLE_EQ(p.sourcePositionY, c.sourceY);
        EXPECT_DOUBLE_EQ(p.maxRadius, c.maxRadius);
        EXPECT_DOUBLE_EQ(p.rotationStart, c.rotationStart);
        EXPECT_DOUBLE_EQ(p.rotationStartVariance, c.rotationStartVariance);
        EXPECT_DOUBLE_EQ(p.rotationEnd, c.rotationEnd);
        EXPECT_DOUBLE_EQ(p.rotationEndVariance, c.rotationEndVariance);
    }
    // A negative spread is kept with its sign, neither clamped to 0 nor turned positive.
    EXPECT_DOUBLE_EQ(PexConfigs::MAGIC.rotationEndVariance, -142.11);
}

TEST(PexConfigs, DocumentQuirksReadAsThePresetsMeanThem) {
    // "30 " with its trailing blank.
    EXPECT_DOUBLE_EQ(PexConfigs::PRETZEL.finishParticleSize, 30);
    // FinishParticleSizeVariance, capital F.
    EXPECT_DOUBLE_EQ(PexConfigs::CURSED.finishParticleSize, 70);
    // CURSED has a birth size spread of 50, so reading 70 here shows that the number was not taken
    // from the birth size.
    EXPECT_DOUBLE_EQ(PexConfigs::CURSED.finishParticleSizeVariance, 70);
    // No texture element in three presets; the rest name the image they were designed with.
    for (const TellingFields& c : kTellingFields) {
        SCOPED_TRACE(c.name);
        // Comparing two truth values checks both directions: these three must have an empty name
        // and the other forty must not.
        const bool textureless = c.preset == &PexConfigs::FIREBULLET || c.preset == &PexConfigs::PRETZEL ||
                                 c.preset == &PexConfigs::SMALL_EXPLOSION;
        EXPECT_EQ(c.preset->textureName.empty(), textureless);
    }
    // minRadiusVariance: absent in most (read as 0), a value other than 0 only in SHADOWBOLTORB.
    for (const TellingFields& c : kTellingFields) {
        SCOPED_TRACE(c.name);
        // Runs over the whole main table, so it also covers presets that are not radial, which the
        // radial test never looks at.
        EXPECT_DOUBLE_EQ(c.preset->minRadiusVariance, c.preset == &PexConfigs::SHADOWBOLTORB ? 126.92 : 0);
    }
}

TEST(PexConfigs, EmittersKeepTheWholePartOfTheirCounts) {
    // A scale of 1 shows the cut made on creation: 294.82 becomes 294, where rounding would give
    // 295. Smaller scales show a second cut when the capacity is changed.
    const struct {
        const ParticlePreset* preset;
        double scale;
        int capacity;
    } cases[] = {
        {&PexConfigs::CURSED, 1, 100},      {&PexConfigs::SPORES, 1, 46},     {&PexConfigs::ELECTRIC, 1, 294},
        {&PexConfigs::DESTORY_ALL, 1, 162}, {&PexConfigs::CIRCLE, 0.2, 161}, {&PexConfigs::HEAL, 0.05, 5},
    };
    for (const auto& c : cases) {
        auto emitter = ParticleSystem::create(*c.preset, nullptr);
        // The scale applies to the capacity that is already whole. CIRCLE gives 809 x 0.2 = 161.8
        // and keeps 161; HEAL gives 118 x 0.05 = 5.9 and keeps 5.
        emitter->setCapacity(static_cast<int>(emitter->capacity() * c.scale));
        EXPECT_EQ(emitter->capacity(), c.capacity) << c.preset->maxParticles << " x " << c.scale;
    }
}

TEST(PexConfigs, EveryPresetBuildsAnEmitterThatShowsParticles) {
    for (const TellingFields& c : kTellingFields) {
        SCOPED_TRACE(c.name);
        auto emitter = ParticleSystem::create(*c.preset, engine::Texture::fromColor(16, 16, 0xFFFFFFFF));
        emitter->start();
        // The highest count over the run is kept, not the last one, because short-lived particles
        // may be gone again by the final frame. Sixty steps of 1/60 s make one second.
        int most = 0;
        for (int frame = 0; frame < 60; ++frame) {
            emitter->advanceTime(1.0 / 60);
            most = std::max(most, emitter->numParticles());
        }
        EXPECT_GT(most, 0);
        // Both blend numbers have to reach the emitter unchanged and in the same order.
        EXPECT_EQ(emitter->blendMode(), engine::BlendMode::custom(c.blendSource, c.blendDestination));
    }
}

TEST(PexConfigs, ASpawnSpreadOfMinusOneSpawnsWithinOnePixel) {
    for (const ParticlePreset* preset : {&PexConfigs::SLICE, &PexConfigs::FIRE}) {
        // The draws stand for the two ends of the random range. A draw becomes a factor of 2 x
        // draw - 1, so with a spread of -1 the positions are 1 and about -0.999998; the negative
        // spread merely swaps the sides.
        for (double draw : {0.0, 0.999999}) {
            // Nothing receives this object: its existence alone steadies the draws, so it has to
            // be declared before the emitter is populated.
            SteadyRandom random(draw);
            auto emitter = ParticleSystem::create(*preset, nullptr);
            emitter->populate(1);
            // The absolute value accepts either side, and the tolerance of 1e-5 leaves room for
            // the 2e-6 by which the upper draw falls short of 1.
            EXPECT_NEAR(std::abs(emitter->particleAt(0).x), 1, 1e-5);
        }
    }
}

TEST(PexConfigs, EmittersStartAtTheirOwnOriginWhateverTheCanvasPosition) {
    // A draw of 0.5 gives a factor of 0, so no spread shifts the particle.
    SteadyRandom random(0.5);
    auto ring = ParticleSystem::create(PexConfigs::CIRCLE, nullptr);
    ring->setPosition(412, 36);  // a health bar
    // The particle is read straight after populate, before time advances; at CIRCLE's speed of
    // about 700 even one frame would carry it away from the origin.
    ring->populate(1);
    // Neither the preset's source position of 160, 262.8 nor the emitter's own 412, 36 may appear
    // in the particle's coordinates.
    EXPECT_EQ(ring->particleAt(0).x, 0);
    EXPECT_EQ(ring->particleAt(0).y, 0);
    EXPECT_FALSE(ring->isEmitting());  // CIRCLE's 0.01 s is not a run of its own
}

TEST(PexConfigs, HitEmitsUntilItsUserStopsIt) {
    SteadyRandom random(0.75);  // lives of 0.16 s: half the spread
    auto ink = ParticleSystem::create(PexConfigs::HIT, nullptr);
    ink->start();
    for (int frame = 0; frame < 60; ++frame) ink->advanceTime(1.0 / 60);
    // One second has passed, well beyond HIT's duration of 0.3, so start without an argument does
    // not take the preset's duration as its limit.
    EXPECT_TRUE(ink->isEmitting());
    EXPECT_GT(ink->numParticles(), 0);
    ink->stop();
    // With no new particles after stop, lives of about 0.16 s run out long before this second
    // ends.
    for (int frame = 0; frame < 60; ++frame) ink->advanceTime(1.0 / 60);
    EXPECT_EQ(ink->numParticles(), 0);
}

TEST(PexConfigs, UsersChangeTheirEmitterNeverThePreset) {
    // A full copy taken beforehand lets the later comparison notice a change in any field that the
    // preset's equality covers.
    const ParticlePreset before = PexConfigs::BURST;
    auto burst = ParticleSystem::create(PexConfigs::BURST, nullptr);
    // These writes go to the emitter's own settings. If they reached the shared preset, one user's
    // tuning would show up in every emitter created from it later.
    burst->settings().endRotationVariance = 20;
    burst->settings().startSize *= 0.8;
    burst->settings().startColor = {1, 0, 0, 1};
    burst->setCapacity(1000);
    EXPECT_EQ(PexConfigs::BURST, before);
    auto another = ParticleSystem::create(PexConfigs::BURST, nullptr);
    // A second emitter must start from the preset's 64 and 200, not from the first one's 64 x 0.8
    // = 51.2 and 1000.
    EXPECT_DOUBLE_EQ(another->settings().startSize, 64);
    EXPECT_EQ(another->capacity(), 200);
}
