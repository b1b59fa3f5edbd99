#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/common/actions/SkillAction.h"

namespace engine {
class ParticleSystem;
}

namespace vortalis {

class MinigameManager;
class Spell;

// Charges one mana type of one spell and flies a glow from each source point to the spell's
// charge point. The charge happens at once, through Spell::charge (which relays it to the peer
// or leaves the peer's spells to the peer's records); the flights only picture it.
//
// Built for one charge and made with std::make_shared: its flights keep it alive until, 1 s
// after the last arrival, it removes its emitters and cleans itself. Run data: "time", the
// flight time in seconds (default 1).
class ChargeSpellWithMana : public SkillAction, public std::enable_shared_from_this<ChargeSpellWithMana> {
public:
    static constexpr double DEFAULT_FLIGHT_SECONDS = 1;
    static constexpr double LINGER_SECONDS = 1;

    ChargeSpellWithMana(MinigameManager* minigame, std::shared_ptr<Spell> spell, std::string manaType, double manaValue,
                        std::vector<engine::Point> sources = {}, double modifiedValue = 0);

    // The callback, when given, is called once every flight has arrived.
    void execute(const Callback& callback, const engine::Value& data) override;
    // Drops the board and the callback; flights under way still arrive and tidy up.
    void clean() override;
    MinigameManager* targetMinigame() const override { return nullptr; }

    std::size_t arrivals() const { return _arrivals; }
    // The emitters of the flights are gone.
    bool finished() const { return _finished; }

private:
    void startFlight(MinigameManager& minigame, const engine::Point& source);
    void startTrail(MinigameManager& minigame, const engine::Point& source);
    void arrive();
    void finish();

    MinigameManager* _minigame;
    std::shared_ptr<Spell> _spell;
    std::string _manaType;
    double _manaValue;
    std::vector<engine::Point> _sources;
    double _modifiedValue;
    double _time = DEFAULT_FLIGHT_SECONDS;
    std::size_t _arrivals = 0;
    bool _finished = false;
    Callback _callback;
    std::vector<std::shared_ptr<engine::ParticleSystem>> _emitters;
};

}  // namespace vortalis
