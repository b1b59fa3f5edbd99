/*
 * Keeps the window size in pixels together with the stage height derived from it, turns window
 * points into stage units with both, and limits touches to the stage's own rectangle.
 */
#include "engine/display/Stage.h"

#include <cmath>

namespace engine {

Stage::Stage(double viewportWidth, double viewportHeight) {
    // The negated comparisons also catch NaN. Falling back to a square keeps both sizes above
    // zero, which viewportToStage needs because it divides by them.
    if (!(viewportWidth > 0) || !(viewportHeight > 0)) viewportWidth = viewportHeight = LOGICAL_WIDTH;
    _viewportWidth = viewportWidth;
    _viewportHeight = viewportHeight;
    _stageHeight = logicalHeightFor(viewportWidth, viewportHeight);
}

double Stage::logicalHeightFor(double viewportWidth, double viewportHeight) {
    if (!(viewportWidth > 0) || !(viewportHeight > 0)) return LOGICAL_WIDTH;
    // The aspect ratio first, as the screen reports it, then the division: the same steps give
    // the same rounding as every other place that derives the stage height.
    const double aspectRatio = viewportWidth / viewportHeight;
    // For 1366 x 768 the ratio is about 1.7786 and the division gives about 575.7, so the stage is
    // 575 units high.
    return std::floor(LOGICAL_WIDTH / aspectRatio);
}

void Stage::resize(double viewportWidth, double viewportHeight) {
    if (!(viewportWidth > 0) || !(viewportHeight > 0)) return;
    _viewportWidth = viewportWidth;
    _viewportHeight = viewportHeight;
    _stageHeight = logicalHeightFor(viewportWidth, viewportHeight);
    markChanged();
    dispatchEventWith(Event::RESIZE, false, Value::object({{"width", viewportWidth}, {"height", viewportHeight}}));
}

Point Stage::viewportToStage(double x, double y) const {
    return {x * _stageWidth / _viewportWidth, y * _stageHeight / _viewportHeight};
}

DisplayObject* Stage::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    // The right and bottom edges lie outside: at a width of 1024, x = 1023.9 can hit and 1024
    // cannot. Children reaching past the stage take no touches there.
    if (localPoint.x < 0 || localPoint.y < 0 || localPoint.x >= _stageWidth || localPoint.y >= _stageHeight)
        return nullptr;
    if (DisplayObject* hit = DisplayObjectContainer::hitTest(localPoint)) return hit;
    return this;
}

}  // namespace engine
