#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/ExchangeData.h"

namespace vortalis {

// "Exchange": per target id, the table of rows a collectible can be exchanged into and the
// range of the total drawn.
class ExchangeBehavior {
public:
    static constexpr std::string_view DEFAULT_TARGET = "default";

    // {"options": {target: {"table": [...], "amountMin" (1), "amountMax" (amountMin)}}}.
    explicit ExchangeBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    bool hasExchangeDataForTypeId(std::string_view target = DEFAULT_TARGET) const;
    // An empty list, after an error, for a target without option.
    const std::vector<ExchangeData>& getExchangeDataForTypeId(std::string_view target = DEFAULT_TARGET) const;
    // -1, after an error, for a target without option.
    std::int32_t getExchangeMinAmountForTypeId(std::string_view target = DEFAULT_TARGET) const;
    std::int32_t getExchangeMaxAmountForTypeId(std::string_view target = DEFAULT_TARGET) const;

private:
    struct Option {
        std::vector<ExchangeData> rows;
        double amountMin = 1;
        double amountMax = 1;
    };
    const Option* option(std::string_view target) const;

    std::map<std::string, Option, std::less<>> _options;
};

}  // namespace vortalis
