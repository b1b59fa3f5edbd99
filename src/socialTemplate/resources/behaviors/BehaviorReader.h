#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// How every behaviour record reads its settings object: a key that is present is taken as it
// is held, null included; only an absent key (or an absent settings object) gives the default.
// Typed fields convert the held value the one way the program converts loose values.
class BehaviorReader {
public:
    BehaviorReader() = delete;

    // A present null or undefined reads as the empty text.
    static std::string text(const engine::Value& settings, std::string_view key, std::string_view defaultValue = {});
    // No text for a present null or undefined.
    static std::optional<std::string> optionalText(const engine::Value& settings, std::string_view key);
    static std::int32_t integer(const engine::Value& settings, std::string_view key, std::int32_t defaultValue);
    static double number(const engine::Value& settings, std::string_view key, double defaultValue);
    static bool boolean(const engine::Value& settings, std::string_view key, bool defaultValue);
    // The held value itself, shared with the data (lists and objects are not copied).
    static engine::Value value(const engine::Value& settings, std::string_view key, const engine::Value& defaultValue);
    // The held value when it is an array, else a new empty array.
    static engine::Value arrayOrEmpty(const engine::Value& settings, std::string_view key);

    // The text of an entry of the list drawn uniformly from the unseeded source; none for
    // anything but a non-empty list.
    static std::optional<std::string> pickUnseeded(const engine::Value& list);
};

}  // namespace vortalis
