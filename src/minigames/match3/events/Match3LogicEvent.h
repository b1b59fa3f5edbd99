#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/Event.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// The name a parameter is stored under, fixed when the program is built (a ParameterNames
// constant or a literal): an event keeps the name itself, with no copy, and any copy of the
// event may outlive its dispatch. A name made at run time does not compile.
class ParameterKey {
public:
    consteval ParameterKey(std::string_view name) : _name(name) {}
    consteval ParameterKey(const char* name) : _name(name) {}
    constexpr std::string_view name() const { return _name; }

private:
    std::string_view _name;
};

// An engine event: a type name and its own parameters by key (ParameterNames), empty when the
// event is made. Lists travel by reference: a listener that changes a list changes it for
// everyone who holds it (destroyBlocks changes the group list it is given).
class Match3LogicEvent : public engine::Event {
public:
    // One parameter value: a flag, a number (counts and times), a text, a gem, a gem list, a
    // group list, or loose data.
    using Parameter = std::variant<bool, double, std::string, BlockPtr, std::shared_ptr<BlockList>,
                                   std::shared_ptr<GroupList>, engine::Value>;

    static constexpr std::string_view SWAP_BLOCKS = "swapBlocks";
    static constexpr std::string_view BLOCKS_MATCH_AFTER_SWAP = "blocksMatchAfterSwap";
    static constexpr std::string_view OBSERVERS_UPDATE = "OBSERVERS_UPDATE";
    static constexpr std::string_view NO_MATCH_AFTER_SWAP = "NO_MATCH_AFTER_SWAP";
    static constexpr std::string_view SWAP_RETURNING_NO_MATCH = "swapReturningNoMatch";
    static constexpr std::string_view SWAP_COMPLETE_NO_MATCH = "swapCompleteNoMatch";
    static constexpr std::string_view BLOCKS_TO_DESTROY = "blocksToDestroy";
    static constexpr std::string_view DESTROYING_BLOCKS = "destroyingBlocks";
    static constexpr std::string_view BLOCK_GROUPS_DESTROYED = "blockGroupsDestroyed";
    static constexpr std::string_view REFILL_ANIMATION_COMPLETE = "refillAnimationComplete";
    static constexpr std::string_view BOARD_FILL_COMPLETE = "boardFillComplete";
    static constexpr std::string_view NO_GROUPS_AND_REFILLS = "noGroupsAndRefills";
    static constexpr std::string_view NO_SOLUTION = "noSolution";
    static constexpr std::string_view USER_INTERACTION = "userInteraction";
    static constexpr std::string_view PAUSE_GAMEPLAY = "pauseGameplay";
    static constexpr std::string_view RESUME_GAMEPLAY = "resumeGameplay";
    static constexpr std::string_view RESTART_GAMEPLAY = "restartGameplay";
    static constexpr std::string_view CLEAN_UP = "cleanUp";
    // Raised on the global bus, not on the engine's dispatcher.
    static constexpr std::string_view RESET_HINT = "resetHint";
    static constexpr std::string_view ALL_ANIMATIONS_COMPLETE = "allAnimationsComplete";
    // Names nothing raises on the engine's dispatcher; kept so other code can name them.
    static constexpr std::string_view ANIMATION_COMPLETE = "animationComplete";
    static constexpr std::string_view ANIMATION_SEQUENCE_COMPLETE = "animationSequenceComplete";
    static constexpr std::string_view REFILL_COMPLETE = "refillComplete";
    static constexpr std::string_view POWERUP_TRIGGERED = "powerupTriggered";
    static constexpr std::string_view USE_POWERUP_TRIGGERED = "USE_POWERUP_TRIGGERED";
    static constexpr std::string_view POWERUP_READY = "powerupReady";
    static constexpr std::string_view ASSETS_READY = "assetsReady";
    static constexpr std::string_view SOUND = "SOUND";
    static constexpr std::string_view ADD_TIME = "ADD_TIME";
    static constexpr std::string_view ADD_MOVES = "ADD_MOVES";
    static constexpr std::string_view FORCE_FINISH_GAME = "FORCE_FINISH_GAME";
    static constexpr std::string_view POWERUP_DISABLED = "powerupDisabled";
    static constexpr std::string_view USER_INTERACTION_STOPPED = "userInteractionStopped";
    static constexpr std::string_view ARMOR_LEVEL_DECREASED = "armorLevelDecreased";
    static constexpr std::string_view EXPLOSION_ANIM = "explosionAnim";
    static constexpr std::string_view END_GAME = "endGame";
    static constexpr std::string_view BLOCK_MORPH_COMPLETE = "blockMorphComplete";
    static constexpr std::string_view LOCK_GAMEPLAY = "lockGameplay";
    static constexpr std::string_view NO_REFILL_NEEDED = "noRefillNeeded";
    static constexpr std::string_view HUD_UNITS_KILLED = "HUD_UNITS_KILLED";
    static constexpr std::string_view SWAP_COMPLETE = "swapComplete";

    explicit Match3LogicEvent(std::string_view type);

    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<Match3LogicEvent>(*this); }

    // A second store under the same key replaces the first.
    void addParameter(ParameterKey key, Parameter value);
    // nullptr when the key was never stored.
    const Parameter* getParameter(std::string_view key) const;
    bool hasParameter(std::string_view key) const { return getParameter(key) != nullptr; }

    // Typed reads with the readers' fallbacks: an absent (or differently typed) flag is false,
    // an absent number NaN, absent lists and gems nullptr.
    bool getFlag(std::string_view key) const;
    double getNumber(std::string_view key) const;
    BlockPtr getBlock(std::string_view key) const;
    std::shared_ptr<BlockList> getBlockList(std::string_view key) const;
    std::shared_ptr<GroupList> getGroupList(std::string_view key) const;

    using Entry = std::pair<std::string_view, Parameter>;
    // In the order they were first stored.
    std::span<const Entry> parameters() const { return {entries(), _count}; }

private:
    // Events carry a handful of keys: a flat list beats a map, and the engine's own events, made
    // several times a move, keep theirs inside the event. Past that the whole list moves out.
    static constexpr std::size_t INLINE = 4;
    const Entry* entries() const { return _count > INLINE ? _more.data() : _inline.data(); }
    Entry* entries() { return _count > INLINE ? _more.data() : _inline.data(); }

    std::array<Entry, INLINE> _inline{};
    std::vector<Entry> _more;
    std::size_t _count = 0;
};

}  // namespace vortalis
