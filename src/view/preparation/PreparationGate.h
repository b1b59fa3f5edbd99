#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vortalis {

class ResourceDescription;

// What the preparation screen offers for the current choice: ready, a purchase at a price in
// shards, or neither with the reason. A choice is the player's when held, or when the game
// gives it to everyone: the default aura, and a hero or skin that is not for sale at all (the
// game data gives no purchase entry). An aura that is not the default one must be held, since
// the game server refuses a match that names an aura its player does not hold.
class PreparationGate {
public:
    struct Decision {
        bool ready = false;
        bool purchase = false;
        std::int32_t price = 0;     // in shards, when purchase
        std::string lockedMessage;  // shown when neither button is
        bool operator==(const Decision&) const = default;
    };

    // Whether the player may take the item into a battle without buying it first.
    static bool isAvailable(const ResourceDescription& description);
    // The decision for a choice: none (no item) or an item description.
    static Decision decide(const std::shared_ptr<ResourceDescription>& description);

    static constexpr const char* SHARDS = "shards";
};

}  // namespace vortalis
