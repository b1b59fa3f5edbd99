#include "minigames/match3/managers/logic/Match3RefillLogic.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "events/CustomEventDispatcher.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/animations/AnimationEvent.h"
#include "minigames/match3/animations/AnimationID.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/logic/BoardMirror.h"
#include "minigames/match3/managers/objects/Block.h"
#include "minigames/match3/managers/objects/BlockFactory.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/managers/objects/Path.h"
#include "utils/Debug.h"
#include "utils/Random.h"

namespace vortalis {

namespace {

constexpr std::string_view BLOCKS_CREATED = "BLOCKS_CREATED";
constexpr std::string_view BLOCKS_KEY = "blocks";

// Nearest integer, halves up.
std::size_t roundHalfUp(double value) { return static_cast<std::size_t>(std::floor(value + 0.5)); }

// The board's own gem class by its exact type, any other display object the long way: a batch's
// end asks it of every drop.
IBlock* asGem(engine::DisplayObject* target) {
    if (target && typeid(*target) == typeid(Block)) return static_cast<Block*>(target);
    return dynamic_cast<IBlock*>(target);
}

bool isHeld(const IBlock& block) {
    return (block.propertyMask() & (BlockPropertyBits::BLOCK_MOVEMENT | BlockPropertyBits::STATIC)) != 0;
}

// Most cells have no property at all: the listing of swaps asks this of every neighbour.
bool blocksMovement(const Node& cell) {
    return !cell.properties().empty() && cell.getProperty(NodeProperties::BLOCK_MOVEMENT);
}

}  // namespace

Match3RefillLogic::Match3RefillLogic(engine::EventDispatcher* globalBus)
    : _bus(globalBus ? globalBus : &CustomEventDispatcher::instance()) {}

Match3RefillLogic::~Match3RefillLogic() {
    // The engine may be gone already (it owns this logic through its settings record); the
    // dispatcher is reached through the weak reference taken when listening.
    if (auto events = _listenedOn.lock()) events->removeEventListenersOf(this);
}

IEngineSettings* Match3RefillLogic::settings() const { return _engine ? _engine->engineSettings() : nullptr; }

ILogicManager* Match3RefillLogic::logic() const {
    IEngineSettings* record = settings();
    return record ? record->logicManager().get() : nullptr;
}

std::shared_ptr<engine::EventDispatcher> Match3RefillLogic::dispatcher() const {
    return _engine ? _engine->eventDispatcher() : nullptr;
}

BoardMirror* Match3RefillLogic::searchMirror() {
    ILogicManager* board = logic();
    IEngineSettings* record = settings();
    _searchMinimum = record ? record->minimumGroupSize() : 0;
    _searchBoard = board;
    return board ? board->searchMirror() : nullptr;
}

int Match3RefillLogic::sizeOrMinimum(int size) const {
    if (size != 0) return size;
    IEngineSettings* record = settings();
    return record ? record->minimumGroupSize() : 3;
}

void Match3RefillLogic::clean() {
    if (auto events = _listenedOn.lock()) events->removeEventListenersOf(this);
    _listenedOn.reset();
    _awaitedBatches.clear();
    _memo.forget();
    _engine = nullptr;
}

std::size_t Match3RefillLogic::pickIndex(double sample, std::size_t count) {
    if (count == 0) return 0;
    const auto index = static_cast<std::size_t>(sample * static_cast<double>(count));
    return index < count ? index : count - 1;
}

// ---- Refill and cascade --------------------------------------------------------------------

void Match3RefillLogic::propagateAndRefill(bool) {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    if (!record || !board || record->lockRefill()) return;

    // Upstream cells last: each column from the bottom up, so a cell that gives its gem away
    // pulls in its own turn later in this same walk.
    BlockList received = std::move(_spareReceived);
    received.clear();
    NodeList& nodes = record->nodesList();
    received.reserve(nodes.size());
    for (std::size_t i = nodes.size(); i-- > 0;) {
        Node* cell = nodes[i].get();
        if (!cell || cell->block() || cell->dontFill()) continue;
        if (BlockPtr block = cell->getTokenFromParent(true)) received.push_back(std::move(block));
    }

    if (received.empty()) {
        _spareReceived = std::move(received);
        if (checkIfBoardIsFull()) {
            if (auto events = dispatcher()) events->dispatchEventWith(Match3LogicEvent::REFILL_ANIMATION_COMPLETE);
        }
        return;
    }

    if (!completeFill()) board->sortBlockList();
    for (const auto& block : received)
        if (Node* cell = block->parentNode()) cell->setLocked(true);
    std::shared_ptr<BlockList> announced = std::move(_spareAnnounced);
    if (!announced) announced = std::make_shared<BlockList>();
    announced->swap(received);
    received.clear();
    _spareReceived = std::move(received);
    _bus->dispatchEventWith(BLOCKS_CREATED, false,
                            engine::Value::object({{std::string(BLOCKS_KEY), engine::Value::native(announced)}}));
    startAndAwaitBatch(AnimationID::DROP_ANIMATION, *announced);
    // Emptied at once, so the list holds no gem beyond the refill.
    if (announced.use_count() == 1) {
        announced->clear();
        _spareAnnounced = std::move(announced);
    }
}

void Match3RefillLogic::findGroupsAfterRefill() {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    if (!record || !board || record->lockMatching() || _isShuffling) return;
    findGroupsAfterRefill(board->retrieveGroups(record->minimumGroupSize()));
}

void Match3RefillLogic::findGroupsAfterRefill(GroupList listed) {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    if (!record || !board || record->lockMatching() || _isShuffling) return;
    auto groups = std::make_shared<GroupList>(std::move(listed));
    if (!groups->empty()) {
        Match3LogicEvent event(Match3LogicEvent::BLOCKS_TO_DESTROY);
        event.addParameter(ParameterNames::BLOCKS_TO_DESTROY, groups);
        event.addParameter(ParameterNames::DESTROYED_BY_MATCH, true);
        if (auto events = dispatcher()) events->dispatchEvent(event);
        return;
    }
    if (checkIfBoardIsFull()) {
        if (auto events = dispatcher()) events->dispatchEventWith(Match3LogicEvent::NO_GROUPS_AND_REFILLS);
        return;
    }
    propagateAndRefill();
}

bool Match3RefillLogic::checkIfBoardIsFull() {
    IEngineSettings* record = settings();
    if (!record) return true;
    // A gem in every cell leaves none to fill, whatever the pulls could do.
    if (ILogicManager* board = record->logicManager().get(); board && board->everyCellHoldsAGem()) return true;
    for (const auto& cell : record->nodesList())
        if (cell && !cell->dontFill() && !cell->block() && cell->canReceiveToken()) return false;
    return true;
}

void Match3RefillLogic::startAndAwaitBatch(std::string_view id, const BlockList& arrived) {
    IEngineSettings* record = settings();
    AnimationController* animations = record ? record->animationController().get() : nullptr;
    auto events = dispatcher();
    if (events) {
        _listenedOn = events;
        // Keyed: one listener however many batches are awaited.
        events->addEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE, engine::ListenerKey(this, 1),
                                 [this](engine::Event& event) { onBatchComplete(event); });
    }
    if (animations) animations->startBatch();
    const std::uint64_t batch = animations ? animations->runningBatch(id) : 0;
    if (batch != 0) {
        if (std::find(_awaitedBatches.begin(), _awaitedBatches.end(), batch) == _awaitedBatches.end())
            _awaitedBatches.push_back(batch);
        return;
    }
    if (events && _awaitedBatches.empty())
        events->removeEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE, engine::ListenerKey(this, 1));
    unlockCellsOf(arrived);
    if (events) events->dispatchEventWith(Match3LogicEvent::REFILL_ANIMATION_COMPLETE);
}

void Match3RefillLogic::onBatchComplete(engine::Event& event) {
    IEngineSettings* record = settings();
    AnimationController* animations = record ? record->animationController().get() : nullptr;
    const std::uint64_t ending = animations ? animations->endingBatch() : 0;
    const auto awaited = std::find(_awaitedBatches.begin(), _awaitedBatches.end(), ending);
    // Another kind of batch, or drops nobody here started: their end unlocks nothing of ours.
    if (ending == 0 || awaited == _awaitedBatches.end()) return;
    _awaitedBatches.erase(awaited);

    auto events = dispatcher();
    if (events && _awaitedBatches.empty())
        events->removeEventListener(AnimationEvent::ANIMATION_BATCH_COMPLETE, engine::ListenerKey(this, 1));
    if (auto* batch = dynamic_cast<AnimationEvent*>(&event)) {
        for (const auto& animation : batch->animations()) {
            IBlock* block = asGem(animation->target().get());
            if (block && block->parentNode()) block->parentNode()->setLocked(false);
        }
    }
    if (events) events->dispatchEventWith(Match3LogicEvent::REFILL_ANIMATION_COMPLETE);
}

void Match3RefillLogic::unlockCellsOf(const BlockList& gems) {
    for (const auto& gem : gems)
        if (gem && gem->parentNode()) gem->parentNode()->setLocked(false);
}

// ---- Initial fill --------------------------------------------------------------------------

void Match3RefillLogic::initFill() {
    ILogicManager* board = logic();
    if (!board) return;
    board->resetNodes();
    board->resetBoard();
    _memo.forget();
    _initialFillMode = true;
    if (!predefinedFill()) randomFill();
    completeFill();
}

bool Match3RefillLogic::predefinedFill() {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    const auto& factory = record->blockFactory();
    for (const auto& cell : record->nodesList())
        if (cell->predefinedType().empty()) return false;
    if (!factory) return false;
    for (const auto& cell : record->nodesList()) {
        // A hole never holds a gem, predefined or not; its type only completes the level.
        if (cell->dontFill()) continue;
        BlockPtr block = factory->generateBlock(cell->predefinedType());
        cell->setBlock(block);
        block->setParentNode(cell.get());
        block->setGeneratorId(-1);
        applyCoverType(block, cell.get());
        board->blockList().push_back(block);
        block->setCoordinates(cell->position());
    }
    return true;
}

void Match3RefillLogic::randomFill() {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    board->resetNodes();
    board->resetBoard();

    NodeList& generators = record->generatorsList();
    // Each pass lands at least one gem while a cell is left, so more passes than cells means a
    // graph whose generators can never all be filled.
    const std::size_t maxPasses = record->nodesList().size() + generators.size() + 2;
    for (std::size_t pass = 0;; ++pass) {
        if (pass > maxPasses) {
            Debug::error("Initial fill: the generators could not all be filled after " + std::to_string(pass) +
                         " passes; the board stays as it is.");
            return;
        }
        bool restart = false;
        for (std::size_t i = 0; i < generators.size(); ++i) {
            const NodePtr generator = generators[i];
            if (!generator->isGenerator()) {
                generators.erase(generators.begin() + static_cast<std::ptrdiff_t>(i));
                restart = true;
                break;
            }
            if (generator->block()) continue;
            BlockPtr block = generator->generateBlock();
            if (!block) continue;
            generator->propagateBlock(block);
            applyCoverType(block, block->parentNode());
            if (generator->dontFill() && generator->block() == block) {
                // A hole generator with nowhere to pass its gem on: the gem goes, its draw stays.
                generator->setBlock(nullptr);
                auto& list = board->blockList();
                list.erase(std::remove(list.begin(), list.end(), block), list.end());
                block->clean();
            }
        }
        if (restart) continue;
        const bool filled = std::all_of(generators.begin(), generators.end(),
                                        [](const NodePtr& generator) { return generator->dontFill() || generator->block(); });
        if (filled) return;
    }
}

void Match3RefillLogic::applyCoverType(const BlockPtr& block, const Node* cell) {
    if (!block || !cell || !cell->coverData() || cell->coverData()->empty()) return;
    const std::string& coverType = *cell->coverData();
    std::shared_ptr<BlockData> data = BlockDataFactory::buildBlockData(coverType);
    if (!data) {
        Debug::warning("Board cover type " + coverType + " has no gem data; the gem keeps its own type.");
        return;
    }
    // The picture of a registered type comes with a gem built by the factory; a cover type the
    // battle did not register keeps the gem's picture until the display gives it one.
    std::shared_ptr<engine::DisplayObject> image;
    IEngineSettings* record = settings();
    auto* factory = record ? dynamic_cast<BlockFactory*>(record->blockFactory().get()) : nullptr;
    if (factory && factory->registeredData(coverType)) image = factory->generateBlock(coverType)->graphic();
    block->changeType(std::move(data), std::move(image));
}

bool Match3RefillLogic::completeFill() {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    // A trial swap puts each gem it moves back into the cell holding it, at that cell's
    // position, and touches no gem outside a cell: a sorted list of present gems standing at
    // their cells' positions keeps its order through the move search below.
    const bool atCells = board->sortBlockListAtCells();
    if (_initialFillMode) breakGroups();
    const bool keepsOrder = !_initialFillMode && atCells;
    // Run in every mode: its trial swaps hand out order numbers, which decide the gem that
    // counts as moved last in the next groups.
    const Move move = validate(board->blockList(), record->minimumGroupSize());
    if (!_initialFillMode) return keepsOrder;
    if (move.empty()) {
        // A settled board without a move is the turn start's business ("noSolution", then the
        // board shuffle); the fill must not linger in its own mode, which would re-type the
        // groups a cascade should destroy and wait for a start signal sent only once.
        Debug::warning("Initial fill: the board offers no move; the turn start shuffles it.");
    }
    queueInitialDrop();
    _initialFillMode = false;
    return false;
}

bool Match3RefillLogic::canBreakGroupOf(const std::string& typeId, const std::vector<std::string>& types) const {
    // The one-decimal draw reaches only the indexes int(k * c / 10), and a sample of 1.0 the
    // last one: a group is breakable when one of those holds another type id.
    const std::size_t count = types.size();
    for (std::size_t k = 0; k <= 10; ++k)
        if (types[pickIndex(static_cast<double>(k) / 10, count)] != typeId) return true;
    return false;
}

void Match3RefillLogic::breakGroups() {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    const auto& factory = record->blockFactory();
    Random* generator = record->randomGenerator().get();
    if (!factory || !factory->probabilityTable() || !generator) return;

    std::vector<std::string> types;
    std::vector<std::string> matchTypes;
    auto* registry = dynamic_cast<BlockFactory*>(factory.get());
    for (const auto& entry : factory->probabilityTable()->randomArray()) {
        types.push_back(entry.typeId);
        const auto data = registry ? registry->registeredData(entry.typeId) : nullptr;
        const std::string matchType = data ? data->matchType : entry.typeId;
        if (std::find(matchTypes.begin(), matchTypes.end(), matchType) == matchTypes.end())
            matchTypes.push_back(matchType);
    }

    for (int round = 0;; ++round) {
        GroupList groups = board->retrieveGroups(record->minimumGroupSize());
        if (groups.empty()) return;
        // A table of one match type re-types a gem into the same colour for ever.
        if (types.empty() || matchTypes.size() < 2 || round >= MAX_BREAK_ROUNDS) {
            Debug::error("Initial fill: the gem table (" + std::to_string(types.size()) + " types, " +
                         std::to_string(matchTypes.size()) +
                         " match types) cannot make a board without groups; the fill keeps its groups.");
            return;
        }
        for (const auto& group : groups) {
            if (group.empty()) continue;
            const BlockPtr& picked = group[pickIndex(generator->random(), group.size())];
            const std::string ownType = picked->blockData() ? picked->blockData()->typeId : std::string();
            if (!canBreakGroupOf(ownType, types)) {
                Debug::error("Initial fill: no other gem type can be drawn for " + ownType +
                             "; the fill keeps its groups.");
                return;
            }
            std::string typeId;
            do {
                typeId = types[pickIndex(generator->random(), types.size())];
            } while (typeId == ownType);
            // The donor lends its picture; its record is copied, so that no two gems share one.
            BlockPtr donor = factory->generateBlock(typeId);
            picked->changeType(BlockDataFactory::copyBlockData(*donor->blockData()), donor->graphic());
        }
    }
}

void Match3RefillLogic::queueInitialDrop() {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    AnimationController* animations = record->animationController().get();
    if (!animations) return;
    // The random fill's own drops are dropped: every gem comes in with the initial drop.
    animations->clearBatch();
    for (const auto& block : board->blockList()) {
        const Node* cell = block->parentNode();
        const engine::Point position = cell ? cell->position() : block->coordinates();
        animations->initialDropAnimation(block, position);
        block->setAlpha(0);
        block->setCoordinates({position.x, position.y - INITIAL_DROP_LIFT});
        if (record->displayManager())
            record->displayManager()->displayBlock(block);
        else
            block->setPosition(position.x, position.y - INITIAL_DROP_LIFT);
        block->setCoordinates(position);
    }
}

void Match3RefillLogic::validateInitFill() {
    IEngineSettings* record = settings();
    if (!record || !record->animationController()) return;
    startAndAwaitBatch(AnimationID::INITIAL_DROP_ANIMATION, {});
}

// ---- Move search ---------------------------------------------------------------------------

void Match3RefillLogic::trialSwap(Node* first, Node* second) {
    // The move search runs hundreds of these a move: no reference-count changes at all.
    first->swapBlockWith(*second);
    // First's new gem first: the order numbers they take must not change.
    if (IBlock* toFirst = first->block().get()) toFirst->setParentNode(first);
    if (IBlock* toSecond = second->block().get()) toSecond->setParentNode(second);
}

void Match3RefillLogic::skippedTrialSwap(IBlock& first, IBlock& second) {
    // trialSwap and its undoing number the second gem, the first, the first again and the second
    // again; both end in their own cells, at their cells' positions.
    first.skipOrderNumbers(2);
    first.retakeOwnCell();
    second.retakeOwnCell();
}

bool Match3RefillLogic::cannotMove(const IBlock& block, const Node& cell) {
    return isHeld(block) || blocksMovement(cell);
}

bool Match3RefillLogic::TriedEdges::insertSlowly(std::uint32_t id) {
    if (id >= BIT_LIMIT) {
        if (std::find(_others.begin(), _others.end(), id) != _others.end()) return false;
        _others.push_back(id);
        return true;
    }
    const std::size_t word = id / 64;
    if (word >= _bits.size()) _bits.resize(word + 1, 0);
    const std::uint64_t bit = std::uint64_t{1} << (id % 64);
    if (_bits[word] & bit) return false;
    _bits[word] |= bit;
    return true;
}

void Match3RefillLogic::TriedEdges::clear() {
    std::fill(_bits.begin(), _bits.end(), 0);
    _others.clear();
}

Move Match3RefillLogic::validateWithNeighbours(const BlockPtr& block, int minimumSize, TriedEdges& tried,
                                              std::string_view type, BoardMirror* mirror) {
    Node* partner = partnerCell(block, minimumSize, tried, type, mirror);
    return partner ? Move{block, partner->block()} : Move{};
}

Node* Match3RefillLogic::partnerCell(const BlockPtr& block, int minimumSize, TriedEdges& tried, std::string_view type,
                                     BoardMirror* mirror) {
    ILogicManager* board = _searchBoard;
    if (!board || !block) return nullptr;
    std::uint32_t slot = 0;
    const bool mirrored = mirror && mirror->cleanSlotOf(*block, slot);
    // A clean slot's gem stands in the cell it names: the mirror knows what stops it moving.
    Node* cell = mirrored ? mirror->cell(slot) : block->parentNode();
    if (!cell) return nullptr;
    if (mirrored ? (mirror->hot(slot).gem & BoardMirror::HELD) || (mirror->hot(slot).cell & BoardMirror::CELL_BLOCKS_MOVEMENT)
                 : cannotMove(*block, *cell))
        return nullptr;
    const auto reaches = [minimumSize](long long size) { return size >= minimumSize; };
    // The trial swap of the objects: what the mirror cannot answer.
    const auto objectTrial = [&](Node* neighbour, const IBlock* partner) {
        trialSwap(cell, neighbour);
        const BlockPtr& moved = cell->block();  // the partner, in the gem's cell until swapped back
        bool isMove;
        if (type.empty()) {
            isMove = reaches(static_cast<long long>(board->retrieveGroupForElement(moved, true).size())) ||
                     reaches(static_cast<long long>(board->retrieveGroupForElement(block, true).size()));
        } else {
            isMove = partner->type() == type
                         ? reaches(static_cast<long long>(board->retrieveGroupForElement(moved, true).size()))
                         : reaches(static_cast<long long>(board->retrieveGroupForElement(block, true).size()));
        }
        trialSwap(cell, neighbour);
        return isMove;
    };

    if (!mirrored) {
        for (Node* neighbour : cell->neighbours()) {
            // Not copied: during the trial swap the partner is read from the gem's own cell.
            IBlock* partner = neighbour->block().get();
            if (!partner || cannotMove(*partner, *neighbour)) continue;
            const Path* edge = board->getPathBetweenNodes(cell, neighbour);
            if (!edge || !edge->swapAndMatch()) continue;
            if (!tried.insert(edge->id())) continue;
            _memo.addTrial(cell, neighbour);
            if (objectTrial(neighbour, partner)) return neighbour;
        }
        return nullptr;
    }

    // Where the chains are the rule's runs and a size from 1 up to the rule's minimum is asked
    // for, a move is a chain through a moved gem, which the match keys alone tell. A trial swap
    // of the objects below leaves the mirror as it found it, so this holds for the whole walk.
    const bool keysTell =
        mirror->chainsAreGroups() && _searchMinimum > 1 && minimumSize > 0 && minimumSize <= _searchMinimum;
    // The same walk over the mirror: the same neighbours tried in the same order, each trial
    // swap made in the mirror alone.
    for (const BoardMirror::Link* link = mirror->linksBegin(slot); link != mirror->linksEnd(slot); ++link) {
        const BoardMirror::Hot& next = mirror->hot(link->to);
        if (!(next.gem & BoardMirror::HAS_GEM) || (next.gem & BoardMirror::HELD) ||
            (next.cell & BoardMirror::CELL_BLOCKS_MOVEMENT))
            continue;
        if (!link->edge || !link->swapAndMatch) continue;
        if (!tried.insert(link->edgeId)) continue;
        Node* neighbour = mirror->cell(link->to);
        IBlock* partner = mirror->gem(link->to);
        _memo.addTrial(cell, neighbour);

        int answer = -1;  // 1 a move, 0 none, -1 only the objects can tell
        if ((next.gem & BoardMirror::CLEAN) && keysTell) {
            const bool typed = !type.empty();
            const std::uint32_t first = typed && partner->type() != type ? link->to : slot;
            answer = mirror->trialSwapGroups(slot, link->to, first, !typed, _searchMinimum) ? 1 : 0;
        } else if (next.gem & BoardMirror::CLEAN) {
            mirror->trialSwap(slot, link->to);
            // The partner now stands in the gem's slot, the gem in the partner's.
            // Most trial swaps line up nothing, which the mirror tells at once. Where its chains
            // are the rule's runs, a chain through the gem is a group of at least the rule's
            // minimum, and no smaller size is asked for: the size itself is not needed.
            const int ruleMinimum = _searchMinimum;
            const bool chainsTell = mirror->chainsAreGroups() && ruleMinimum > 1 && minimumSize <= ruleMinimum;
            const auto sizeAt = [&](std::uint32_t root) -> long long {
                if (!mirror->mayGroup(root, ruleMinimum)) return 0;
                return chainsTell ? ruleMinimum : board->mirroredGroupSize(root);
            };
            long long size = -1;
            if (type.empty()) {
                size = sizeAt(slot);
                if (size >= 0 && !reaches(size)) size = sizeAt(link->to);
            } else {
                size = sizeAt(partner->type() == type ? slot : link->to);
            }
            mirror->trialSwap(slot, link->to);
            if (size >= 0) answer = reaches(size) ? 1 : 0;
        }
        if (answer < 0) {
            if (objectTrial(neighbour, partner)) return neighbour;
            continue;
        }
        // The objects never moved: the two gems take what the trial swap and its undoing would
        // have left them.
        skippedTrialSwap(*block, *partner);
        if (answer == 1) return neighbour;
    }
    return nullptr;
}

Move Match3RefillLogic::validate(const BlockList& blocks, int minimumSize, std::string_view type) {
    IEngineSettings* record = settings();
    const void* rules = record ? record->matchingRules().get() : nullptr;
    const bool memoised = record && rules;
    if (memoised && _memo.sameBoard(record->nodesList(), blocks, minimumSize, type, rules, *record->boardRevision()))
        return repeatRememberedSearch();
    if (memoised) _memo.beginSearch();
    TriedEdges& tried = _tried;
    tried.clear();
    BoardMirror* mirror = searchMirror();
    Move found;
    for (const auto& block : blocks) {
        Node* partner = partnerCell(block, minimumSize, tried, {}, mirror);
        if (!partner) continue;
        if (type.empty() || block->type() == type) {
            found = {block, partner->block()};
            break;
        }
    }
    if (memoised) {
        if (found.size() == 2) _memo.endSearch(found[0]->parentNode(), found[1]->parentNode(), *record->boardRevision());
        else _memo.endSearch(nullptr, nullptr, *record->boardRevision());
    }
    return found;
}

Move Match3RefillLogic::repeatRememberedSearch() {
    // The same trial swaps in the same order: the gems end with the order numbers the search
    // itself would have given them.
    for (const auto& [cell, neighbour] : _memo.trials()) {
        IBlock* own = cell->block().get();
        IBlock* partner = neighbour->block().get();
        if (own && partner && own->parentNode() == cell && partner->parentNode() == neighbour) {
            skippedTrialSwap(*own, *partner);
            continue;
        }
        trialSwap(cell, neighbour);
        trialSwap(cell, neighbour);
    }
    if (IEngineSettings* record = settings()) _memo.repeated(*record->boardRevision());
    const auto& [cell, neighbour] = _memo.move();
    if (!cell || !neighbour) return {};
    return {cell->block(), neighbour->block()};
}

MoveList Match3RefillLogic::getAllAvailableMoves(int size) {
    MoveList moves;
    ILogicManager* board = logic();
    if (!board) return moves;
    const int minimumSize = sizeOrMinimum(size);
    // The kept scratch, as validate's: the computer asks this at every decision.
    TriedEdges& tried = _tried;
    tried.clear();
    BoardMirror* mirror = searchMirror();
    // Where the match keys tell every trial swap (see validateWithNeighbours), every gem in a
    // cell is a clean gem of the mirror, so no trial swap of the objects is ever needed: the
    // walk of validateWithNeighbours over the mirror, without what only other searches need.
    const bool keysTell = _searchBoard && mirror && mirror->chainsAreGroups() && _searchMinimum > 1 &&
                          minimumSize > 0 && minimumSize <= _searchMinimum;
    // At most one move per gem: one allocation for the list.
    moves.reserve(board->blockList().size());
    // Trial swaps move gems between cells, never in or out of the list.
    for (const auto& block : board->blockList()) {
        std::uint32_t slot = 0;
        if (!keysTell || !block || !mirror->cleanSlotOf(*block, slot)) {
            Move move = validateWithNeighbours(block, minimumSize, tried, {}, mirror);
            if (!move.empty()) moves.push_back(std::move(move));
            continue;
        }
        const BoardMirror::Hot& own = mirror->hot(slot);
        if ((own.gem & BoardMirror::HELD) || (own.cell & BoardMirror::CELL_BLOCKS_MOVEMENT)) continue;
        for (const BoardMirror::Link* link = mirror->linksBegin(slot); link != mirror->linksEnd(slot); ++link) {
            const BoardMirror::Hot& next = mirror->hot(link->to);
            if (!(next.gem & BoardMirror::HAS_GEM) || (next.gem & BoardMirror::HELD) ||
                (next.cell & BoardMirror::CELL_BLOCKS_MOVEMENT))
                continue;
            if (!link->edge || !link->swapAndMatch || !tried.insert(link->edgeId)) continue;
            _memo.addTrial(mirror->cell(slot), mirror->cell(link->to));
            const bool found = mirror->trialSwapGroups(slot, link->to, slot, true, _searchMinimum);
            skippedTrialSwap(*block, *mirror->gem(link->to));
            if (found) {
                moves.push_back({block, mirror->cell(link->to)->block()});
                break;
            }
        }
    }
    return moves;
}

MoveList Match3RefillLogic::getMovesCreatingGroupsOfType(std::string_view type, int size) {
    MoveList moves;
    ILogicManager* board = logic();
    if (!board) return moves;
    const int minimumSize = sizeOrMinimum(size);
    TriedEdges& tried = _tried;
    tried.clear();
    BoardMirror* mirror = searchMirror();
    for (const auto& block : board->getBlocksOfType(type)) {
        Move move = validateWithNeighbours(block, minimumSize, tried, type, mirror);
        if (!move.empty()) moves.push_back(std::move(move));
    }
    return moves;
}

BlockList Match3RefillLogic::groupOfMove(const Move& move) {
    ILogicManager* board = logic();
    Node* first = move[0]->parentNode();
    Node* second = move[1]->parentNode();
    if (!board || !first || !second) return {};
    trialSwap(first, second);
    BlockList group = board->retrieveGroupForElement(move[0], true);
    if (group.empty()) group = board->retrieveGroupForElement(move[1], true);
    trialSwap(first, second);
    return group;
}

std::vector<BlockList> Match3RefillLogic::getMovesCreatingGroupsOfTypeAndGroup(std::string_view type, int size) {
    ILogicManager* board = logic();
    if (!board) return {};
    const int minimumSize = sizeOrMinimum(size);
    BoardMirror* mirror = searchMirror();
    for (const auto& block : board->getBlocksOfType(type)) {
        TriedEdges tried;
        Move move = validateWithNeighbours(block, minimumSize, tried, type, mirror);
        if (move.empty()) continue;
        BlockList group = groupOfMove(move);
        return {std::move(move), std::move(group)};
    }
    return {};
}

std::vector<BlockList> Match3RefillLogic::getMovesCreatingGroupsWithPropertyAndGroup(std::string_view property,
                                                                                     int size) {
    ILogicManager* board = logic();
    if (!board) return {};
    const int minimumSize = sizeOrMinimum(size);
    for (const auto& carrier : board->getBlocksWithProperty(property)) {
        const std::string carrierType = carrier->type();
        MoveList moves;
        BoardMirror* mirror = searchMirror();
        for (const auto& block : board->getBlocksOfType(carrierType)) {
            TriedEdges tried;
            Move move = validateWithNeighbours(block, minimumSize, tried, carrierType, mirror);
            if (!move.empty()) moves.push_back(std::move(move));
        }
        for (auto& move : moves) {
            BlockList group = groupOfMove(move);
            if (std::find(group.begin(), group.end(), carrier) != group.end()) return {std::move(move), std::move(group)};
        }
    }
    return {};
}

GroupList Match3RefillLogic::getGroupsAfterSwap(const BlockPtr& first, const BlockPtr& second) {
    GroupList groups;
    ILogicManager* board = logic();
    Node* firstCell = first ? first->parentNode() : nullptr;
    Node* secondCell = second ? second->parentNode() : nullptr;
    if (!board || !firstCell || !secondCell) return groups;
    // The computer asks this of every candidate swap: the mirror answers it without moving the
    // objects, most often that nothing lines up. Only a swap whose groups reach a gem the mirror
    // cannot read is tried on the objects.
    std::uint32_t firstSlot = 0, secondSlot = 0;
    BoardMirror* mirror = searchMirror();
    if (mirror && mirror->cleanSlotOf(*first, firstSlot) && mirror->cleanSlotOf(*second, secondSlot) &&
        firstSlot != secondSlot) {
        mirror->trialSwap(firstSlot, secondSlot);
        const bool mayGroup =
            mirror->mayGroup(secondSlot, _searchMinimum) || mirror->mayGroup(firstSlot, _searchMinimum);
        // The first gem now stands in the second's slot.
        BlockList firstGroup, secondGroup;
        const bool answered = !mayGroup || (board->mirroredGroup(secondSlot, firstGroup) &&
                                            board->mirroredGroup(firstSlot, secondGroup));
        mirror->trialSwap(firstSlot, secondSlot);
        if (answered) {
            skippedTrialSwap(*first, *second);
            if (!firstGroup.empty()) groups.push_back(std::move(firstGroup));
            if (!secondGroup.empty()) groups.push_back(std::move(secondGroup));
            return groups;
        }
    }
    trialSwap(firstCell, secondCell);
    BlockList firstGroup = board->retrieveGroupForElement(first, true);
    BlockList secondGroup = board->retrieveGroupForElement(second, true);
    trialSwap(firstCell, secondCell);
    if (!firstGroup.empty()) groups.push_back(std::move(firstGroup));
    if (!secondGroup.empty()) groups.push_back(std::move(secondGroup));
    return groups;
}

void Match3RefillLogic::visitGroupsAfterSwaps(const std::vector<SwapPair>& pairs, const GroupsVisitor& visit) {
    // The computer asks this of every candidate swap before each decision, and most line up
    // nothing. Where the mirror's chains are the rule's groups, their match keys alone tell so,
    // without a trial swap even in the mirror.
    BoardMirror* mirror = searchMirror();
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        const BlockPtr& first = *pairs[i].first;
        const BlockPtr& second = *pairs[i].second;
        std::uint32_t firstSlot = 0, secondSlot = 0;
        if (mirror && mirror->chainsAreGroups() && _searchMinimum > 1 && first && second &&
            mirror->cleanSlotOf(*first, firstSlot) && mirror->cleanSlotOf(*second, secondSlot) &&
            firstSlot != secondSlot && !mirror->trialSwapGroups(firstSlot, secondSlot, secondSlot, true, _searchMinimum)) {
            skippedTrialSwap(*first, *second);
            continue;
        }
        GroupList groups = getGroupsAfterSwap(first, second);
        mirror = searchMirror();
        if (!groups.empty()) visit(i, groups);
    }
}

MoveList Match3RefillLogic::getAvailableSwaps() {
    MoveList swaps;
    visitAvailableSwaps([&swaps](const BlockPtr& moving, const BlockPtr& partner) { swaps.push_back({moving, partner}); });
    return swaps;
}

void Match3RefillLogic::visitAvailableSwaps(const SwapVisitor& visit) {
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    if (!record || !board) return;
    const bool freeMoves = record->freeMoves();
    if (!freeMoves) {
        BoardMirror* mirror = searchMirror();
        if (mirror && visitMirroredSwaps(*mirror, board->blockList(), visit)) return;
    }
    // A gem paired once is never a partner again, so each pair comes once.
    ServedGems& served = _servedGems;
    served.clear(board->blockList().size());
    const auto hasServed = [&served](const IBlock* block) { return served.contains(block); };
    const auto consider = [&](const BlockPtr& block, Node* cell, Node* candidate, bool& paired) {
        const BlockPtr& other = candidate->block();
        if (!other || other == block || hasServed(other.get()) || candidate->locked()) return;
        if ((other->propertyMask() & BlockPropertyBits::BLOCK_MOVEMENT) != 0 || blocksMovement(*candidate)) return;
        if (!freeMoves) {
            const Path* edge = board->getPathBetweenNodes(cell, candidate);
            if (!edge || !edge->swapAndMatch() || !edge->allowMovement()) return;
        }
        visit(block, other);
        paired = true;
    };
    for (const auto& block : board->blockList()) {
        Node* cell = block ? block->parentNode() : nullptr;
        if (!cell || cannotMove(*block, *cell)) continue;
        bool paired = false;
        if (freeMoves) {
            for (const auto& candidate : record->nodesList()) consider(block, cell, candidate.get(), paired);
        } else {
            for (Node* candidate : cell->neighbours()) consider(block, cell, candidate, paired);
        }
        if (paired) served.insert(block.get());
    }
}

bool Match3RefillLogic::visitMirroredSwaps(const BoardMirror& mirror, const BlockList& gems, const SwapVisitor& visit) {
    // Where every gem in a cell, and every gem of the list, is the clean gem of its slot, a gem
    // and its slot name each other: the walk below is the objects' walk, with the gems paired
    // so far kept by slot and the cells' and edges' flags read from the mirror.
    for (std::uint32_t slot = 0; slot < mirror.size(); ++slot)
        if ((mirror.hot(slot).gem & (BoardMirror::HAS_GEM | BoardMirror::CLEAN)) == BoardMirror::HAS_GEM) return false;
    for (const auto& block : gems) {
        std::uint32_t slot = 0;
        if (block && !mirror.cleanSlotOf(*block, slot)) return false;
    }
    std::vector<std::uint8_t>& served = _servedSlots;
    served.assign(mirror.size(), 0);
    for (const auto& block : gems) {
        std::uint32_t slot = 0;
        if (!block || !mirror.cleanSlotOf(*block, slot)) continue;
        const BoardMirror::Hot& own = mirror.hot(slot);
        if ((own.gem & BoardMirror::HELD) || (own.cell & BoardMirror::CELL_BLOCKS_MOVEMENT)) continue;
        bool paired = false;
        for (const BoardMirror::Link* link = mirror.linksBegin(slot); link != mirror.linksEnd(slot); ++link) {
            const std::uint32_t to = link->to;
            const BoardMirror::Hot& next = mirror.hot(to);
            if (!(next.gem & BoardMirror::HAS_GEM) || served[to] || (next.cell & BoardMirror::LOCKED) ||
                (next.cell & BoardMirror::CELL_BLOCKS_MOVEMENT))
                continue;
            const BlockPtr& other = mirror.cell(to)->block();
            if (!other || other == block) continue;
            // A held partner may still move when it is held by STATIC alone.
            if ((next.gem & BoardMirror::HELD) && (other->propertyMask() & BlockPropertyBits::BLOCK_MOVEMENT) != 0)
                continue;
            if (!link->edge || !link->swapAndMatch || !link->allowMovement) continue;
            visit(block, other);
            paired = true;
        }
        if (paired) served[slot] = 1;
    }
    return true;
}

void Match3RefillLogic::ServedGems::clear(std::size_t most) {
    int bits = 4;
    while ((std::size_t{1} << bits) < most * 2) ++bits;
    const std::size_t size = std::size_t{1} << bits;
    if (_slots.size() == size) {
        std::fill(_slots.begin(), _slots.end(), nullptr);
    } else {
        _slots.assign(size, nullptr);
    }
    _count = 0;
    _mask = size - 1;
    _shift = 64 - bits;
}

void Match3RefillLogic::ServedGems::insert(const IBlock* gem) {
    if (contains(gem)) return;
    if ((_count + 1) * 2 > _slots.size()) {
        const std::vector<const IBlock*> kept = std::move(_slots);
        _slots.clear();
        clear(kept.size());
        for (const IBlock* old : kept)
            if (old) insert(old);
    }
    ++_count;
    std::size_t slot = slotOf(gem);
    while (_slots[slot] && _slots[slot] != gem) slot = (slot + 1) & _mask;
    _slots[slot] = gem;
}

// ---- Shuffle -------------------------------------------------------------------------------

void Match3RefillLogic::shuffle() {
    IEngineSettings* record = settings();
    if (!record || _isShuffling) return;
    Random* generator = record->randomGenerator().get();
    AnimationController* animations = record->animationController().get();
    if (!generator || !animations) return;

    std::vector<Node*> cells;
    for (const auto& cell : record->nodesList())
        if (cell->block() && !cell->block()->hasProperty(BlockProperties::STATIC)) cells.push_back(cell.get());

    _isShuffling = true;
    _destroyAfterShuffle.clear();
    bool queued = false;
    while (cells.size() >= 2) {
        std::size_t index = std::min(roundHalfUp(generator->random() * static_cast<double>(cells.size() - 1)),
                                     cells.size() - 1);
        Node* first = cells[index];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(index));
        const std::size_t last = cells.size() - 1;
        index = last - std::min(roundHalfUp(generator->random() * static_cast<double>(last)), last);
        Node* second = cells[index];
        cells.erase(cells.begin() + static_cast<std::ptrdiff_t>(index));

        trialSwap(first, second);
        animations->shuffleAnimation(first->block(), first->position());
        animations->shuffleAnimation(second->block(), second->position());
        queued = true;
    }
    for (const auto& block : logic()->blockList()) {
        if (!block->hasProperty(BlockProperties::DESTROY_BY_SHUFFLE)) continue;
        block->removeProperty(BlockProperties::INDESTRUCTIBLE);
        _destroyAfterShuffle.push_back(block);
    }
    if (!queued) {
        onShuffleAnimationsComplete();
        return;
    }
    if (auto events = dispatcher()) {
        _listenedOn = events;
        events->addEventListener(AnimationEvent::ALL_ANIMATIONS_COMPLETE, engine::ListenerKey(this, 2),
                                 [this] { onShuffleAnimationsComplete(); });
    }
    animations->startBatch();
}

void Match3RefillLogic::onShuffleAnimationsComplete() {
    auto events = dispatcher();
    if (events) events->removeEventListener(AnimationEvent::ALL_ANIMATIONS_COMPLETE, engine::ListenerKey(this, 2));
    _isShuffling = false;
    if (!events) return;
    if (!_destroyAfterShuffle.empty()) {
        auto groups = std::make_shared<GroupList>(GroupList{std::move(_destroyAfterShuffle)});
        _destroyAfterShuffle.clear();
        Match3LogicEvent destroy(Match3LogicEvent::BLOCKS_TO_DESTROY);
        destroy.addParameter(ParameterNames::BLOCKS_TO_DESTROY, groups);
        events->dispatchEvent(destroy);
    }
    IEngineSettings* record = settings();
    ILogicManager* board = logic();
    if (record && board && checkIfBoardIsFull() && validate(board->blockList(), record->minimumGroupSize()).empty())
        events->dispatchEventWith(Match3LogicEvent::NO_SOLUTION);
    else
        events->dispatchEventWith(Match3LogicEvent::REFILL_ANIMATION_COMPLETE);
}

}  // namespace vortalis
