#pragma once

#include <memory>

#include "engine/core/Singleton.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/KeyboardEvent.h"
#include "engine/display/Stage.h"
#include "engine/display/TouchProcessor.h"

namespace engine {

// The root of the native layer: a container whose units are window pixels, drawn above the
// whole display tree. It raises "resize" (data {"width", "height"} in pixels) after the window
// changes size, and "keyDown"/"keyUp" KeyboardEvents as the window's keys arrive.
class NativeStage : public DisplayObjectContainer {
public:
    NativeStage() = default;
    double stageWidth() const { return _width; }
    double stageHeight() const { return _height; }

private:
    friend class NativeOverlay;
    double _width = 0;
    double _height = 0;
};

// The native layer above the display tree: what must show whatever the game draws (the start-up
// message box, the splash, the developers' console), in window pixels.
//
// It is a display tree of its own: `nativeStage()` is where its content goes; `drawingStage()`
// is the logical stage holding it (scaled so that one native unit is one window pixel), which
// the frame loop draws after the main stage, and whose touch processor takes the touches that
// land on native content.
//
// How the frame loop feeds it, each frame and in this order:
//   - window resize: `resize(widthPixels, heightPixels)` after the main stage's resize;
//   - a pointer or finger going down at a window pixel: if `takesTouchAt(x, y)`, that touch
//     goes to `touchProcessor()` (in the drawing stage's units, `drawingStage()->viewportToStage`)
//     until it ends, else to the main stage's processor; hovers go to both;
//   - keys: `dispatchKey(event)` on every key, besides the main stage's own event;
//   - `touchProcessor().advanceTime(seconds)` with the main one; draw `drawingStage()` last.
class NativeOverlay : public Singleton<NativeOverlay> {
public:
    NativeOverlay(double viewportWidth, double viewportHeight);

    // The run's native layer (made at first use with a 1024 x 768 window until the loop
    // resizes it).
    static NativeOverlay& instance();
    static void resetForTests() { resetInstance(); }

    const std::shared_ptr<NativeStage>& nativeStage() const { return _nativeStage; }
    const std::shared_ptr<Stage>& drawingStage() const { return _drawingStage; }
    TouchProcessor& touchProcessor() { return _touchProcessor; }

    // A new window size in pixels; a size without area is ignored.
    void resize(double viewportWidth, double viewportHeight);
    // Whether touchable native content lies under the window pixel.
    bool takesTouchAt(double windowX, double windowY);
    void dispatchKey(KeyboardEvent& event);

private:
    void fitNativeStage();

    std::shared_ptr<Stage> _drawingStage;
    std::shared_ptr<NativeStage> _nativeStage;
    TouchProcessor _touchProcessor;
};

}  // namespace engine
