/*
 * Names the parts a resource description can have and lists which of them the store keeps indexes
 * for. The store makes one description list and one item list per entry of availableBehaviors, and
 * asks a description for each of these names when it indexes it. A name outside the array has no
 * list in the store.
 */
#pragma once

#include <array>
#include <string_view>

namespace vortalis {

// The property names of a description's behaviours by which the store indexes descriptions
// and owned items and by which callers ask for them.
struct BehaviorNames {
    // This text and the next lack the Behavior ending that the other names carry. The text itself
    // is the key, so the list is found under "collectible", not under "collectibleBehavior".
    static constexpr std::string_view COLLECTIBLE_BEHAVIOR = "collectible";
    static constexpr std::string_view CURRENCY_BEHAVIOR = "currency";
    static constexpr std::string_view PURCHASABLE_BEHAVIOR = "purchasableBehavior";
    static constexpr std::string_view POPUP_BEHAVIOR = "popupBehavior";
    static constexpr std::string_view NOT_ENOUGH_BEHAVIOR = "notEnoughBehavior";
    static constexpr std::string_view DATA_BEHAVIOR = "dataBehavior";
    static constexpr std::string_view GRADUATION_BEHAVIOR = "graduationBehavior";
    static constexpr std::string_view TRACKING_BEHAVIOR = "trackingBehavior";
    static constexpr std::string_view MARKET_BEHAVIOR = "marketBehavior";
    static constexpr std::string_view MONETIZATION_BEHAVIOR = "monetizationBehavior";
    static constexpr std::string_view GIFT_BEHAVIOR = "giftBehavior";
    static constexpr std::string_view OPEN_GRAPH_BEHAVIOR = "openGraphBehavior";
    static constexpr std::string_view CONFIG_BEHAVIOR = "configBehavior";
    static constexpr std::string_view BLOCK_BEHAVIOR = "blockBehavior";
    static constexpr std::string_view SKILL_BEHAVIOR = "skillBehavior";
    static constexpr std::string_view AURA_BEHAVIOR = "auraBehavior";
    static constexpr std::string_view JEWEL_BEHAVIOR = "jewelBehavior";
    static constexpr std::string_view QUEST_BEHAVIOR = "questBehavior";
    static constexpr std::string_view QUEST_TASK_BEHAVIOR = "questTaskBehavior";
    static constexpr std::string_view LOCATION_BEHAVIOR = "locationBehavior";
    static constexpr std::string_view LEVEL_BEHAVIOR = "levelBehavior";
    static constexpr std::string_view HERO_BEHAVIOR = "heroBehavior";
    static constexpr std::string_view SKIN_BEHAVIOR = "skinBehavior";
    static constexpr std::string_view TUTORIAL_BEHAVIOR = "tutorialBehavior";
    static constexpr std::string_view RANK_BEHAVIOR = "rankBehavior";
    static constexpr std::string_view EXCHANGE_BEHAVIOR = "exchangeBehavior";
    static constexpr std::string_view LADDER_BEHAVIOR = "ladderBehavior";
    static constexpr std::string_view CRAFT_BEHAVIOR = "craftBehavior";
    static constexpr std::string_view POTION_BEHAVIOR = "potionBehavior";
    static constexpr std::string_view ACHIEVEMENT_BEHAVIOR = "achievementBehavior";
    static constexpr std::string_view HUD_BEHAVIOR = "hudBehavior";

    // The indexed names, in index order. Currency, popup, not-enough, data, graduation,
    // open-graph and HUD parts are not indexed.
    static constexpr std::array<std::string_view, 24> availableBehaviors = {
        COLLECTIBLE_BEHAVIOR, PURCHASABLE_BEHAVIOR, TRACKING_BEHAVIOR, MARKET_BEHAVIOR,
        GIFT_BEHAVIOR,        MONETIZATION_BEHAVIOR, BLOCK_BEHAVIOR,   CONFIG_BEHAVIOR,
        SKILL_BEHAVIOR,       AURA_BEHAVIOR,        JEWEL_BEHAVIOR,    QUEST_BEHAVIOR,
        QUEST_TASK_BEHAVIOR,  LOCATION_BEHAVIOR,    LEVEL_BEHAVIOR,    HERO_BEHAVIOR,
        SKIN_BEHAVIOR,        TUTORIAL_BEHAVIOR,    RANK_BEHAVIOR,     EXCHANGE_BEHAVIOR,
        LADDER_BEHAVIOR,      CRAFT_BEHAVIOR,       POTION_BEHAVIOR,   ACHIEVEMENT_BEHAVIOR,
    };

    // Compares the whole text, case included, with each entry in turn: "auraBehavior" gives true,
    // "hudBehavior" gives false. Being constexpr, it can also serve in compile-time checks. A name
    // newly added above is found only once it is in the array too, and the array's size of 24 has
    // to grow with it; a size larger than the number of entries would leave empty names at the
    // end.
    static constexpr bool isIndexed(std::string_view name) {
        for (auto listed : availableBehaviors)
            if (listed == name) return true;
        return false;
    }
};

}  // namespace vortalis
