#pragma once

#include <memory>

#include "engine/core/Value.h"

namespace engine {
class Image;
}

namespace vortalis {

class BaseView;

// A screen controller, made by the controller factory and driven by the scene controller and
// the view commands in this order: init, setSceneAsset, transitionComplete; reconnect whenever
// the server link comes back; cleanBeforeTransition, then clean, when the screen is left.
class IController {
public:
    virtual ~IController() = default;
    // The scene's argument object (undefined when none); the view may be made here or later.
    virtual void init(const engine::Value& data = engine::Value()) = 0;
    // Builds the view, its content and listeners. The image would be a background picture;
    // every caller passes none.
    virtual void setSceneAsset(std::shared_ptr<engine::Image> image) = 0;
    virtual void transitionComplete() = 0;
    virtual void reconnect() = 0;
    virtual void cleanBeforeTransition() = 0;
    virtual std::shared_ptr<BaseView> currentView() const = 0;
    // Releases the view and every listener; the controller factory then forgets the instance.
    virtual void clean() = 0;
    // Start the entry and exit animations; the length in seconds, 0 when there is none.
    virtual double transintonIn() = 0;
    virtual double transintonOut() = 0;
};

}  // namespace vortalis
