#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/IAbility.h"
#include "minigames/players/spells/ManaLevel.h"

namespace vortalis {

class ISpellView;
class MinigameManager;
class Player;
class Skill;

// One castable slot of a player: a hero's active skill or a potion. It holds the skill's
// abilities and one mana bar per entry of the skill's cost, decides readiness, drains its bars
// after a cast, queues a cast asked for while the board is busy, reports its own charges to the
// peer in a PvP battle and shows its tooltip. The cast itself is the owning player's, which
// listens for "triggered".
//
// The slot id (slot index, ":", type id) names the same spell on both devices of a PvP battle.
// The owner is held weakly: the player owns its spells.
class Spell : public engine::EventDispatcher, public std::enable_shared_from_this<Spell> {
public:
    static constexpr std::string_view TRIGGERED = "triggered";
    static constexpr std::string_view ADD_TOOLTIP = "addtooltip";
    static constexpr std::string_view CLEAN_TOOLTIP = "cleantooltip";
    static constexpr std::string_view BATTLE_START = "BATTLE_START";
    static constexpr std::string_view SPELL_READY = "SPELL_READY";
    // A locked spell still collects and takes mana.
    static constexpr bool CHARGE_WHEN_LOCKED = true;
    static constexpr double TOOLTIP_DELAY = 0.75;

    enum class TouchPhase { Began, Hover, Ended, Left };

    // A cell pointer of a targeted spell is waiting for its cell: casts queue meanwhile.
    static bool cellPointerBusy();

    Spell(const std::shared_ptr<Player>& owner, const Skill& skill, std::int32_t slotIndex);
    ~Spell() override;

    // Queries.
    bool isReady() const;
    bool collectsManaType(std::string_view type) const;
    bool needsManaType(std::string_view type) const;
    bool isUseful() const;
    // Per ability: whether its listed dependencies are all useful now (an index at or beyond the
    // number of abilities is ignored).
    std::vector<bool> buildDependecyTable() const;
    bool castingQueued() const;
    std::uint64_t castingQueueTS() const { return _castingQueued; }
    bool isLocked() const { return _lock; }
    bool used() const { return _used; }

    std::shared_ptr<Player> owner() const { return _owner.lock(); }
    const std::string& abilityUseType() const { return _abilityUseType; }
    const std::string& typeId() const { return _typeId; }
    const std::string& slotId() const { return _slotId; }
    const AbilityList& abilities() const { return _abilities; }
    const std::string& name() const { return _name; }
    const std::string& description() const { return _description; }
    const std::vector<ManaLevel>& mana() const { return _mana; }
    // The bars themselves, for the mana actions that drain, move or fill them directly; whoever
    // changes them redraws the spell's view.
    std::vector<ManaLevel>& manaBars() { return _mana; }
    const std::shared_ptr<ISpellView>& view() const { return _view; }
    void setView(std::shared_ptr<ISpellView> view) { _view = std::move(view); }
    const engine::Point& chargePoint() const { return _chargePoint; }
    void setChargePoint(const engine::Point& point) { _chargePoint = point; }
    void setMinigame(MinigameManager* minigame) { _minigame = minigame; }
    MinigameManager* minigame() const { return _minigame; }
    const engine::Value& tooltipData() const { return _tooltipData; }

    // Commands.
    // Set-up by the owner: a bar of the type and target, charged at once (no events).
    void addManaLevel(std::string type, std::int32_t targetValue, double preCharge);
    void charge(std::string_view manaType, double manaValue, bool remoteCharge = false);
    // Tops every bar up to the ratio; raises and reports nothing.
    void forceCharge(double percent = 1);
    void markAsUsed();
    void lockSpell();
    void unlockSpell();
    // Casts now ("triggered") when the board is open, else queues the cast.
    void triggerSpell();
    void clearCastingQueue();
    // The end of a touch on the button: casts when the spell is usable by the current player.
    void useSpell();
    // A touch on the view's touch area, by edition (phone and tablet or the others).
    void handleTouch(TouchPhase phase);
    void removeTooltip(bool withClean = true);
    void initView(std::shared_ptr<ISpellView> view, bool onlyInfo);
    void enable() { _touchEnabled = true; }
    void disable() { _touchEnabled = false; }
    bool onlyInfo() const { return _onlyInfo; }
    void clean();

private:
    void startTooltipTimer();
    void tooltipTimerHandler();
    void battleStartHandler();
    bool allBarsFull() const;
    bool isMultiplayer() const;
    // A charge of this spell as its record carries it: {"type", "manaType", "manaValue", "owner"}.
    engine::Value chargeData(const Player& owner, std::string_view manaType, double manaValue) const;

    std::weak_ptr<Player> _owner;
    MinigameManager* _minigame = nullptr;
    AbilityList _abilities;
    std::string _abilityUseType;
    std::string _typeId;
    std::string _name;
    std::string _description;
    std::string _slotId;
    std::vector<std::vector<std::int32_t>> _dependency;
    std::vector<ManaLevel> _mana;
    bool _lock = false;
    bool _used = false;
    std::uint64_t _castingQueued = 0;
    bool _onlyInfo = false;
    bool _touchEnabled = false;
    engine::Point _chargePoint;
    std::shared_ptr<ISpellView> _view;
    engine::Value _tooltipData;
    engine::DelayedCallHandle _toltipDelay;
    bool _tooltipHeld = false;
    bool _tooltipBegan = false;
    engine::ListenerId _battleStartListener = 0;
};

using SpellPtr = std::shared_ptr<Spell>;
using SpellList = std::vector<SpellPtr>;

}  // namespace vortalis
