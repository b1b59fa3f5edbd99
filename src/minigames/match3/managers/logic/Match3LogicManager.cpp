#include "minigames/match3/managers/logic/Match3LogicManager.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <typeinfo>

#include "controller/JugglerController.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/IMatchingRules.h"
#include "minigames/match3/managers/objects/Area.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/Path.h"
#include "minigames/match3/matchingRules/VerticalAndHorizontalStrict.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

namespace {

// Stable and allocation-free: the gem list is nearly sorted after every refill, and a stable
// order is the same on every platform's standard library, which keeps PvP boards in step.
template <class T, class Before>
void insertionSort(std::vector<T>& items, Before before) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        // Most items already stand after their predecessor: no need to take them out.
        if (!before(items[i], items[i - 1])) continue;
        T moving = std::move(items[i]);
        std::size_t j = i;
        for (; j > 0 && before(moving, items[j - 1]); --j) items[j] = std::move(items[j - 1]);
        items[j] = std::move(moving);
    }
}

// The same result as insertionSort for an order that is a strict weak one (as board order is
// between present gems with real coordinates): the sorted prefix is searched by halves for the
// moving item's place, after every item it does not stand before, and the items between move
// up in one block. A refill's new gems travel most of the list, one comparison per step.
// Items before `from` must be in order already.
template <class T, class Before>
void binaryInsertionSort(std::vector<T>& items, Before before, std::size_t from = 1) {
    for (std::size_t i = from > 0 ? from : 1; i < items.size(); ++i) {
        const auto moving = items.begin() + static_cast<std::ptrdiff_t>(i);
        if (!before(*moving, *(moving - 1))) continue;
        const auto place = std::upper_bound(items.begin(), moving - 1, *moving, before);
        T item = std::move(*moving);
        std::move_backward(place, moving, moving + 1);
        *place = std::move(item);
    }
}

// Match types mostly differ in length or first letter; those need no full comparison.
bool sameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && (a.empty() || (a[0] == b[0] && a == b));
}

bool excludedFromGroups(std::uint64_t flags) {
    return (flags & (BlockPropertyBits::MATCH_NONE | BlockPropertyBits::STATIC)) != 0;
}

// The distinct values of a list of distance classes, ascending.
std::vector<int> distinctClasses(std::vector<int> classes) {
    std::sort(classes.begin(), classes.end());
    classes.erase(std::unique(classes.begin(), classes.end()), classes.end());
    return classes;
}

}  // namespace

Match3LogicManager::Match3LogicManager(std::shared_ptr<engine::Juggler> clock) : _clock(std::move(clock)) {}

IEngineSettings* Match3LogicManager::settings() const { return _engine ? _engine->engineSettings() : nullptr; }

void Match3LogicManager::resetBoard(std::optional<BlockList> blocks) {
    _blockList = blocks ? std::move(*blocks) : BlockList{};
}

bool Match3LogicManager::collectCandidates(const BlockPtr& root, std::uint64_t rootFlags) {
    _found.clear();
    if (!root) return false;
    Node* rootCell = root->parentNode();
    if (!rootCell || rootCell->locked()) return false;
    if (excludedFromGroups(rootFlags)) return false;

    // Raw pointers to the cells' own gem handles: the search copies no shared_ptr (each copy
    // is an atomic count change) until a group is actually possible.
    const std::string& rootType = root->type();
    _found.push_back({&root, root.get(), rootCell, rootFlags});
    for (std::size_t i = 0; i < _found.size(); ++i) {
        const Node* from = _found[i].cell;
        // A wildcard gathers its neighbours whatever their type; the search itself keeps
        // comparing with the root's type.
        const bool wildcard = (_found[i].flags & BlockPropertyBits::MATCH_ALL) != 0;
        for (Node* neighbour : from->neighbours()) {
            const BlockPtr& next = neighbour->block();
            const IBlock* gem = next.get();
            if (!gem || neighbour->locked()) continue;
            // The type first: it turns most neighbours away, each without a walk of the list.
            if (!wildcard && !sameText(gem->type(), rootType)) continue;
            // Taken already: most often the gem this one was reached from.
            if (std::any_of(_found.begin(), _found.end(), [gem](const Found& found) { return found.gem == gem; }))
                continue;
            const Path* edge = from->getPathByNode(neighbour);
            if (!edge || !edge->swapAndMatch()) continue;
            const std::uint64_t flags = gem->propertyMask();
            if (excludedFromGroups(flags)) continue;
            _found.push_back({&next, gem, neighbour, flags});
        }
    }
    return true;
}

BlockList Match3LogicManager::retrieveGroupForElement(const BlockPtr& block, bool) {
    IEngineSettings* record = settings();
    if (!record || !record->matchingRules()) return {};
    IMatchingRules& rules = *record->matchingRules();
    std::uint32_t slot = 0;
    if (BoardMirror* mirror = block ? followedMirror(*record) : nullptr; mirror && mirror->cleanSlotOf(*block, slot)) {
        BlockList group;
        std::size_t size = 0;
        if (mirrorGroup(*mirror, slot, *record, rules, strictRule(&rules), true, group, size)) return group;
    }
    return groupOf(block, block ? block->propertyMask() : 0, *record, rules);
}

BoardMirror* Match3LogicManager::followedMirror(IEngineSettings& record) {
    if (!_mirrorUsed) return nullptr;
    return _mirror.follow(record.nodesList(), record.blockHeight(), record.boardRevision()) ? &_mirror : nullptr;
}

VerticalAndHorizontalStrict* Match3LogicManager::strictRule(IMatchingRules* rules) {
    // The exact class: a rule derived from it may answer otherwise.
    if (!rules || typeid(*rules) != typeid(VerticalAndHorizontalStrict)) return nullptr;
    return static_cast<VerticalAndHorizontalStrict*>(rules);
}

BoardMirror* Match3LogicManager::searchMirror() {
    IEngineSettings* record = settings();
    _searchRecord = record;
    _searchRule = record ? strictRule(record->matchingRules().get()) : nullptr;
    _searchMinimum = record ? record->minimumGroupSize() : 0;
    // Another rule reads the gems' own cells, which a trial swap in the mirror leaves in place.
    if (!_searchRule) return nullptr;
    return followedMirror(*record);
}

long long Match3LogicManager::mirroredGroupSize(std::uint32_t slot) {
    IEngineSettings* record = _searchRecord;
    if (!record || !_searchRule || slot >= _mirror.size() || !(_mirror.hot(slot).gem & BoardMirror::CLEAN)) return -1;
    // Most trial swaps line up nothing.
    if (!_mirror.mayGroup(slot, _searchMinimum)) return 0;
    if (const long long size = _mirror.chainGroupSize(slot, _searchMinimum); size >= 0) return size;
    BlockList unused;
    std::size_t size = 0;
    if (!mirrorGroup(_mirror, slot, *record, *_searchRule, _searchRule, false, unused, size)) return -1;
    return static_cast<long long>(size);
}

bool Match3LogicManager::mirroredGroup(std::uint32_t slot, BlockList& group) {
    group.clear();
    IEngineSettings* record = _searchRecord;
    if (!record || !_searchRule || slot >= _mirror.size() || !(_mirror.hot(slot).gem & BoardMirror::CLEAN)) return false;
    std::size_t size = 0;
    if (mirrorGroup(_mirror, slot, *record, *_searchRule, _searchRule, true, group, size)) return true;
    group.clear();
    return false;
}

Match3LogicManager::Flood Match3LogicManager::mirrorFlood(const BoardMirror& mirror, std::uint32_t rootSlot) {
    _foundSlots.clear();
    const BoardMirror::Hot& root = mirror.hot(rootSlot);
    if ((root.cell & BoardMirror::LOCKED) || (root.gem & BoardMirror::EXCLUDED)) return Flood::NO_GROUP;
    if (_takenStamp.size() < mirror.size()) _takenStamp.assign(mirror.size(), 0);
    if (++_floodStamp == 0) {
        std::fill(_takenStamp.begin(), _takenStamp.end(), 0);
        _floodStamp = 1;
    }
    // The same visits in the same order as collectCandidates, so the rule sees the same list.
    const std::uint16_t rootType = root.type;
    _foundSlots.push_back(rootSlot);
    _takenStamp[rootSlot] = _floodStamp;
    for (std::size_t i = 0; i < _foundSlots.size(); ++i) {
        const std::uint32_t from = _foundSlots[i];
        const bool wildcard = (mirror.hot(from).gem & BoardMirror::MATCH_ALL) != 0;
        for (const BoardMirror::Link* link = mirror.linksBegin(from); link != mirror.linksEnd(from); ++link) {
            const BoardMirror::Hot& next = mirror.hot(link->to);
            if (!(next.gem & BoardMirror::HAS_GEM) || (next.cell & BoardMirror::LOCKED)) continue;
            if (!wildcard && next.type != rootType) continue;
            if (_takenStamp[link->to] == _floodStamp) continue;
            if (!link->edge || !link->swapAndMatch) continue;
            if (next.gem & BoardMirror::EXCLUDED) continue;
            if (!(next.gem & BoardMirror::CLEAN)) return Flood::OBJECTS;
            _foundSlots.push_back(link->to);
            _takenStamp[link->to] = _floodStamp;
        }
    }
    return Flood::CANDIDATES;
}

bool Match3LogicManager::mirrorGroup(BoardMirror& mirror, std::uint32_t rootSlot, IEngineSettings& record,
                                     IMatchingRules& rules, VerticalAndHorizontalStrict* strict, bool build,
                                     BlockList& group, std::size_t& size) {
    _floodTooSmall = false;
    size = 0;
    const std::int32_t minimum = record.minimumGroupSize();
    // Most gems stand in no straight line of their type: no flood needed to tell.
    if (strict && !mirror.mayGroup(rootSlot, minimum)) return true;
    const Flood flood = mirrorFlood(mirror, rootSlot);
    if (flood == Flood::OBJECTS) return false;
    if (flood == Flood::NO_GROUP) return true;
    if (minimum >= 0 && _foundSlots.size() < static_cast<std::size_t>(minimum)) {
        _floodTooSmall = true;
        return true;
    }
    if (strict) {
        // Clean slots: every gem stands in the cell it names, whose position the rule reads.
        _foundPositions.clear();
        for (std::uint32_t slot : _foundSlots) _foundPositions.push_back(mirror.position(slot));
        size = strict->groupOfPositions(_foundPositions, minimum, record.blockHeight());
        if (!build || size == 0) return true;
        const std::vector<char>& members = strict->inGroup();
        group.reserve(size);
        // A gem a trial swap in the mirror alone brought here still stands in its own cell: the
        // handle is that cell's.
        bool displaced = false;
        for (std::size_t i = 0; i < _foundSlots.size(); ++i) {
            if (!members[i]) continue;
            const std::uint32_t slot = _foundSlots[i];
            Node* own = mirror.gem(slot)->holdingCell();
            displaced = displaced || own != mirror.cell(slot);
            group.push_back(own->block());
        }
        if (displaced && group.size() > 1) {
            // Such a gem sorts where the swap on the objects would have put it: at this cell's
            // position.
            _groupPositions.clear();
            for (std::size_t i = 0; i < _foundSlots.size(); ++i) {
                if (!members[i]) continue;
                const IBlock* gem = mirror.gem(_foundSlots[i]);
                Node* here = mirror.cell(_foundSlots[i]);
                _groupPositions.push_back(gem->holdingCell() == here ? gem->coordinates() : here->position());
            }
            sortInBoardOrder(group, _groupPositions.data());
            return true;
        }
    } else {
        if (!build) return false;
        _candidates.clear();
        for (std::uint32_t slot : _foundSlots) _candidates.push_back(mirror.cell(slot)->block());
        group = rules.isMatchable(_candidates, record);
        _candidates.clear();
        size = group.size();
    }
    if (group.size() > 1) sortInBoardOrder(group);
    return true;
}

bool Match3LogicManager::noGroupsAnywhere(const BoardMirror& mirror, int ruleMinimum) const {
    // A settled board, as after most refills: nothing to list.
    if (mirror.autoDestroyCount() != 0 || mirror.anyMayGroup(ruleMinimum)) return false;
    // Every root must be a gem of the mirror: any other would be searched from where it stands.
    std::uint32_t slot = 0;
    for (const BlockPtr& block : _blockList)
        if (block && !mirror.cleanSlotOf(*block, slot)) return false;
    return true;
}

bool Match3LogicManager::chainGroups(BoardMirror& mirror, int ruleMinimum, int minimumSize, bool singleGroup,
                                     GroupList& groups) {
    if (!mirror.chainsAreGroups() || ruleMinimum <= 1) return false;
    // Written in place: every search after a swap or a refill lists the whole board.
    _listSlots.resize(_blockList.size());
    std::size_t listed = 0;
    for (const BlockPtr& block : _blockList) {
        std::uint32_t slot = 0;
        if (!block) continue;
        if (!mirror.cleanSlotOf(*block, slot)) return false;
        _listSlots[listed++] = slot;
    }
    _listSlots.resize(listed);
    const long long grouped = mirror.numberChainGroups(ruleMinimum);
    if (grouped < 0) return false;
    if (grouped == 0) return true;
    // A gem's group holds every gem of its chains and of theirs, so each member, taken as the
    // root, finds the same group: the first listed member finds it, the others skip it.
    _groupNumbers.clear();
    const std::vector<std::uint32_t>& members = mirror.chainGroupSlots();
    for (const std::uint32_t slot : _listSlots) {
        const std::uint32_t number = mirror.chainGroupOf(slot);
        if (number == 0 || std::find(_groupNumbers.begin(), _groupNumbers.end(), number) != _groupNumbers.end())
            continue;
        _groupNumbers.push_back(number);
        long long size = 0;
        for (const std::uint32_t member : members) size += mirror.chainGroupOf(member) == number;
        if (size < minimumSize) continue;
        BlockList group;
        group.reserve(static_cast<std::size_t>(size));
        for (const std::uint32_t member : members)
            if (mirror.chainGroupOf(member) == number) group.push_back(mirror.cell(member)->block());
        if (group.size() > 1) sortInBoardOrder(group);
        groups.push_back(std::move(group));
        if (singleGroup) break;
    }
    return true;
}

void Match3LogicManager::rememberMirroredSmallFlood(const BoardMirror& mirror) {
    // As rememberSmallFlood: every slot of the flood is clean, its gem in the cell it names.
    const std::uint16_t rootType = mirror.hot(_foundSlots.front()).type;
    for (std::size_t i = 1; i < _foundSlots.size(); ++i)
        if (mirror.hot(_foundSlots[i]).type == rootType) _noGroup.insert(mirror.gem(_foundSlots[i]));
}

BlockList Match3LogicManager::groupOf(const BlockPtr& block, std::uint64_t flags, IEngineSettings& record,
                                      IMatchingRules& rules) {
    _floodTooSmall = false;
    if (!collectCandidates(block, flags)) return {};
    // Fewer connected gems than a group needs hold no group (see IMatchingRules): most searches
    // end here, without asking the rules.
    const std::int32_t minimum = record.minimumGroupSize();
    if (minimum >= 0 && _found.size() < static_cast<std::size_t>(minimum)) {
        _floodTooSmall = true;
        return {};
    }
    _candidates.clear();
    for (const Found& found : _found) _candidates.push_back(*found.slot);
    BlockList group = rules.isMatchable(_candidates, record);
    _candidates.clear();
    // The group in board order.
    if (group.size() > 1) sortInBoardOrder(group);
    return group;
}

bool Match3LogicManager::isGrouped(const IBlock* block) const {
    return std::find(_grouped.begin(), _grouped.end(), block) != _grouped.end();
}

void Match3LogicManager::rememberSmallFlood() {
    // A gem of the root's type found by the search would search from its own cell through no
    // more gems than the root did (the search from it reaches nothing the root's search could
    // not), so it has no group either.
    const std::string& rootType = _found.front().gem->type();
    for (std::size_t i = 1; i < _found.size(); ++i) {
        const IBlock* gem = _found[i].gem;
        if (gem->parentNode() == _found[i].cell && sameText(gem->type(), rootType)) _noGroup.insert(gem);
    }
}

bool Match3LogicManager::everyCellHoldsAGem() {
    // An empty slot, even in a mirror that has still to read a changed graph, means "cannot
    // tell": the caller looks at the cells. Most refills ask it of a board with empty cells.
    if (!_mirrorUsed || !_mirror.everySlotHoldsAGem()) return false;
    IEngineSettings* record = settings();
    BoardMirror* mirror = record ? followedMirror(*record) : nullptr;
    return mirror && mirror->everySlotHoldsAGem();
}

GroupList Match3LogicManager::retrieveGroups(int minimumSize, bool singleGroup) {
    GroupList groups;
    _grouped.clear();
    _noGroup.clear();
    IEngineSettings* record = settings();
    IMatchingRules* rules = record ? record->matchingRules().get() : nullptr;
    BoardMirror* mirror = rules ? followedMirror(*record) : nullptr;
    VerticalAndHorizontalStrict* strict = strictRule(rules);
    if (minimumSize > 0 && strict && mirror && mirror->autoDestroyCount() == 0 &&
        chainGroups(*mirror, record->minimumGroupSize(), minimumSize, singleGroup, groups))
        return groups;
    if (minimumSize > 0 && strict && mirror && noGroupsAnywhere(*mirror, record->minimumGroupSize())) return groups;
    for (std::size_t i = 0; i < _blockList.size(); ++i) {
        const BlockPtr& block = _blockList[i];
        if (!block) continue;
        std::uint32_t slot = 0;
        const bool mirrored = mirror && mirror->cleanSlotOf(*block, slot);
        const bool autoDestroy = mirrored ? (mirror->hot(slot).gem & BoardMirror::AUTO_DESTROY) != 0
                                          : (block->propertyMask() & BlockPropertyBits::AUTO_DESTROY) != 0;
        // Listed alone, whatever the size asked for, and never a root: a run found from another
        // root may list it a second time (the destruction takes it once).
        if (autoDestroy && block->destroyable()) {
            groups.push_back({block});
            continue;
        }
        if (isGrouped(block.get())) continue;
        // Without a positive minimum even an empty answer is listed, so every gem is asked.
        if (minimumSize > 0 && _noGroup.contains(block.get())) continue;
        BlockList group;
        std::size_t size = 0;
        if (mirrored && mirrorGroup(*mirror, slot, *record, *rules, strict, true, group, size)) {
            if (minimumSize > 0 && _floodTooSmall) rememberMirroredSmallFlood(*mirror);
        } else {
            if (rules) group = groupOf(block, block->propertyMask(), *record, *rules);
            if (minimumSize > 0 && _floodTooSmall) rememberSmallFlood();
        }
        if (static_cast<long long>(group.size()) < minimumSize) continue;
        for (const auto& member : group) _grouped.push_back(member.get());
        groups.push_back(std::move(group));
        if (singleGroup) break;
    }
    return groups;
}

BlockPtr Match3LogicManager::generateRandomBlock() {
    IEngineSettings* record = settings();
    if (!record || !record->blockFactory()) return nullptr;
    if (!_blocksToInject.empty()) {
        const std::string type = _blocksToInject.back();
        _blocksToInject.pop_back();
        return record->blockFactory()->generateBlock(type);
    }
    return record->blockFactory()->generateRandomBlock();
}

void Match3LogicManager::clean(bool) {
    BlockList blocks = std::move(_blockList);
    _blockList.clear();
    for (const auto& block : blocks)
        if (block) block->clean();
    _candidates.clear();
    _engine = nullptr;
}

Path* Match3LogicManager::getPathBetweenNodes(const Node* first, const Node* second) const {
    if (!first || !second) return nullptr;
    return first->getPathByNode(second);
}

void Match3LogicManager::swapBlocks(const BlockList& blocks) {
    const std::size_t count = blocks.size();
    for (std::size_t i = 0; i < count; i += 2) {
        // An odd list rotates its last gem with the first, which by then stands in the second
        // gem's old cell.
        const BlockPtr a = blocks[i];
        const BlockPtr b = i + 1 < count ? blocks[i + 1] : blocks[0];
        if (!a || !b || a == b) continue;
        Node* cellA = a->parentNode();
        Node* cellB = b->parentNode();
        const engine::Point coordinatesA = a->coordinates();
        const engine::Point coordinatesB = b->coordinates();
        if (cellB) cellB->setBlock(a);
        if (cellA) cellA->setBlock(b);
        // a first, so b takes the higher order number: b counts as the gem that moved last.
        a->setParentNode(cellB);
        b->setParentNode(cellA);
        a->setCoordinates(coordinatesB);
        b->setCoordinates(coordinatesA);
        if (cellA) cellA->setLocked(true);
        if (cellB) cellB->setLocked(true);
    }
}

void Match3LogicManager::resetNodes() {
    IEngineSettings* record = settings();
    if (!record) return;
    for (const auto& node : record->nodesList())
        if (node) node->setBlock(nullptr);
}

Match3LogicManager::BoardOrder Match3LogicManager::boardOrder() const {
    IEngineSettings* record = settings();
    return {record && record->FLAG_mirrored(), !record || record->FLAG_top2bottom()};
}

bool Match3LogicManager::BoardOrder::operator()(const IBlock& a, const IBlock& b) const {
    return (*this)(a.coordinates(), b.coordinates());
}

bool Match3LogicManager::before(const IBlock& a, const IBlock& b) const { return boardOrder()(a, b); }

int Match3LogicManager::sortBlocks(const IBlock& a, const IBlock& b) const {
    if (before(a, b)) return -1;
    if (before(b, a)) return 1;
    return 0;
}

std::vector<PathPtr> Match3LogicManager::activatePaths(const NodeList& nodes) {
    std::vector<PathPtr> activated;
    IEngineSettings* record = settings();
    if (!record) return activated;
    auto listed = [&nodes](const Node* node) {
        return std::any_of(nodes.begin(), nodes.end(), [node](const NodePtr& n) { return n.get() == node; });
    };
    for (const auto& path : record->pathsList()) {
        if (!path || !listed(path->node1()) || !listed(path->node2())) continue;
        path->activate();
        activated.push_back(path);
    }
    return activated;
}

std::vector<AreaPtr> Match3LogicManager::activateAreas(const std::vector<PathPtr>& paths) {
    std::vector<AreaPtr> activated;
    IEngineSettings* record = settings();
    if (!record) return activated;
    for (const auto& area : record->areasList()) {
        if (!area) continue;
        const auto& loop = area->descriptionPaths();
        const bool all = std::all_of(loop.begin(), loop.end(), [&paths](const Path* path) {
            return std::any_of(paths.begin(), paths.end(), [path](const PathPtr& p) { return p.get() == path; });
        });
        if (!all) continue;
        area->activate();
        activated.push_back(area);
    }
    return activated;
}

NodeList Match3LogicManager::activateNodes(const NodeList& nodes) {
    std::vector<const Node*> done;
    const std::shared_ptr<engine::Juggler>& clock = _clock ? _clock : JugglerController::instance().gameplay();
    for (const auto& node : nodes) {
        if (!node || std::find(done.begin(), done.end(), node.get()) != done.end()) continue;
        done.push_back(node.get());
        const double delay = node->activationDelay();
        if (delay == 0 || !clock) {
            node->activate();
            continue;
        }
        clock->delayCall(
            [weak = std::weak_ptr<Node>(node)] {
                if (auto cell = weak.lock()) cell->activate();
            },
            delay);
    }
    return nodes;
}

BlockList Match3LogicManager::getBlocksOfType(std::string_view type) const {
    BlockList found;
    for (const auto& block : _blockList)
        if (block && block->type() == type) found.push_back(block);
    return found;
}

BlockList Match3LogicManager::getBlocksWithProperty(std::string_view property) const {
    BlockList found;
    for (const auto& block : _blockList)
        if (block && block->hasProperty(property)) found.push_back(block);
    return found;
}

BlockList Match3LogicManager::getHorizontally(int rows, bool top) const {
    BlockList found;
    IEngineSettings* record = settings();
    if (!record || rows <= 0) return found;
    NodeList& nodes = record->nodesList();
    std::vector<int> keys;
    for (const auto& node : nodes) keys.push_back(static_cast<int>(node->position().y));
    keys = distinctClasses(std::move(keys));
    if (!top) std::reverse(keys.begin(), keys.end());
    const std::size_t taken = std::min(keys.size(), static_cast<std::size_t>(rows));
    for (std::size_t r = 0; r < taken; ++r)
        for (const auto& node : nodes)
            if (static_cast<int>(node->position().y) == keys[r]) found.push_back(node->block());
    return found;
}

NodeList Match3LogicManager::getRadius(const NodePtr& start, int rings) const {
    NodeList found;
    IEngineSettings* record = settings();
    if (!start || !record) return found;
    const NodeList& nodes = record->nodesList();
    std::vector<int> distances(nodes.size(), -1);
    std::vector<int> classes;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i] == start) continue;
        distances[i] = static_cast<int>(engine::Point::distance(nodes[i]->position(), start->position()));
        classes.push_back(distances[i]);
    }
    classes = distinctClasses(std::move(classes));
    found.push_back(start);
    const std::size_t taken = rings > 0 ? std::min(classes.size(), static_cast<std::size_t>(rings)) : 0;
    for (std::size_t c = 0; c < taken; ++c)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (distances[i] == classes[c]) found.push_back(nodes[i]);
    return found;
}

NodeList Match3LogicManager::getRectangle(const NodePtr& start, engine::Rectangle cells) const {
    IEngineSettings* record = settings();
    if (!record) return {};
    return record->gridHelper().getRectangle(start, cells);
}

NodeList Match3LogicManager::getDirection(const NodePtr& start, engine::Point direction, int count) const {
    NodeList found;
    IEngineSettings* record = settings();
    const double length = direction.length();
    if (!start || !record || !(length > 0)) return found;
    const engine::Point unit = direction * (1 / length);
    const engine::Point origin = start->position();

    std::vector<std::pair<double, NodePtr>> ray;
    for (const auto& node : record->nodesList()) {
        if (node == start) continue;
        const engine::Point offset = node->position() - origin;
        const double along = offset.x * unit.x + offset.y * unit.y;
        if (along < 0 || along > DIRECTION_LENGTH) continue;
        if ((offset - unit * along).length() >= DIRECTION_TOLERANCE) continue;
        ray.emplace_back(offset.length(), node);
    }
    if (count < 0) {
        for (auto& [distance, node] : ray) found.push_back(std::move(node));
        return found;
    }
    std::stable_sort(ray.begin(), ray.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const long long reach =
        static_cast<long long>(1.4142135623730951 * record->blockWidth() * static_cast<double>(count)) + 1;
    const std::size_t taken = std::min(ray.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < taken; ++i)
        if (static_cast<long long>(ray[i].first) <= reach) found.push_back(ray[i].second);
    return found;
}

BlockList Match3LogicManager::getLine(const BlockPtr& block, int distance, bool vertical) const {
    BlockList found;
    IEngineSettings* record = settings();
    if (!block || !block->parentNode() || !record || distance < 0) return found;
    const engine::Point origin = block->parentNode()->position();
    const NodeList& nodes = record->nodesList();
    std::vector<int> offsets(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const engine::Point& p = nodes[i]->position();
        offsets[i] = std::abs(static_cast<int>(vertical ? p.x - origin.x : p.y - origin.y));
    }
    const std::vector<int> classes = distinctClasses(offsets);
    const std::size_t taken = std::min(classes.size(), static_cast<std::size_t>(distance) + 1);
    for (std::size_t c = 0; c < taken; ++c)
        for (std::size_t i = 0; i < nodes.size(); ++i)
            if (offsets[i] == classes[c] && nodes[i]->block() && !nodes[i]->locked())
                found.push_back(nodes[i]->block());
    return found;
}

std::string Match3LogicManager::traceBlocks() const {
    std::ostringstream lines;
    for (const auto& block : _blockList) {
        if (!block) continue;
        const engine::Point& at = block->coordinates();
        lines << block->toString() << " " << block->type() << " (" << at.x << ", " << at.y << ")";
        if (const Node* cell = block->parentNode()) lines << " " << cell->toString();
        lines << "\n";
    }
    return lines.str();
}

BlockPtr Match3LogicManager::getBlockByPosition(engine::Point position) const {
    for (const auto& block : _blockList)
        if (block && block->x() == position.x && block->y() == position.y) return block;
    return nullptr;
}

BlockPtr Match3LogicManager::getBlockByNodeId(std::uint32_t nodeId) const {
    IEngineSettings* record = settings();
    if (!record) return nullptr;
    for (const auto& node : record->nodesList())
        if (node && node->id() == nodeId) return node->block();
    return nullptr;
}

void Match3LogicManager::sortInBoardOrder(BlockList& blocks) {
    sortInBoardOrderBy(blocks, [](std::size_t, const IBlock& block) { return block.coordinates(); });
}

void Match3LogicManager::sortInBoardOrder(BlockList& blocks, const engine::Point* positions) {
    sortInBoardOrderBy(blocks, [positions](std::size_t index, const IBlock&) { return positions[index]; });
}

template <class PositionOf>
void Match3LogicManager::sortInBoardOrderBy(BlockList& blocks, PositionOf positionOf) {
    // Sorted as small keys that know their gem's place, then the gems moved once: a refill
    // appends its new gems at the end, so many keys move, and each comparison would otherwise
    // ask two gems for their coordinates.
    const BoardOrder order = boardOrder();
    const std::size_t size = blocks.size();
    // Written in place: the keys are made for every gem of the list after every refill.
    _sortKeys.resize(size);
    SortKey* keys = _sortKeys.data();
    bool strictlyOrdered = true;
    bool atCells = true;
    // The first key that stands before the one ahead of it: the keys up to it are in order
    // already. The list is sorted after every refill, and sorted again before the next one
    // changes it, so it is often in order throughout.
    std::size_t firstOutOfOrder = size;
    for (std::size_t i = 0; i < size; ++i) {
        const IBlock* block = blocks[i].get();
        const engine::Point position = block ? positionOf(i, *block) : engine::Point{};
        strictlyOrdered = strictlyOrdered && block && !std::isnan(position.x) && !std::isnan(position.y);
        if (const Node* cell = block ? block->holdingCell() : nullptr)
            atCells = atCells && position.x == cell->position().x && position.y == cell->position().y;
        if (firstOutOfOrder == size && i > 0 && order(position, keys[i - 1].position)) firstOutOfOrder = i;
        keys[i] = {position, static_cast<std::uint32_t>(i), block != nullptr};
    }
    _sortAtCells = strictlyOrdered && atCells;
    // A missing gem is before nothing and nothing is before it, as in the comparison of gems.
    // That (and a NaN coordinate) is no strict weak order: only the item-by-item scan gives
    // its defined result then.
    if (strictlyOrdered) {
        if (firstOutOfOrder == blocks.size()) return;
        binaryInsertionSort(
            _sortKeys, [&order](const SortKey& a, const SortKey& b) { return order(a.position, b.position); },
            firstOutOfOrder);
    } else {
        insertionSort(_sortKeys, [&order](const SortKey& a, const SortKey& b) {
            return a.present && b.present && order(a.position, b.position);
        });
    }
    applySortKeys(blocks);
}

void Match3LogicManager::applySortKeys(BlockList& blocks) {
    SortKey* keys = _sortKeys.data();
    const std::size_t size = blocks.size();
    // The gems before the first that moved stay where they are; the rest come from behind it.
    std::size_t firstMoved = 0;
    while (firstMoved < size && keys[firstMoved].index == firstMoved) ++firstMoved;
    if (firstMoved == size) return;
    // Each gem moved once, along the cycles of the permutation: place k takes the gem of place
    // keys[k].index, and a place filled is marked as its own source.
    for (std::size_t start = firstMoved; start < size; ++start) {
        if (keys[start].index == start) continue;
        BlockPtr first = std::move(blocks[start]);
        std::size_t at = start;
        for (;;) {
            const std::size_t from = keys[at].index;
            keys[at].index = static_cast<std::uint32_t>(at);
            if (from == start) {
                blocks[at] = std::move(first);
                break;
            }
            blocks[at] = std::move(blocks[from]);
            at = from;
        }
    }
}

bool Match3LogicManager::sortByCellPlaces(BlockList& blocks) {
    IEngineSettings* record = settings();
    BoardMirror* mirror = record ? followedMirror(*record) : nullptr;
    if (!mirror) return false;
    const BoardOrder order = boardOrder();
    const std::size_t cellCount = mirror->size();
    if (_cellPlacesRead != mirror->reads() || _cellPlacesOrder.mirrored != order.mirrored ||
        _cellPlacesOrder.top2bottom != order.top2bottom) {
        _cellPlacesRead = mirror->reads();
        _cellPlacesOrder = order;
        _cellPlaces.clear();
        std::vector<std::uint32_t> slots(cellCount);
        for (std::uint32_t slot = 0; slot < cellCount; ++slot) slots[slot] = slot;
        bool strict = true;
        for (std::uint32_t slot = 0; slot < cellCount; ++slot)
            strict = strict && !std::isnan(mirror->position(slot).x) && !std::isnan(mirror->position(slot).y);
        const auto before = [&](std::uint32_t a, std::uint32_t b) { return order(mirror->position(a), mirror->position(b)); };
        if (strict) std::sort(slots.begin(), slots.end(), before);
        for (std::size_t k = 1; k < cellCount && strict; ++k) strict = before(slots[k - 1], slots[k]);
        if (strict) {
            _cellPlaces.assign(cellCount, 0);
            for (std::uint32_t k = 0; k < cellCount; ++k) _cellPlaces[slots[k]] = k;
        }
        _placeStamp.assign(cellCount, 0);
        _placeGem.assign(cellCount, 0);
        _placeSort = 0;
    }
    if (_cellPlaces.size() != cellCount || cellCount == 0 || blocks.size() > cellCount) return false;
    if (++_placeSort == 0) {
        std::fill(_placeStamp.begin(), _placeStamp.end(), 0);
        _placeSort = 1;
    }
    // Each gem sorts where its cell does when it stands at that cell's position: the places rank
    // the cells' positions in the very order the comparison would rank the gems' coordinates.
    const std::size_t size = blocks.size();
    _sortKeys.resize(size);
    SortKey* keys = _sortKeys.data();
    // A gem in every cell takes every place: each gem's place is its index in the sorted list.
    const bool everyCell = size == cellCount;
    const BlockPtr* gems = blocks.data();
    const std::uint32_t* places = _cellPlaces.data();
    std::uint32_t* stamps = _placeStamp.data();
    std::uint32_t* placed = everyCell ? nullptr : _placeGem.data();
    const std::uint32_t sort = _placeSort;
    for (std::size_t i = 0; i < size; ++i) {
        const IBlock* block = gems[i].get();
        std::uint32_t slot = 0;
        if (!block || !mirror->slotOf(block->holdingCell(), slot)) return false;
        const engine::Point& position = block->coordinates();
        const engine::Point& cellPosition = mirror->position(slot);
        if (position.x != cellPosition.x || position.y != cellPosition.y) return false;
        const std::uint32_t place = places[slot];
        if (stamps[place] == sort) return false;
        stamps[place] = sort;
        if (everyCell)
            keys[place].index = static_cast<std::uint32_t>(i);
        else
            placed[place] = static_cast<std::uint32_t>(i);
    }
    if (!everyCell) {
        std::size_t next = 0;
        for (std::uint32_t place = 0; place < cellCount; ++place)
            if (stamps[place] == sort) keys[next++].index = placed[place];
    }
    _sortAtCells = true;
    applySortKeys(blocks);
    return true;
}

void Match3LogicManager::sortBlockList() {
    if (!sortByCellPlaces(_blockList)) sortInBoardOrder(_blockList);
}

bool Match3LogicManager::sortBlockListAtCells() {
    if (!sortByCellPlaces(_blockList)) sortInBoardOrder(_blockList);
    return _sortAtCells;
}

}  // namespace vortalis
