/*
 * Works out the scene to return to, then asks the bus to change to it and to bring up or remove
 * the side bar around that change. Scene names arrive through onUpdateQueueHandler and are held in
 * _sceneQueue, which execute consumes from the back when "byQueue" is set; otherwise
 * findTargetScene picks the parent. The side bar is requested before the scene change and cleared
 * after it, and the closing events come last.
 */
#include "command/GoBackCommand.h"

#include <array>
#include <algorithm>

#include "command/ChangeSceneCommand.h"
#include "config/ControllerConfig.h"
#include "config/SceneConfig.h"
#include "controller/ControllerFactory.h"
#include "controller/scene/SceneController.h"
#include "events/CustomEventDispatcher.h"
#include "events/IBackNavigable.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

std::string_view flag(bool value) { return value ? "true" : "false"; }

CustomEventDispatcher& bus() { return CustomEventDispatcher::instance(); }

template <std::size_t N>
bool among(const std::array<std::string_view, N>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

GoBackCommand::GoBackCommand() {
    // Registered with this as the owner, which is what lets the destructor remove the listener by
    // owner; a listener left behind would be called on a destroyed object.
    bus().addEventListener(UPDATE_SCENE_QUEUE, this, &GoBackCommand::onUpdateQueueHandler);
}

GoBackCommand::~GoBackCommand() { bus().removeEventListenersOf(this); }

// Names outside the table, the empty one included, lead to the main menu, so there is always a
// target.
std::string_view GoBackCommand::findTargetScene(std::string_view currentScene, const engine::Value& args) {
    if (currentScene == SceneConfig::HEROES_SHOP_SCENE || currentScene == SceneConfig::AURA_SCENE_VIEW) {
        return SceneConfig::SHOP_VIEW;
    }
    if (currentScene == SceneConfig::PLAY_VIEW_SCENE) return SceneConfig::MAIN_MENU_SCENE;
    if (currentScene == SceneConfig::PRACTICE_SCENE_VIEW || currentScene == SceneConfig::TUTORIAL_SCENE_VIEW) {
        return SceneConfig::PLAY_VIEW_SCENE;
    }
    if (currentScene == SceneConfig::BATTLE_SCENE || currentScene == SceneConfig::PREPARATION_SCENE) {
        const engine::Value* practice = DataUtils::find(args, PRACTICE);
        // A missing "practice" gives a null pointer and is treated like false: a battle then goes
        // back to the play view.
        return practice && practice->toBoolean() ? SceneConfig::PRACTICE_SCENE_VIEW : SceneConfig::PLAY_VIEW_SCENE;
    }
    return SceneConfig::MAIN_MENU_SCENE;
}

// PREPARATION_SCENE is listed here and in clearsHud, so a step to it makes both overlay requests,
// one on each side of the scene change.
bool GoBackCommand::showsHud(std::string_view targetScene) {
    static constexpr std::array<std::string_view, 5> targets = {
        SceneConfig::BATTLE_SCENE, SceneConfig::PREPARATION_SCENE, SceneConfig::PLAY_VIEW_SCENE,
        SceneConfig::PRACTICE_SCENE_VIEW, SceneConfig::SHOP_VIEW};
    return among(targets, targetScene);
}

bool GoBackCommand::clearsHud(std::string_view targetScene) {
    static constexpr std::array<std::string_view, 4> targets = {
        SceneConfig::MAIN_MENU_SCENE, SceneConfig::TUTORIAL_SCENE_VIEW, SceneConfig::PREPARATION_SCENE,
        SceneConfig::AURA_SCENE_VIEW};
    return among(targets, targetScene);
}

// Emptying comes before appending, so one event can restart the queue with its own scene: [A, B]
// with "startQueue" and "sceneName" C becomes [C]. An event without a scene name appends nothing,
// and repeated names are kept as separate entries.
void GoBackCommand::onUpdateQueueHandler(engine::Event& event) {
    const engine::Value& data = event.data();
    const bool startQueue = DataUtils::booleanValue(data, START_QUEUE, false);
    const bool flushQueue = DataUtils::booleanValue(data, FLUSH_QUEUE, false);
    Debug::log("U{DATE GP BACL " + std::string(flag(startQueue)) + std::string(flag(flushQueue)), LOG_CHANNEL);
    if (startQueue || flushQueue) _sceneQueue.clear();
    const std::string sceneName = textValue(data, CustomEventDispatcher::SCENE_NAME);
    if (!sceneName.empty()) _sceneQueue.push_back({sceneName, DataUtils::safeValue(data, SCENE_DATA, engine::Value())});
}

void GoBackCommand::execute(const engine::Value& args) {
    const bool byQueue = DataUtils::booleanValue(args, BY_QUEUE, false);
    auto scenes = sceneController("GO_BACK_COMMAND");
    // Without a factory the pointer is null, and the cast below then yields null too, as it does
    // for a controller that is not IBackNavigable. The shop is skipped in these cases.
    std::shared_ptr<IController> shop =
        _controllerFactory ? _controllerFactory->getControllerByName(ControllerConfig::SHOP_VIEW_CONTROLLER) : nullptr;

    // Offered on every run; only a plain go-back stops when the shop has taken the step.
    auto* backNavigable = dynamic_cast<IBackNavigable*>(shop.get());
    const bool shopTookStep = backNavigable && backNavigable->goBack();
    if (shopTookStep && !byQueue) return;

    // With no scene controller the current scene is taken as empty, which makes the main menu the
    // target.
    std::string target(findTargetScene(scenes ? std::string_view(scenes->currentSceneId()) : std::string_view{}, args));
    engine::Value arguments = args;
    // An empty queue leaves the table's target and the caller's arguments in place. With [A, B]
    // queued, the target is B with B's data, and A remains for the next step.
    if (byQueue && !_sceneQueue.empty()) {
        // The entry is moved out first because pop_back destroys the element.
        QueueEntry entry = std::move(_sceneQueue.back());
        _sceneQueue.pop_back();
        target = entry.sceneName;
        arguments = entry.sceneData;
    }
    Debug::log("EXECUTE Go BACK " + std::string(flag(byQueue)) + " " + target, LOG_CHANNEL);

    if (showsHud(target)) {
        // Looked up in arguments, which may by now be the queue entry's data, so the side bar
        // follows the transition of the step really taken; without one it is false.
        const engine::Value* transition = DataUtils::find(arguments, ChangeSceneCommand::TRANSITION);
        bus().executeChangeOverlaySceneCommand(
            SceneConfig::MAIN_HUD_SCENE,
            engine::Value::object({{std::string(ChangeSceneCommand::OVERLAY_SCENE), engine::Value(true)},
                                   {std::string(ChangeSceneCommand::TRANSITION),
                                    transition ? *transition : engine::Value(false)}}));
    }
    bus().executeChangeSceneCommand(target, removeUnusedData(arguments));
    // An empty scene name with the side bar's controller as the previous scene makes this the
    // removal request, sent once the main scene change has been issued.
    if (clearsHud(target)) {
        bus().executeChangeOverlaySceneCommand(
            "", engine::Value::object({{std::string(ChangeSceneCommand::TRANSITION), engine::Value(false)},
                                       {std::string(ChangeSceneCommand::PREVIOUS_SCENE),
                                        engine::Value(ControllerConfig::MAIN_HUD_CONTROLLER)}}));
    }
    bus().dispatchEventWith(GO_BACK);
    bus().dispatchEventWith(QUICK_FIGHT_CANCEL);
}

}  // namespace vortalis
