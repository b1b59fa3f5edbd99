#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "engine/display/Rectangle.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/interfaces/ISkillTrigger.h"
#include "minigames/match3/utils/GridHelper.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Shape;
class Sprite;
class TouchEvent;
}  // namespace engine

namespace vortalis {

class MinigameManager;

// The cell picker of a targeted spell. For the local user it lays a touch layer over the
// screen, frames the cells that may be chosen, outlines the cell (row, range or radius) under
// the finger and reports the cell where the touch ends. For a player that is not the local
// user, for a local user that a computer plays, and when the turn's time runs out, it takes the
// best cell at once by the board's heat rule. Make it with std::make_shared: a report may lead its user to drop it.
//
// Params: "highlightData" {"type": "singleNode" | "nodeRange" | "row" | "radius", "range" 1,
// "radius" 1}, "triggerData" {"areaType": "all" | "topLine" | "bottomLine", "areaPower" 1},
// "forceClean" (true: clean right after a report), "pointerAsset" (a display object as a
// native reference; a white ring without one).
class NodePointer : public ISkillTrigger, public std::enable_shared_from_this<NodePointer> {
public:
    static constexpr std::string_view HIGHLIGHT_SINGLE_NODE = "singleNode";
    static constexpr std::string_view HIGHLIGHT_NODE_RANGE = "nodeRange";
    static constexpr std::string_view HIGHLIGHT_ROW = "row";
    static constexpr std::string_view HIGHLIGHT_RADIUS = "radius";
    static constexpr std::string_view AREA_ALL = "all";
    static constexpr std::string_view AREA_TOP_LINE = "topLine";
    static constexpr std::string_view AREA_BOTTOM_LINE = "bottomLine";

    // Cell selections under way in the battle, raised and lowered by the targeted actions:
    // while above 0 spell casts are queued instead of cast. A battle starts and ends with 0
    // (the ability registry resets it), so a selection left open by a battle that ended
    // without a turn change cannot hold back the next battle's casts.
    // Users raise and lower it in place: ++NodePointer::inProgress().
    static std::int32_t& inProgress();
    static void resetInProgress() { inProgress() = 0; }
    // Pointers shown to this device's user that wait for a choice (a tap or the time-up). A
    // computer playing the local user makes no move under one, as a user's finger cannot.
    static std::int32_t choicesAwaited() { return awaitedChoices(); }
    // Both counts as one battle keeps them.
    struct Counts {
        std::int32_t inProgress = 0;
        std::int32_t awaited = 0;
    };
    // Puts `other` in place of the counts and hands back those that were there.
    static void exchangeCounts(Counts& other) noexcept {
        std::swap(inProgress(), other.inProgress);
        std::swap(awaitedChoices(), other.awaited);
    }
    // On the battle's bus, {"nodeId"}: the cell the user chose on a pointer that waits for a
    // choice, for a device that takes its user's choices other than by touch (a replay of the
    // user's records). A cell the pointer would not let a touch choose is ignored.
    static constexpr std::string_view CELL_CHOSEN = "NODE_POINTER_CELL_CHOSEN";
    // On the battle's bus as a pointer starts to wait for its user's choice: such a device may
    // answer with CELL_CHOSEN inside the call, for a cell its user chose with the cast (as a
    // computer playing the user does, whose cell travels ahead of the cast).
    static constexpr std::string_view CHOICE_AWAITED = "NODE_POINTER_CHOICE_AWAITED";

    NodePointer(MinigameManager* minigame, engine::DisplayObjectContainer* displayLayer, const engine::Value& params = {});
    ~NodePointer() override;
    NodePointer(const NodePointer&) = delete;
    NodePointer& operator=(const NodePointer&) = delete;

    void clean() override;
    void abort() override { clean(); }
    // Stops handling touches; the layer stays on screen.
    void pause() override;
    // Handles touches again, when the trigger is shown.
    void resume() override;
    NodePtr triggerParams() const override { return _result; }
    void trigger(Callback callback) override;

    // The cell a computer player or a time-up takes: the leftmost cell of the hottest row
    // (ties: the top one), else the top-left cell; when the grid has no cell there, the first
    // cell of the board order that is not a hole. nullptr only on a board without such a cell.
    NodePtr findBestNode() const;
    // Whether a touch there may choose the cell (a grid cell that is not a hole, in the area).
    bool isAllowed(const Node* node) const;
    // The cell under a point of the display layer that may be chosen, or nullptr.
    NodePtr pointedNode(const engine::Point& point) const;
    // Handles one touch at a point of the display layer ("moved"/"hover" outline, "ended"
    // reports); the touch layer's listener calls it.
    void handleTouch(const engine::Point& point, bool ended, bool moved);
    // The outlined cells of the last drawn highlight (the whole row counts as its cells).
    const NodeList& highlightedNodes() const { return _highlighted; }
    const engine::Rectangle& gridRectangle() const { return _gridRectangle; }
    bool shown() const { return _shown; }
    const std::shared_ptr<engine::Sprite>& touchLayer() const { return _touchLayer; }

private:
    static std::int32_t& awaitedChoices();
    void stopAwaitingChoice();
    void report(const NodePtr& node);
    void timeUpHandler();
    void touchHandler(engine::TouchEvent& event);
    void drawFrame();
    void drawHighlight(const NodePtr& node);
    void drawCell(const GridHelper::GridPoint& point);
    std::uint32_t areaFirstRow() const;
    std::uint32_t areaRowCount() const;

    MinigameManager* _minigame;
    engine::DisplayObjectContainer* _displayLayer;
    const GridHelper* _grid = nullptr;
    engine::Rectangle _gridRectangle;
    std::string _highlightType;
    std::int32_t _range = 1;
    std::int32_t _radius = 1;
    std::string _areaType;
    std::int32_t _areaPower = 1;
    bool _forceClean = true;
    Callback _callback;
    NodePtr _result;
    NodeList _highlighted;
    std::shared_ptr<engine::Sprite> _touchLayer;
    std::shared_ptr<engine::Shape> _frame;
    std::shared_ptr<engine::Shape> _highlight;
    std::shared_ptr<engine::DisplayObject> _pointer;
    engine::ListenerId _touchListener = 0;
    engine::ListenerId _timeUpListener = 0;
    engine::ListenerId _choiceListener = 0;
    bool _shown = false;
    bool _awaitingChoice = false;
    bool _touchesHandled = false;
    bool _cleaned = false;
};

}  // namespace vortalis
