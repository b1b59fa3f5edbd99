#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/common/actions/SkillAction.h"

namespace vortalis {

class Match3LogicEvent;
class Player;

// Counts matched groups of one gem type and changes a property each time the count reaches the
// target: with the defaults "blade-poison-value" becomes 1 after one match of "void" gems, and
// counting pauses until something sets the property back to 0. It listens from its
// construction (abilities are built at battle set-up) until clean; its passive ability's
// registration (execute with {"target": player}) names the players. Suspension pauses the
// listening and keeps the count.
class SetPlayerPropertyByMatches : public SkillAction {
public:
    static constexpr std::string_view DEFAULT_PROPERTY = "blade-poison-value";
    static constexpr std::string_view DEFAULT_GEM_TYPE = "void";
    static constexpr std::string_view DEFAULT_SIDE = "hero";

    SetPlayerPropertyByMatches(const engine::Value& params, MinigameManager* minigame);
    ~SetPlayerPropertyByMatches() override;
    SetPlayerPropertyByMatches(const SetPlayerPropertyByMatches&) = delete;
    SetPlayerPropertyByMatches& operator=(const SetPlayerPropertyByMatches&) = delete;

    void execute(const Callback& callback, const engine::Value& data) override;
    void clean() override;
    MinigameManager* targetMinigame() const override { return _minigame; }
    void suspendEffect() override { stopListening(); }
    void continueEffect() override { listen(); }

    std::int32_t matchCounter() const { return _matchCounter; }

private:
    void listen();
    void stopListening();
    void blockGroupsDestroyedHandler(Match3LogicEvent& event);
    double changedValue(double current, double destroyedCount) const;

    MinigameManager* _minigame;
    engine::Value _params;
    std::string _playerPropertyName;
    std::string _playerPropertyOperator;
    std::weak_ptr<Player> _targetPlayer;
    std::weak_ptr<Player> _propertyPlayer;
    std::string _gemType;
    std::int32_t _matchCounter = 0;
    std::int32_t _targetCount;
    std::int32_t _playerPropertyValue;
    std::string _triggerSound;
    std::weak_ptr<engine::EventDispatcher> _dispatcher;
};

}  // namespace vortalis
