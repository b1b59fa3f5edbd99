#pragma once

#include <cstdint>
#include <string>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// The rung a ladder item stands on, and a replay of the previous rung.
class LadderComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::LadderComponent";

    std::string componentId() const override { return COMPONENT_ID; }
    // Always {"currentRungIndex": rung}.
    engine::Value serialize() const override;
    void deserialize(const engine::Value& data) override;

    // Advances, wrapping after the ladder's last location; while replaying only ends the replay.
    void switchToNextIndex();
    // The replayed rung while replaying, else the current one.
    std::int32_t currentRungIndex() const noexcept { return replayMode() ? _replayIndex : _currentRungIndex; }
    void enableReplayMode() noexcept { _replayIndex = _previousRungIndex; }
    void disableReplayMode() noexcept { _replayIndex = -1; }
    bool replayMode() const noexcept { return _replayIndex != -1; }

private:
    std::int32_t locationCount() const;

    std::int32_t _currentRungIndex = 0;
    std::int32_t _replayIndex = -1;
    std::int32_t _previousRungIndex = 0;
};

}  // namespace vortalis
