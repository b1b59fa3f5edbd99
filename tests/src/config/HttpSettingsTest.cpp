/*
 * Checks how text overrides in AppSettings become the engine's HTTP limits. HttpSettings::limits
 * is called again after the overrides change, and its result is compared with a default
 * HttpLimits. The overrides are shared state, so each test holds a guard that clears them.
 */
#include "config/HttpSettings.h"

#include <gtest/gtest.h>

#include "config/AppSettings.h"
#include "support/LogCapture.h"

using vortalis::AppSettings;
using vortalis::HttpSettings;

namespace {

// Resetting on entry drops what earlier code set, and resetting in the destructor clears the
// overrides however the scope is left.
struct SettingsGuard {
    SettingsGuard() { AppSettings::reset(); }
    ~SettingsGuard() { AppSettings::reset(); }
};

TEST(HttpSettings, SettingsReplaceTheEngineLimits) {
    SettingsGuard guard;
    const engine::HttpLimits defaults;
    const auto untouched = HttpSettings::limits();
    EXPECT_EQ(untouched.connectTimeoutMs, defaults.connectTimeoutMs);
    EXPECT_EQ(untouched.stallTimeoutMs, defaults.stallTimeoutMs);
    EXPECT_EQ(untouched.maxResponseBytes, defaults.maxResponseBytes);

    AppSettings::setOverride(AppSettings::HTTP_CONNECT_TIMEOUT_MS, "2500");
    AppSettings::setOverride(AppSettings::HTTP_STALL_TIMEOUT_MS, "4000");
    // This is 2 to the power of 33, so it only survives if the whole path from text to limit keeps
    // 64 bits.
    AppSettings::setOverride(AppSettings::HTTP_MAX_RESPONSE_BYTES, "8589934592");
    const auto set = HttpSettings::limits();
    EXPECT_EQ(set.connectTimeoutMs, 2500u);
    EXPECT_EQ(set.stallTimeoutMs, 4000u);
    EXPECT_EQ(set.maxResponseBytes, 8589934592ull);
}

// A malformed value never turns a limit off: it is an error in the log and the default stays.
TEST(HttpSettings, MalformedValuesKeepTheDefaultAndAreLogged) {
    // "12ms" shows that a leading number is not enough, and 99999999999 lies above 4294967295, the
    // largest unsigned 32-bit value.
    const char* values[] = {"0", "-5", "ten", "12ms", "", "99999999999"};
    for (const char* value : values) {
        SCOPED_TRACE(value);
        // Guard and log are made anew for each value, so a message logged for an earlier one
        // cannot satisfy the check.
        SettingsGuard guard;
        vortalis::test::LogCapture log;
        AppSettings::setOverride(AppSettings::HTTP_STALL_TIMEOUT_MS, value);
        EXPECT_EQ(HttpSettings::limits().stallTimeoutMs, engine::HttpLimits{}.stallTimeoutMs);
        EXPECT_TRUE(log.anywhereContains("httpStallTimeoutMs")) << value;
    }
}

}  // namespace
