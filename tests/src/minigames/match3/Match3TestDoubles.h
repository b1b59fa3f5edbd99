#pragma once

#include <string>
#include <vector>

#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IRefillLogic.h"
#include "minigames/match3/interfaces/ISwapBlocksObserver.h"
#include "minigames/match3/interfaces/IDestroyBlocksObserver.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis::test {

// The logic manager's share that cells use: the edge between two cells, the gem list and new
// gems from the gem factory. Everything else answers empty. Optionally records calls.
class CellLogicManager : public ILogicManager {
public:
    // The journal is optional here, unlike in the other doubles: with the default null pointer
    // every call still works and simply leaves no line.
    explicit CellLogicManager(std::vector<std::string>* journal = nullptr) : _journal(journal) {}

    // No value empties the list, just as an empty list would; earlier entries are never kept or
    // merged.
    void resetBoard(std::optional<BlockList> blocks) override { _blocks = blocks ? *blocks : BlockList(); }
    BlockList retrieveGroupForElement(const BlockPtr&, bool) override { return {}; }
    GroupList retrieveGroups(int, bool) override { return {}; }
    // Goes through the engine's settings to their factory, so setEngine has to come first. A
    // missing engine, settings record or factory gives null instead of a crash. Types stored by
    // setBlocksToInject are not consulted here.
    BlockPtr generateRandomBlock() override {
        IEngineSettings* settings = _engine ? _engine->engineSettings() : nullptr;
        return settings && settings->blockFactory() ? settings->blockFactory()->generateRandomBlock() : nullptr;
    }
    // Leaves a line only: the block list, the injected types and the engine pointer survive it.
    void clean(bool) override { record("logicManager.clean"); }
    // The lookup is done by the first cell alone, from its own paths. Either cell being null gives
    // null before anything is dereferenced.
    Path* getPathBetweenNodes(const Node* first, const Node* second) const override {
        return first && second ? first->getPathByNode(second) : nullptr;
    }
    void swapBlocks(const BlockList&) override {}
    void resetNodes() override {}
    // Zero for every pair means no block ranks before another.
    int sortBlocks(const IBlock&, const IBlock&) const override { return 0; }
    std::vector<PathPtr> activatePaths(const NodeList&) override { return {}; }
    std::vector<AreaPtr> activateAreas(const std::vector<PathPtr>&) override { return {}; }
    // Hands back the cells it was given, while the path and area steps beside it answer empty.
    NodeList activateNodes(const NodeList& nodes) override { return nodes; }
    BlockList getBlocksOfType(std::string_view) const override { return {}; }
    BlockList getBlocksWithProperty(std::string_view) const override { return {}; }
    std::vector<std::string>& blocksToInject() override { return _inject; }
    void setBlocksToInject(std::vector<std::string> types) override { _inject = std::move(types); }
    // Keeps a plain pointer without ownership, so the engine must still exist whenever
    // generateRandomBlock runs.
    void setEngine(IGameEngine* engine) override {
        _engine = engine;
        record("logicManager.setEngine");
    }
    BlockList getHorizontally(int, bool) const override { return {}; }
    NodeList getRadius(const NodePtr&, int) const override { return {}; }
    NodeList getRectangle(const NodePtr&, engine::Rectangle) const override { return {}; }
    NodeList getDirection(const NodePtr&, engine::Point, int) const override { return {}; }
    BlockList getLine(const BlockPtr&, int, bool) const override { return {}; }
    std::string traceBlocks() const override { return {}; }
    BlockPtr getBlockByPosition(engine::Point) const override { return nullptr; }
    BlockPtr getBlockByNodeId(std::uint32_t) const override { return nullptr; }
    void sortBlockList() override {}
    // A reference to the member itself: callers can edit the list in place, and a later resetBoard
    // or setBlockList shows through it but invalidates iterators taken before.
    BlockList& blockList() override { return _blocks; }
    void setBlockList(BlockList blocks) override { _blocks = std::move(blocks); }

    IGameEngine* engine() const { return _engine; }

private:
    void record(const std::string& line) const {
        if (_journal) _journal->push_back(line);
    }
    std::vector<std::string>* _journal;
    IGameEngine* _engine = nullptr;
    BlockList _blocks;
    std::vector<std::string> _inject;
};

// Components that only record what the settings record does with them.
class RecordingRefillLogic : public IRefillLogic {
public:
    // The journal is held by reference, so it must outlive this object, including any clean call
    // made during teardown.
    explicit RecordingRefillLogic(std::vector<std::string>& journal) : _journal(journal) {}
    void initFill() override {}
    void propagateAndRefill(bool) override {}
    void clean() override { _journal.push_back("refillLogic.clean"); }
    void startBlocksAnimations() override {}
    void findGroupsAfterRefill() override {}
    MoveList getAvailableSwaps() override { return {}; }
    void shuffle() override {}
    Move validate(const BlockList&, int, std::string_view) override { return {}; }
    MoveList getAllAvailableMoves(int) override { return {}; }
    MoveList getMovesCreatingGroupsOfType(std::string_view, int) override { return {}; }
    std::vector<BlockList> getMovesCreatingGroupsOfTypeAndGroup(std::string_view, int) override { return {}; }
    std::vector<BlockList> getMovesCreatingGroupsWithPropertyAndGroup(std::string_view, int) override { return {}; }
    GroupList getGroupsAfterSwap(const BlockPtr&, const BlockPtr&) override { return {}; }
    // Always reports a full board, whatever the cells hold, so a caller that asks sees nothing to
    // fill.
    bool checkIfBoardIsFull() override { return true; }
    void validateInitFill() override {}
    // Both remembers the pointer and leaves a line, so a test can check which engine arrived and
    // also when, relative to other components.
    void setEngine(IGameEngine* engine) override {
        engineGiven = engine;
        _journal.push_back("refillLogic.setEngine");
    }
    IGameEngine* engineGiven = nullptr;

private:
    std::vector<std::string>& _journal;
};

// Keeps what was made clickable as blocks, but what was made unclickable only as a count in the
// journal.
class RecordingInputController : public IUserActionController {
public:
    explicit RecordingInputController(std::vector<std::string>& journal) : _journal(journal) {}
    void init() override {}
    // Appends, so repeated calls accumulate and a block passed twice is listed twice.
    void makeClickable(const BlockList& blocks) override { clickable.insert(clickable.end(), blocks.begin(), blocks.end()); }
    // Does not take blocks out of the clickable list. Three blocks give the line
    // "input.makeUnclickable 3", and an empty list still gives one, ending in 0.
    void makeUnclickable(const BlockList& blocks, bool) override {
        _journal.push_back("input.makeUnclickable " + std::to_string(blocks.size()));
    }
    void clean() override { _journal.push_back("input.clean"); }
    void lock() override {}
    void unlock() override {}
    bool noBlockingLogic() const override { return false; }
    void setNoBlockingLogic(bool) override {}
    // Leaves no journal line, unlike the refill double; a test sees this call only through
    // engineGiven.
    void setEngine(IGameEngine* engine) override { engineGiven = engine; }
    IGameEngine* engineGiven = nullptr;
    BlockList clickable;

private:
    std::vector<std::string>& _journal;
};

// Imitates the one display effect that tests can measure, a block placed at its coordinates,
// without any real layers.
class RecordingDisplayManager : public IDisplayManager {
public:
    explicit RecordingDisplayManager(std::vector<std::string>& journal) : _journal(journal) {}
    void addBlockToLayer(const BlockPtr&) override {}
    // The block must not be null, since its coordinates are read at once. It jumps to them with no
    // animation.
    void displayBlock(const BlockPtr& block) override {
        block->setPosition(block->coordinates().x, block->coordinates().y);
        // The point is stored by value beside the block, so the entry still tells where the block
        // was shown after it moves on. Showing a block again adds a second entry.
        displayed.push_back({block, block->coordinates()});
    }
    void setTopLayer(const BlockPtr&) override {}
    void removeBlock(const BlockPtr&) override {}
    void disableDisplay() override {}
    void dimDisplay(double) override {}
    // All three layer getters return the same pointer, which nothing in this class ever sets, so
    // it is null and must not be dereferenced.
    const std::shared_ptr<engine::DisplayObjectContainer>& layer() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerBottom() const override { return _layer; }
    const std::shared_ptr<engine::DisplayObjectContainer>& layerTop() const override { return _layer; }
    void setEngine(IGameEngine*) override {}
    void enableDisplay() override {}
    void undimDisplay() override {}
    void clean() override { _journal.push_back("displayManager.clean"); }
    void init() override {}
    struct Shown {
        BlockPtr block;
        engine::Point at;
    };
    std::vector<Shown> displayed;

private:
    std::vector<std::string>& _journal;
    std::shared_ptr<engine::DisplayObjectContainer> _layer;
};

class RecordingSwapObserver : public ISwapBlocksObserver {
public:
    explicit RecordingSwapObserver(std::vector<std::string>& journal) : _journal(journal) {}
    // False declines the swap, leaving its outcome to the normal match check; an observer
    // answering true would take the swap over.
    bool checkSwap(const BlockList&) override { return false; }
    void clean() override { _journal.push_back("swapObserver.clean"); }

private:
    std::vector<std::string>& _journal;
};

class RecordingDestroyObserver : public IDestroyBlocksObserver {
public:
    explicit RecordingDestroyObserver(std::vector<std::string>& journal) : _journal(journal) {}
    // Returns the groups as they came, adding and dropping none, so this observer never changes
    // what gets destroyed.
    GroupList concatExtraBlocks(GroupList blocks, bool) override { return blocks; }
    void clean() override { _journal.push_back("destroyObserver.clean"); }

private:
    std::vector<std::string>& _journal;
};

}  // namespace vortalis::test
