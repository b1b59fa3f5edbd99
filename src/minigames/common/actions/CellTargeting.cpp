/*
 * Obtains one target cell for a strike, either from a pointer on this device or from the cells the
 * peer has pointed at. begin() picks the route; onPointed() and onRemote() are the two ends that
 * deliver a target, while onTurnChange() and cancel() end without one. _done is the shared latch:
 * whichever end comes first sets it, and the later ones return early. Listeners and the selection
 * count are given back on every one of these ends, and again by the destructor if still held.
 */
#include "minigames/common/actions/CellTargeting.h"

#include <cmath>

#include "engine/display/DisplayObject.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/ActionPictures.h"
#include "minigames/common/actions/BoardActionSupport.h"
#include "minigames/common/triggers/NodePointer.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {
constexpr double POINTER_SCALE = 0.5;
}

std::shared_ptr<CellTargeting> CellTargeting::start(MinigameManager& minigame, Options options, TargetHandler onTarget) {
    // The object must be owned by a shared_ptr before begin() runs, since weak_from_this() would
    // be empty inside the constructor. onTarget may run before start() returns, so a handler
    // cannot count on the caller having stored the result yet.
    auto targeting = std::make_shared<CellTargeting>(minigame, std::move(options), std::move(onTarget));
    targeting->begin();
    return targeting;
}

CellTargeting::CellTargeting(MinigameManager& minigame, Options options, TargetHandler onTarget)
    : _minigame(&minigame), _options(std::move(options)), _onTarget(std::move(onTarget)) {}

CellTargeting::~CellTargeting() {
    stopListening();
    lowerSelection();
    if (_pointer) _pointer->clean();
}

// Used for the pointer the user sees and also as a throwaway check of a peer's cell, so both are
// judged by the same highlight data.
std::shared_ptr<NodePointer> CellTargeting::makePointer() const {
    auto image = ActionPictures::create("effectWaveLight");
    image->setScale(POINTER_SCALE);
    engine::Value params = engine::Value::object();
    params.set("highlightData", _options.highlight);
    params.set("pointerAsset", engine::Value::native(image));
    params.set("forceClean", _options.pointerCleansItself);
    return std::make_shared<NodePointer>(_minigame, _minigame->container(), params);
}

void CellTargeting::begin() {
    PlayerManager* players = _minigame->playerManager();
    const std::shared_ptr<Player> current = players ? players->currentPlayer() : nullptr;
    std::weak_ptr<CellTargeting> weak = weak_from_this();
    // Registered before the route is chosen, so a turn change ends both a local pointer and a wait
    // for the peer.
    _turnChangeListener = CustomEventDispatcher::instance().addEventListener(BattleManager::TURN_CHANGE, [weak] {
        if (auto self = weak.lock()) self->onTurnChange();
    });
    // The peer chooses only when there is a current player that is neither user controlled nor run
    // by an AI controller. Having no current player counts as choosing here.
    const bool choosesHere = !current || current->userControlled() || current->AIController();
    if (!choosesHere) {
        _waitingForPeer = true;
        // The board instance queues every cell the peer points at; this copy takes the oldest,
        // so two targeted actions of one cast each take their own cell, in the peer's order.
        _remoteListener = CustomEventDispatcher::instance().addEventListener(GameplayEvent::REMOTE_NODE_POINTED, [weak] {
            if (auto self = weak.lock()) self->takePeerCell();
        });
        // A cell the peer chose inside its cast came ahead of the cast.
        takePeerCell();
        return;
    }
    _pointer = makePointer();
    if (_options.countsAsSelection) {
        // Raised before trigger(), because a report within that call already lowers it again.
        // Raising it afterwards would leave the count one too high.
        ++NodePointer::inProgress();
        _counted = true;
    }
    // The computer, or a time already up, reports within this call.
    _pointer->trigger([weak] {
        if (auto self = weak.lock()) self->onPointed();
    });
}

void CellTargeting::onPointed() {
    if (_done) return;
    _done = true;
    // The handler may drop the last outside reference to this object, so it is held until the
    // method ends.
    std::shared_ptr<CellTargeting> keepAlive = shared_from_this();
    lowerSelection();
    stopListening();
    // The pointer itself stays in _pointer after the report, so cleanPointer() can still take it
    // down later.
    const NodePtr target = _pointer ? _pointer->triggerParams() : nullptr;
    if (target) {
        // The choice is announced before the handler runs, so listeners hear of the cell ahead of
        // anything the strike does. A null target is not announced, but the handler still gets it.
        CustomEventDispatcher::instance().dispatchEventWith(
            GameplayEvent::NODE_POINTED, false,
            engine::Value::object({{"nodeId", engine::Value(static_cast<double>(target->id()))}}));
    }
    if (_onTarget) _onTarget(target);
}

void CellTargeting::takePeerCell() {
    // An id that onRemote() turns down is used up and the next one is tried. With 12 unknown and
    // 30 allowed, 12 is dropped, 30 is delivered, and later ids stay queued for another targeting.
    while (!_done && _minigame) {
        const auto id = _minigame->takePeerPointedCell();
        if (!id) return;
        onRemote(*id);
    }
}

void CellTargeting::onRemote(std::uint32_t id) {
    if (_done) return;
    Debug::log("Remote Node: " + std::to_string(id));
    IEngineSettings* settings = BoardActionSupport::settingsOf(*_minigame);
    if (!settings) return;
    NodePtr target;
    for (const NodePtr& node : settings->nodesList()) {
        if (node && node->id() == id) {
            target = node;
            break;
        }
    }
    if (!target) return;
    // The peer's pointer let it choose only where ours would have: anything else is a record
    // this device must not act on.
    if (!makePointer()->isAllowed(target.get())) {
        Debug::warning("Remote Node outside the pointer's area: " + std::to_string(id));
        return;
    }
    _done = true;
    std::shared_ptr<CellTargeting> keepAlive = shared_from_this();
    stopListening();
    if (_onTarget) _onTarget(target);
}

void CellTargeting::onTurnChange() {
    if (_done) return;
    std::shared_ptr<CellTargeting> keepAlive = shared_from_this();
    // Taken out first because cancel() clears the callback. It runs last, when the listeners and
    // pointer are already gone, so it may start a new targeting.
    std::function<void()> ended = std::move(_options.onTurnEnded);
    cancel();
    if (ended) ended();
}

void CellTargeting::cancel() {
    _done = true;
    stopListening();
    lowerSelection();
    cleanPointer();
    _onTarget = nullptr;
    _options.onTurnEnded = nullptr;
}

void CellTargeting::cleanPointer() {
    if (!_pointer) return;
    // The member is emptied before clean() runs, so a call that comes back here during the clean
    // finds no pointer and returns.
    const auto pointer = std::move(_pointer);
    _pointer.reset();
    pointer->clean();
}

void CellTargeting::stopListening() {
    if (_turnChangeListener) CustomEventDispatcher::instance().removeEventListener(_turnChangeListener);
    if (_remoteListener) CustomEventDispatcher::instance().removeEventListener(_remoteListener);
    // An id of 0 means not registered, which makes repeated calls harmless.
    _turnChangeListener = 0;
    _remoteListener = 0;
    _waitingForPeer = false;
}

void CellTargeting::lowerSelection() {
    // inProgress() is shared by all pointers, so the flag ensures that this object lowers it once
    // at most, and only if it raised it.
    if (!_counted) return;
    _counted = false;
    --NodePointer::inProgress();
}

}  // namespace vortalis
