#pragma once

#include <cstdint>

#include "engine/core/Value.h"

namespace vortalis {

// "Graduation": rewards for passing value thresholds, in list order.
class GraduationBehavior {
public:
    // "thresholds": [{"targetValue", "rewards": [...]}].
    explicit GraduationBehavior(const engine::Value& settings = {});

    const engine::Value& thresholds() const noexcept { return _thresholds; }

    // The joined "rewards" of every threshold above previous and at most current; null when
    // none was collected.
    engine::Value calculateRewards(std::int32_t previous, std::int32_t current) const;
    // The first target in list order above current; NaN when there is none.
    double calculateNextThresh(std::int32_t current) const;

private:
    engine::Value _thresholds;
};

}  // namespace vortalis
