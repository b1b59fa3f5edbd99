#pragma once

#include <functional>
#include <memory>

#include "command/BaseCommand.h"
#include "engine/events/EventDispatcher.h"

namespace engine {
class Juggler;
}

namespace vortalis {

// "SWITCH_TO_HD": reloads the game in HD assets while it runs. The side bar is cleaned; the
// asset manager switches to HD (texture scale 2, every group emptied, the HD list read); once it
// announces "INIT_COMPLETE" the start scene is shown; at its "SCENE_INIT" the main assets of
// "common" and "mainMenuScene" load (when nothing is left loading, it goes on at once); at the
// first "preloadComplete" it waits one second on the root clock, makes the UI theme again and
// shows the main menu. Each listener is removed as its step is reached; a second execution while
// one runs is ignored. Nothing in the game asks for it yet; it stays available by name.
class SwitchToHDCommand : public BaseCommand, public std::enable_shared_from_this<SwitchToHDCommand> {
public:
    // rootClock: the display framework's root clock; createTheme: makes the UI theme (the
    // game's own when unset).
    explicit SwitchToHDCommand(std::shared_ptr<engine::Juggler> rootClock = nullptr,
                               std::function<void()> createTheme = {});
    ~SwitchToHDCommand() override;

    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;
    bool running() const { return _running; }

private:
    void onAssetsReset();
    void onStartScene();
    void onCommonLoaded();
    void removeListeners();

    std::shared_ptr<engine::Juggler> _rootClock;
    std::function<void()> _createTheme;
    bool _running = false;
    engine::ListenerId _initListener = 0, _sceneListener = 0, _preloadListener = 0;
};

}  // namespace vortalis
