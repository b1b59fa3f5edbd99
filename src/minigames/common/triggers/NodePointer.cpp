/*
 * Lets the current player choose one board cell and hands it to a callback. trigger either answers
 * at once for a computer or shows a touch layer and waits; a finished touch on a cell, a
 * chosen-cell event and the time-up all end in report, which stores the result, runs the callback
 * and, if so configured, cleans up. Touch points, the frame and the highlights share one rectangle
 * in the display layer's coordinates. clean is final: a cleaned pointer cannot be triggered again.
 */
#include "minigames/common/triggers/NodePointer.h"

#include <algorithm>
#include <cmath>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Graphics.h"
#include "engine/display/Sprite.h"
#include "engine/display/TouchEvent.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "minigames/MinigameManager.h"
#include "minigames/events/GameplayEvent.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/interfaces/IGameEngine.h"
#include "minigames/match3/interfaces/ILogicManager.h"
#include "minigames/match3/managers/objects/Node.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

std::int32_t& NodePointer::inProgress() {
    static std::int32_t selections = 0;
    return selections;
}

std::int32_t& NodePointer::awaitedChoices() {
    static std::int32_t awaited = 0;
    return awaited;
}

// The flag makes repeated calls harmless: report and then clean both come here, yet the shared
// count goes from 1 to 0 and not to -1.
void NodePointer::stopAwaitingChoice() {
    if (!_awaitingChoice) return;
    _awaitingChoice = false;
    --awaitedChoices();
}

namespace {
constexpr std::uint32_t TOUCH_LAYER_COLOR = 0xFFCCCC;
constexpr std::uint32_t FRAME_COLOR = 0xFFFFFF;
constexpr double FRAME_ALPHA = 0.7;
constexpr double FRAME_THICKNESS = 4;
constexpr double FRAME_CORNER_RADIUS = 15;
constexpr std::uint32_t HIGHLIGHT_COLOR = 0xCCCCCC;
constexpr double HIGHLIGHT_THICKNESS = 3;
constexpr double HIGHLIGHT_CORNER_RADIUS = 3;
constexpr double HIGHLIGHT_INSET = 5;
constexpr double POINTER_RADIUS = 25;
constexpr double POINTER_THICKNESS = 2;

IEngineSettings* settingsOf(MinigameManager* minigame) {
    IGameEngine* engine = minigame ? minigame->engine() : nullptr;
    return engine ? engine->engineSettings() : nullptr;
}
}  // namespace

NodePointer::NodePointer(MinigameManager* minigame, engine::DisplayObjectContainer* displayLayer,
                         const engine::Value& params)
    : _minigame(minigame), _displayLayer(displayLayer) {
    // Absent settings fall back to a single-cell highlight, the whole board as area, and cleaning
    // after the first report.
    const engine::Value highlight = DataUtils::safeValue(params, "highlightData", engine::Value::object());
    _highlightType = DataUtils::safeValue(highlight, "type", HIGHLIGHT_SINGLE_NODE).toText();
    _range = DataUtils::safeValue(highlight, "range", 1).toInt32();
    _radius = DataUtils::safeValue(highlight, "radius", 1).toInt32();
    const engine::Value area = DataUtils::safeValue(params, "triggerData", engine::Value::object());
    _areaType = DataUtils::safeValue(area, "areaType", AREA_ALL).toText();
    _areaPower = DataUtils::safeValue(area, "areaPower", 1).toInt32();
    _forceClean = DataUtils::safeValue(params, "forceClean", true).toBoolean();

    IEngineSettings* settings = settingsOf(_minigame);
    if (settings) {
        _grid = &settings->gridHelper();
        const NodeList& nodes = settings->nodesList();
        auto first = nodes.empty() ? std::nullopt : _grid->gridPointOf(nodes.front().get());
        if (first) {
            // The board's corner is worked back from the first node's centre. If that node is in
            // column 1, row 0 with its centre at (150, 80) and cells are 64 wide, the corner is
            // (150 - 64 - 32, 80 - 32) = (54, 48). Without nodes the rectangle is left as it was.
            engine::Point centre = nodes.front()->globalPosition();
            if (_displayLayer) centre = _displayLayer->globalToLocal(centre);
            const double cell = _grid->gridCellSize();
            _gridRectangle = engine::Rectangle{centre.x - first->x * cell - cell / 2, centre.y - first->y * cell - cell / 2,
                                               _grid->gridWidth() * cell, _grid->gridHeight() * cell};
        }
    }

    _touchLayer = engine::Sprite::create();
    auto background = engine::Shape::create();
    // Alpha 0 keeps this sheet invisible while it spans the whole layout; the frame, highlight and
    // pointer placed on it are not touchable, so they do not take touches from it.
    background->graphics().beginFill(TOUCH_LAYER_COLOR, 0);
    background->graphics().drawRect(0, 0, LayoutHelper::getWidth(), LayoutHelper::getHeight());
    background->graphics().endFill();
    _touchLayer->addChild(background);
    _frame = engine::Shape::create();
    _frame->setTouchable(false);
    drawFrame();
    _touchLayer->addChild(_frame);
    _highlight = engine::Shape::create();
    _highlight->setTouchable(false);
    _touchLayer->addChild(_highlight);
    _pointer = DataUtils::safeValue(params, "pointerAsset").native<engine::DisplayObject>();
    if (!_pointer) {
        auto ring = engine::Shape::create();
        ring->graphics().lineStyle(POINTER_THICKNESS, 0xFFFFFF);
        ring->graphics().drawCircle(0, 0, POINTER_RADIUS);
        _pointer = ring;
    }
    _pointer->setTouchable(false);
    _pointer->setVisible(false);
    _touchLayer->addChild(_pointer);
}

NodePointer::~NodePointer() { clean(); }

// Starts a choice. For a computer the callback runs inside this call, before any layer or listener
// is set up. Otherwise the layer is shown, the waiting count is raised, the listeners are added
// and only then is the choice announced, so an answer given during the announcement finds
// everything in place.
void NodePointer::trigger(Callback callback) {
    if (_cleaned) return;
    _callback = std::move(callback);
    PlayerManager* players = _minigame ? _minigame->playerManager() : nullptr;
    std::shared_ptr<Player> current = players ? players->currentPlayer() : nullptr;
    // A computer chooses at once, for its own player and for a user it plays for: left to the
    // time-up, its user's turn would stand idle where the computer's own never does.
    if (!current || !current->userControlled() || current->AIController()) {
        report(findBestNode());
        return;
    }
    if (_displayLayer) _displayLayer->addChild(_touchLayer);
    _shown = true;
    _awaitingChoice = true;
    ++awaitedChoices();
    resume();
    // Plain `this`: clean, which the destructor runs too, removes the listener.
    if (_timeUpListener) CustomEventDispatcher::instance().removeEventListener(_timeUpListener);
    _timeUpListener =
        CustomEventDispatcher::instance().addEventListener(GameplayEvent::TIME_UP, [this]() { timeUpHandler(); });
    if (_choiceListener) CustomEventDispatcher::instance().removeEventListener(_choiceListener);
    // A cell can also be named by its node id. An id that matches no node, or a node outside the
    // allowed area, is ignored and the choice stays open. The loop returns straight after report,
    // since the callback may have cleaned this pointer.
    _choiceListener = CustomEventDispatcher::instance().addEventListener(CELL_CHOSEN, [this](engine::Event& event) {
        const double id = DataUtils::safeValue(event.data(), "nodeId", -1).toNumber();
        IEngineSettings* settings = settingsOf(_minigame);
        if (_cleaned || !settings) return;
        for (const NodePtr& node : settings->nodesList()) {
            if (node && static_cast<double>(node->id()) == id && isAllowed(node.get())) {
                report(node);
                return;
            }
        }
    });
    {
        // The answer may lead the user to drop this pointer.
        const std::shared_ptr<NodePointer> keepAlive = weak_from_this().lock();
        CustomEventDispatcher::instance().dispatchEventWith(CHOICE_AWAITED);
        // An answer during the dispatch has already run the callback; going on to the timer check
        // could report a second time.
        if (_cleaned || !_awaitingChoice) return;
    }
    IHud* hud = _minigame ? _minigame->hud() : nullptr;
    ITurnTimer* timer = hud ? hud->timer() : nullptr;
    // Out as the timer reads it, whose time-up ends the turn: exactly no time left is not out
    // yet, and the time-up that follows chooses then. The turn's time as it stands: right after
    // a turn's start the latest advance's figure is still the turn before's, which may have run out.
    if (timer && timer->timeRunOut()) report(findBestNode());
}

void NodePointer::timeUpHandler() {
    if (!_cleaned) report(findBestNode());
}

// Stops touches only: the time-up and chosen-cell listeners go on and can still end the choice.
void NodePointer::pause() {
    if (_touchListener) _touchLayer->removeEventListener(_touchListener);
    _touchListener = 0;
    _touchesHandled = false;
}

void NodePointer::resume() {
    // Does nothing before trigger has shown the layer, and the flag keeps a second call from
    // adding a second touch listener.
    if (!_shown || _cleaned || _touchesHandled) return;
    _touchesHandled = true;
    _touchListener = _touchLayer->addEventListener(engine::TouchEvent::TOUCH,
                                                   [this](engine::TouchEvent& event) { touchHandler(event); });
}

void NodePointer::touchHandler(engine::TouchEvent& event) {
    const engine::Touch* touch = event.getTouch(*_touchLayer);
    if (!touch) return;
    // The point must be in the same coordinates as the grid rectangle, which the constructor
    // converted for the display layer; without a layer both stay global.
    engine::Point point = _displayLayer ? touch->getLocation(*_displayLayer) : engine::Point{touch->globalX, touch->globalY};
    bool moved = touch->phase == engine::TouchPhase::Moved || touch->phase == engine::TouchPhase::Hover;
    handleTouch(point, touch->phase == engine::TouchPhase::Ended, moved);
}

// The pointer follows the touch even off the board, while the old highlight is erased first, so
// leaving the board leaves none behind. report comes last because it may clean the pointer.
void NodePointer::handleTouch(const engine::Point& point, bool ended, bool moved) {
    if (_cleaned) return;
    _pointer->setVisible(true);
    _pointer->setX(point.x);
    _pointer->setY(point.y);
    _highlight->graphics().clear();
    _highlighted.clear();
    NodePtr node = pointedNode(point);
    if (!node) return;
    if (moved) drawHighlight(node);
    if (ended) report(node);
}

// Left and top edges belong to the board, right and bottom ones do not. With the corner at x = 54
// and 64-wide cells, a touch at 200 gives 146 / 64 = 2.28, so column 2. The grid is indexed column
// first.
NodePtr NodePointer::pointedNode(const engine::Point& point) const {
    if (!_grid || _grid->gridCellSize() <= 0) return nullptr;
    const engine::Rectangle& area = _gridRectangle;
    if (point.x < area.x || point.y < area.y || point.x >= area.x + area.width || point.y >= area.y + area.height) {
        return nullptr;
    }
    const double cell = _grid->gridCellSize();
    int x = static_cast<int>(std::floor((point.x - area.x) / cell));
    int y = static_cast<int>(std::floor((point.y - area.y) / cell));
    if (!_grid->validateGridXY(x, y)) return nullptr;
    const NodePtr& node = _grid->grid()[x][y];
    return isAllowed(node.get()) ? node : nullptr;
}

// With a power of 2 on 8 rows, the top area takes rows 0 and 1, and the bottom one rows 6 and 7,
// as 8 - 1 - 6 = 1 is below 2. Any other area type allows the whole board except holes.
bool NodePointer::isAllowed(const Node* node) const {
    if (!node || !_grid || node->dontFill()) return false;
    auto point = _grid->gridPointOf(node);
    if (!point) return false;
    std::int64_t row = point->y;
    if (_areaType == AREA_TOP_LINE) return row < _areaPower;
    if (_areaType == AREA_BOTTOM_LINE) return _grid->gridHeight() - 1 - row < _areaPower;
    return true;
}

// Clamped so the frame stays on the board: on 8 rows a power of 12 gives 8 and -1 gives 0.
std::uint32_t NodePointer::areaRowCount() const {
    std::int32_t height = _grid ? _grid->gridHeight() : 0;
    if (_areaType != AREA_TOP_LINE && _areaType != AREA_BOTTOM_LINE) return static_cast<std::uint32_t>(height);
    return static_cast<std::uint32_t>(std::clamp(_areaPower, 0, height));
}

std::uint32_t NodePointer::areaFirstRow() const {
    if (_areaType != AREA_BOTTOM_LINE || !_grid) return 0;
    return static_cast<std::uint32_t>(_grid->gridHeight()) - areaRowCount();
}

void NodePointer::drawFrame() {
    _frame->graphics().clear();
    if (!_grid) return;
    const double cell = _grid->gridCellSize();
    _frame->graphics().lineStyle(FRAME_THICKNESS, FRAME_COLOR, FRAME_ALPHA);
    _frame->graphics().drawRoundRect(_gridRectangle.x, _gridRectangle.y + areaFirstRow() * cell, _gridRectangle.width,
                                     areaRowCount() * cell, FRAME_CORNER_RADIUS * 2);
}

// The inset is taken off both sides, so a 64-wide cell gets a 54-wide outline. Callers must have a
// grid, since none is checked for here.
void NodePointer::drawCell(const GridHelper::GridPoint& point) {
    const double cell = _grid->gridCellSize();
    _highlight->graphics().drawRoundRect(_gridRectangle.x + point.x * cell + HIGHLIGHT_INSET,
                                         _gridRectangle.y + point.y * cell + HIGHLIGHT_INSET, cell - 2 * HIGHLIGHT_INSET,
                                         cell - 2 * HIGHLIGHT_INSET, HIGHLIGHT_CORNER_RADIUS * 2);
}

void NodePointer::drawHighlight(const NodePtr& node) {
    auto pointed = _grid->gridPointOf(node.get());
    if (!pointed) return;
    _highlight->graphics().lineStyle(HIGHLIGHT_THICKNESS, HIGHLIGHT_COLOR);
    // A row is drawn as one long outline: 8 cells of 64 give 512 - 10 = 502. The cells are still
    // collected singly, holes included, and only empty grid slots are skipped.
    if (_highlightType == HIGHLIGHT_ROW) {
        const double cell = _grid->gridCellSize();
        _highlight->graphics().drawRoundRect(_gridRectangle.x + HIGHLIGHT_INSET,
                                             _gridRectangle.y + pointed->y * cell + HIGHLIGHT_INSET,
                                             cell * _grid->gridWidth() - 2 * HIGHLIGHT_INSET, cell - 2 * HIGHLIGHT_INSET,
                                             HIGHLIGHT_CORNER_RADIUS * 2);
        for (int x = 0; x < _grid->gridWidth(); ++x) {
            if (const NodePtr& cellNode = _grid->grid()[x][pointed->y]) _highlighted.push_back(cellNode);
        }
        return;
    }
    NodeList cells;
    if (_highlightType == HIGHLIGHT_NODE_RANGE) {
        cells = _grid->findNodesInRangeFrom(node, _range);
    } else if (_highlightType == HIGHLIGHT_RADIUS) {
        IEngineSettings* settings = settingsOf(_minigame);
        if (settings && settings->logicManager()) cells = settings->logicManager()->getRadius(node, _radius);
    } else {
        cells.push_back(node);
    }
    for (const NodePtr& cell : cells) {
        auto point = cell ? _grid->gridPointOf(cell.get()) : std::nullopt;
        if (!point) continue;
        drawCell(*point);
        _highlighted.push_back(cell);
    }
}

NodePtr NodePointer::findBestNode() const {
    if (_grid) {
        if (NodePtr best = _grid->findBestNode(-1, 1)) return best;
    }
    // A grid without a cell at its top-left corner and no heat anywhere: the users expect a
    // cell, so take the first one that can hold a gem.
    if (IEngineSettings* settings = settingsOf(_minigame)) {
        for (const NodePtr& node : settings->nodesList()) {
            if (node && !node->dontFill()) return node;
        }
    }
    // Callers pass this null on to report, which still runs the callback, with an empty result.
    return nullptr;
}

// The waiting count drops and the result is stored before the callback, which can therefore rely
// on both. With forced cleaning the result is emptied right afterwards, so it must be read inside
// the callback.
void NodePointer::report(const NodePtr& node) {
    // The callback may lead the user to drop this trigger; stay alive until the report ends.
    std::shared_ptr<NodePointer> keepAlive = weak_from_this().lock();
    stopAwaitingChoice();
    _result = node;
    // Run from a copy: the callback may call clean, which empties _callback while it would still
    // be executing.
    Callback callback = _callback;
    if (callback) callback();
    if (_forceClean) clean();
}

void NodePointer::clean() {
    if (_cleaned) return;
    // Set first, so that a call coming back in during the steps below returns at once.
    _cleaned = true;
    stopAwaitingChoice();
    if (_timeUpListener) CustomEventDispatcher::instance().removeEventListener(_timeUpListener);
    _timeUpListener = 0;
    if (_choiceListener) CustomEventDispatcher::instance().removeEventListener(_choiceListener);
    _choiceListener = 0;
    pause();
    if (_highlight) _highlight->graphics().clear();
    _highlighted.clear();
    if (_touchLayer) _touchLayer->removeFromParent();
    _shown = false;
    _callback = nullptr;
    _result = nullptr;
    _minigame = nullptr;
}

}  // namespace vortalis
