#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/abilities/AbilityCondition.h"

namespace vortalis {

// One limit of a lasting ability: the kind of event that advances it, the sub-types that
// select the events (none: every event, by the holder rule), whose events count and the
// progress at which the ability ends.
class AbilityLimit {
public:
    static constexpr std::string_view DEFAULT_TARGET = "opponent";
    static constexpr std::int32_t DEFAULT_VALUE = -1;

    // "limitValue" (default -1), "limitType" (none), "limitParams" (none), "target"
    // ("opponent").
    explicit AbilityLimit(const engine::Value& record);

    // An outcome's "limits": one record or a list of them; anything else gives no limit.
    static std::vector<AbilityLimit> listFromData(const engine::Value& limits);

    const std::optional<std::vector<std::string>>& limitParams() const { return _params; }
    const std::optional<std::string>& limitType() const { return _limitType; }
    std::int32_t limitValue() const { return _limitValue; }
    const std::string& limitTarget() const { return _limitTarget; }
    std::int32_t limitProgress() const { return _progress; }
    void setLimitProgress(std::int32_t progress) { _progress = progress; }

    // Adds the amount; the progress is a whole number, so every sum is truncated toward zero.
    void addProgress(double amount);
    // The default -1 and 0 are reached by the first count.
    bool reached() const { return _progress >= _limitValue; }

    // "[ kind/progress/value | params ]", for log lines.
    std::string toString() const;

private:
    std::optional<std::vector<std::string>> _params;
    std::optional<std::string> _limitType;
    std::int32_t _limitValue = DEFAULT_VALUE;
    std::string _limitTarget{DEFAULT_TARGET};
    std::int32_t _progress = 0;
};

// A loose list of texts as typed texts; none for anything that is no list.
std::optional<std::vector<std::string>> textListFromData(const engine::Value& list);

}  // namespace vortalis
