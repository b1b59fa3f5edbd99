#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Point.h"
#include "engine/core/Value.h"

namespace vortalis {

// The one way the program reads a field out of loose data (command and event arguments,
// server replies, game data, layouts, ability parameters). A read never fails on a missing
// object or key: it falls back to the default. Reads return the held instance, never a copy.
// How a read value converts into a typed field is engine::Value's toInt32/toNumber/toBoolean/
// toTextOrNull, the single conversion path for the whole program.
class DataUtils {
public:
    DataUtils() = delete;

    // What data holds under name when data is an object and name is present (even null or
    // undefined); otherwise the default.
    static engine::Value safeValue(const engine::Value& data, std::string_view name,
                                   const engine::Value& defaultValue = nullptr);
    // As safeValue, without copying: nullptr when absent.
    static const engine::Value* find(const engine::Value& data, std::string_view name);

    // The leading integer of the text form of safeValue(data, name, default).
    static std::int32_t intValue(const engine::Value& data, std::string_view name, std::int32_t defaultValue = 0);
    // The leading decimal number of the text form of safeValue(data, name, default); NaN if none.
    static double numberValue(const engine::Value& data, std::string_view name, std::int32_t defaultValue = 0);
    // A held boolean, or a text that is exactly "true"/"false" in any case; else the default.
    static bool booleanValue(const engine::Value& data, std::string_view name, bool defaultValue = false);
    // The held array; null for a held null or undefined; the default when absent.
    // Throws DataUtils::Error for a present value of another kind.
    static engine::Value arrayValue(const engine::Value& data, std::string_view name,
                                    const engine::Value& defaultValue = nullptr);
    // A point from the first two entries of the held array, else of the default array.
    static std::optional<engine::Point> pointValue(const engine::Value& data, std::string_view name,
                                                   const engine::Value& defaultValue = nullptr);

    // Writers store only what differs from the default, so serialised records carry only
    // what is not default; when they do not store, they leave the key as it was.
    static void setValueIfNotDefault(const engine::Value& data, std::string_view name, const engine::Value& value,
                                     const engine::Value& defaultValue = nullptr);
    static void setIntIfNotDefault(const engine::Value& data, std::string_view name, std::int32_t value,
                                   std::int32_t defaultValue = 0);
    static void setNumberIfNotDefault(const engine::Value& data, std::string_view name, double value,
                                      double defaultValue = 0);

    // Unusable data: a field that must be an array holds something else.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
};

}  // namespace vortalis
