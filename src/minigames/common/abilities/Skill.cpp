/*
 * Pairs a resource description with its use type and charge, and splits the text form of a skill
 * reference.
 */
#include "minigames/common/abilities/Skill.h"

#include <cmath>

#include "engine/core/NumberText.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"

namespace vortalis {

Skill::Skill(std::shared_ptr<ResourceDescription> resourceDescription, std::string useType, double preCharged)
    : _resourceDescription(std::move(resourceDescription)), _preCharged(preCharged), _useType(std::move(useType)) {
    // Reads the member, because the parameter has already been moved from. Anything that is not an
    // array is replaced by an empty one, so callers can iterate both values unchecked.
    const SkillBehavior* behavior = _resourceDescription ? _resourceDescription->skillBehavior().get() : nullptr;
    _dependency = behavior && behavior->outcomeDependency().isArray() ? behavior->outcomeDependency() : engine::Value::array();
    _cost = behavior && behavior->cost().isArray() ? behavior->cost() : engine::Value::array();
}

Skill::Reference Skill::parseReference(std::string_view skillText) {
    Reference reference;
    std::size_t colon = skillText.find(':');
    reference.typeId = std::string(skillText.substr(0, colon));
    // Without this test, npos + 1 would wrap to 0 and the type id itself would be parsed as the
    // fraction. The fraction is not clamped: "skill-fire:2" gives 2.
    if (colon != std::string_view::npos) {
        double fraction = engine::NumberText::parseLeadingFloat(skillText.substr(colon + 1));
        reference.preCharged = std::isnan(fraction) ? 0 : fraction;
    }
    return reference;
}

std::string Skill::name() const { return _resourceDescription ? _resourceDescription->name() : std::string(); }

std::string Skill::description() const {
    return _resourceDescription ? _resourceDescription->description() : std::string();
}

// Returns a reference, so the case without a description needs a static empty string that outlives
// the call.
const std::string& Skill::typeId() const {
    static const std::string none;
    return _resourceDescription ? _resourceDescription->typeId() : none;
}

}  // namespace vortalis
