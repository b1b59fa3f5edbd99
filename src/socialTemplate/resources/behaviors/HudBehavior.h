/*
 * Declares a HUD element record that is filled once by its constructor and then only read. Most
 * accessors return references into the record, so these must not be kept longer than the record
 * itself.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Point.h"
#include "engine/core/Value.h"

namespace vortalis {

// A HUD element record. No key of the descriptions file builds one.
class HudBehavior {
public:
    // Explicit, so a plain Value does not turn into a record by accident. Called without settings
    // it yields a record made of fallbacks.
    explicit HudBehavior(const engine::Value& settings = {});

    const std::string& hudType() const noexcept { return _hudType; }
    const engine::Value& data() const noexcept { return _data; }
    // The four points are optional: a caller must check for a value before using one, and can tell
    // a point that is not set from a point at (0, 0).
    const std::optional<engine::Point>& position() const noexcept { return _position; }
    const std::optional<engine::Point>& stageAnchor() const noexcept { return _stageAnchor; }
    const std::optional<engine::Point>& hiddenPosition() const noexcept { return _hiddenPosition; }
    const std::optional<engine::Point>& hiddenStageAnchor() const noexcept { return _hiddenStageAnchor; }
    // Raw value of "event", null by default, so test it before use.
    const engine::Value& hudEvent() const noexcept { return _hudEvent; }
    // Text read from the key "hud", not from a key named like this accessor.
    const std::string& hudEventParameter() const noexcept { return _hudEventParameter; }
    const engine::Value& groups() const noexcept { return _groups; }
    bool inactive() const noexcept { return _inactive; }
    const engine::Value& sounds() const noexcept { return _sounds; }
    const std::string& radioGroup() const noexcept { return _radioGroup; }
    const engine::Value& insideComponents() const noexcept { return _insideComponents; }
    std::int32_t displayCondition() const noexcept { return _displayCondition; }
    std::int32_t closeCondition() const noexcept { return _closeCondition; }
    std::int32_t direction() const noexcept { return _direction; }
    std::int32_t tweenType() const noexcept { return _tweenType; }
    std::int32_t multiButtonState() const noexcept { return _multiButtonState; }
    std::int32_t multiButtonNoOfStates() const noexcept { return _multiButtonNoOfStates; }
    double tweenTime() const noexcept { return _tweenTime; }
    const engine::Value& background() const noexcept { return _background; }
    const engine::Value& buttonGroup() const noexcept { return _buttonGroup; }
    const std::string& groupToMute() const noexcept { return _groupToMute; }
    const engine::Value& tooltipData() const noexcept { return _tooltipData; }

private:
    // Members are initialised in the order declared here, whatever the order of the constructor's
    // list; keep the two in step when adding one.
    std::string _hudType;
    engine::Value _data;
    std::optional<engine::Point> _position;
    std::optional<engine::Point> _stageAnchor;
    std::optional<engine::Point> _hiddenPosition;
    std::optional<engine::Point> _hiddenStageAnchor;
    engine::Value _hudEvent;
    std::string _hudEventParameter;
    engine::Value _groups;
    bool _inactive;
    engine::Value _sounds;
    std::string _radioGroup;
    engine::Value _insideComponents;
    std::int32_t _displayCondition;
    std::int32_t _closeCondition;
    std::int32_t _direction;
    std::int32_t _tweenType;
    std::int32_t _multiButtonState;
    std::int32_t _multiButtonNoOfStates;
    double _tweenTime;
    engine::Value _background;
    engine::Value _buttonGroup;
    std::string _groupToMute;
    engine::Value _tooltipData;
};

}  // namespace vortalis
