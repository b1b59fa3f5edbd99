#pragma once

#include <string_view>

#include "command/BaseCommand.h"

namespace vortalis {

// "changeOverlaySceneCommand", in the two forms its callers send:
//  - show the side bar: "mainHudScene" with "overlayScene" true, followed at once by a main
//    scene change; the side bar is recorded and comes up just before that scene;
//  - remove the side bar: no scene name and "previousScene" "MainHudController"; the side bar's
//    controller is cleaned, so its view leaves "hudLayer", and an overlay recorded but not yet
//    brought up is dropped too, so a scene still loading comes up without it.
class ChangeOverlaySceneCommand : public BaseCommand {
public:
    void execute(const engine::Value& args = engine::Value()) override;
};

}  // namespace vortalis
