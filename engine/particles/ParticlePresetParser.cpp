/*
 * Turns the text of an emitter description into a ParticlePreset, or into one error message. The
 * tables tie each plain element name to the preset field it fills, and parse() walks them through
 * a shared helper that looks an element up under the root, wraps it in a record reader and skips
 * all further reading once an error is set. Elements that need a check of their own (texture,
 * particle limit, emitter type, blend factors) are read by separate calls. Values gather in a
 * local preset, which reaches the result only when no error was recorded.
 */
#include "engine/particles/ParticlePresetParser.h"

#include <pugixml.hpp>

#include "engine/display/BlendMode.h"
#include "engine/text/DescriptionParsing.h"

namespace engine {

namespace {

constexpr std::string_view ROOT_ELEMENT = "particleEmitterConfig";

// Ties an element with one number in its value attribute to the preset field it fills. Supporting
// another plain number takes one more table row and no new code, since parse() reads the rows in a
// loop.
struct ScalarElement {
    const char* name;
    double ParticlePreset::*field;
};

// Two member pointers are needed because the preset keeps a vector as two separate doubles, while
// a colour is a single member with its components inside.
struct VectorElement {
    const char* name;
    double ParticlePreset::*x;
    double ParticlePreset::*y;
};

struct ColorElement {
    const char* name;
    ParticleColor ParticlePreset::*field;
};

// The format's element names, spelled as the designer tool writes them.
constexpr ScalarElement SCALAR_ELEMENTS[] = {
    {"speed", &ParticlePreset::speed},
    {"speedVariance", &ParticlePreset::speedVariance},
    {"particleLifeSpan", &ParticlePreset::particleLifeSpan},
    {"particleLifespanVariance", &ParticlePreset::particleLifespanVariance},
    {"angle", &ParticlePreset::angle},
    {"angleVariance", &ParticlePreset::angleVariance},
    {"radialAcceleration", &ParticlePreset::radialAcceleration},
    {"tangentialAcceleration", &ParticlePreset::tangentialAcceleration},
    {"radialAccelVariance", &ParticlePreset::radialAccelVariance},
    {"tangentialAccelVariance", &ParticlePreset::tangentialAccelVariance},
    {"startParticleSize", &ParticlePreset::startParticleSize},
    {"startParticleSizeVariance", &ParticlePreset::startParticleSizeVariance},
    {"finishParticleSize", &ParticlePreset::finishParticleSize},
    {"FinishParticleSizeVariance", &ParticlePreset::finishParticleSizeVariance},
    {"duration", &ParticlePreset::duration},
    {"maxRadius", &ParticlePreset::maxRadius},
    {"maxRadiusVariance", &ParticlePreset::maxRadiusVariance},
    {"minRadius", &ParticlePreset::minRadius},
    {"minRadiusVariance", &ParticlePreset::minRadiusVariance},
    {"rotatePerSecond", &ParticlePreset::rotatePerSecond},
    {"rotatePerSecondVariance", &ParticlePreset::rotatePerSecondVariance},
    {"rotationStart", &ParticlePreset::rotationStart},
    {"rotationStartVariance", &ParticlePreset::rotationStartVariance},
    {"rotationEnd", &ParticlePreset::rotationEnd},
    {"rotationEndVariance", &ParticlePreset::rotationEndVariance},
};

// These elements carry their numbers in x and y, so they cannot share the scalar table, whose loop
// reads value.
constexpr VectorElement VECTOR_ELEMENTS[] = {
    {"sourcePosition", &ParticlePreset::sourcePositionX, &ParticlePreset::sourcePositionY},
    {"sourcePositionVariance", &ParticlePreset::sourcePositionVarianceX, &ParticlePreset::sourcePositionVarianceY},
    {"gravity", &ParticlePreset::gravityX, &ParticlePreset::gravityY},
};

constexpr ColorElement COLOR_ELEMENTS[] = {
    {"startColor", &ParticlePreset::startColor},
    {"startColorVariance", &ParticlePreset::startColorVariance},
    {"finishColor", &ParticlePreset::finishColor},
    {"finishColorVariance", &ParticlePreset::finishColorVariance},
};

// The valid numbers form two separate groups, so a range check alone is not enough: 500 lies
// between 0 and ONE_MINUS_DST_COLOR (775) yet belongs to neither group and is refused here.
bool isBlendFactor(int value) {
    return value == static_cast<int>(BlendFactor::ZERO) || value == static_cast<int>(BlendFactor::ONE) ||
           (value >= static_cast<int>(BlendFactor::SRC_COLOR) &&
            value <= static_cast<int>(BlendFactor::ONE_MINUS_DST_COLOR));
}

}  // namespace

ParticlePresetParseResult ParticlePresetParser::parse(std::string_view document, std::string_view source) {
    ParticlePresetParseResult result;
    pugi::xml_document xml;
    if (!DescriptionParsing::loadXml(xml, document, source, result.error)) return result;
    const TextLines lines(document);
    const pugi::xml_node root = xml.document_element();
    if (!root) {
        result.error = DescriptionParsing::placeMessage(source, 1, "no root element");
        return result;
    }
    // Checked before anything is read: every setting is optional, so a foreign document would
    // otherwise pass as a preset full of zeros. The root's offset in the text gives the line for
    // the message.
    if (std::string_view(root.name()) != ROOT_ELEMENT) {
        result.error = DescriptionParsing::placeMessage(source, lines.lineOf(root.offset_debug()),
                                                        "the root element is <" + std::string(root.name()) + ">, not <" +
                                                            std::string(ROOT_ELEMENT) + ">");
        return result;
    }

    // Filled piece by piece and possibly left half-read by a failure, so it stays local until the
    // end.
    ParticlePreset preset;
    // Hands the record of the named element to `read`, when the document has one; the first
    // failure is kept and ends the reading.
    const auto withElement = [&](const char* name, auto&& read) {
        const pugi::xml_node element = root.child(name);
        // A missing element leaves the field at the preset's initial value. The error test is what
        // lets the calls below follow each other without checking after each one.
        if (!element || !result.error.empty()) return;
        const DescriptionRecord record = DescriptionParsing::recordOf(element, lines);
        RecordReader values(record, source, result.error);
        read(values, record);
    };
    // Reads in two stages: integer() holds the value to 0 through 775, then isBlendFactor()
    // rejects the gap inside that range. `out` is written only after both have passed.
    const auto readBlendFactor = [&](const char* name, std::uint32_t& out) {
        withElement(name, [&](RecordReader& values, const DescriptionRecord& record) {
            const int factor = values.integer("value", 0, 0, static_cast<int>(BlendFactor::ONE_MINUS_DST_COLOR));
            if (values.failed()) return;
            if (!isBlendFactor(factor)) {
                values.fail(record.tag + " value is not an OpenGL blend factor: " + std::to_string(factor));
                return;
            }
            out = static_cast<std::uint32_t>(factor);
        });
    };
    withElement("texture", [&](RecordReader& values, const DescriptionRecord&) {
        preset.textureName = values.text("name");
    });
    for (const ScalarElement& element : SCALAR_ELEMENTS) {
        withElement(element.name, [&](RecordReader& values, const DescriptionRecord&) {
            preset.*element.field = values.number("value", 0);
        });
    }
    for (const VectorElement& element : VECTOR_ELEMENTS) {
        withElement(element.name, [&](RecordReader& values, const DescriptionRecord&) {
            // Both components are read from the same element, so an error in either one keeps the
            // whole preset from being returned.
            preset.*element.x = values.number("x", 0);
            preset.*element.y = values.number("y", 0);
        });
    }
    for (const ColorElement& element : COLOR_ELEMENTS) {
        withElement(element.name, [&](RecordReader& values, const DescriptionRecord&) {
            // Components are stored as written, without cutting them to 0 to 1; that happens only
            // at drawing.
            ParticleColor& color = preset.*element.field;
            color.red = values.number("red", 0);
            color.green = values.number("green", 0);
            color.blue = values.number("blue", 0);
            color.alpha = values.number("alpha", 0);
        });
    }
    withElement("maxParticles", [&](RecordReader& values, const DescriptionRecord& record) {
        const double count = values.number("value", 0);
        if (values.failed()) return;
        // The limit itself is accepted, so 65536 passes and 65537 does not. A fraction such as
        // 10.5 passes too and is kept.
        if (count < 0 || count > ParticlePreset::MAX_PARTICLES_LIMIT) {
            // The message quotes the text as the document wrote it. Dereferencing find() relies on
            // 0 being in range: an absent value reads as 0 and never gets here.
            values.fail(record.tag + " value is out of range (0 to " +
                        std::to_string(static_cast<int>(ParticlePreset::MAX_PARTICLES_LIMIT)) +
                        "): " + *record.find("value"));
            return;
        }
        preset.maxParticles = count;
    });
    withElement("emitterType", [&](RecordReader& values, const DescriptionRecord&) {
        // A failed read also ends up as one of the two types, but by then the error is set and the
        // preset is not handed out.
        preset.emitterType = values.integer("value", 0, 0, 1) == 1 ? EmitterType::Radial : EmitterType::Gravity;
    });
    readBlendFactor("blendFuncSource", preset.blendFuncSource);
    readBlendFactor("blendFuncDestination", preset.blendFuncDestination);

    // The result therefore holds either a preset or an error, never both, which is what ok()
    // relies on.
    if (result.error.empty()) result.preset = std::move(preset);
    return result;
}

}  // namespace engine
