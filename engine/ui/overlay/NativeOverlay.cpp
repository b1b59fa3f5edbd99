/*
 * Builds a second display tree and keeps its content root measured in window pixels. The native
 * stage is a child of the drawing stage, and each size change refits its scale before listeners
 * hear of it. Touch queries travel the other way, from window pixel to stage to native units.
 */
#include "engine/ui/overlay/NativeOverlay.h"

namespace engine {

namespace {
constexpr double DEFAULT_WIDTH = 1024;
constexpr double DEFAULT_HEIGHT = 768;
}  // namespace

NativeOverlay::NativeOverlay(double viewportWidth, double viewportHeight)
    : _drawingStage(Stage::create(viewportWidth, viewportHeight)),
      _nativeStage(std::make_shared<NativeStage>()),
      _touchProcessor(_drawingStage) {
    _drawingStage->addChild(_nativeStage);
    fitNativeStage();
}

NativeOverlay& NativeOverlay::instance() {
    auto& overlay = storage();
    if (!overlay) overlay = std::make_unique<NativeOverlay>(DEFAULT_WIDTH, DEFAULT_HEIGHT);
    return *overlay;
}

// With a logical stage 512 wide in a 1024-pixel window, the X scale is 0.5, so a child at x = 200
// lands at stage x 100, which is pixel 200.
void NativeOverlay::fitNativeStage() {
    _nativeStage->_width = _drawingStage->viewportWidth();
    _nativeStage->_height = _drawingStage->viewportHeight();
    // The logical stage's height is rounded down, so each axis gets its own factor.
    _nativeStage->setScaleX(_drawingStage->stageWidth() / _drawingStage->viewportWidth());
    _nativeStage->setScaleY(_drawingStage->stageHeight() / _drawingStage->viewportHeight());
}

void NativeOverlay::resize(double viewportWidth, double viewportHeight) {
    // Written as negated comparisons so that NaN is turned away too; a zero size would make
    // fitNativeStage divide by zero.
    if (!(viewportWidth > 0) || !(viewportHeight > 0)) return;
    _drawingStage->resize(viewportWidth, viewportHeight);
    fitNativeStage();
    _nativeStage->dispatchEventWith(Event::RESIZE, false,
                                    Value::object({{"width", viewportWidth}, {"height", viewportHeight}}));
}

bool NativeOverlay::takesTouchAt(double windowX, double windowY) {
    const Point local = _nativeStage->globalToLocal(_drawingStage->viewportToStage(windowX, windowY));
    DisplayObject* hit = _nativeStage->hitTest(local);
    return hit != nullptr && hit != _nativeStage.get();
}

void NativeOverlay::dispatchKey(KeyboardEvent& event) { _nativeStage->dispatchEvent(event); }

}  // namespace engine
