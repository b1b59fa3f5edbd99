#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "command/BaseCommand.h"
#include "engine/core/Value.h"

namespace engine {
class Event;
}

namespace vortalis {

// "GO_BACK_COMMAND": one step back. The target is the parent of the current scene by a fixed
// table, or, in the queue form ("byQueue"), the newest scene a screen left on the scene queue
// before it opened a sub-screen, with that entry's data in place of the arguments. With the step
// the side bar is brought up or removed to match the target, and "GO_BACK" and
// "quickFightCancel" are announced.
//
// The shop is offered the step first, on every run; when it takes it (a plain go-back), nothing
// else happens.
//
// The scene queue is taken newest first. It changes only through the bus event
// "updateSceneQueue" ("startQueue" or "flushQueue" empty it, "sceneName" with "sceneData"
// appends) and through queue-form steps; it listens from construction, so the game manager
// makes this command at start-up.
class GoBackCommand : public BaseCommand {
public:
    static constexpr std::string_view UPDATE_SCENE_QUEUE = "updateSceneQueue";
    static constexpr std::string_view GO_BACK = "GO_BACK";
    static constexpr std::string_view QUICK_FIGHT_CANCEL = "quickFightCancel";
    static constexpr std::string_view LOG_CHANNEL = "GOBACK";
    static constexpr std::string_view BY_QUEUE = "byQueue";
    static constexpr std::string_view PRACTICE = "practice";
    static constexpr std::string_view START_QUEUE = "startQueue";
    static constexpr std::string_view FLUSH_QUEUE = "flushQueue";
    static constexpr std::string_view SCENE_DATA = "sceneData";

    struct QueueEntry {
        std::string sceneName;
        engine::Value sceneData;
    };

    GoBackCommand();
    ~GoBackCommand() override;

    // clean (the base's) drops the factory only: the queue keeps listening for the whole run.
    void execute(const engine::Value& args = engine::Value()) override;

    // The parent of a scene; args' "practice" picks the practice screen after a battle or the
    // preparation screen.
    static std::string_view findTargetScene(std::string_view currentScene, const engine::Value& args);
    static bool showsHud(std::string_view targetScene);
    static bool clearsHud(std::string_view targetScene);

    const std::vector<QueueEntry>& sceneQueue() const { return _sceneQueue; }

private:
    void onUpdateQueueHandler(engine::Event& event);

    std::vector<QueueEntry> _sceneQueue;
};

}  // namespace vortalis
