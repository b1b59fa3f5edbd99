/*
 * Copies a skill's settings into members and tells whether one of its ability records applies in a
 * given game mode. The type id also names the skill in the error for a bad index.
 */
#include "socialTemplate/resources/behaviors/SkillBehavior.h"

#include <stdexcept>

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

SkillBehavior::SkillBehavior(const Value& settings, std::string_view typeId)
    : _useType(BehaviorReader::optionalText(settings, "useType")),
      _outcomeData(BehaviorReader::value(settings, "outcome", Value::array())),
      _cost(BehaviorReader::value(settings, "cost", Value::array())),
      _outcomeDependency(BehaviorReader::value(settings, "outcomeDependency", Value::array())),
      _typeId(typeId) {}

bool SkillBehavior::outcomeIsActiveInGameMode(std::size_t abilityIndex, std::string_view gameMode) const {
    // The outcome value is kept as read, so its being an array has to be checked before asArray()
    // is used.
    if (abilityIndex >= _outcomeData.size() || !_outcomeData.isArray())
        throw std::out_of_range("Skill " + _typeId + " has no ability record " + std::to_string(abilityIndex));
    const Value* mode = _outcomeData.asArray().entries[abilityIndex].find("gameMode");
    if (!mode) return true;
    const std::string text = mode->toText();
    return text == gameMode || text == GAME_MODE_ANY;
}

}  // namespace vortalis
