#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "minigames/match3/interfaces/Match3Types.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
}  // namespace engine

namespace vortalis {

class RigidBodyFly;

// The flights a gem can make: a destroyed gem flying to its destroy target, and a score text
// dropping from a gem. The varieties come from the unseeded generator.
class BlockEffectFactory {
public:
    BlockEffectFactory() = delete;

    // No floating text is made for a gem: always nullptr, which callers take as nothing to show.
    static std::shared_ptr<engine::DisplayObject> crateFloatingText(std::string_view type, std::string_view text,
                                                                    const IBlock& unit,
                                                                    engine::DisplayObjectContainer* targetParent);
    // From the gem's stage position to a copy of its destroy target (its own position when it has
    // none), without content: the caller sets the clip.
    static std::shared_ptr<RigidBodyFly> createDestryFly(const IBlock& block);
    // The text drops from 30 units above the gem, grows from 0.3 to full size in 0.2 s and fades
    // over the last 0.4 s of its life of 1 to 1.2 s.
    static std::shared_ptr<RigidBodyFly> crateTextFly(std::uint32_t color, std::string_view text, const IBlock& unit);
};

}  // namespace vortalis
