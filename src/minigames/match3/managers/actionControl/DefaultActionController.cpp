/*
 * Touches become swap requests along two paths that share the selected gem and the point where the
 * press began. A press on a gem selects it or, with a gem already selected, goes through the tap
 * rules. Moves seen by the stage slide the selection and a neighbour toward each other until the
 * drag is long enough. Both paths end in one swap event on the engine's dispatcher. The engine
 * must be set before gems are made clickable, because the stage is found through its settings.
 */
#include "minigames/match3/managers/actionControl/DefaultActionController.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "engine/display/Stage.h"
#include "engine/display/TouchEvent.h"
#include "minigames/match3/data/BlockProperties.h"
#include "minigames/match3/events/Match3LogicEvent.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IDisplayManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/actionControl/ParameterNames.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/match3/managers/objects/NodeProperties.h"
#include "minigames/match3/managers/objects/Path.h"
#include "minigames/match3/utils/FreeMovesMode.h"
#include "minigames/match3/utils/GridHelper.h"

namespace vortalis {

namespace {

// Undoes a drag's displacement; null is ignored, so an empty selection or partner may be passed.
void putBackAtCell(const BlockPtr& block) {
    if (block) block->setPosition(block->coordinates().x, block->coordinates().y);
}

}  // namespace

IEngineSettings* DefaultActionController::settings() const { return _engine ? _engine->engineSettings() : nullptr; }

// ---- Clickable gems and the stage -----------------------------------------------------------

void DefaultActionController::makeClickable(const BlockList& blocks) {
    // A finger still down from before cannot drag until it presses a gem again.
    _touchOnBlock = false;
    for (const BlockPtr& block : blocks) {
        if (!block || block->hasProperty(BlockProperties::STATIC)) continue;
        // The selection ends with it; a selected gem that is not among these is unmarked too,
        // or it would stay scaled up and frozen with nothing selected.
        if (_selection && _selection != block) _selection->unSelect();
        clearSelection(block);
        block->setTouchable(true);
        block->addEventListener(engine::TouchEvent::TOUCH, shared_from_this(),
                                &DefaultActionController::onBlockTouchHandler);
    }
    listenToStage();
}

// Putting back comes before clearing, since it finds the displaced gem through the selection.
// Hover, displacement and selection are undone in any case; listeners and touchability change only
// when the no-blocking flag is off or overridden.
void DefaultActionController::makeUnclickable(const BlockList& blocks, bool overrideBlocking) {
    setHovered(nullptr);
    putBack();
    // A copy is passed because clearSelection empties the member before it unmarks its argument.
    if (_selection) clearSelection(BlockPtr(_selection));
    if (_noBlockingLogic && !overrideBlocking) return;
    stopListeningToStage();
    for (const BlockPtr& block : blocks) {
        if (!block) continue;
        block->removeEventListener(engine::TouchEvent::TOUCH, this, &DefaultActionController::onBlockTouchHandler);
        block->setTouchable(false);
    }
}

void DefaultActionController::clean() {
    setHovered(nullptr);
    stopListeningToStage();
    if (BlockPtr selected = std::move(_selection)) selected->clean();
    _selection.reset();
    _beginPoint.reset();
    _engine = nullptr;
}

// Follows the gem layer to the stage it is on now. A stage already listened to is not registered
// again, and a new one replaces the old. With a link of the chain missing, the present listening
// stays as it is.
void DefaultActionController::listenToStage() {
    IEngineSettings* record = settings();
    const IDisplayManager* display = record ? record->displayManager().get() : nullptr;
    engine::Stage* stage = display && display->layer() ? display->layer()->stage() : nullptr;
    if (!stage) return;
    if (_stage.lock().get() == stage) return;
    stopListeningToStage();
    auto shared = std::static_pointer_cast<engine::Stage>(stage->shared_from_this());
    shared->addEventListener(engine::TouchEvent::TOUCH, shared_from_this(),
                             &DefaultActionController::onStageTouchHandler);
    _stage = shared;
}

void DefaultActionController::stopListeningToStage() {
    if (auto stage = _stage.lock())
        stage->removeEventListener(engine::TouchEvent::TOUCH, this, &DefaultActionController::onStageTouchHandler);
    _stage.reset();
}

// ---- Touches --------------------------------------------------------------------------------

void DefaultActionController::onBlockTouchHandler(engine::Event& event) {
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
    auto* gem = event.currentTargetAs<IBlock>();
    if (!touchEvent || !gem) return;
    const engine::Touch* touch = touchEvent->getTouch(*gem);
    if (_locked) {
        setHovered(nullptr);
        return;
    }
    // A touch event without a touch on the gem: the pointer has left it.
    if (!touch) {
        if (_hovered.get() == gem) setHovered(nullptr);
        return;
    }
    if (touch->phase == engine::TouchPhase::Hover) {
        auto hovered = std::dynamic_pointer_cast<IBlock>(gem->shared_from_this());
        setHovered(blockCheck(hovered) && !hovered->isFrozen() ? hovered : nullptr);
        return;
    }
    setHovered(nullptr);
    if (touch->phase == engine::TouchPhase::Began) {
        touchBegan(std::dynamic_pointer_cast<IBlock>(gem->shared_from_this()));
    } else if (touch->phase == engine::TouchPhase::Ended) {
        _touchOnBlock = false;
    }
}

void DefaultActionController::onStageTouchHandler(engine::Event& event) {
    if (_locked) return;
    auto* touchEvent = dynamic_cast<engine::TouchEvent*>(&event);
    auto* stage = event.currentTargetAs<engine::DisplayObject>();
    if (!touchEvent || !stage) return;
    const engine::Touch* touch = touchEvent->getTouch(*stage);
    if (!touch) return;
    const engine::Point point{touch->globalX, touch->globalY};
    switch (touch->phase) {
        case engine::TouchPhase::Began: _beginPoint = point; break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Hover:
            _lastMovePoint = point;
            drag(point);
            break;
        // The other phases, the end of a touch among them, return displaced gems but keep the
        // selection for a later tap.
        default: putBack(); break;
    }
}

void DefaultActionController::touchBegan(const BlockPtr& block) {
    if (!block) return;
    _touchOnBlock = true;
    if (!block->selectable()) return;
    // Announced before the selection changes, and the selection is read only afterwards, so a
    // listener that clears it is respected.
    if (IGameEngine* engine = _engine; engine && engine->eventDispatcher()) {
        const auto dispatcher = engine->eventDispatcher();
        Match3LogicEvent interaction(Match3LogicEvent::USER_INTERACTION);
        interaction.addParameter(ParameterNames::BLOCK, block);
        dispatcher->dispatchEvent(interaction);
    }
    if (!_selection) {
        select(block);
    } else {
        // tap clears the selection and still needs the gem for the swap, so it gets its own copy.
        tap(block, BlockPtr(_selection));
    }
}

// The highlight changes only here, which pairs each mouseOver with a later mouseOut; null just
// ends the highlight.
void DefaultActionController::setHovered(const BlockPtr& block) {
    if (block == _hovered) return;
    if (_hovered) _hovered->mouseOut();
    _hovered = block;
    if (_hovered) _hovered->mouseOver();
}

// ---- Taps -----------------------------------------------------------------------------------

void DefaultActionController::tap(const BlockPtr& block, const BlockPtr& selection) {
    putBack();
    if (block == selection) {
        clearSelection(selection);
        return;
    }
    // No swap is possible between the two, so the selection moves to the tapped gem, or ends if
    // that gem cannot be picked.
    if (!swapTest(block, selection)) {
        clearSelection(selection);
        if (blockCheck(block)) {
            select(block);
        } else {
            block->unSelect();
        }
        return;
    }
    BlockPtr first = block;
    if (_reverseSwap) {
        // The gem on the far side of the selection, away from the tapped one: M = 2P - B.
        const IEngineSettings* record = settings();
        const GridHelper* grid = record ? &record->gridHelper() : nullptr;
        const auto from = grid ? grid->gridPointOf(selection->parentNode()) : std::nullopt;
        const auto toward = grid ? grid->gridPointOf(block->parentNode()) : std::nullopt;
        if (!from || !toward) {
            clearSelection(selection);
            return;
        }
        // With the selection at column 3, row 4 and the tapped gem at column 4, row 4, this gives
        // column 2, row 4. From column 0 a tap on column 1 gives -1, which is off the grid, and
        // the selection ends without a swap.
        const int column = 2 * from->x - toward->x;
        const int row = 2 * from->y - toward->y;
        if (!grid->validateGridXY(column, row)) {
            clearSelection(selection);
            return;
        }
        const NodePtr& beyond = grid->grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
        if (beyond) {
            BlockPtr gem = beyond->block();
            clearSelection(selection);
            if (!gem) return;
            first = std::move(gem);
        }
        // No cell there at all: the tapped gem stays the partner and the selection is kept.
    } else {
        clearSelection(selection);
    }
    raiseSwap(first, selection, false);
}

// Free moves, set globally or in the settings, let any two gems that pass blockCheck swap;
// otherwise their cells need a joining edge that allows it.
bool DefaultActionController::swapTest(const BlockPtr& a, const BlockPtr& b) const {
    if (!blockCheck(a) || !blockCheck(b)) return false;
    const IEngineSettings* record = settings();
    if (FreeMovesMode::enabled || (record && record->freeMoves())) return true;
    const ILogicManager* logic = record ? record->logicManager().get() : nullptr;
    const Path* edge = logic ? logic->getPathBetweenNodes(a->parentNode(), b->parentNode()) : nullptr;
    return edge && edge->swapAndMatch();
}

// The gem and its cell can each forbid movement, and either is enough. Null gems and gems without
// a cell give false, so callers need not test for them first.
bool DefaultActionController::blockCheck(const BlockPtr& block) const {
    if (!block) return false;
    const Node* cell = block->parentNode();
    return cell && !cell->locked() && block->selectable() && !block->hasProperty(BlockProperties::BLOCK_MOVEMENT) &&
           !cell->getProperty(NodeProperties::BLOCK_MOVEMENT);
}

// ---- Drags ----------------------------------------------------------------------------------

void DefaultActionController::drag(const engine::Point& point) {
    // Hovers come through here too; without a press on a gem they stop at this test.
    if (!_touchOnBlock || !_beginPoint || !blockCheck(_selection)) return;
    const double dx = point.x - _beginPoint->x;
    const double dy = point.y - _beginPoint->y;
    // An offset of (3, 3) is about 4.2 units and still no drag; (3, 4) is exactly 5 and counts as
    // one. Coming back inside the zone abandons the partner.
    if (std::hypot(dx, dy) < DRAG_DEAD_ZONE) {
        putBack();
        _dragPartner.reset();
        return;
    }
    const IEngineSettings* record = settings();
    if (!record) return;
    const GridHelper& grid = record->gridHelper();
    const auto at = grid.gridPointOf(_selection->parentNode());
    if (!at) return;

    // y grows downward, so -90 degrees is straight up. The four diagonals go to the vertical
    // neighbours (-135 included, which the sectors leave open).
    const double angle = std::atan2(dy, dx) * 180 / std::numbers::pi;
    // In reverse mode the neighbour is taken from the opposite side: a pull to the right from
    // column 3 picks column 2 instead of 4.
    const int step = _reverseSwap ? -1 : 1;
    int column = at->x;
    int row = at->y;
    if (angle > -45 && angle < 45) {
        column += step;
    } else if (angle >= -135 && angle <= -45) {
        row -= step;
    } else if (angle >= 45 && angle <= 135) {
        row += step;
    } else {
        column -= step;
    }
    NodePtr target;
    if (grid.validateGridXY(column, row))
        target = grid.grid()[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];

    // The finger has turned toward another cell, or the partner has left its own. Both gems go
    // back, and a new partner is chosen at a later move.
    if (_dragPartner && (!target || target->block() != _dragPartner)) {
        putBack();
        _dragPartner.reset();
        return;
    }
    if (target) {
        const BlockPtr& gem = target->block();
        if (blockCheck(gem) && !gem->isFrozen()) _dragPartner = gem;
    }
    if (!_dragPartner) {
        putBackAtCell(_selection);
        return;
    }
    if (displace(point) >= DRAG_TRESHOILD) raiseSwap(BlockPtr(_dragPartner), BlockPtr(_selection), true);
}

// Moves the two gems toward each other along the line between their cells. Take cells at x 100 and
// 160 with the finger 30 to the right, not reversed: the share 0.5 is capped, so travel is 15, the
// gems are drawn at 115 and 145, and 0.25 is returned, just enough to raise the swap.
double DefaultActionController::displace(const engine::Point& point) {
    const Node* selectionCell = _selection->parentNode();
    const Node* partnerCell = _dragPartner->parentNode();
    if (!selectionCell || !partnerCell) {
        putBack();
        _dragPartner.reset();
        return 0;
    }
    const double direction = _reverseSwap ? -1 : 1;
    const engine::Point from = selectionCell->position();
    const engine::Point to = partnerCell->position();
    const bool vertical = from.x == to.x;
    // Signed, so that travel toward a partner on the left or above, where both values are
    // negative, still gives a positive share.
    const double distance = vertical ? to.y - from.y : to.x - from.x;
    double travel = direction * (vertical ? point.y - _beginPoint->y : point.x - _beginPoint->x);
    // Capped toward the partner only: travel away from it is shown as it is.
    if (travel / distance > DRAG_TRESHOILD) travel = distance * DRAG_TRESHOILD;
    if (vertical) {
        _selection->setPosition(from.x, from.y + travel);
        _dragPartner->setPosition(to.x, to.y - travel);
    } else {
        _selection->setPosition(from.x + travel, from.y);
        _dragPartner->setPosition(to.x - travel, to.y);
    }
    return travel / distance;
}

// ---- Selection ------------------------------------------------------------------------------

void DefaultActionController::select(const BlockPtr& block) {
    if (!blockCheck(block)) return;
    block->select();
    _selection = block;
    // A touch that began on the gem moves this to its own position right after.
    _beginPoint = _lastMovePoint;
}

// The argument must not be a reference to the selection member, which is emptied before the gem is
// unmarked. It may be another gem or null. Without a begin point no drag goes on.
void DefaultActionController::clearSelection(const BlockPtr& block) {
    _beginPoint.reset();
    _selection.reset();
    if (block) block->unSelect();
}

void DefaultActionController::putBack() {
    putBackAtCell(_selection);
    putBackAtCell(_dragPartner);
}

void DefaultActionController::raiseSwap(const BlockPtr& first, const BlockPtr& second, bool withTime) {
    if (!_engine || !_engine->eventDispatcher()) return;
    const auto dispatcher = _engine->eventDispatcher();
    Match3LogicEvent swap(Match3LogicEvent::SWAP_BLOCKS);
    swap.addParameter(ParameterNames::BLOCKS_TO_SWAP, std::make_shared<BlockList>(BlockList{first, second}));
    // Only drags carry this key, with NaN for its value; after a tap it is absent.
    if (withTime) swap.addParameter(ParameterNames::BLOCKS_TO_SWAP_TIME, std::numeric_limits<double>::quiet_NaN());
    dispatcher->dispatchEvent(swap);
}

}  // namespace vortalis
