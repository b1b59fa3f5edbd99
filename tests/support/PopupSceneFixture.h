#pragma once

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "controller/JugglerController.h"
#include "engine/animation/Juggler.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/popup/DefaultPopUpManager.h"
#include "events/CustomEventDispatcher.h"
#include "minigames/LayoutHelper.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/AccountCache.h"
#include "support/RenderTesting.h"
#include "support/RepositoryRoot.h"
#include "support/ResourceStoreFixture.h"
#include "support/ScreenAssets.h"
#include "support/UiSceneFixture.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/sounds/SoundManager.h"
#include "utils/ui/UiBuilder.h"
#include "view/GameView.h"
#include "view/common/LoaderSpinner.h"
#include "view/common/VortalisTheme.h"
#include "view/popup/PopUpManager.h"

namespace vortalis::test {

// The root view on a 1024 x 576 stage with the baked "common" art and fonts, the game's layouts
// and English strings, the theme, the five popup queues, and stepped clocks: `step` advances
// the menu clock, the root clock (the loaders' and the popups' timers) and the UI clock together.
class PopupSceneFixture : public UiSceneFixture {
protected:
    void SetUp() override {
        UiSceneFixture::SetUp();
        LayoutHelper::setStageSize(1024, 576);
        const std::string error = loadScreenAssets();
        ASSERT_EQ(error, "");
        std::ifstream strings(repositoryRoot() + "content/strings/lang_en-US.json");
        std::stringstream text;
        text << strings.rdbuf();
        Text::init(text.str());
        setUpScreenKit(rootClock);
        root = std::make_shared<GameView>();
        root->setRootClock(rootClock);
        root->initLayers();
        stage->addChild(root);
        PopUpManager::createLayerPopupManagers(*root);
    }
    void TearDown() override {
        PopUpManager::reset();
        stage->removeChildren();
        root.reset();
        UiBuilder::resetForTests();
        JugglerController::resetInstance();
        CustomEventDispatcher::resetInstance();
        GameAssetManager::resetInstance();
        SoundManager::resetInstance();
        AccountCache::resetInstance();
        LoaderSpinner::setRootClock(nullptr);
        Text::reset();
        UiSceneFixture::TearDown();
    }

    // Frames of 1/60 s on every clock a popup uses.
    void step(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += FRAME) {
            JugglerController::instance().menu()->advanceTime(FRAME);
            rootClock->advanceTime(FRAME);
            frame();
        }
    }

    // The centre of a display object in stage units.
    static engine::Point centreOf(const engine::DisplayObject& object) {
        const auto bounds = object.getBounds(nullptr);
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    void tapOn(const engine::DisplayObject& object) {
        const auto centre = centreOf(object);
        tap(centre.x, centre.y);
    }

    // Draws the stage (and the native layer above it when asked) into build/.../popups/NAME.png.
    engine::PixelBuffer draw(const std::string& name, engine::DisplayObject* nativeLayer = nullptr) {
        frame();
        const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "popups";
        std::filesystem::create_directories(folder);
        return drawStageToPng(*stage, 1024, 576, (folder / (name + ".png")).string(), nativeLayer);
    }

    // The commands run on the bus, by name, in order.
    struct CommandLog {
        std::vector<std::string> names;
        std::vector<engine::Value> data;
        engine::ListenerId id = 0;
    };
    std::shared_ptr<CommandLog> recordCommands() {
        auto log = std::make_shared<CommandLog>();
        log->id = CustomEventDispatcher::instance().addEventListener(
            CustomEventDispatcher::UPDATE_GAME_MANAGER, [weak = std::weak_ptr<CommandLog>(log)](engine::Event& event) {
                auto commands = weak.lock();
                if (!commands) return;
                commands->names.push_back(event.data().get(CustomEventDispatcher::COMMAND_NAME).toText());
                commands->data.push_back(event.data());
            });
        return log;
    }

    std::shared_ptr<engine::Juggler> rootClock = std::make_shared<engine::Juggler>();
    std::shared_ptr<GameView> root;
};

// The same scene over a store holding the game's own data (content/descriptions.json).
class GameDataPopupFixture : public PopupSceneFixture {
protected:
    void SetUp() override {
        PopupSceneFixture::SetUp();
        std::ifstream file(repositoryRoot() + "content/descriptions.json");
        std::stringstream text;
        text << file.rdbuf();
        store = std::make_unique<StoreFixture>(text.str());
    }
    void TearDown() override {
        store.reset();
        PopupSceneFixture::TearDown();
    }
    std::unique_ptr<StoreFixture> store;
};

}  // namespace vortalis::test
