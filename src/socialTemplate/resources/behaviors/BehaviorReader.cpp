/*
 * Looks settings up by key and converts what is found. Each keyed reader asks DataUtils::find for
 * a pointer, where null means the key is absent, so absence stays distinct from a held null. The
 * random pick works on a list already read.
 */
#include "socialTemplate/resources/behaviors/BehaviorReader.h"

#include <cmath>

#include "engine/core/UnseededRandom.h"
#include "utils/DataUtils.h"

namespace vortalis {

using engine::Value;

std::string BehaviorReader::text(const Value& settings, std::string_view key, std::string_view defaultValue) {
    const Value* held = DataUtils::find(settings, key);
    if (!held) return std::string(defaultValue);
    return held->isNullish() ? std::string() : held->toText();
}

std::optional<std::string> BehaviorReader::optionalText(const Value& settings, std::string_view key) {
    const Value* held = DataUtils::find(settings, key);
    // Absent and null both end as no text here, so a caller cannot tell them apart.
    return held ? held->toTextOrNull() : std::nullopt;
}

std::int32_t BehaviorReader::integer(const Value& settings, std::string_view key, std::int32_t defaultValue) {
    const Value* held = DataUtils::find(settings, key);
    return held ? held->toInt32() : defaultValue;
}

double BehaviorReader::number(const Value& settings, std::string_view key, double defaultValue) {
    const Value* held = DataUtils::find(settings, key);
    return held ? held->toNumber() : defaultValue;
}

bool BehaviorReader::boolean(const Value& settings, std::string_view key, bool defaultValue) {
    const Value* held = DataUtils::find(settings, key);
    return held ? held->toBoolean() : defaultValue;
}

Value BehaviorReader::value(const Value& settings, std::string_view key, const Value& defaultValue) {
    const Value* held = DataUtils::find(settings, key);
    return held ? *held : defaultValue;
}

Value BehaviorReader::arrayOrEmpty(const Value& settings, std::string_view key) {
    const Value* held = DataUtils::find(settings, key);
    // A held value of another type counts as absent, so callers can iterate without a type check.
    return held && held->isArray() ? *held : Value::array();
}

std::optional<std::string> BehaviorReader::pickUnseeded(const Value& list) {
    if (!list.isArray() || list.size() == 0) return std::nullopt;
    // With 4 entries, a draw of 0.6 gives 2.4, floored to index 2.
    auto index = static_cast<std::size_t>(std::floor(engine::UnseededRandom::next() * static_cast<double>(list.size())));
    // Keeps the index in range should the product reach the size, as a draw of 1 would.
    if (index >= list.size()) index = list.size() - 1;
    // A null entry also yields no text, so an empty result does not prove the list was empty.
    return list.at(index).toTextOrNull();
}

}  // namespace vortalis
