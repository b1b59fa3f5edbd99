#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"

namespace engine {
class DisplayObjectContainer;
class ToggleButton;
}  // namespace engine

namespace vortalis {

// The potions the player takes into a battle, chosen beside the aura: one slot per potion the
// game describes, in display order, showing its icon and how many the player holds. A slot of a
// potion the player holds none of cannot be chosen (the game server refuses a match whose
// potions its player does not hold). Choosing toggles the potion in or out; the choice keeps the
// slots' order.
//
// Event on the panel (not bubbling): "POTIONS_CHANGE" with the chosen type ids as a list.
class PotionPanel : public engine::EventDispatcher {
public:
    static constexpr std::string_view POTIONS_CHANGE = "POTIONS_CHANGE";
    static constexpr double SLOT_SIZE = 64;

    // Fills the holder "potionList" of the group "potions" of the aura detail.
    explicit PotionPanel(const std::shared_ptr<engine::DisplayObjectContainer>& auraDetail);
    ~PotionPanel() override;

    // Chooses these potions (those the player holds, each once); raises nothing.
    void defaultValue(const std::vector<std::string>& potionTypeIds);
    std::vector<std::string> chosen() const;

    // Every potion the game describes, in display order.
    static std::vector<std::string> potionsOffered();

    const std::vector<std::shared_ptr<engine::ToggleButton>>& slots() const { return _slots; }
    const std::vector<std::string>& slotTypeIds() const { return _typeIds; }

    void clean();

private:
    void onSlotHandler();

    std::vector<std::shared_ptr<engine::ToggleButton>> _slots;
    std::vector<std::string> _typeIds;
    bool _quiet = false;
};

}  // namespace vortalis
