#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vortalis {

// The analytics the store and the purchase flows report to (the application core's tracking).
class ITrackingService {
public:
    using Subtype = std::pair<std::string, std::string>;  // subtype name, subtype value

    virtual ~ITrackingService() = default;
    // Up to three subtypes; the value, when given, is sent as an integer.
    virtual void trackEvent(std::string_view eventName, const std::vector<Subtype>& subtypes,
                            std::optional<double> value = std::nullopt) = 0;
    virtual void trackAdjustFakeRevenue(std::string_view eventName, double revenue) = 0;
};

}  // namespace vortalis
