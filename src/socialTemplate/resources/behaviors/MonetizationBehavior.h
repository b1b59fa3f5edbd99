#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/TypeValueList.h"

namespace vortalis {

class ResourceDescription;

// "Monetization": a shop offer, possibly limited in time.
class MonetizationBehavior {
public:
    static constexpr std::string_view OPTION_RUBIES = "rubies";

    explicit MonetizationBehavior(const engine::Value& settings = {}, std::weak_ptr<ResourceDescription> owner = {});

    std::int32_t order() const noexcept { return _order; }
    const std::string& popupTypeId() const noexcept { return _popupTypeId; }
    bool bestDeal() const noexcept { return _bestDeal; }
    const std::optional<std::string>& bonusDescription() const noexcept { return _bonusDescription; }
    const std::string& key() const noexcept { return _key; }
    const std::optional<std::string>& popupHeader() const noexcept { return _popupHeader; }
    const std::optional<std::string>& popupMessage() const noexcept { return _popupMessage; }
    const std::optional<std::string>& popupTip() const noexcept { return _popupTip; }
    double amount() const noexcept { return _amount; }
    double discount() const noexcept { return _discount; }
    const std::string& option() const noexcept { return _option; }
    // Epoch milliseconds (UTC), set only when both "startDate" and "endDate" hold non-empty
    // texts; a text that is no date reads as NaN.
    const std::optional<double>& startDate() const noexcept { return _startDate; }
    const std::optional<double>& endDate() const noexcept { return _endDate; }
    // NaN: no expiry.
    double expireIn() const noexcept { return _expireIn; }
    // Unset unless "pack" holds a list.
    const std::shared_ptr<TypeValueList>& packList() const noexcept { return _packList; }
    std::shared_ptr<ResourceDescription> resourceDescription() const { return _owner.lock(); }

    bool isTimeLimitedOffer() const noexcept;

    // "YYYY-MM-DD", optionally followed by "T" or a blank, "HH:MM", ":SS", ".fraction" and a
    // zone ("Z", "+HH:MM", "-HHMM"); no zone means UTC. Also "YYYY/MM/DD …" and
    // "MM/DD/YYYY …". NaN for anything else.
    static double parseDate(std::string_view text);

private:
    std::weak_ptr<ResourceDescription> _owner;
    std::int32_t _order;
    std::string _popupTypeId;
    bool _bestDeal;
    std::optional<std::string> _bonusDescription;
    std::string _key;
    std::optional<std::string> _popupHeader;
    std::optional<std::string> _popupMessage;
    std::optional<std::string> _popupTip;
    double _amount;
    double _discount;
    std::string _option;
    std::optional<double> _startDate;
    std::optional<double> _endDate;
    double _expireIn;
    std::shared_ptr<TypeValueList> _packList;
};

}  // namespace vortalis
