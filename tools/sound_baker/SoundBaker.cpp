/*
 * Bakes JSON recipes into sample buffers and writes them out as WAV files. bakeAll and bakeOne
 * check the document, read its sample rate and pass each chosen recipe to bakeNamed, which builds
 * a buffer with bakeEffect or bakeMusic, fades an effect's end and scales the whole to its peak.
 * Both builders describe their sounds as Voice records, and render adds each one into the shared
 * buffer, so levels are relative until normalise runs. A mistake found by the checks travels as a
 * RecipeError from any depth and ends up as the result's error text. encodeWav and writeAll take
 * the sample rate separately, and it must be the one sampleRateOf gave for the bake.
 */
#include "tools/sound_baker/SoundBaker.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace engine::soundbaker {

namespace {

constexpr int DEFAULT_SAMPLE_RATE = 22050;
constexpr double DEFAULT_PEAK = 0.7;
// Seconds. It bounds an effect's buffer: at 48000 Hz the longest one holds 5,760,000 samples.
constexpr double LONGEST_SOUND_SECONDS = 120;
constexpr double TWO_PI = 2 * std::numbers::pi;

// A recipe mistake: the message names the sound and the field.
struct RecipeError {
    std::string message;
};

// Declared noreturn, so waveOf and scaleOf can end in a call to it without returning a value.
[[noreturn]] void fail(const std::string& sound, const std::string& problem) {
    throw RecipeError{"sound \"" + sound + "\": " + problem};
}

// Reads an optional number, with both limits allowed. The range applies only to a value that is
// present: the fallback is returned as given, so a caller may use a fallback outside low .. high.
double number(const nlohmann::json& object, const char* key, double fallback, const std::string& sound,
              double low, double high) {
    if (!object.contains(key)) return fallback;
    const nlohmann::json& value = object.at(key);
    if (!value.is_number()) fail(sound, std::string("\"") + key + "\" is not a number");
    const double read = value.get<double>();
    // The finite test is needed beside the comparisons, because NaN is neither below low nor above
    // high and would pass them.
    if (!std::isfinite(read) || read < low || read > high) {
        std::ostringstream range;
        range << "\"" << key << "\" is " << read << ", outside " << low << " .. " << high;
        fail(sound, range.str());
    }
    return read;
}

double required(const nlohmann::json& object, const char* key, const std::string& sound, double low, double high) {
    if (!object.contains(key)) fail(sound, std::string("\"") + key + "\" is missing");
    // The 0 is never used as a value, since the key is known to be there.
    return number(object, key, 0, sound, low, high);
}

// Noise that is the same on every run: xorshift seeded from the sound's name and the layer.
class Noise {
public:
    Noise(const std::string& name, std::size_t layer) {
        std::uint32_t hash = 2166136261u;
        // The cast to an unsigned byte gives the same hash whether the platform's char is signed
        // or not.
        for (const char c : name) hash = (hash ^ static_cast<std::uint8_t>(c)) * 16777619u;
        // The layer number changes the seed, so two noise layers of one sound do not run in step.
        // Setting the lowest bit keeps the state from being 0, a value xorshift can never leave.
        _state = (hash ^ static_cast<std::uint32_t>(layer * 0x9E3779B9u)) | 1u;
    }
    double next() {
        _state ^= _state << 13;
        _state ^= _state >> 17;
        _state ^= _state << 5;
        // The state runs from 1 to 4294967295, so the result stays strictly between -1 and 1.
        return static_cast<double>(_state) / 2147483648.0 - 1.0;
    }

private:
    std::uint32_t _state;
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };

Wave waveOf(const std::string& text, const std::string& sound) {
    if (text == "sine") return Wave::Sine;
    if (text == "triangle") return Wave::Triangle;
    if (text == "square") return Wave::Square;
    if (text == "saw") return Wave::Saw;
    if (text == "noise") return Wave::Noise;
    fail(sound, "unknown wave \"" + text + "\" (sine, triangle, square, saw or noise)");
}

// Takes a phase in cycles, not radians, and keeps only its fraction, so the phase may grow without
// limit. For example, 2.25 and 0.25 give the same sample.
double oscillate(Wave wave, double phase) {
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(TWO_PI * cycle);
        // Starts at the top: cycle 0 gives 1, 0.25 gives 0, 0.5 gives -1, and then it climbs back.
        case Wave::Triangle: return 4 * std::abs(cycle - 0.5) - 1;
        case Wave::Square: return cycle < 0.5 ? 1 : -1;
        case Wave::Saw: return 2 * cycle - 1;
        // render draws noise from its own generator and does not come here for it.
        case Wave::Noise: return 0;
    }
    return 0;
}

// One enveloped voice added into the buffer from a start time. A voice that runs past the end
// wraps to the start when `wrap` is set (music loops), and is cut otherwise.
struct Voice {
    Wave wave = Wave::Sine;
    // Hz. The pitch glides from this to `to` over the whole length; equal values hold it steady.
    double from = 440;
    double to = 440;
    // Seconds, as are length, attack and hold. What attack and hold leave of the length is the
    // decay.
    double start = 0;
    double length = 0.1;
    double attack = 0.005;
    double hold = 0;
    // A straight fall to zero instead of the exponential one.
    bool linearDecay = false;
    double gain = 1;
    double lowpass = 0;   // Hz, 0 for none
    double highpass = 0;  // Hz, 0 for none
    double vibratoRate = 0;
    double vibratoDepth = 0;  // semitones
    double detune = 0;        // a second oscillator this many semitones up, at equal strength
};

// Mixes by adding, so the order of voices changes nothing but the noise each one draws. Each
// sample passes oscillator or noise, low-pass, high-pass, envelope and gain, in that order.
void render(const Voice& voice, std::vector<double>& buffer, int rate, Noise& noise, bool wrap) {
    const auto total = static_cast<std::int64_t>(buffer.size());
    // An empty buffer would make the wrap below take a remainder by zero.
    if (total == 0) return;
    const auto first = static_cast<std::int64_t>(std::llround(voice.start * rate));
    const auto count = static_cast<std::int64_t>(std::llround(voice.length * rate));
    // Coefficient of a one-pole filter: 900 Hz at a rate of 22050 gives about 0.226, the share of
    // the gap to the input that is closed per sample. With 1, the filter output equals its input,
    // which is how "no low-pass" works without a branch.
    const double lowA = voice.lowpass > 0 ? 1 - std::exp(-TWO_PI * voice.lowpass / rate) : 1;
    const double highA = voice.highpass > 0 ? 1 - std::exp(-TWO_PI * voice.highpass / rate) : 0;
    // Gliding by ratio makes equal times cover equal musical intervals: from 120 to 42 Hz, the
    // halfway point is about 71 Hz, not 81.
    const double ratio = voice.to / voice.from;
    // The lower limit keeps the division in the decay valid when attack and hold fill the whole
    // length.
    const double decayLength = std::max(1e-4, voice.length - voice.attack - voice.hold);
    // Phases are summed sample by sample rather than computed from the time, so a glide or vibrato
    // bends the wave without a jump.
    double phase = 0;
    double phase2 = 0;
    double low = 0;
    double high = 0;
    for (std::int64_t i = 0; i < count; ++i) {
        std::int64_t at = first + i;
        if (at >= total) {
            // Positions only grow, so nothing later in an unwrapped voice could land in the buffer
            // again.
            if (!wrap) break;
            // A remainder, not one subtraction, so a voice longer than the whole loop can wrap
            // several times.
            at %= total;
        }
        const double t = static_cast<double>(i) / rate;
        const double progress = voice.length > 0 ? t / voice.length : 1;
        double frequency = voice.from * std::pow(ratio, progress);
        if (voice.vibratoDepth != 0)
            frequency *= std::pow(2.0, voice.vibratoDepth * std::sin(TWO_PI * voice.vibratoRate * t) / 12);
        double sample;
        if (voice.wave == Wave::Noise) {
            // Noise has no pitch: from, to, vibrato and detune have no effect on it, only the
            // filters and the envelope shape it.
            sample = noise.next();
        } else {
            sample = oscillate(voice.wave, phase);
            phase += frequency / rate;
            if (voice.detune != 0) {
                // Half of the sum keeps the pair within -1 .. 1, as loud at most as a single
                // oscillator.
                sample = 0.5 * (sample + oscillate(voice.wave, phase2));
                phase2 += frequency * std::pow(2.0, voice.detune / 12) / rate;
            }
        }
        low += lowA * (sample - low);
        sample = low;
        if (highA > 0) {
            // `high` follows the slow part of the signal, and taking it away leaves the fast part.
            high += highA * (sample - high);
            sample -= high;
        }
        double envelope;
        // With an attack of 0 this branch is never taken, so the division by it cannot be by zero.
        if (t < voice.attack) {
            envelope = t / voice.attack;
        } else if (t < voice.attack + voice.hold) {
            envelope = 1;
        } else {
            const double d = (t - voice.attack - voice.hold) / decayLength;
            // The exponential alone would stop at about 0.0067 when d reaches 1; the cubic factor
            // brings it to exactly 0. At d = 0.5 the exponential form gives about 0.072 where the
            // linear one gives 0.5.
            envelope = voice.linearDecay ? std::max(0.0, 1 - d) : std::exp(-5 * d) * std::max(0.0, 1 - d * d * d);
        }
        buffer[static_cast<std::size_t>(at)] += sample * envelope * voice.gain;
    }
}

Voice voiceOf(const nlohmann::json& layer, const std::string& sound, double duration) {
    // Comes first because value() throws an exception of the JSON library on anything but an
    // object or null.
    if (!layer.is_object()) fail(sound, "a layer is not an object");
    Voice voice;
    voice.wave = waveOf(layer.value("wave", std::string("sine")), sound);
    voice.from = number(layer, "from", 440, sound, 10, 20000);
    voice.to = number(layer, "to", voice.from, sound, 10, 20000);
    voice.start = number(layer, "start", 0, sound, 0, duration);
    // A given length may reach past the end of the sound, where render cuts it. A layer starting
    // exactly at the end gets a default length of 0 and adds nothing.
    voice.length = number(layer, "length", duration - voice.start, sound, 0.001, LONGEST_SOUND_SECONDS);
    // Half the length caps the default for very short layers: a length of 0.004 gives an attack of
    // 0.002.
    voice.attack = number(layer, "attack", std::min(0.005, voice.length / 2), sound, 0, voice.length);
    // The upper limit keeps attack plus hold within the length, so the decay cannot become
    // negative.
    voice.hold = number(layer, "hold", 0, sound, 0, voice.length - voice.attack);
    voice.gain = number(layer, "gain", 1, sound, 0, 4);
    voice.lowpass = number(layer, "lowpass", 0, sound, 0, 20000);
    voice.highpass = number(layer, "highpass", 0, sound, 0, 20000);
    voice.detune = number(layer, "detune", 0, sound, -12, 12);
    if (layer.contains("vibrato")) {
        const nlohmann::json& vibrato = layer.at("vibrato");
        if (!vibrato.is_object()) fail(sound, "\"vibrato\" is not an object");
        voice.vibratoRate = required(vibrato, "rate", sound, 0, 100);
        voice.vibratoDepth = required(vibrato, "depth", sound, 0, 12);
    }
    const std::string decay = layer.value("decay", std::string("exp"));
    if (decay != "exp" && decay != "linear") fail(sound, "unknown decay \"" + decay + "\" (exp or linear)");
    voice.linearDecay = decay == "linear";
    return voice;
}

std::vector<double> bakeEffect(const std::string& name, const nlohmann::json& recipe, int rate) {
    if (!recipe.is_object()) fail(name, "the recipe is not an object");
    const double duration = required(recipe, "duration", name, 0.01, LONGEST_SOUND_SECONDS);
    // The duration alone fixes the buffer's size; no layer can lengthen it.
    std::vector<double> buffer(static_cast<std::size_t>(std::llround(duration * rate)), 0.0);
    const auto layers = recipe.find("layers");
    if (layers == recipe.end() || !layers->is_array() || layers->empty()) fail(name, "\"layers\" is missing or empty");
    for (std::size_t index = 0; index < layers->size(); ++index) {
        const nlohmann::json& layer = layers->at(index);
        const Voice voice = voiceOf(layer, name, duration);
        // A fraction is dropped: 2.7 plays the layer twice.
        const int repeat = static_cast<int>(number(layer, "repeat", 1, name, 1, 64));
        // By default the repeats follow each other end to end. A smaller value makes them overlap
        // and add up.
        const double every = number(layer, "every", voice.length, name, 0.001, LONGEST_SOUND_SECONDS);
        // One generator serves all repeats of a layer, so each repeat of a noise hit goes on in
        // the sequence and differs from the one before.
        Noise noise(name, index);
        for (int k = 0; k < repeat; ++k) {
            Voice copy = voice;
            // With start 0.1 and every 0.2, three repeats begin at 0.1, 0.3 and 0.5.
            copy.start += k * every;
            render(copy, buffer, rate, noise, false);
        }
    }
    return buffer;
}

// Scale steps from the root, in semitones.
const std::vector<int>& scaleOf(const std::string& text, const std::string& sound) {
    // Static because a reference is returned and bakeMusic keeps it while it works.
    static const std::vector<int> minor = {0, 2, 3, 5, 7, 8, 10};
    static const std::vector<int> major = {0, 2, 4, 5, 7, 9, 11};
    static const std::vector<int> dorian = {0, 2, 3, 5, 7, 9, 10};
    static const std::vector<int> phrygian = {0, 1, 3, 5, 7, 8, 10};
    if (text == "minor") return minor;
    if (text == "major") return major;
    if (text == "dorian") return dorian;
    if (text == "phrygian") return phrygian;
    fail(sound, "unknown scale \"" + text + "\" (minor, major, dorian or phrygian)");
}

// Note 69 is 440 Hz and 12 notes make an octave, so 45 gives 110 Hz. Fractions of a note are fine.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

// A loop of chords: a pad, a bass on the beats, an arpeggio in eighths and, with "drums", a
// kick, a snare and hats. Tails of the last bar wrap into the first, so the track loops cleanly.
std::vector<double> bakeMusic(const std::string& name, const nlohmann::json& recipe, int rate) {
    if (!recipe.is_object()) fail(name, "the recipe is not an object");
    const double tempo = required(recipe, "tempo", name, 40, 220);
    const int bars = static_cast<int>(required(recipe, "bars", name, 1, 64));
    // A MIDI note number, the pitch that degree 0 has in octave 0.
    const double root = number(recipe, "root", 45, name, 24, 72);
    const std::vector<int>& scale = scaleOf(recipe.value("scale", std::string("minor")), name);
    const auto progression = recipe.find("progression");
    if (progression == recipe.end() || !progression->is_array() || progression->empty())
        fail(name, "\"progression\" is missing or empty");
    std::vector<int> degrees;
    for (const auto& degree : *progression) {
        // Degrees count scale steps from 0, the root. With seven steps to a scale, 0 .. 13 spans
        // two octaves.
        if (!degree.is_number_integer() || degree.get<int>() < 0 || degree.get<int>() > 13)
            fail(name, "a degree of \"progression\" is not a whole number 0 .. 13");
        degrees.push_back(degree.get<int>());
    }
    // Chord steps for the eight eighths of a bar, unless the recipe brings its own.
    std::vector<int> pattern = {0, 1, 2, 3, 2, 1, 0, 2};
    if (recipe.contains("arpPattern")) {
        pattern.clear();
        for (const auto& step : recipe.at("arpPattern")) {
            if (!step.is_number_integer() || step.get<int>() < 0 || step.get<int>() > 6)
                fail(name, "a step of \"arpPattern\" is not a whole number 0 .. 6");
            pattern.push_back(step.get<int>());
        }
        if (pattern.empty()) fail(name, "\"arpPattern\" is empty");
    }
    // These levels only balance the parts against each other, as the finished track is scaled to
    // its peak. A level of 0 leaves the part out.
    const double pad = number(recipe, "pad", 0.25, name, 0, 2);
    const double bass = number(recipe, "bass", 0.35, name, 0, 2);
    const double arp = number(recipe, "arp", 0.2, name, 0, 2);
    const double drums = number(recipe, "drums", 0, name, 0, 2);
    const double padCutoff = number(recipe, "padCutoff", 1400, name, 100, 10000);

    // At tempo 120 a beat is 0.5 s and a bar 2 s, so 8 bars at 22050 Hz take 352800 samples.
    const double beat = 60.0 / tempo;
    const double bar = 4 * beat;
    std::vector<double> buffer(static_cast<std::size_t>(std::llround(bars * bar * rate)), 0.0);
    // Turns a scale degree into a MIDI note, carrying degrees beyond the scale into the next
    // octave. In minor with root 45, degree 9 in octave 1 is step 2 (3 semitones) plus two
    // octaves: 45 + 3 + 24 = 72.
    auto note = [&](int degree, int octave) {
        const int steps = static_cast<int>(scale.size());
        return root + scale[static_cast<std::size_t>(degree % steps)] + 12 * (octave + degree / steps);
    };
    // One generator runs through the whole track and only the drums draw from it. An extra draw
    // anywhere changes all the noise after it.
    Noise noise(name, 0);
    for (int b = 0; b < bars; ++b) {
        // The progression repeats until the bars run out, and is cut short if they are not a
        // multiple of its length.
        const int degree = degrees[static_cast<std::size_t>(b) % degrees.size()];
        const double at = b * bar;
        // Every second scale step makes a triad: degree 0 in minor with root 45 gives notes 57, 60
        // and 64.
        const std::array<double, 3> chord = {note(degree, 1), note(degree + 2, 1), note(degree + 4, 1)};
        if (pad > 0) {
            for (const double tone : chord) {
                Voice voice;
                voice.wave = Wave::Saw;
                voice.from = voice.to = midiToHz(tone);
                voice.start = at;
                // Longer than the bar, so each chord fades under the next one, and the last one
                // under the first.
                voice.length = bar * 1.15;
                voice.attack = bar * 0.3;
                voice.hold = bar * 0.4;
                // Shared among the three tones, so a full chord is at most about as loud as `pad`
                // says.
                voice.gain = pad / 3;
                voice.lowpass = padCutoff;
                // A tiny offset: at 440 Hz the second oscillator runs about 2 Hz higher, which
                // gives a slow beating.
                voice.detune = 0.08;
                render(voice, buffer, rate, noise, true);
            }
        }
        for (int q = 0; q < 4 && bass > 0; ++q) {
            Voice voice;
            voice.wave = Wave::Triangle;
            voice.from = voice.to = midiToHz(note(degree, 0));
            voice.start = at + q * beat;
            voice.length = beat * 0.9;
            voice.attack = 0.01;
            voice.gain = bass;
            voice.lowpass = 900;
            render(voice, buffer, rate, noise, true);
        }
        for (int e = 0; e < 8 && arp > 0; ++e) {
            // Counted across bars, so a pattern that is not eight steps long shifts against them:
            // one of three steps begins the second bar at its step 2.
            const int step = pattern[static_cast<std::size_t>(b * 8 + e) % pattern.size()];
            Voice voice;
            voice.wave = Wave::Triangle;
            // The remainder picks the chord tone and the quotient the octave: step 4 is the
            // chord's second tone, one octave above step 1.
            voice.from = voice.to = midiToHz(note(degree + 2 * (step % 3), 2 + step / 3));
            voice.start = at + e * beat / 2;
            voice.length = beat * 0.45;
            voice.attack = 0.004;
            voice.gain = arp;
            voice.lowpass = 3000;
            render(voice, buffer, rate, noise, true);
        }
        for (int q = 0; q < 4 && drums > 0; ++q) {
            Voice hit;
            hit.start = at + q * beat;
            // Beats 0 and 2 get the falling sine, beats 1 and 3 the noise hit.
            if (q % 2 == 0) {
                hit.wave = Wave::Sine;
                hit.from = 120;
                hit.to = 42;
                hit.length = 0.28;
                hit.attack = 0.002;
                hit.gain = drums * 1.2;
            } else {
                hit.wave = Wave::Noise;
                hit.length = 0.18;
                hit.attack = 0.001;
                hit.gain = drums * 0.5;
                hit.highpass = 1200;
                hit.lowpass = 7000;
            }
            render(hit, buffer, rate, noise, true);
            // Two hats a beat, on it and halfway to the next.
            for (int h = 0; h < 2; ++h) {
                Voice hat;
                hat.wave = Wave::Noise;
                hat.start = at + q * beat + h * beat / 2;
                hat.length = 0.05;
                hat.attack = 0.001;
                hat.gain = drums * 0.18;
                hat.highpass = 6000;
                render(hat, buffer, rate, noise, true);
            }
        }
    }
    return buffer;
}

// Scales so that the largest sample in either direction lands on `peak`: with a largest of 2 and a
// peak of 0.7, all are multiplied by 0.35.
std::vector<float> normalise(const std::vector<double>& buffer, double peak, const std::string& name) {
    double largest = 0;
    for (const double sample : buffer) largest = std::max(largest, std::abs(sample));
    // Also catches an empty buffer, and keeps the division below away from zero.
    if (largest <= 1e-9) fail(name, "the recipe makes silence");
    std::vector<float> samples(buffer.size());
    for (std::size_t i = 0; i < buffer.size(); ++i) samples[i] = static_cast<float>(buffer[i] * peak / largest);
    return samples;
}

void checkName(const std::string& name) {
    if (!isPlainSoundName(name)) fail(name, "the name may hold only letters, digits, \"_\" and \"-\"");
}

Sound bakeNamed(const nlohmann::json& recipes, const std::string& name, bool music, int rate) {
    checkName(name);
    const nlohmann::json& recipe = recipes.at(music ? "music" : "effects").at(name);
    const double fallback = recipes.contains("peak") && recipes.at("peak").is_number() ? recipes.at("peak").get<double>()
                                                                                         : DEFAULT_PEAK;
    // The recipe's own peak wins over the document's. A recipe that is not an object passes here
    // and is refused by the builder called next, with a proper message.
    const double peak = recipe.is_object() ? number(recipe, "peak", fallback, name, 0.05, 1) : fallback;
    std::vector<double> buffer = music ? bakeMusic(name, recipe, rate) : bakeEffect(name, recipe, rate);
    // A short fade-out keeps an effect from clicking; music loops and keeps its ends.
    if (!music) {
        // At most a two-hundredth of a second, 110 samples at 22050 Hz, and never more than a
        // quarter of the sound. The very last sample becomes 0.
        const std::size_t fade = std::min<std::size_t>(buffer.size() / 4, static_cast<std::size_t>(rate / 200));
        for (std::size_t i = 0; i < fade; ++i) buffer[buffer.size() - 1 - i] *= static_cast<double>(i) / fade;
    }
    // Scaled after the fade, so the peak is measured on what is really kept.
    return {name, normalise(buffer, peak, name)};
}

void checkDocument(const nlohmann::json& recipes) {
    if (!recipes.is_object()) throw RecipeError{"the recipe document is not an object"};
    // Either section may be absent, but one that is present must be an object, since the bake
    // functions look names up in it.
    for (const char* section : {"effects", "music"})
        if (recipes.contains(section) && !recipes.at(section).is_object())
            throw RecipeError{std::string("\"") + section + "\" is not an object"};
}

// Low byte first, as WAV wants, whatever the byte order of the machine.
void put16(std::vector<std::uint8_t>& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value & 0xff));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>((value >> shift) & 0xff));
}

}  // namespace

bool isPlainSoundName(const std::string& name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values, which a plain char may hold, hence the cast.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

// Never fails: a rate that is absent, not a whole number or outside 8000 .. 48000 becomes the
// default, so 96000 gives 22050.
int sampleRateOf(const nlohmann::json& recipes) {
    if (!recipes.is_object() || !recipes.contains("sampleRate") || !recipes.at("sampleRate").is_number_integer())
        return DEFAULT_SAMPLE_RATE;
    const int rate = recipes.at("sampleRate").get<int>();
    return rate >= 8000 && rate <= 48000 ? rate : DEFAULT_SAMPLE_RATE;
}

// All or nothing: the first mistake drops the sounds already baked. A document without any sound
// is a mistake too.
BakeResult bakeAll(const nlohmann::json& recipes) {
    BakeResult result;
    try {
        checkDocument(recipes);
        const int rate = sampleRateOf(recipes);
        for (const bool music : {false, true}) {
            const char* section = music ? "music" : "effects";
            if (!recipes.contains(section)) continue;
            for (const auto& [name, recipe] : recipes.at(section).items())
                result.sounds.push_back(bakeNamed(recipes, name, music, rate));
        }
        if (result.sounds.empty()) throw RecipeError{"the document names no sound"};
        result.ok = true;
    } catch (const RecipeError& error) {
        result.sounds.clear();
        result.error = error.message;
    }
    return result;
}

// Bakes only the named recipe, so a mistake inside another recipe does not stop it.
BakeResult bakeOne(const nlohmann::json& recipes, const std::string& name) {
    BakeResult result;
    try {
        checkDocument(recipes);
        const int rate = sampleRateOf(recipes);
        for (const bool music : {false, true}) {
            const char* section = music ? "music" : "effects";
            if (recipes.contains(section) && recipes.at(section).contains(name)) {
                result.sounds.push_back(bakeNamed(recipes, name, music, rate));
                result.ok = true;
                return result;
            }
        }
        result.error = "no sound named \"" + name + "\"";
    } catch (const RecipeError& error) {
        result.error = error.message;
    }
    return result;
}

// Builds the whole file in memory: a 44-byte header, then two bytes per sample.
std::vector<std::uint8_t> encodeWav(const std::vector<float>& samples, int sampleRate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    // Going through std::string leaves out the terminating zero that looping over the literal
    // would add.
    for (const char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
    // The RIFF size counts what follows its own field, so the first 8 of the 44 header bytes are
    // left out.
    put32(out, 36 + dataBytes);
    for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, static_cast<std::uint32_t>(sampleRate));
    // Bytes per second, then bytes per sample frame, then bits per sample; for 22050 Hz the first
    // is 44100.
    put32(out, static_cast<std::uint32_t>(sampleRate * 2));
    put16(out, 2);
    put16(out, 16);
    for (const char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
    put32(out, dataBytes);
    for (const float sample : samples) {
        // A value beyond the range would not fit in 16 bits after scaling. -1 becomes -32767, so
        // both directions scale alike.
        const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clamped * 32767))));
    }
    return out;
}

bool readRecipes(const std::string& path, nlohmann::json& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    // Parsing without exceptions: broken JSON gives a discarded value, which then replaces what
    // `out` held.
    out = nlohmann::json::parse(in, nullptr, false);
    if (out.is_discarded()) {
        error = path + " is not JSON";
        return false;
    }
    return true;
}

// Does not look at baked.ok. It stops at the first file that fails, and files written before that
// stay.
bool writeAll(const BakeResult& baked, int sampleRate, const std::string& directory, std::string& error) {
    std::error_code code;
    // The code is not examined here; without the folder, opening the first file fails and is
    // reported below.
    std::filesystem::create_directories(directory, code);
    for (const Sound& sound : baked.sounds) {
        const std::filesystem::path path = std::filesystem::path(directory) / (sound.name + ".wav");
        const std::vector<std::uint8_t> bytes = encodeWav(sound.samples, sampleRate);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            error = "cannot write " + path.string();
            return false;
        }
    }
    return true;
}

}  // namespace engine::soundbaker
