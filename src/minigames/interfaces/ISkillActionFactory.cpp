/*
 * Keeps one process-wide skill-action factory in a shared slot that the static functions here read
 * or change, so an installed factory serves every later creation until it is replaced or reset.
 */
#include "minigames/interfaces/ISkillActionFactory.h"

#include <string>

#include "utils/Debug.h"

namespace vortalis {

namespace {
// Built on first use, so a factory can be installed during static initialisation whatever the
// order of the files.
std::shared_ptr<ISkillActionFactory>& installed() {
    static std::shared_ptr<ISkillActionFactory> factory;
    return factory;
}
}  // namespace

ISkillActionFactory* ISkillActionFactory::current() noexcept { return installed().get(); }

void ISkillActionFactory::install(std::shared_ptr<ISkillActionFactory> factory) { installed() = std::move(factory); }

void ISkillActionFactory::reset() { installed().reset(); }

// Passing the same pointer to a second call undoes the first.
void ISkillActionFactory::exchange(std::shared_ptr<ISkillActionFactory>& other) noexcept { installed().swap(other); }

SkillActionPtr ISkillActionFactory::create(std::string_view actionName, const engine::Value& parameters,
                                           MinigameManager* minigame) {
    // Keep the factory alive for the call: an action's constructor may install another one.
    std::shared_ptr<ISkillActionFactory> factory = installed();
    if (factory) return factory->createAction(actionName, parameters, minigame);
    Debug::log(std::string(UNKNOWN_ACTION_MESSAGE) + std::string(actionName));
    return nullptr;
}

}  // namespace vortalis
