#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/managers/logic/MoveSearchMemo.h"

namespace vortalis {

class BoardMirror;
class IEngineSettings;
class ILogicManager;
class Node;

// Keeps the board full: the initial fill (predefined or random, groups broken, then the
// initial drop), the refill after every destruction, the cascade search, and the move search
// that the no-move test, the hint, the computer opponent and the tutorial use.
//
// Every gem it creates or re-types comes from the board's one seeded generator, in the order of
// the walks below; both devices of a PvP battle make the same draws in the same order only as
// long as that order is kept.
class Match3RefillLogic : public IRefillLogic {
public:
    // Group breaking gives up (with an error line) after this many rounds; only a gem table
    // that cannot make a board without groups gets there.
    static constexpr int MAX_BREAK_ROUNDS = 10000;
    // The lift of a gem above its cell when the initial drop starts.
    static constexpr double INITIAL_DROP_LIFT = 70;

    // The bus of "BLOCKS_CREATED"; the global one when none is given.
    explicit Match3RefillLogic(engine::EventDispatcher* globalBus = nullptr);
    ~Match3RefillLogic() override;

    void initFill() override;
    void propagateAndRefill(bool force = false) override;
    void clean() override;
    void startBlocksAnimations() override {}
    void findGroupsAfterRefill() override;
    void findGroupsAfterRefill(GroupList listed) override;
    MoveList getAvailableSwaps() override;
    void visitAvailableSwaps(const SwapVisitor& visit) override;
    void shuffle() override;
    Move validate(const BlockList& blocks, int minimumSize = -1, std::string_view type = {}) override;
    MoveList getAllAvailableMoves(int size = 0) override;
    MoveList getMovesCreatingGroupsOfType(std::string_view type, int size = 0) override;
    std::vector<BlockList> getMovesCreatingGroupsOfTypeAndGroup(std::string_view type, int size = 0) override;
    std::vector<BlockList> getMovesCreatingGroupsWithPropertyAndGroup(std::string_view property,
                                                                      int size = 0) override;
    GroupList getGroupsAfterSwap(const BlockPtr& first, const BlockPtr& second) override;
    void visitGroupsAfterSwaps(const std::vector<SwapPair>& pairs, const GroupsVisitor& visit) override;
    bool checkIfBoardIsFull() override;
    void validateInitFill() override;
    void setEngine(IGameEngine* engine) override { _engine = engine; }

    // The index a one-decimal sample picks in a list of `count` entries. A sample of exactly 1.0
    // (the generator can give one) would point one past the end; it is held to the last entry,
    // with no further draw.
    static std::size_t pickIndex(double sample, std::size_t count);

    // True from initFill until the initial fill has found its move.
    bool initialFillMode() const { return _initialFillMode; }
    bool isShuffling() const { return _isShuffling; }

private:
    // The edges a search has tried, by id: a bit for each of the small ids levels give their
    // edges, a list for any other.
    class TriedEdges {
    public:
        // False when the edge was tried already.
        bool insert(std::uint32_t id) {
            const std::size_t word = id / 64;
            if (id >= BIT_LIMIT || word >= _bits.size()) return insertSlowly(id);
            const std::uint64_t bit = std::uint64_t{1} << (id % 64);
            if (_bits[word] & bit) return false;
            _bits[word] |= bit;
            return true;
        }
        void clear();

    private:
        static constexpr std::uint32_t BIT_LIMIT = 1u << 14;
        bool insertSlowly(std::uint32_t id);
        std::vector<std::uint64_t> _bits;
        std::vector<std::uint32_t> _others;
    };

    // The gems a walk of visitAvailableSwaps has paired: a table of addresses kept at most half
    // full, so that asking of each neighbour takes a probe or two instead of a read of the list.
    class ServedGems {
    public:
        // Empty, with room for `most` gems (more make it grow).
        void clear(std::size_t most);
        bool contains(const IBlock* gem) const {
            for (std::size_t slot = slotOf(gem);; slot = (slot + 1) & _mask) {
                if (_slots[slot] == gem) return true;
                if (!_slots[slot]) return false;
            }
        }
        void insert(const IBlock* gem);

    private:
        std::size_t slotOf(const IBlock* gem) const {
            // Fibonacci hashing: the high bits of the product mix every bit of the address.
            return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(gem) * 0x9E3779B97F4A7C15ull) >> _shift);
        }
        std::vector<const IBlock*> _slots;
        std::size_t _count = 0;
        std::size_t _mask = 0;
        int _shift = 64;
    };

    IEngineSettings* settings() const;
    ILogicManager* logic() const;
    std::shared_ptr<engine::EventDispatcher> dispatcher() const;
    int sizeOrMinimum(int size) const;

    // validate's answer on the board of the search it remembers.
    Move repeatRememberedSearch();
    bool predefinedFill();
    void randomFill();
    void applyCoverType(const BlockPtr& block, const Node* cell);
    // True when the gem list is still in board order after the fill's move search: outside the
    // initial fill, where every listed gem in a cell stood at that cell's position.
    bool completeFill();
    void breakGroups();
    bool canBreakGroupOf(const std::string& typeId, const std::vector<std::string>& types) const;
    void queueInitialDrop();
    // Starts the pending animation batch and waits for the end of the batch of that id it
    // joined (or began). With nothing of that id running there is nothing to wait for: the
    // cells of `arrived` are unlocked and the end is reported at once.
    void startAndAwaitBatch(std::string_view id, const BlockList& arrived);
    void onBatchComplete(engine::Event& event);
    void unlockCellsOf(const BlockList& gems);

    // Exchanges the gems of two cells in the model, the gem landing in the first cell first.
    static void trialSwap(Node* first, Node* second);
    // What trialSwap(first's cell, second's cell) and its undoing leave the two gems (their move
    // order numbers and coordinates), for a trial the mirror answered without moving them.
    static void skippedTrialSwap(IBlock& first, IBlock& second);
    static bool cannotMove(const IBlock& block, const Node& cell);
    // The first move of one gem; an empty move when it has none.
    // The mirror, when given, answers the trial swaps between clean slots (see BoardMirror).
    Move validateWithNeighbours(const BlockPtr& block, int minimumSize, TriedEdges& tried, std::string_view type,
                                BoardMirror* mirror);
    // The cell of the partner in that move, or nullptr: the move search asks it of gem after
    // gem, most of which have none, and needs no list for those.
    Node* partnerCell(const BlockPtr& block, int minimumSize, TriedEdges& tried, std::string_view type,
                      BoardMirror* mirror);
    // The logic manager's search mirror; fetched once per search.
    BoardMirror* searchMirror();
    // visitAvailableSwaps over the mirror; false, having visited nothing, where the mirror does
    // not hold every gem of the list as a clean slot's.
    bool visitMirroredSwaps(const BoardMirror& mirror, const BlockList& gems, const SwapVisitor& visit);
    // The group the move makes: the moving gem's (now in the partner's cell), else the partner's.
    BlockList groupOfMove(const Move& move);

    void onShuffleAnimationsComplete();

    IGameEngine* _engine = nullptr;
    engine::EventDispatcher* _bus;
    std::weak_ptr<engine::EventDispatcher> _listenedOn;
    bool _initialFillMode = false;
    bool _isShuffling = false;
    // The batches of drops (and the initial drop) whose end is this logic's to report. A
    // refill whose drops join a batch still running waits for that same batch, so one end
    // closes both refills; any other batch end (a swap, a shuffle) is not theirs.
    std::vector<std::uint64_t> _awaitedBatches;
    BlockList _destroyAfterShuffle;
    // The room of the last refill's lists, taken by the next one (a nested refill finds none
    // and makes its own): the cascade refills several times a move. The announced list is
    // reused only when no listener kept it.
    BlockList _spareReceived;
    std::shared_ptr<BlockList> _spareAnnounced;
    // The gems visitAvailableSwaps has paired, kept for the next search.
    ServedGems _servedGems;
    // The same by mirror slot, for the walk over the mirror.
    std::vector<std::uint8_t> _servedSlots;
    // The tried edges of validate, kept: the engine runs it after every refill and settle.
    TriedEdges _tried;
    MoveSearchMemo _memo;
    // Read by searchMirror for the search under way: the rule's group size and the logic.
    int _searchMinimum = 0;
    ILogicManager* _searchBoard = nullptr;
};

}  // namespace vortalis
