#pragma once

#include <string>
#include <string_view>

#include "command/BaseCommand.h"

namespace engine {
class Event;
}

namespace vortalis {

// "changeSceneCommand": changes the main scene (or records the overlay) through the scene
// controller, always removing the previous scene, and tells the new scene's controller
// `transitionComplete` once its "SCENE_INIT" arrives. Each request replaces the target, so of
// several changes in a row only the newest scene's controller is told, once. With a
// "previousScene" the request only cleans that controller. "transition" is accepted and has no
// effect: scene changes are not animated.
class ChangeSceneCommand : public BaseCommand {
public:
    static constexpr std::string_view OVERLAY_SCENE = "overlayScene";
    static constexpr std::string_view PREVIOUS_SCENE = "previousScene";
    static constexpr std::string_view TRANSITION = "transition";

    ~ChangeSceneCommand() override;
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

    const std::string& currentSceneName() const { return _currentSceneName; }

private:
    void finishSceneTransition(engine::Event& event);
    void stopWaiting();

    std::string _currentSceneName;
};

}  // namespace vortalis
