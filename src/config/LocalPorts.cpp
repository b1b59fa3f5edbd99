/*
 * Reads the local environment's ports from settings, each parsed and range-checked by port(). The
 * two balancers get their default here; the other ports stay empty when unset or refused, which
 * leaves the choice to whoever uses them.
 */
#include "config/LocalPorts.h"

#include <charconv>
#include <string>

#include "config/AppSettings.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

constexpr std::int32_t HIGHEST_PORT = 65535;

std::optional<std::int32_t> port(const AppSettings::Setting& setting) {
    const auto text = AppSettings::find(setting);
    if (!text) return std::nullopt;
    std::int32_t value = 0;
    const char* end = text->data() + text->size();
    const auto [at, error] = std::from_chars(text->data(), end, value);
    // The whole text must be the number: "5222x" stops before its end and is refused, as is 70000
    // for its range.
    if (error != std::errc{} || at != end || value < 1 || value > HIGHEST_PORT) {
        Debug::error("The setting " + std::string(setting.key) + " is not a port from 1 to " +
                         std::to_string(HIGHEST_PORT) + ": \"" + *text + "\"; keeping the default",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        return std::nullopt;
    }
    return value;
}

}  // namespace

LocalPorts LocalPorts::fromSettings() {
    LocalPorts ports;
    ports.masterBalancer = port(AppSettings::LOCAL_MASTER_BALANCER_PORT).value_or(DEFAULT_MASTER_BALANCER_PORT);
    ports.chatBalancer = port(AppSettings::LOCAL_CHAT_BALANCER_PORT).value_or(DEFAULT_CHAT_BALANCER_PORT);
    ports.master = port(AppSettings::LOCAL_MASTER_PORT);
    ports.chat = port(AppSettings::LOCAL_CHAT_PORT);
    ports.game = port(AppSettings::LOCAL_GAME_PORT);
    // Empty when unset: DEFAULT_ANALYTICS_PORT is not filled in here, so a reader has to apply it.
    ports.analytics = port(AppSettings::LOCAL_ANALYTICS_PORT);
    ports.files = port(AppSettings::LOCAL_FILE_PORT);
    return ports;
}

}  // namespace vortalis
