/*
 * Compares a value with the "targetValue" of each threshold, either to collect the rewards passed
 * on the way from one value to another or to find the next target. The list is walked as stored
 * and is not sorted.
 */
#include "socialTemplate/resources/behaviors/GraduationBehavior.h"

#include <limits>

#include "engine/core/NumberText.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

GraduationBehavior::GraduationBehavior(const Value& settings)
    : _thresholds(BehaviorReader::value(settings, "thresholds", Value::array())) {}

Value GraduationBehavior::calculateRewards(std::int32_t previous, std::int32_t current) const {
    Value collected;
    if (!_thresholds.isArray()) return nullptr;
    for (const auto& threshold : _thresholds.asArray().entries) {
        const double target = threshold.get("targetValue").toNumber();
        // The lower bound is exclusive and the upper inclusive, so consecutive steps pay a target
        // once: with targets 10 and 20, going from 10 to 20 collects 20 only. A NaN target fails
        // the test and is skipped.
        if (!(target > previous && target <= current)) continue;
        Debug::log("Graduation correct: " + std::to_string(previous) + " < " + engine::NumberText::format(target) +
                   " <= " + std::to_string(current));
        if (collected.isUndefined()) collected = Value::array();
        const Value rewards = threshold.get("rewards");
        if (rewards.isArray())
            for (const auto& reward : rewards.asArray().entries) collected.push(reward);
    }
    // Thresholds reached without any rewards also end as null.
    if (collected.isUndefined() || collected.size() == 0) return nullptr;
    return collected;
}

double GraduationBehavior::calculateNextThresh(std::int32_t current) const {
    if (_thresholds.isArray()) {
        for (const auto& threshold : _thresholds.asArray().entries) {
            const double target = threshold.get("targetValue").toNumber();
            if (target > current) return target;
        }
    }
    // NaN equals nothing, itself included, so callers must test with isnan.
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace vortalis
