/*
 * Checks that ParticlePresetParser turns the XML description of a particle emitter into a
 * ParticlePreset, or into an error naming the source and line. document() wraps bare settings in
 * the XML frame, and parsed() sends the result through the parser and hands back the preset, so
 * tests of good input deal only in settings and fields. Tests of bad input call the parser
 * themselves because they need the error text. The last test feeds in 2000 generated texts and
 * accepts either outcome, provided it is well formed.
 */
#include "engine/particles/ParticlePresetParser.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "support/ParserTesting.h"

using namespace engine;

namespace {

std::string document(const std::string& settings) {
    return "<?xml version=\"1.0\"?>\n<particleEmitterConfig>\n" + settings + "</particleEmitterConfig>\n";
}

// A failed parse is reported with its error text but does not end the test. value_or then supplies
// a default preset, so an empty optional is not dereferenced and the caller's own checks still
// run.
ParticlePreset parsed(const std::string& settings) {
    ParticlePresetParseResult result = ParticlePresetParser::parse(document(settings), "test.pex");
    EXPECT_TRUE(result.ok()) << result.error;
    return result.preset.value_or(ParticlePreset{});
}

}  // namespace

// Numbers are compared with EXPECT_EQ and no tolerance, so the parser must yield the very double
// the compiler makes of the same decimal. Reading 262.8 by way of a float, for example, would fail
// here.
TEST(ParticlePresetParser, ReadsEveryKindOfElement) {
    const ParticlePreset preset = parsed(R"(
    <texture name="explosionRing _Texture.png"/>
    <sourcePosition x="160" y="262.8"/>
    <sourcePositionVariance x="120" y="-1"/>
    <speed value="50"/> <speedVariance value="106.67"/>
    <particleLifeSpan value="1"/> <particleLifespanVariance value="0.59"/>
    <angle value="299.82"/> <angleVariance value="2"/>
    <gravity x="1.15" y="-250"/>
    <radialAcceleration value="-671.05"/> <tangentialAcceleration value="-185.29"/>
    <radialAccelVariance value="4.3"/> <tangentialAccelVariance value="38.81"/>
    <startColor red="0.33" green="0" blue="0.57" alpha="1"/>
    <startColorVariance red="0.2" green="0.2" blue="0.2" alpha="0.5"/>
    <finishColor red="0.07" green="0" blue="0.28" alpha="0"/>
    <finishColorVariance red="0.42" green="0.98" blue="0.98" alpha="0.74"/>
    <maxParticles value="100.17"/>
    <startParticleSize value="70"/> <startParticleSizeVariance value="50"/>
    <finishParticleSize value="13.59"/> <FinishParticleSizeVariance value="70"/>
    <duration value="-1"/>
    <emitterType value="1"/>
    <maxRadius value="250"/> <maxRadiusVariance value="50"/>
    <minRadius value="26.28"/> <minRadiusVariance value="126.92"/>
    <rotatePerSecond value="441.57"/> <rotatePerSecondVariance value="91.06"/>
    <blendFuncSource value="772"/> <blendFuncDestination value="771"/>
    <rotationStart value="20.2"/> <rotationStartVariance value="360"/>
    <rotationEnd value="360"/> <rotationEndVariance value="-142.11"/>
)");
    EXPECT_EQ(preset.textureName, "explosionRing _Texture.png");
    EXPECT_EQ(preset.sourcePositionX, 160);
    EXPECT_EQ(preset.sourcePositionY, 262.8);
    EXPECT_EQ(preset.sourcePositionVarianceX, 120);
    // A negative spread is kept with its sign; it is neither refused nor made positive.
    EXPECT_EQ(preset.sourcePositionVarianceY, -1);
    EXPECT_EQ(preset.speed, 50);
    EXPECT_EQ(preset.speedVariance, 106.67);
    EXPECT_EQ(preset.particleLifeSpan, 1);
    EXPECT_EQ(preset.particleLifespanVariance, 0.59);
    EXPECT_EQ(preset.angle, 299.82);
    EXPECT_EQ(preset.angleVariance, 2);
    EXPECT_EQ(preset.gravityX, 1.15);
    EXPECT_EQ(preset.gravityY, -250);
    EXPECT_EQ(preset.radialAcceleration, -671.05);
    EXPECT_EQ(preset.tangentialAcceleration, -185.29);
    EXPECT_EQ(preset.radialAccelVariance, 4.3);
    EXPECT_EQ(preset.tangentialAccelVariance, 38.81);
    EXPECT_EQ(preset.startColor, (ParticleColor{0.33, 0, 0.57, 1}));
    EXPECT_EQ(preset.startColorVariance, (ParticleColor{0.2, 0.2, 0.2, 0.5}));
    EXPECT_EQ(preset.finishColor, (ParticleColor{0.07, 0, 0.28, 0}));
    EXPECT_EQ(preset.finishColorVariance, (ParticleColor{0.42, 0.98, 0.98, 0.74}));
    // The count stays fractional in the preset. It becomes a whole number only when an emitter is
    // created from it, where 100.17 gives a capacity of 100.
    EXPECT_EQ(preset.maxParticles, 100.17);
    EXPECT_EQ(preset.startParticleSize, 70);
    EXPECT_EQ(preset.startParticleSizeVariance, 50);
    EXPECT_EQ(preset.finishParticleSize, 13.59);
    EXPECT_EQ(preset.finishParticleSizeVariance, 70);
    EXPECT_EQ(preset.duration, -1);
    EXPECT_EQ(preset.emitterType, EmitterType::Radial);
    EXPECT_EQ(preset.maxRadius, 250);
    EXPECT_EQ(preset.maxRadiusVariance, 50);
    EXPECT_EQ(preset.minRadius, 26.28);
    EXPECT_EQ(preset.minRadiusVariance, 126.92);
    EXPECT_EQ(preset.rotatePerSecond, 441.57);
    EXPECT_EQ(preset.rotatePerSecondVariance, 91.06);
    EXPECT_EQ(preset.blendFuncSource, 772u);
    EXPECT_EQ(preset.blendFuncDestination, 771u);
    EXPECT_EQ(preset.rotationStart, 20.2);
    EXPECT_EQ(preset.rotationStartVariance, 360);
    EXPECT_EQ(preset.rotationEnd, 360);
    EXPECT_EQ(preset.rotationEndVariance, -142.11);
}

// The texts and names the designer tool really writes.
struct QuirkCase {
    const char* name;
    const char* settings;
    // The pointer to member lets one loop check a different field in each row. It fits fields of
    // type double only, so colours, the texture name and the emitter type cannot be tested through
    // this table.
    double ParticlePreset::*field;
    double expected;
};
// Each row is parsed as a description of its own, so a field its settings leave out must come out
// as 0. Element names match by exact case, and a near miss is passed over like any unknown element
// instead of being an error. Since -0.00 equals 0, the minus-sign row accepts either zero.
const QuirkCase kQuirkCases[] = {
    {"a trailing blank", R"(<finishParticleSize value="30 "/>)", &ParticlePreset::finishParticleSize, 30},
    {"a minus sign on zero", R"(<gravity x="-0.00" y="0"/>)", &ParticlePreset::gravityX, 0},
    {"a fraction where a count is meant", R"(<maxParticles value="46.54"/>)", &ParticlePreset::maxParticles, 46.54},
    {"the life with a capital S", R"(<particleLifeSpan value="1.09"/>)", &ParticlePreset::particleLifeSpan, 1.09},
    {"its spread with a small s", R"(<particleLifespanVariance value="0.59"/>)",
     &ParticlePreset::particleLifespanVariance, 0.59},
    {"the death-size spread with a capital F", R"(<FinishParticleSizeVariance value="70"/>)",
     &ParticlePreset::finishParticleSizeVariance, 70},
    {"the death-size spread spelled otherwise is not it", R"(<finishParticleSizeVariance value="70"/>)",
     &ParticlePreset::finishParticleSizeVariance, 0},
    {"an absent minRadiusVariance", R"(<minRadius value="12"/>)", &ParticlePreset::minRadiusVariance, 0},
    {"an absent attribute", R"(<gravity x="5"/>)", &ParticlePreset::gravityY, 0},
    {"the first of two elements of a name", R"(<speed value="1"/><speed value="2"/>)", &ParticlePreset::speed, 1},
    {"unknown elements around it", R"(<yCoordFlipped value="1"/><speed value="3"/><other/>)",
     &ParticlePreset::speed, 3},
};

TEST(ParticlePresetParser, ReadsTheFormatsQuirks) {
    for (const QuirkCase& c : kQuirkCases) {
        SCOPED_TRACE(c.name);
        // The call and the member access bind tighter than .*, so this reads, from the preset just
        // returned, the field that c.field points to.
        EXPECT_EQ(parsed(c.settings).*c.field, c.expected);
    }
}

TEST(ParticlePresetParser, AnEmptyDescriptionReadsAsZeros) {
    // Empty settings still leave a well-formed document with a childless root, so the parse
    // succeeds. That differs from the "no root element" case below, where the text itself is empty
    // and is refused.
    const ParticlePreset preset = parsed("");
    EXPECT_EQ(preset, ParticlePreset{});
    EXPECT_TRUE(preset.textureName.empty());
    EXPECT_EQ(preset.emitterType, EmitterType::Gravity);
}

struct ErrorCase {
    const char* name;
    // Owns its text because document() returns a temporary string; a plain pointer into that would
    // dangle once the table is built.
    std::string text;
    const char* expected;
};

TEST(ParticlePresetParser, RefusesUnusableDescriptionsNamingTheSourceAndLine) {
    // A value that cannot be read as the required kind of number is quoted in the message, as with
    // "fast", "inf" or "770.5", while a readable number outside its range is not. Either way it is
    // repeated as written: 1e12 stays 1e12.
    const ErrorCase cases[] = {
        {"not XML", "<particleEmitterConfig><speed value=\"1\"", "CURSED line 1: column …"},
        {"no root element", "", "CURSED line 1: column …"},
        {"another root", "<?xml version=\"1.0\"?>\n<emitter/>",
         "CURSED line 2: the root element is <emitter>, not <particleEmitterConfig>"},
        {"a number that is no number", document("<speed value=\"fast\"/>"),
         "CURSED line 3: speed value is not a number: \"fast\""},
        {"an endless number", document("<angle value=\"inf\"/>"), "CURSED line 3: angle value is not a number: \"inf\""},
        {"a colour component that is no number", document("<startColor red=\"1\" green=\"x\"/>"),
         "CURSED line 3: startColor green is not a number: \"x\""},
        {"a negative count", document("<maxParticles value=\"-1\"/>"),
         "CURSED line 3: maxParticles value is out of range (0 to 65536): -1"},
        {"a count beyond the limit", document("<maxParticles value=\"1e12\"/>"),
         "CURSED line 3: maxParticles value is out of range (0 to 65536): 1e12"},
        {"an unknown emitter type", document("<emitterType value=\"2\"/>"),
         "CURSED line 3: emitterType value is out of range: 2"},
        {"a blend factor outside the numbering", document("\n<blendFuncSource value=\"5\"/>"),
         "CURSED line 4: blendFuncSource value is not an OpenGL blend factor: 5"},
        {"a fractional blend factor", document("<blendFuncDestination value=\"770.5\"/>"),
         "CURSED line 3: blendFuncDestination value is not a whole number: \"770.5\""},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ParticlePresetParseResult result = ParticlePresetParser::parse(c.text, "CURSED");
        EXPECT_FALSE(result.ok());
        vortalis::test::expectMessage(result.error, c.expected);
    }
}

TEST(ParticlePresetParser, AnyInputGivesAPresetOrAnError) {
    const std::string sample = document(R"(<speed value="50"/><maxParticles value="100.17"/>
<startColor red="0.33" green="0" blue="0.57" alpha="1"/><emitterType value="1"/><blendFuncSource value="770"/>)");
    vortalis::test::RandomInput input(116);
    for (int i = 0; i < 2000; ++i) {
        const std::string text = input.next(sample);
        const ParticlePresetParseResult result = ParticlePresetParser::parse(text, "fuzzed");
        // A refusal must still name the source and a line. The loop then moves on, since the
        // preset may be dereferenced only when ok() holds.
        if (!result.ok()) {
            EXPECT_TRUE(result.error.starts_with("fuzzed line ")) << result.error;
            continue;
        }
        EXPECT_TRUE(result.error.empty());
        // Together the two bounds also rule out NaN, which fails both comparisons.
        EXPECT_GE(result.preset->maxParticles, 0);
        EXPECT_LE(result.preset->maxParticles, ParticlePreset::MAX_PARTICLES_LIMIT);
        EXPECT_TRUE(std::isfinite(result.preset->speed));
    }
}
