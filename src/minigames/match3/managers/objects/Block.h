#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/DelayedCall.h"
#include "engine/animation/Tween.h"
#include "minigames/match3/interfaces/IBlock.h"

namespace vortalis {

// The one gem class. Its rules (record, properties, cell and order number, selection, the
// destroy sequence, pause and reset) are here; every timed step runs on the gameplay clock.
class Block : public IBlock {
public:
    // Seconds of the destroy animations (ten times as long in slow mode).
    static constexpr double DESTROY_FADE_TIME = 0.2;
    static constexpr double DESTROY_FLY_TIME = 0.22;
    static constexpr double SELECT_SCALE = 1.15;
    static constexpr double SELECT_TIME = 0.1;
    // The global bus event of a gem that fades out: "position" (stage point), "type".
    static constexpr std::string_view BLOCK_DESTROY_EFFECT = "BLOCK_DESTROY_EFFECT";

    Block();
    ~Block() override;

    const engine::Point& coordinates() const override { return _coordinates; }
    void setCoordinates(const engine::Point& coordinates) override { _coordinates = coordinates; }
    engine::Point globalCoordinates() const override;
    const std::shared_ptr<engine::DisplayObject>& graphic() const override { return _graphic; }
    bool isType(std::string_view type) const override;
    const std::string& type() const override;
    bool selectable() const override { return _selectable; }
    bool destroyable() const override { return _destroyable; }
    void setDestroyable(bool destroyable) override { _destroyable = destroyable; }
    const engine::Point& swapDirection() const override { return _swapDirection; }
    void setSwapDirection(const engine::Point& direction) override { _swapDirection = direction; }
    void freeze() override;
    void unfreeze() override;
    bool isFrozen() const override { return _frozen; }
    bool isCloud() const override { return false; }
    void init(std::shared_ptr<engine::DisplayObject> image, const engine::Point& coordinates, IEngineSettings* settings,
              std::shared_ptr<BlockData> data) override;
    void destroying() override;
    void mouseOver() override {}
    void mouseOut() override {}
    void changeType(std::shared_ptr<BlockData> data, std::shared_ptr<engine::DisplayObject> image = nullptr) override;
    void poolClean() override;
    void clean() override;
    const std::shared_ptr<engine::DisplayObjectContainer>& overClip() const override { return _overClip; }
    const std::shared_ptr<engine::DisplayObjectContainer>& underClip() const override { return _underClip; }
    void select() override;
    void unSelect() override;
    Node* parentNode() const override;
    void setParentNode(Node* node) override;
    int generatorId() const override { return _generatorId; }
    void setGeneratorId(int id) override { _generatorId = id; }
    int armorLevel() const override { return _armorLevel; }
    void setArmorLevel(int level) override { _armorLevel = level; }
    const std::optional<engine::Point>& destroyTargetPosition() const override { return _destroyTargetPosition; }
    void setDestroyTargetPosition(std::optional<engine::Point> position) override { _destroyTargetPosition = position; }
    void pause() override;
    void resume() override;
    void addHint(const engine::Point& direction = {}) override;
    void removeHint() override;
    engine::Value getPropertyParam(std::string_view name) const override;
    void setPropertyParam(std::string_view name, engine::Value value) override;
    bool hasProperty(std::string_view name) const override;
    void addProperty(std::string_view name) override;
    void removeProperty(std::string_view name) override;
    std::vector<std::string> cloneProperties() const override;
    void clearProperties() override;
    const std::shared_ptr<BlockData>& blockData() const override { return _data; }
    const std::shared_ptr<engine::DisplayObject>& hint() const override { return _hint; }
    bool disableRollover() const override { return _disableRollover; }
    void setDisableRollover(bool disable) override { _disableRollover = disable; }
    double order() const override { return _order; }
    double destroyDelay() const override { return _destroyDelay; }
    void setDestroyDelay(double seconds) override { _destroyDelay = seconds; }
    void addFloatingText(std::string_view text, std::uint32_t colour = 0xFFFFFF) override;
    void addDroppingText(std::string_view text, std::uint32_t colour = 0xFFFFFF) override;
    void addEffectForce(const engine::Point& force) override;
    void changeGraphic(std::shared_ptr<engine::DisplayObject> image, bool fade = false) override;
    void addViaPoint(const engine::Point& point) override { _viaPoints.push_back(point); }
    void clearViaPionts() override { _viaPoints.clear(); }
    const std::vector<engine::Point>& getViaPionts() const override { return _viaPoints; }
    void setUseBackForce(bool use) override { _useBackForce = use; }
    std::string toString() const override { return "[" + name() + "]"; }

    bool isPaused() const { return _paused; }
    // The class-wide counter: the order number the next cell assignment gives.
    static double nextOrderNumber() { return orderCounter(); }

private:
    static double& orderCounter();
    static int& nameCounter();

    void startDestroyAnimation();
    void onDestroyAnimationEnd();
    void stopOwnTweens();
    void replaceImage(std::shared_ptr<engine::DisplayObject> image);

    std::shared_ptr<BlockData> _data;
    IEngineSettings* _settings = nullptr;
    std::shared_ptr<engine::DisplayObject> _graphic;
    std::shared_ptr<engine::DisplayObject> _touchArea;
    std::shared_ptr<engine::DisplayObjectContainer> _overClip;
    std::shared_ptr<engine::DisplayObjectContainer> _underClip;
    std::shared_ptr<engine::DisplayObject> _hint;
    bool _selectable = false;
    bool _destroyable = false;
    bool _frozen = false;
    bool _paused = false;
    // The destroy animation ended while paused; resume completes it.
    bool _endHeld = false;
    bool _disableRollover = false;
    bool _useBackForce = true;
    engine::DelayedCallHandle _pendingDestroyCall;
    // Tweens this gem started itself (selection, destroy). Board animations that other code
    // runs on the gem are not among them, so destroying a moving gem lets its move end.
    std::vector<std::weak_ptr<engine::Tween>> _ownTweens;
    double _order;
    // The cell, held weakly: a gem that flies off after its destruction may outlive the board.
    std::weak_ptr<Node> _parentNodeLife;
    Node* _parentNode = nullptr;
    bool _parentNodeTracked = false;
    engine::Point _coordinates;
    engine::Point _swapDirection{0, 1};
    int _generatorId = 0;
    int _armorLevel = 0;
    std::optional<engine::Point> _destroyTargetPosition;
    double _destroyDelay = 0;
    std::vector<engine::Point> _viaPoints;
};

}  // namespace vortalis
