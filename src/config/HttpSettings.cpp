/*
 * Lays three numeric settings over the engine's default HTTP limits: limits() passes each field by
 * reference to read(), which overwrites it only with a valid number.
 */
#include "config/HttpSettings.h"

#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "config/AppSettings.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

template <class T>
void read(const AppSettings::Setting& setting, T& limit) {
    const auto text = AppSettings::find(setting);
    if (!text) return;
    std::uint64_t value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    // Parsing stops at the first non-digit, so `at != end` refuses "5000ms". The upper bound is
    // tested before the narrowing cast: in a 32-bit field 4294967296 would otherwise become 0.
    if (error != std::errc{} || at != end || value == 0 || value > std::numeric_limits<T>::max()) {
        Debug::error("The setting " + std::string(setting.key) + " is not a whole number from 1 to " +
                         std::to_string(std::numeric_limits<T>::max()) + ": \"" + *text + "\"; keeping " +
                         std::to_string(limit),
                     Debug::LOG_LEVEL_CRITICAL, false);
        return;
    }
    limit = static_cast<T>(value);
}

}  // namespace

engine::HttpLimits HttpSettings::limits() {
    engine::HttpLimits limits;
    read(AppSettings::HTTP_CONNECT_TIMEOUT_MS, limits.connectTimeoutMs);
    read(AppSettings::HTTP_STALL_TIMEOUT_MS, limits.stallTimeoutMs);
    read(AppSettings::HTTP_MAX_RESPONSE_BYTES, limits.maxResponseBytes);
    return limits;
}

}  // namespace vortalis
