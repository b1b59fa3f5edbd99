/*
 * Reads a tutorial trigger, its skip flag and its substeps from the settings, defaulting to no
 * skip button and an empty substep array when those keys are absent.
 */
#include "socialTemplate/resources/behaviors/TutorialBehavior.h"

#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

TutorialBehavior::TutorialBehavior(const engine::Value& settings)
    : _triggerType(BehaviorReader::optionalText(settings, "type")),
      _triggerName(BehaviorReader::optionalText(settings, "name")),
      _skipButton(BehaviorReader::boolean(settings, "skipButton", false)),
      _substeps(BehaviorReader::value(settings, "substeps", engine::Value::array())),
      _goTo(BehaviorReader::optionalText(settings, "goto")) {}

}  // namespace vortalis
