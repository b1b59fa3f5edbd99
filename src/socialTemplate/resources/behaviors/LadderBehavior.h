#pragma once

#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Ladder": the location type ids that a ladder steps through.
class LadderBehavior {
public:
    explicit LadderBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const engine::Value& locations() const noexcept { return _locations; }

private:
    engine::Value _locations;
};

}  // namespace vortalis
