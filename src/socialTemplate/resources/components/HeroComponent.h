#pragma once

#include <cstdint>
#include <string>

#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

// Per-hero progress and battle statistics on a hero item. The fields are the record the
// login reply, the experience manager and the end of a battle read and write directly.
class HeroComponent : public BaseComponent {
public:
    static constexpr const char* COMPONENT_ID = "c::H";

    std::string componentId() const override { return COMPONENT_ID; }
    // Hero statistics are not part of the stored player state; a stored record that carries
    // them is still read back.
    void deserialize(const engine::Value& data) override;

    std::int32_t playedGames() const noexcept { return wins + losts; }
    // 0 while the two bounds are equal.
    double xpProgress() const noexcept;
    // Developers' console only.
    void addXP(std::int32_t amount);

    std::int32_t level = 1;
    std::int32_t xp = 0;
    std::int32_t xpForThisLevel = 1;
    std::int32_t xpForNextLevel = 1;
    std::int32_t wins = 0;
    std::int32_t losts = 0;
    double maxDamageWithOneBlow = 0;
    double maxDamageInSingleTurn = 0;
    double maxDamageInSingleGame = 0;
    std::int32_t maxChainComb = 0;
    double longestGameTime = 0;
    std::int32_t longestGameTurns = 0;
    std::int32_t match4Count = 0;
    std::int32_t match5AndAboveStraightCount = 0;
    std::int32_t match5AndAboveNotStraightCount = 0;
    std::int32_t doneMatches = 0;
    std::int32_t playedTurns = 0;
};

}  // namespace vortalis
