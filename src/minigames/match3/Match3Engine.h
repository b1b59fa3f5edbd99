#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/Juggler.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/match3/interfaces/IGameEngine.h"

namespace vortalis {

class EngineEventDispatcher;

// The board's facade: it swaps two gems and decides what follows (a match, a swap-back, or a
// swap observer's take-over), runs every destruction through the destroy observers, starts the
// refill when the last destroyed gem has vanished, and decides after each refill whether the
// cascade goes on, the board has no move left, or it is settled. It knows no players or turns
// and reports everything on its own dispatcher; the battle rules drive it by answering
// "blocksToDestroy" with destroyBlocks and "refillAnimationComplete" with
// validateAfterLastAnimation.
class Match3Engine : public IGameEngine {
public:
    // The tutorial milestones the engine raises.
    static constexpr std::string_view SWAP_START = "SWAP_START";
    static constexpr std::string_view SWAP_COMPLETE = "SWAP_COMPLETE";
    // Seconds a replacing gem takes to fade in.
    static constexpr double REPLACE_FADE_TIME = 0.2;

    // The clock of the replacing gems' fade and the bus of "resetHint"; by default the gameplay
    // clock and the global bus.
    explicit Match3Engine(std::shared_ptr<engine::Juggler> clock = nullptr, engine::EventDispatcher* globalBus = nullptr);
    ~Match3Engine() override;
    Match3Engine(const Match3Engine&) = delete;
    Match3Engine& operator=(const Match3Engine&) = delete;

    void init() override;
    void fillBoard() override;
    void destroyBlocks(GroupList& blocks, bool destroyByMatch = false) override;
    void clean() override;
    // Whether a forward swap takes this gem: it stands in a cell that is not locked, is
    // selectable and not "STATIC". Whoever proposes swaps (the computer) asks this, so that it
    // never proposes one that swapBlocks refuses.
    static bool swappable(const IBlock& block);
    // A refused swap (a missing gem, a gem without a cell or with "STATIC", or, except for a
    // swap-back, a locked cell or an unselectable gem) moves nothing and ends as a swap whose
    // way back found no match: "NO_MATCH_AFTER_SWAP" (for a forward swap, twice) and then
    // "swapCompleteNoMatch", so whoever waits for the end of the move does not wait for ever.
    void swapBlocks(const BlockList& blocksToSwap, bool returnToPreviousPosition = false, bool checkMatch = true,
                    double time = std::numeric_limits<double>::quiet_NaN()) override;
    BlockPtr replaceBlock(const BlockPtr& toReplace, const std::string& newBlock,
                          const std::vector<std::string>* newBlockProperties = nullptr, bool copyType = false,
                          bool makeActive = true) override;
    IEngineSettings* engineSettings() const override { return _settings.get(); }
    void setEngineSettings(std::shared_ptr<IEngineSettings> settings) override;
    engine::DisplayObjectContainer* layer() const override { return nullptr; }
    const std::shared_ptr<engine::EventDispatcher>& eventDispatcher() const override { return _dispatcher; }
    bool validateAfterLastAnimation() override;
    bool hasAvailableMoves() override;
    BlockPtr findLatesMoved(const BlockList& group) const override;
    bool boardFullNoGroups() override;

    // Gems whose destruction has started and not yet completed.
    const BlockList& destroySet() const { return _destroySet; }

private:
    enum class Validation { Forward, Return };

    void dispatch(std::string_view type);
    void onSwapAnimationComplete(engine::Event& event, Validation kind);
    void setSwapDirections(const GroupList& groups, const BlockList& swapped);
    void onBlockComplete(engine::Event& event);
    void stopListeningToDestroyedBlocks();

    std::shared_ptr<IEngineSettings> _settings;
    std::shared_ptr<engine::EventDispatcher> _dispatcher;
    std::shared_ptr<engine::Juggler> _clock;
    engine::EventDispatcher* _bus;
    BlockList _destroySet;
    // The animation batch the swap being validated runs in: another batch's end (a refill or
    // a shuffle still running) is not the end of the swap.
    std::uint64_t _swapBatch = 0;
};

}  // namespace vortalis
