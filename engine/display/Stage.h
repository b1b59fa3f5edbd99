#pragma once

#include <cstdint>
#include <memory>

#include "engine/display/DisplayObjectContainer.h"

namespace engine {

// The root of the tree that is shown. Its logical width is always 1024 units; its height
// follows the window's shape: floor(1024 / (window width / window height)), so 1920 x 1080
// gives 1024 x 576. A resize raises "resize" on the stage with the data {"width", "height"}
// of the new window size in pixels, after the stage size has changed.
//
// Hit tests on the stage return the stage itself for a point on the stage that no child
// takes, so listeners on the stage hear every touch; a stage made untouchable hears none and
// passes none to its children.
class Stage : public DisplayObjectContainer {
public:
    static constexpr double LOGICAL_WIDTH = 1024;

    Stage(double viewportWidth, double viewportHeight);
    static std::shared_ptr<Stage> create(double viewportWidth, double viewportHeight) {
        return std::make_shared<Stage>(viewportWidth, viewportHeight);
    }

    double stageWidth() const { return _stageWidth; }
    double stageHeight() const { return _stageHeight; }
    double viewportWidth() const { return _viewportWidth; }
    double viewportHeight() const { return _viewportHeight; }
    // The logical height for a window size (a window without height counts as square).
    static double logicalHeightFor(double viewportWidth, double viewportHeight);

    // A new window size in pixels; a size without area is ignored.
    void resize(double viewportWidth, double viewportHeight);
    // From window pixels to stage units.
    Point viewportToStage(double x, double y) const;

    std::uint32_t color() const { return _color; }
    void setColor(std::uint32_t rgb) { _color = rgb & 0xFFFFFF; }

    DisplayObject* hitTest(const Point& localPoint) override;
    Stage* asStage() override { return this; }

private:
    double _viewportWidth = 0;
    double _viewportHeight = 0;
    double _stageWidth = LOGICAL_WIDTH;
    double _stageHeight = 0;
    std::uint32_t _color = 0x000000;
};

}  // namespace engine
