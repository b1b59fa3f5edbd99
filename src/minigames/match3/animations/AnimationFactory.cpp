/*
 * Holds one animation prototype per id, found by linear search, from which the controller's
 * startBatch makes its tweens.
 */
#include "minigames/match3/animations/AnimationFactory.h"

#include "minigames/match3/animations/Animation.h"

namespace vortalis {

void AnimationFactory::registerAnimation(std::string_view id, std::shared_ptr<Animation> prototype) {
    // The first registration of an id stays; a null or repeated one is silently ignored.
    if (!prototype || getAnimationPrototype(id)) return;
    _prototypes.emplace_back(std::string(id), std::move(prototype));
}

const std::shared_ptr<Animation>& AnimationFactory::getAnimationPrototype(std::string_view id) const {
    // Static, since the returned reference must outlive the call on a miss.
    static const std::shared_ptr<Animation> none;
    for (const auto& [name, prototype] : _prototypes)
        if (name == id) return prototype;
    return none;
}

void AnimationFactory::clean() {
    for (auto& entry : _prototypes) entry.second->clean();
    _prototypes.clear();
}

}  // namespace vortalis
