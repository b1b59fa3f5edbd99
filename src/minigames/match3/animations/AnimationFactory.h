#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vortalis {

class Animation;

// The board's registry of animation prototypes by id.
class AnimationFactory {
public:
    // A later registration under an id that is registered already is ignored.
    void registerAnimation(std::string_view id, std::shared_ptr<Animation> prototype);
    // nullptr for an id nobody registered.
    const std::shared_ptr<Animation>& getAnimationPrototype(std::string_view id) const;
    // Cleans every prototype and drops the registry.
    void clean();

private:
    // Four ids: a flat list in registration order.
    std::vector<std::pair<std::string, std::shared_ptr<Animation>>> _prototypes;
};

}  // namespace vortalis
