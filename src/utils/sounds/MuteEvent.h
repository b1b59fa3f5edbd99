#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/events/Event.h"

namespace vortalis {

// A group's mute flag was set.
class MuteEvent : public engine::Event {
public:
    static constexpr std::string_view MUTE_CHANGED = "MUTE_CHANGED";
    static constexpr int AT_TARGET = 2;
    static constexpr int BUBBLING_PHASE = 3;

    MuteEvent(std::string group, bool mute, bool bubbles = false, bool cancelable = false);

    const std::string& group() const { return _group; }
    bool mute() const { return _mute; }
    bool cancelable() const { return _cancelable; }
    // Bubbling while a dispatch is at an ancestor of the target; at the target otherwise.
    int eventPhase() const;
    std::unique_ptr<engine::Event> clone() const override;
    // [MuteEvent type="MUTE_CHANGED" bubbles=false cancelable=false eventPhase=2]
    std::string toString() const;

private:
    std::string _group;
    bool _mute;
    bool _cancelable;
};

}  // namespace vortalis
