/*
 * Gathers the values and conversions that the server commands share. Device values are read afresh
 * on each call, optional texts become strings or nulls, and user ids are checked before they are
 * narrowed.
 */
#include "server/commands/ServerArgs.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "config/AppConstants.h"
#include "engine/crypto/Md5.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/ConversionUtils.h"

namespace vortalis {

std::string ServerArgs::platform() { return AppConstants::platform; }

std::string ServerArgs::language() {
    // The first variable that names a real language wins; unset, empty, "C" and "POSIX" values
    // fall through to the next.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string code(value);
        // Cuts off territory, encoding and modifier: "pt_BR.UTF-8" gives "pt", "C.UTF-8" gives "C"
        // and is skipped, and "de" stays whole.
        code = code.substr(0, code.find_first_of("_.@"));
        if (code.empty() || code == "C" || code == "POSIX") continue;
        return code;
    }
    return "en";
}

double ServerArgs::timezone() {
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::system_clock::now().time_since_epoch());
    return ConversionUtils::dateToTimeZone(static_cast<double>(now.count()));
}

std::string ServerArgs::passwordDigest(std::string_view password) { return engine::Md5::hexDigest(password); }

engine::Value ServerArgs::linkServiceArgs(const std::optional<std::string>& service, const std::optional<std::string>& serviceId,
                                          const std::optional<std::string>& login, const std::optional<std::string>& email,
                                          const std::optional<std::string>& password) {
    return engine::Value::object({{"service", textOrNull(service)},
                                  {"serviceid", textOrNull(serviceId)},
                                  {"login", textOrNull(login)},
                                  {"email", textOrNull(email)},
                                  {"password", password ? engine::Value(passwordDigest(*password)) : engine::Value(nullptr)}});
}

void ServerArgs::track(std::string_view eventName) {
    auto* store = ResourceManager::instance();
    // Without a store or its tracking the event is silently dropped, so commands can be built
    // before either exists.
    if (store && store->tracking()) store->tracking()->trackEvent(eventName, {});
}

engine::Value ServerArgs::textOrNull(const std::optional<std::string>& text) {
    return text ? engine::Value(*text) : engine::Value(nullptr);
}

std::optional<std::uint32_t> ServerArgs::userId(const engine::Value& value) {
    // Stays -1 for unsuitable input, which the range check below then rejects.
    double number = -1;
    if (value.isNumber()) {
        number = value.number();
    } else if (value.isString() && !value.string().empty() && value.string().size() < 11 &&
               value.string().find_first_not_of("0123456789") == std::string::npos) {
        // At most ten digits get here, so stod can't throw and the double is exact. "007" gives 7.
        number = std::stod(value.string());
    }
    // The negated range test also rejects NaN, and it must precede the cast, which is undefined
    // out of range. 4294967296 and 2.5 both give none.
    if (!(number >= 1 && number <= 4294967295.0) || number != std::trunc(number)) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

}  // namespace vortalis
