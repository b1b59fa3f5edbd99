/*
 * Moves gems between board cells and keeps everything that mirrors a cell in step with it. A
 * refill pulls: an empty cell asks the neighbour that feeds it, which asks its own, until a gem or
 * a generator answers, and the gem gathers a via point at each cell it passes. The initial fill
 * pushes a gem down instead, cell by cell. In both cases the cell's gem pointer is written through
 * holdBlock, which also updates the gem's back link, the shared revision count and the board
 * mirror. That revision is what lets a cell reuse its last feeding neighbour, so a change of
 * position, neighbours or edges must count on it.
 */
#include "minigames/match3/managers/objects/Node.h"

#include <algorithm>
#include <cmath>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/animation/Transitions.h"
#include "minigames/match3/animations/AnimationController.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/interfaces/IUserActionController.h"
#include "minigames/match3/managers/logic/BoardMirror.h"
#include "minigames/match3/managers/objects/IFrameClip.h"
#include "minigames/match3/managers/objects/Path.h"

namespace vortalis {

namespace {

// A new gem starts this far beyond its generator, and one more step for every gem already
// shown at that spot.
constexpr double GENERATOR_START_STEP = 77;
constexpr double HIGHLIGHT_TIME = 1.5;

// Without settings or an animation controller the drop is skipped silently, and the callers go on
// to move the gem between cells all the same.
void queueDrop(IEngineSettings* settings, const BlockPtr& block, const engine::Point& position,
               const std::vector<engine::Point>* viaPoints) {
    if (settings && settings->animationController())
        settings->animationController()->dropAnimation(block, position, viaPoints);
}

}  // namespace

Node::Node(bool top2bottom) : _refillDirection{0, top2bottom ? 1.0 : -1.0} { _revision->graphChanged(); }

// The gem can outlive the cell, so its back link is cleared, but only if it still names this cell:
// another cell may have taken the gem since. The graph count goes up because other cells may have
// kept this one as their feeder.
Node::~Node() {
    if (_mirror) _mirror->cellGone(_mirrorSlot);
    if (_block && _block->_holdingCell == this) _block->_holdingCell = nullptr;
    _revision->graphChanged();
}

// A null engine, or one without settings, leaves the cell on the revision it already counts on.
void Node::setEngine(IGameEngine* engine) {
    _engine = engine;
    if (IEngineSettings* record = engine ? engine->engineSettings() : nullptr) attachRevision(record->boardRevision());
}

// Both revisions are told: cells left on the old one and cells on the new one may have kept
// answers that involve this cell. The old one must be told before the pointer is replaced, which
// may release it.
void Node::attachRevision(const std::shared_ptr<BoardRevision>& revision) {
    if (!revision || revision == _revision) return;
    _revision->graphChanged();
    _revision = revision;
    // A kept answer is recognised by the revision's address, so it is dropped along with the
    // revision.
    _feeder = {};
    _revision->graphChanged();
}

// Works for null and for the gem already held: its link is cleared first and set again below. The
// former holder must be read before the link is overwritten, and is told last, when the gem
// already names this cell. Its own gem pointer is not cleared here.
void Node::holdBlock(BlockPtr block) {
    if (_block && _block->_holdingCell == this) _block->_holdingCell = nullptr;
    // A gem that moves in here while another cell still holds it: that cell holds it no longer
    // as its own, which its mirror slot must hear.
    Node* before = block && block->_holdingCell != this ? block->_holdingCell : nullptr;
    _block = std::move(block);
    if (_block) _block->_holdingCell = this;
    _revision->changed();
    if (_mirror) _mirror->gemChanged(_mirrorSlot);
    if (before) before->heldGemChanged();
}

void Node::setBlock(BlockPtr block) { holdBlock(std::move(block)); }

// Either cell may be empty. Only the holding-cell links follow the gems; the parent node that
// takeBlock sets is left as it was.
void Node::swapBlockWith(Node& other) {
    _block.swap(other._block);
    if (_block) _block->_holdingCell = this;
    if (other._block) other._block->_holdingCell = &other;
    _revision->changed();
    if (other._revision != _revision) other._revision->changed();
    // Two cells of one mirror are reported as a single swap; otherwise each mirror hears about its
    // own slot.
    if (_mirror && _mirror == other._mirror) {
        _mirror->gemsSwapped(_mirrorSlot, other._mirrorSlot);
    } else {
        if (_mirror) _mirror->gemChanged(_mirrorSlot);
        if (other._mirror) other._mirror->gemChanged(other._mirrorSlot);
    }
}

void Node::heldGemChanged() {
    if (_mirror) _mirror->gemChanged(_mirrorSlot);
}

void Node::heldGemRenamed(bool namesThisCell) {
    if (_mirror) _mirror->gemNamesCell(_mirrorSlot, namesThisCell);
}

// Needs a mirror: setLocked tests for one before calling.
void Node::reportLock() { _mirror->lockChanged(_mirrorSlot, _locked); }

IEngineSettings* Node::settings() const { return _engine ? _engine->engineSettings() : nullptr; }

// Going through setArmorLevel matters: a step from 1 to 0 also sets the activated flag and removes
// the cover.
void Node::activate() {
    if (_armorLevel > 0) setArmorLevel(_armorLevel - 1);
    _activationDelay = 0;
}

bool Node::getProperty(std::string_view name) const {
    return std::find(_properties.begin(), _properties.end(), name) != _properties.end();
}

// A name already present returns early, so neither the revision nor the mirror sees a change.
void Node::setProperty(std::string_view name) {
    if (getProperty(name)) return;
    _properties.emplace_back(name);
    _revision->changed();
    if (_mirror) _mirror->cellPropertiesChanged(_mirrorSlot);
}

void Node::removeProperty(std::string_view name) {
    auto it = std::find(_properties.begin(), _properties.end(), name);
    if (it == _properties.end()) return;
    _properties.erase(it);
    _revision->changed();
    if (_mirror) _mirror->cellPropertiesChanged(_mirrorSlot);
}

std::string Node::toString() const { return "[nodeId: " + std::to_string(_id) + "]"; }

void Node::getAnimationToNode(const Node& node, const BlockPtr& block) const {
    queueDrop(settings(), block, node._position, nullptr);
}

engine::Point Node::globalPosition() const {
    IEngineSettings* record = settings();
    if (record && record->displayManager() && record->displayManager()->layer())
        return record->displayManager()->layer()->localToGlobal(_position);
    return _position;
}

// For direction (0, 1) the key is y itself, for (0, -1) it is -y, so keys grow the way gems fall
// in both cases. A direction of almost no length gives every position key 0: nothing is then above
// or under, and the cell has no feeder.
double Node::refillKey(const engine::Point& position) const {
    const double dx = _refillDirection.x, dy = _refillDirection.y;
    const double lengthSquared = dx * dx + dy * dy;
    if (std::sqrt(lengthSquared) < 0.000001) return 0;
    return (dy * position.y - dx * position.x) / lengthSquared;
}

Node* Node::feedingNeighbour() const {
    // The answer reads this cell's position, direction and neighbour list and the neighbours'
    // positions: all but the direction count on the graph count of the revision they share.
    const std::uint64_t graph = _revision->graph();
    // The direction is compared by value because setRefillDir does not count as a graph change.
    if (_feeder.revision == _revision.get() && _feeder.graph == graph && _feeder.direction.x == _refillDirection.x &&
        _feeder.direction.y == _refillDirection.y)
        return _feeder.cell;
    // Only the middle candidate is asked: on the grid there is one, the cell straight above.
    const double ownKey = refillKey(_position);
    std::size_t candidates = 0;
    bool shared = true;  // a neighbour counting elsewhere could move unseen: nothing kept then
    for (const Node* neighbour : _neighbours) {
        if (refillKey(neighbour->_position) < ownKey) ++candidates;
        shared = shared && neighbour->_revision == _revision;
    }
    Node* found = nullptr;
    // With one cell above, index 0 is taken; with two or three, index 1.
    std::size_t wanted = candidates / 2;
    for (Node* neighbour : _neighbours) {
        // The order of the tests matters: the countdown must run only for neighbours that lie
        // above.
        if (candidates > 0 && refillKey(neighbour->_position) < ownKey && wanted-- == 0) {
            found = neighbour;
            break;
        }
    }
    // A null revision matches no cell's revision, so the next call works the answer out afresh.
    _feeder = {found, shared ? _revision.get() : nullptr, graph, _refillDirection};
    return found;
}

void Node::takeBlock(const BlockPtr& block) {
    holdBlock(block);
    block->setParentNode(this);
}

// Say C asks with firstRequest, B above it is empty and A above B holds a gem. A gives up the gem
// and adds its own position, B adds its position, and C queues the drop with the points A, B and
// takes the gem. B never holds it. A locked cell answers nullptr, which also cuts off whatever
// lies above it.
BlockPtr Node::getTokenFromParent(bool firstRequest) {
    if (_locked) return nullptr;
    BlockPtr received;
    if (!firstRequest && _block && !_block->hasProperty(BlockProperties::GHOST) &&
        !_block->hasProperty(BlockProperties::STATIC)) {
        // This copy keeps the gem alive while the cell lets go of it.
        received = _block;
        holdBlock(nullptr);
    } else if (_generator) {
        received = generateBlock();
    } else if (Node* feeder = feedingNeighbour()) {
        IEngineSettings* record = settings();
        // Being a neighbour is not enough: the logic manager must also know an edge between the
        // two cells.
        if (record && record->logicManager() && record->logicManager()->getPathBetweenNodes(this, feeder))
            received = feeder->getTokenFromParent(false);
    }
    if (!received) return nullptr;

    if (firstRequest) {
        // The drop takes its own copy of the points when it is queued.
        queueDrop(settings(), received, _position, &received->getViaPionts());
        // Cleared after the drop is queued, so the gem's next fall does not begin with the points
        // of this one.
        received->clearViaPionts();
        takeBlock(received);
    } else {
        received->addViaPoint(_position);
    }
    return received;
}

// The gem is listed, made clickable and displayed here, but the cell does not hold it yet; that is
// left to the caller. Without a logic manager, or when no gem is drawn, the result is nullptr and
// nothing has been listed.
BlockPtr Node::generateBlock() {
    IEngineSettings* record = settings();
    if (!record || !record->logicManager()) return nullptr;
    ILogicManager& logic = *record->logicManager();

    const bool upwardFilled = _refillDirection.y > 0;
    const double step = upwardFilled ? -GENERATOR_START_STEP : GENERATOR_START_STEP;
    // For a cell at y 40 filled from the top the start is -37; each gem found standing at the spot
    // moves it on, to -114, then -191.
    engine::Point start{_position.x, _position.y + step};
    // Gems made earlier in this pass still stand at their start spots, later in the list.
    for (const BlockPtr& shown : logic.blockList()) {
        if (shown && shown->x() == start.x && shown->y() == start.y) start.y += step;
    }

    BlockPtr block = logic.generateRandomBlock();
    if (!block) return nullptr;
    logic.blockList().push_back(block);
    block->setGeneratorId(static_cast<int>(_id));
    block->setParentNode(this);
    if (record->userActionController()) {
        // A list of one kept for it: a refill makes a gem for every emptied cell.
        _madeBlock.assign(1, block);
        record->userActionController()->makeClickable(_madeBlock);
        _madeBlock.clear();
    }
    // The coordinates name the start spot while the gem is being displayed and the cell
    // afterwards, so the shown position and the coordinates differ until the drop has played.
    block->setCoordinates(start);
    if (record->displayManager()) {
        record->displayManager()->displayBlock(block);
    } else {
        block->setPosition(start.x, start.y);
    }
    block->setCoordinates(_position);
    return block;
}

// A dry run of the pull that moves nothing and ignores this cell's own gem. An empty feeder or one
// with a ghost gem passes the question upward. While the cells share a refill direction this ends,
// since each feeder has a smaller key than the cell it feeds.
bool Node::canReceiveToken() const {
    if (_generator) return true;
    const Node* feeder = feedingNeighbour();
    if (!feeder) return false;
    IEngineSettings* record = settings();
    if (!record || !record->logicManager() || !record->logicManager()->getPathBetweenNodes(this, feeder)) return false;
    if (feeder->_block) {
        if (feeder->_block->hasProperty(BlockProperties::GHOST)) return feeder->canReceiveToken();
        if (feeder->_block->hasProperty(BlockProperties::STATIC)) return false;
        return true;
    }
    return feeder->canReceiveToken();
}

// The cell lets go of the gem first and takes it back if there is nowhere to go. With a hole H
// below and a free cell C below that, the chain is H, C: two drops are queued, and C then repeats
// the search from its own place.
void Node::propagateBlock(const BlockPtr& block) {
    if (!block) return;
    holdBlock(nullptr);
    auto nextEmptyUnder = [](const Node& from) -> Node* {
        for (Node* neighbour : from._neighbours) {
            if (from.hasUnder(*neighbour) && !neighbour->_block && !neighbour->_generator) return neighbour;
        }
        return nullptr;
    };
    std::vector<Node*> chain;
    if (Node* first = nextEmptyUnder(*this)) {
        chain.push_back(first);
        // Holes pass the gem on; the chain is bounded by the board since keys only grow.
        while (chain.back()->_dontFill) {
            Node* next = nextEmptyUnder(*chain.back());
            if (!next || std::find(chain.begin(), chain.end(), next) != chain.end()) break;
            chain.push_back(next);
        }
    }
    // Holes that lead to no free cell do not count as a way down: the gem stays here and no drop
    // is queued.
    if (chain.empty() || chain.back()->_dontFill) {
        takeBlock(block);
        return;
    }
    const Node* from = this;
    for (Node* cell : chain) {
        from->getAnimationToNode(*cell, block);
        from = cell;
    }
    chain.back()->propagateBlock(block);
}

void Node::createNodeGrahpic(int width, int height, engine::DisplayObjectContainer* coverParent,
                             std::shared_ptr<engine::DisplayObject> coverGraphic,
                             engine::DisplayObjectContainer* topParent,
                             std::shared_ptr<engine::DisplayObject> topGraphic) {
    double w = width - 1;
    double h = height - 1;
    // Kept even when no top graphic is given, because addNodeGraphics shows its graphics there.
    _topLayer = topParent;
    if (coverGraphic) {
        _coverGraphic = std::move(coverGraphic);
        _coverGraphic->setPosition(_position.x - w / 2, _position.y - h / 2);
        if (coverParent) coverParent->addChild(_coverGraphic);
    }
    // The top graphic is placed one unit further in on each axis: for width 71 the cover starts 35
    // left of the centre and the top graphic 34.
    w -= 2;
    h -= 2;
    if (topGraphic) {
        _topGraphic = std::move(topGraphic);
        _topGraphic->setPosition(_position.x - w / 2, _position.y - h / 2);
        // It lies over the gem and must not take the touches meant for it.
        _topGraphic->setTouchable(false);
        if (topParent) topParent->addChild(_topGraphic);
    }
    // At armour 0 this removes a cover just added, along with the top graphic, so the armour has
    // to be set beforehand for them to stay.
    updateCoverGraphics();
}

void Node::setArmorLevel(std::uint32_t level) {
    _armorLevel = level;
    validateActive();
    updateCoverGraphics();
}

void Node::validateActive() {
    if (_armorLevel == 0) _activated = true;
}

// The cover decides: without one, a top graphic on its own is left alone.
void Node::updateCoverGraphics() {
    if (!_coverGraphic) return;
    if (_armorLevel == 0) {
        _coverGraphic->removeFromParent(true);
        _coverGraphic.reset();
        if (_topGraphic) {
            _topGraphic->removeFromParent(true);
            _topGraphic.reset();
        }
        return;
    }
    if (auto* clip = dynamic_cast<IFrameClip*>(_coverGraphic.get())) {
        const int frames = clip->numFrames();
        // Armour 1 shows frame 0. Armour beyond the frames stays on the last one: level 3 with two
        // frames shows frame 1.
        if (frames > 0) clip->setCurrentFrame(std::min(static_cast<int>(_armorLevel) - 1, frames - 1));
    }
}

// The revision and the mirror stay attached, so letting go of the gem is still reported to both.
void Node::clean() {
    _neighbours.clear();
    _engine = nullptr;
    _position = {};
    holdBlock(nullptr);
    _revision->graphChanged();
    _coverGraphic.reset();
    _paths.clear();
    _pathMap.clear();
}

void Node::highlightNode(std::uint32_t colour) {
    if (!_coverGraphic) return;
    _coverGraphic->setTint(colour);
    const auto& clock = JugglerController::instance().gameplay();
    // Without a gameplay clock the tint stays on the cover.
    if (!clock) return;
    // The tint goes back to white channel by channel, as colour tweens do.
    std::weak_ptr<engine::DisplayObject> cover = _coverGraphic;
    auto progress = std::make_shared<double>(0);
    auto tween = engine::Tween::create(_coverGraphic, HIGHLIGHT_TIME, engine::Transitions::EASE_OUT);
    tween->animate(
        [progress] { return *progress; },
        [progress, cover, colour](double ratio) {
            *progress = ratio;
            // The cover may be gone before the tween ends, for instance when the armour reaches 0.
            auto target = cover.lock();
            if (!target) return;
            auto channel = [&](int shift) {
                // Halfway, 0x0080FF has become 0x80C0FF: red goes from 0 to 128, green from 128 to
                // 192, and blue is already full.
                const double from = (colour >> shift) & 0xFF;
                return static_cast<std::uint32_t>(std::lround(from + (255 - from) * ratio)) << shift;
            };
            target->setTint(channel(16) | channel(8) | channel(0));
        },
        1.0);
    clock->add(tween);
}

// Compares ids, not addresses, using the id the neighbour had when addPath ran; ids must therefore
// be set before edges are added.
Path* Node::getPathByNode(const Node* node) const {
    if (!node) return nullptr;
    for (const auto& [neighbourId, path] : _pathMap)
        if (neighbourId == node->_id) return path;
    return nullptr;
}

engine::Value Node::getPropertyParam(std::string_view name) const { return _propertyParams.get(name); }

bool Node::hasPropertyParam(std::string_view name) const {
    const engine::Value* value = _propertyParams.find(name);
    return value && value->toBoolean();
}

void Node::setPropertyParam(std::string_view name, engine::Value value) {
    _propertyParams.set(std::string(name), std::move(value));
}

void Node::removePropertyParam(std::string_view name) { _propertyParams.erase(name); }

void Node::addPath(Path* path) {
    if (!path || std::find(_paths.begin(), _paths.end(), path) != _paths.end()) return;
    _revision->graphChanged();
    _paths.push_back(path);
    const Node* other = path->otherEnd(this);
    const std::uint32_t key = other ? other->_id : 0;
    // A second edge to the same id replaces the first in the map, while the edge list keeps both.
    for (auto& entry : _pathMap) {
        if (entry.first == key) {
            entry.second = path;
            return;
        }
    }
    _pathMap.emplace_back(key, path);
}

// Links one way: the other cell needs its own call to know this one.
void Node::addNeighbour(Node* node) {
    if (node && std::find(_neighbours.begin(), _neighbours.end(), node) == _neighbours.end()) {
        _neighbours.push_back(node);
        _revision->graphChanged();
    }
}

void Node::addNodeGraphics(const std::string& id, std::shared_ptr<engine::DisplayObject> graphic, bool onTop) {
    if (!onTop) return;
    // Runs before the null test, so passing a null graphic simply removes the one stored under
    // that id.
    removeGraphics(id);
    if (!graphic) return;
    _extraGraphics[id] = graphic;
    // Without a top layer the graphic is stored but not shown, and setting the layer later does
    // not add it.
    if (_topLayer) {
        graphic->setPosition(_position.x, _position.y);
        _topLayer->addChild(graphic);
    }
}

void Node::removeGraphics(const std::string& id) {
    auto it = _extraGraphics.find(id);
    if (it == _extraGraphics.end()) return;
    if (it->second) it->second->removeFromParent(true);
    _extraGraphics.erase(it);
}

// The pointer leads into the map: it stays good while other ids come and go, but not once this id
// is removed or replaced.
const std::shared_ptr<engine::DisplayObject>* Node::extraGraphic(const std::string& id) const {
    auto it = _extraGraphics.find(id);
    return it == _extraGraphics.end() ? nullptr : &it->second;
}

}  // namespace vortalis
