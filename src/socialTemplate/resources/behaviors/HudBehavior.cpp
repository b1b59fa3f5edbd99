/*
 * Copies the settings of a HUD element into a record, one key per field, with no checks that
 * relate one field to another. Several keys differ from the field names, so the strings in the
 * constructor are what the data must use.
 */
#include "socialTemplate/resources/behaviors/HudBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"
#include "utils/DataUtils.h"

namespace vortalis {

using engine::Value;

// The element's kind comes from "type", its event from "event" and the event's parameter from
// "hud". The keys "hidenPosition" and "hidenStageAnchor" are spelled with one d; correcting them
// here alone would stop matching data that uses this spelling. Numbers fall back to 0, while
// "data", "event", "background" and "tooltipData" fall back to null.
HudBehavior::HudBehavior(const Value& settings)
    : _hudType(BehaviorReader::text(settings, "type")),
      _data(BehaviorReader::value(settings, "data", nullptr)),
      _position(DataUtils::pointValue(settings, "position")),
      _stageAnchor(DataUtils::pointValue(settings, "stageAnchor")),
      _hiddenPosition(DataUtils::pointValue(settings, "hidenPosition")),
      _hiddenStageAnchor(DataUtils::pointValue(settings, "hidenStageAnchor")),
      _hudEvent(BehaviorReader::value(settings, "event", nullptr)),
      _hudEventParameter(BehaviorReader::text(settings, "hud")),
      _groups(BehaviorReader::value(settings, "groups", Value::array())),
      _inactive(BehaviorReader::boolean(settings, "inactive", false)),
      _sounds(BehaviorReader::value(settings, "sounds", Value::object())),
      _radioGroup(BehaviorReader::text(settings, "radioGroup")),
      _insideComponents(BehaviorReader::value(settings, "insideComponents", Value::array())),
      _displayCondition(BehaviorReader::integer(settings, "displayCondition", 0)),
      _closeCondition(BehaviorReader::integer(settings, "closeCondition", 0)),
      _direction(BehaviorReader::integer(settings, "direction", 0)),
      _tweenType(BehaviorReader::integer(settings, "tweenType", 0)),
      _multiButtonState(BehaviorReader::integer(settings, "multiButtonState", 0)),
      _multiButtonNoOfStates(BehaviorReader::integer(settings, "multiButtonNoOfStates", 0)),
      _tweenTime(BehaviorReader::number(settings, "tweenTime", 0)),
      _background(BehaviorReader::value(settings, "background", nullptr)),
      _buttonGroup(BehaviorReader::value(settings, "buttonGroup", Value::array())),
      _groupToMute(BehaviorReader::text(settings, "groupToMute")),
      _tooltipData(BehaviorReader::value(settings, "tooltipData", nullptr)) {}

}  // namespace vortalis
