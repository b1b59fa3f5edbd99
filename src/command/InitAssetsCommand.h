#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "events/ICommand.h"

namespace pugi {
class xml_document;
}

namespace vortalis {

class GameAssetManager;

// The start-up step "initAssets": reads the asset list into the asset groups (GameAssetManager),
// on the mobile edition also the version map of downloadable assets, then rewrites every listed
// path into the location it is loaded from (mobile: the packaged file or its downloaded copy;
// elsewhere: with "?" and the build's version tag), hooks the layout builder to the asset
// manager's textures and its font override to "OpenSans-Light" and "OpenSans-Small" (up to
// size 13), and calls "callback" with "callbackParam".
//
// An asset list that cannot be read ends the step with "failCallback" (a function of one
// argument, the error text) instead, logged as an error; without one the error is only logged.
// A version map that cannot be read is logged as an error and the step goes on without
// downloads: the downloadable assets count as missing (dynamicAssetsReady false) for this run.
class InitAssetsCommand : public ICommand, public std::enable_shared_from_this<InitAssetsCommand> {
public:
    static constexpr std::string_view CALLBACK = "callback";
    static constexpr std::string_view CALLBACK_PARAM = "callbackParam";
    static constexpr std::string_view FAIL_CALLBACK = "failCallback";
    static constexpr std::string_view VERSION_MAP = "versionMap";

    ~InitAssetsCommand() override;

    void initControllerFactory(std::shared_ptr<ControllerFactory> controllerFactory) override;
    void execute(const engine::Value& args = engine::Value()) override;
    void clean() override;

private:
    void onInitComplete();
    void onInitFailed(const engine::Value& data);
    void readVersionMap();
    void onVersionMapLoaded();
    void checkFiles(const pugi::xml_document& versionMap);
    void finish();
    void stopListening();

    std::shared_ptr<ControllerFactory> _controllerFactory;
    GameAssetManager* _assets = nullptr;
    std::weak_ptr<const void> _assetsLifetime;
    engine::Value _callback;
    engine::Value _callbackParam;
    engine::Value _failCallback;
    engine::ListenerId _initComplete = 0;
    engine::ListenerId _initFailed = 0;
};

}  // namespace vortalis
