#include "socialTemplate/localization/Text.h"

#include <cstddef>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/crypto/Deflate.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::string_view FALLBACK_PREFIX = "KEY#";
constexpr std::string_view REFERENCE_OPEN = "$${";
constexpr char REFERENCE_CLOSE = '}';
constexpr double GIBBERISH_BLANK_CHANCE = 0.2;
constexpr int GIBBERISH_FIRST_CODE = 32;   // the blank
constexpr int GIBBERISH_CODE_COUNT = 93;   // up to the vertical bar

struct State {
    engine::Value table = engine::Value::object();
    std::string locale{Text::en_US};
    bool logLookups = false;
};

State& state() {
    static State instance;
    return instance;
}

void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

// Length in 16-bit units, the measure the gibberish text must match: code points above the
// basic plane count twice. Continuation bytes of malformed text count as nothing.
std::size_t utf16Length(std::string_view text) {
    std::size_t length = 0;
    for (unsigned char byte : text) {
        if ((byte & 0xC0) == 0x80) continue;
        length += byte >= 0xF0 ? 2 : 1;
    }
    return length;
}

std::string applyGibberish(std::string text) {
    if (state().locale != Text::gibberish) return text;
    const std::size_t length = utf16Length(text);
    std::string random;
    do {
        if (engine::UnseededRandom::next() < GIBBERISH_BLANK_CHANCE) {
            random.push_back(' ');
        } else {
            auto offset = static_cast<int>(engine::UnseededRandom::next() * GIBBERISH_CODE_COUNT);
            if (offset >= GIBBERISH_CODE_COUNT) offset = GIBBERISH_CODE_COUNT - 1;
            random.push_back(static_cast<char>(GIBBERISH_FIRST_CODE + offset));
        }
    } while (random.size() < length);
    return random;
}

std::optional<std::string> fallback(std::string_view key, bool returnNullIfNoValue) {
    if (returnNullIfNoValue) return std::nullopt;
    return std::string(FALLBACK_PREFIX) + applyGibberish(std::string(key));
}

// Only the first reference is expanded; later ones stay as written. A referenced key without
// a text leaves its reference as written too, the same as one beyond the depth, so the
// missing key stays visible on screen.
void expandReference(std::string& text, std::int32_t depth) {
    if (depth <= 0) return;
    const auto open = text.find(REFERENCE_OPEN);
    if (open == std::string::npos) return;
    const auto keyStart = open + REFERENCE_OPEN.size();
    const auto close = text.find(REFERENCE_CLOSE, keyStart);
    if (close == std::string::npos) return;
    const std::string key = text.substr(keyStart, close - keyStart);
    if (auto nested = Text::byKey(key, engine::Value(), true, depth - 1)) {
        text.replace(open, close + 1 - open, *nested);
    }
}

void replaceTable(std::string_view jsonText, std::string_view source) {
    auto parsed = engine::Json::parse(jsonText);
    if (!parsed.ok()) {
        throw TextInitError("Strings file (" + std::string(source) + ") is not valid JSON: " + parsed.error);
    }
    if (!parsed.value.isObject()) {
        throw TextInitError("Strings file (" + std::string(source) + ") does not hold a JSON object.");
    }
    state().table = std::move(parsed.value);
}

void setLocaleIfGiven(std::string_view locale) {
    if (!locale.empty()) state().locale = std::string(locale);
}

}  // namespace

void Text::init(std::string_view jsonText, std::string_view locale) {
    setLocaleIfGiven(locale);
    replaceTable(jsonText, "text");
}

void Text::init(Bytes compressed, std::string_view locale) {
    setLocaleIfGiven(locale);
    auto inflated = engine::Deflate::inflateRaw(compressed.data);
    if (!inflated) throw TextInitError("Strings file (compressed) does not inflate as raw DEFLATE data.");
    replaceTable(*inflated, "compressed");
}

void Text::changeLocale(std::string_view locale) { state().locale = std::string(locale); }

const std::string& Text::locale() { return state().locale; }

std::string Text::byKey(std::string_view key, const engine::Value& parameters) {
    return *byKey(key, parameters, false, DEFAULT_REFERENCE_DEPTH);
}

std::optional<std::string> Text::byKey(std::string_view key, const engine::Value& parameters,
                                       bool returnNullIfNoValue, std::int32_t recursive) {
    if (key.empty()) return fallback(key, returnNullIfNoValue);
    const engine::Value* member = state().table.find(key);
    if (!member) {
        if (!returnNullIfNoValue) Debug::log("Missing String: " + std::string(key), Debug::LOG_CHANNEL_STRINGS);
        return fallback(key, returnNullIfNoValue);
    }
    auto stored = member->toTextOrNull();
    if (!stored) return fallback(key, returnNullIfNoValue);

    std::string text = parameters.isObject() ? parse(*stored, parameters) : std::move(*stored);
    replaceAll(text, "\\n", "\n");
    replaceAll(text, "<br>", "\n");
    expandReference(text, recursive);
    if (state().logLookups) {
        Debug::log("String: " + std::string(key) + " [" + text + "]", Debug::LOG_CHANNEL_STRINGS);
    }
    return applyGibberish(std::move(text));
}

std::string Text::parse(std::string_view text, const engine::Value& parameters) {
    std::string result(text);
    auto object = parameters.objectRef();
    if (!object) return result;
    for (const auto& [name, value] : *object) {
        const std::string placeholder = "${" + name + "}";
        if (auto at = result.find(placeholder); at != std::string::npos) {
            result.replace(at, placeholder.size(), value.toText());
        }
    }
    return result;
}

void Text::logStrings(bool enabled) { state().logLookups = enabled; }

void Text::reset() { state() = State{}; }

}  // namespace vortalis
