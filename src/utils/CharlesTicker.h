#pragma once

#include <string_view>

namespace vortalis {

// A start-up progress hook: the entry object and the game manager tick it at their start-up
// milestones. The tick deliberately does nothing in this build; it is the place where a
// profiler or a start-up trace would attach.
class CharlesTicker {
public:
    CharlesTicker() = delete;
    static void tick(std::string_view /*type*/, std::string_view /*message*/ = {}) {}
};

}  // namespace vortalis
