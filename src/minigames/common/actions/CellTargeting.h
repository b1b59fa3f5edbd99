#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class MinigameManager;
class NodePointer;

// How a targeted strike learns its cell, on either device of a battle. When this device chooses
// (its user, or the computer opponent) a cell pointer is put up; the chosen cell is announced
// as "NODE_POINTED" {nodeId}, which the battle manager relays to the peer as "pointedNode".
// When the peer's player is on turn the copy takes the peer's next pointed cell instead (one that
// came ahead of the cast, or the next "REMOTE_NODE_POINTED"), and only a cell the pointer would
// have let the peer choose. Either way a turn change before the
// choice ends the targeting without a target, so a copy still waiting when its turn is over can
// never strike on a later cast's cell.
class CellTargeting : public std::enable_shared_from_this<CellTargeting> {
public:
    using TargetHandler = std::function<void(const NodePtr& target)>;

    struct Options {
        // The pointer's "highlightData".
        engine::Value highlight = engine::Value::object();
        // Raise NodePointer::inProgress while this device points.
        bool countsAsSelection = false;
        // The pointer cleans itself after its report.
        bool pointerCleansItself = true;
        // Runs when a turn change ends the targeting before any choice.
        std::function<void()> onTurnEnded;
    };

    // onTarget runs once, with the cell (nullptr when this device's pointer found none); never
    // after a turn change before the choice, or after cancel.
    static std::shared_ptr<CellTargeting> start(MinigameManager& minigame, Options options, TargetHandler onTarget);

    CellTargeting(MinigameManager& minigame, Options options, TargetHandler onTarget);
    ~CellTargeting();
    CellTargeting(const CellTargeting&) = delete;
    CellTargeting& operator=(const CellTargeting&) = delete;

    // Ends the targeting: no target will come; the pointer (if up) goes.
    void cancel();
    // Takes the pointer down if it is still up (after the choice).
    void cleanPointer();

    bool waitingForPeer() const { return _waitingForPeer; }
    bool done() const { return _done; }
    // The pointer while it is up (tests tap it through handleTouch).
    const std::shared_ptr<NodePointer>& pointer() const { return _pointer; }

private:
    void begin();
    void onPointed();
    // Takes the peer's queued cells until one is usable.
    void takePeerCell();
    void onRemote(std::uint32_t id);
    void onTurnChange();
    void stopListening();
    void lowerSelection();
    std::shared_ptr<NodePointer> makePointer() const;

    MinigameManager* _minigame;
    Options _options;
    TargetHandler _onTarget;
    std::shared_ptr<NodePointer> _pointer;
    engine::ListenerId _turnChangeListener = 0;
    engine::ListenerId _remoteListener = 0;
    bool _counted = false;
    bool _waitingForPeer = false;
    bool _done = false;
};

}  // namespace vortalis
