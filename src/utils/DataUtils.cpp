/*
 * Reads named fields out of loose data and writes back those that differ from a default. Each
 * reader looks the name up first and uses its default when nothing is found; what happens to a
 * present value of the wrong kind differs per reader: the number readers parse its text, the
 * boolean and point readers fall back, and the array reader throws. The writers share no state
 * with the readers and leave data untouched when they skip a value.
 */
#include "utils/DataUtils.h"

#include <cmath>
#include <limits>

#include "engine/core/NumberText.h"

namespace vortalis {

using engine::Value;

namespace {
// Only the first argument is folded, and only A to Z, so the word must be passed in lower case.
bool equalsIgnoringCase(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

std::optional<engine::Point> pointFrom(const Value& v) {
    // Entries past the second are ignored; fewer than two give no point.
    if (!v.isArray() || v.size() < 2) return std::nullopt;
    return engine::Point{v.at(0).toNumber(), v.at(1).toNumber()};
}
}  // namespace

const Value* DataUtils::find(const Value& data, std::string_view name) { return data.find(name); }

Value DataUtils::safeValue(const Value& data, std::string_view name, const Value& defaultValue) {
    const Value* held = data.find(name);
    return held ? *held : defaultValue;
}

std::int32_t DataUtils::intValue(const Value& data, std::string_view name, std::int32_t defaultValue) {
    const Value* held = data.find(name);
    if (!held) return defaultValue;  // the default's own text form reads back to itself
    if (held->isString()) return engine::NumberText::parseLeadingInt(held->string());
    // Other kinds go through their text, so a held 3.7 becomes "3.7" and reads as 3.
    return engine::NumberText::parseLeadingInt(held->toText());
}

double DataUtils::numberValue(const Value& data, std::string_view name, std::int32_t defaultValue) {
    const Value* held = data.find(name);
    if (!held) return defaultValue;
    if (held->isNumber()) return held->number();  // its shortest text reads back to itself
    if (held->isString()) return engine::NumberText::parseLeadingFloat(held->string());
    return engine::NumberText::parseLeadingFloat(held->toText());
}

bool DataUtils::booleanValue(const Value& data, std::string_view name, bool defaultValue) {
    const Value* held = data.find(name);
    if (!held) return defaultValue;
    if (held->isBoolean()) return held->boolean();
    if (held->isString()) {
        if (equalsIgnoringCase(held->string(), "true")) return true;
        if (equalsIgnoringCase(held->string(), "false")) return false;
    }
    // Numbers and other texts are not converted: a held 1 or "yes" gives the default.
    return defaultValue;
}

Value DataUtils::arrayValue(const Value& data, std::string_view name, const Value& defaultValue) {
    const Value* held = data.find(name);
    if (!held) return defaultValue;
    if (held->isArray()) return *held;
    // A present null does not select the default, so callers can get null even when they pass a
    // default array.
    if (held->isNullish()) return nullptr;
    throw Error("Property named '" + std::string(name) + "' is defined but is not a Array class instance.");
}

std::optional<engine::Point> DataUtils::pointValue(const Value& data, std::string_view name, const Value& defaultValue) {
    if (const Value* held = data.find(name)) {
        if (auto point = pointFrom(*held)) return point;
    }
    // Also reached when the held value is present but unusable; the result is empty if the default
    // is no point either.
    return pointFrom(defaultValue);
}

void DataUtils::setValueIfNotDefault(const Value& data, std::string_view name, const Value& value,
                                     const Value& defaultValue) {
    if (!value.looseEquals(defaultValue)) data.set(std::string(name), value);
}

void DataUtils::setIntIfNotDefault(const Value& data, std::string_view name, std::int32_t value,
                                   std::int32_t defaultValue) {
    if (value != defaultValue) data.set(std::string(name), value);
}

void DataUtils::setNumberIfNotDefault(const Value& data, std::string_view name, double value, double defaultValue) {
    if (std::isnan(value)) return;
    // Equal infinities are settled here because their difference is NaN, not 0.
    if (std::isinf(value) && value == defaultValue) return;
    // The threshold is the smallest positive double, so any non-zero difference is stored, however
    // small.
    if (std::abs(value - defaultValue) >= std::numeric_limits<double>::denorm_min()) data.set(std::string(name), value);
}

}  // namespace vortalis
