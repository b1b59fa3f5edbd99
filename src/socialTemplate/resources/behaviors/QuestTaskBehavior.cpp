/*
 * Keeps a quest task's state machine and hint as read from the settings, with null for an absent
 * state machine.
 */
#include "socialTemplate/resources/behaviors/QuestTaskBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

QuestTaskBehavior::QuestTaskBehavior(const engine::Value& settings, std::string_view /*typeId*/)
    : _stateMachine(BehaviorReader::value(settings, "stateMachine", nullptr)),
      _hintId(BehaviorReader::optionalText(settings, "hint")) {}

}  // namespace vortalis
