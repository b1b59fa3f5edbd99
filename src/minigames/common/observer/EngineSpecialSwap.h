#pragma once

#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "minigames/common/observer/BoardObserverContext.h"
#include "minigames/interfaces/ISkillAction.h"
#include "minigames/match3/interfaces/ISwapBlocksObserver.h"

namespace vortalis {

// Looks at every completed swap: a swap skill of the battle that fits the swap takes it first;
// otherwise two special gems swapped together clear the board, destroy a cross or set off an
// amplifier burst. A power gem swapped with a plain gem is an ordinary swap.
class EngineSpecialSwap : public ISwapBlocksObserver {
public:
    static constexpr std::string_view CLEAR_BOARD_TEXT_KEY = "GAME-SWAP-CLEAR-BOARD";
    static constexpr std::string_view CROSS_TEXT_KEY = "GAME-SWAP-CROSS";
    static constexpr std::string_view NO_ACTION_WARNING = "SpecialSwap.checkSwap(blocksToSwap) no action defined: ";
    static constexpr std::string_view BROKEN_CONDITION_ERROR = "Condition for Swap Skill is broken. ";

    explicit EngineSpecialSwap(MinigameManager* minigame, IGameEngine* engine = nullptr);
    ~EngineSpecialSwap() override;

    bool checkSwap(const BlockList& swappedBlocks) override;
    void clean() override;

    // One outcome entry of a swap skill: its "condition" and "actions" lists.
    void addCondition(const engine::Value& conditions, const engine::Value& actions, std::string_view typeId,
                      std::string_view name);

    // The special-swap key of two "SWAP_ACTION" values (nullopt: the gem has none): one value
    // alone, or both joined by "|" in character-code order.
    static std::string sortParams(const std::optional<std::string>& a, const std::optional<std::string>& b);
    static BlockPtr findCenterBlock(const BlockPtr& a, const BlockPtr& b);

private:
    class CondAction;

    bool runSkill(const std::string& key, const BlockPtr& centre, const BlockPtr& partner);
    void destroy(const GroupList& groups);
    void clearBoard(const BlockPtr& centre);
    void cross(const BlockPtr& centre, const BlockPtr& partner);
    // The small ring at once and the push of power 1 after the centre's destroy delay.
    void showBurstEffects(const IBlock& centre);
    // Two board-wide rings at once and the push of power 5 after the centre's destroy delay:
    // the clear board and the cross.
    void showWideBlastEffects(const IBlock& centre);
    void showInfoText(std::string_view text);

    BoardObserverContext _context;
    std::vector<std::unique_ptr<CondAction>> _conditions;
};

}  // namespace vortalis
