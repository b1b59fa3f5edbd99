#pragma once

#include <memory>
#include <optional>

#include "engine/core/Point.h"
#include "minigames/match3/interfaces/IUserActionController.h"

namespace engine {
class Event;
class Stage;
struct Touch;
}  // namespace engine

namespace vortalis {

class IEngineSettings;

// Turns the local player's touches on gems into swap requests: a tap on a gem and then on a
// neighbour, or a drag of a gem a quarter of a cell toward a neighbour. It only raises
// "swapBlocks" on the engine's dispatcher; the board decides. The computer opponent and the
// replay of a peer's moves raise the same request without passing through here.
//
// It listens to each clickable gem and to the whole stage the gem layer is on; a touch on a gem
// reaches the gem's listener first, then the stage's. Both look only at the first touch an event
// carries. Gems hold its listeners weakly, so it must be owned by a std::shared_ptr.
class DefaultActionController : public IUserActionController,
                                public std::enable_shared_from_this<DefaultActionController> {
public:
    // The share of the distance between two cells a dragged gem must travel toward its neighbour.
    static constexpr double DRAG_TRESHOILD = 0.25;
    // Stage units around the touch's start within which a finger is not dragging.
    static constexpr double DRAG_DEAD_ZONE = 5;

    void init() override {}
    void makeClickable(const BlockList& blocks) override;
    void makeUnclickable(const BlockList& blocks, bool overrideBlocking = false) override;
    void clean() override;
    void lock() override {
        _locked = true;
        setHovered(nullptr);
    }
    void unlock() override { _locked = false; }
    bool locked() const { return _locked; }
    bool noBlockingLogic() const override { return _noBlockingLogic; }
    void setNoBlockingLogic(bool value) override { _noBlockingLogic = value; }
    void setEngine(IGameEngine* engine) override { _engine = engine; }

    // Gems move the other way: a tap swaps the selection with the gem beyond it, a drag pulls
    // the neighbour on the far side.
    bool reverseSwap() const { return _reverseSwap; }
    void setReverseSwap(bool reverse) { _reverseSwap = reverse; }

    // Kept by the contract and called by no one.
    void updateTimeStamp() {}
    void blockClickedHandler(engine::Event&) {}
    void blockClicksHandler(engine::Event&) {}
    void unblockClicksHandler(engine::Event&) {}

    const BlockPtr& selection() const { return _selection; }
    const BlockPtr& dragPartner() const { return _dragPartner; }
    // The gem the pointer rests on, lit while it could be picked; none while locked.
    const BlockPtr& hovered() const { return _hovered; }

private:
    void onBlockTouchHandler(engine::Event& event);
    void onStageTouchHandler(engine::Event& event);
    void listenToStage();
    void stopListeningToStage();

    void touchBegan(const BlockPtr& block);
    void tap(const BlockPtr& block, const BlockPtr& selection);
    void drag(const engine::Point& point);
    // Displaces the selection and the partner by the finger's travel; the share of the way.
    double displace(const engine::Point& point);
    bool swapTest(const BlockPtr& a, const BlockPtr& b) const;
    bool blockCheck(const BlockPtr& block) const;
    void select(const BlockPtr& block);
    void clearSelection(const BlockPtr& block);
    void setHovered(const BlockPtr& block);
    void putBack();
    void raiseSwap(const BlockPtr& first, const BlockPtr& second, bool withTime);

    IEngineSettings* settings() const;

    IGameEngine* _engine = nullptr;
    BlockPtr _selection;
    BlockPtr _dragPartner;
    BlockPtr _hovered;
    std::optional<engine::Point> _beginPoint;
    engine::Point _lastMovePoint;
    std::weak_ptr<engine::Stage> _stage;
    bool _touchOnBlock = false;
    bool _locked = false;
    bool _reverseSwap = false;
    bool _noBlockingLogic = true;
};

}  // namespace vortalis
