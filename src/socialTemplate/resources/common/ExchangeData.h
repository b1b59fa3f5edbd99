#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// One row of an exchange table. A probability of exactly 1 makes it a guaranteed row of the
// draw; any other makes it a chance row.
class ExchangeData {
public:
    explicit ExchangeData(std::string typeId, double rate = 1, double probability = 1)
        : _typeId(std::move(typeId)), _rate(rate), _probability(probability) {}

    // None (after the error "ExchangeData needs typeId defined") for a row without type id.
    static std::optional<ExchangeData> parseRawData(const engine::Value& row);

    const std::string& typeId() const noexcept { return _typeId; }
    double rate() const noexcept { return _rate; }
    double probability() const noexcept { return _probability; }

private:
    std::string _typeId;
    double _rate;
    double _probability;
};

}  // namespace vortalis
