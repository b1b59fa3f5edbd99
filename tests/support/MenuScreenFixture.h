#pragma once

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/AppConstants.h"
#include "manager/ChallengeManager.h"
#include "manager/DailyRewardManager.h"
#include "manager/LoginRewardManager.h"
#include "server/RemoteUserData.h"
#include "support/DescriptionTesting.h"
#include "support/PopupSceneFixture.h"
#include "support/ResourceStoreFixture.h"
#include "utils/assets/CustomAssetManager.h"
#include "view/hud/MainHudView.h"
#include "view/popup/BasePopup.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/QueuePopupManager.h"

namespace vortalis::test {

// The popup scene with the game's descriptions in the store, the "mainMenuScene" group holding
// the main menu's layout, a signed-in player "Ann" and fresh reward holders. Popup types the
// game has no class for yet are described as plain popups, so that the order in which a screen
// queues them can be read off the default layer.
class MenuScreenFixture : public PopupSceneFixture {
protected:
    static constexpr const char* PLAIN_POPUPS[] = {"popup-dailyRewardShardsPopup", "popup-dailyRewardSkinPopup",
                                                    "popup-skinUnlockedPopup", "popup-tutorialComplete",
                                                    "popup-facebookConnect"};

    void SetUp() override {
        PopupSceneFixture::SetUp();
        AppConstants::platform = std::string(AppConstants::PLATFORM_STANDALONE);
        std::ifstream file(repositoryRoot() + "content/descriptions.json");
        std::stringstream text;
        text << file.rdbuf();
        store = std::make_unique<StoreFixture>(text.str());
        for (const char* typeId : PLAIN_POPUPS) {
            if (store->store->getResourceDescriptionByTypeId(typeId)) continue;
            store->store->addResourceDescription(describe(
                R"({"typeId": ")" + std::string(typeId) +
                R"(", "behavior_list": {"Popup": {"popupType": "base", "okBtnText": "BUTTON-OK"}}})"));
        }
        if (!store->store->getResourceDescriptionByTypeId("shards")) {
            store->store->addResourceDescription(describe(
                R"({"typeId": "shards", "name": "CURRENCY-GEMS-NAME", "behavior_list": {"Collectible": true, "Currency": true}})"));
        }
        // The scene's group holds the layouts of its folder, as the asset lists say.
        auto menuGroup = CustomAssetManager::create(1.0);
        for (const char* layout : {"mainMenu", "quests"}) {
            std::ifstream layoutFile(repositoryRoot() + "content/layouts/mainMenu/" + layout + ".json");
            std::stringstream layoutText;
            layoutText << layoutFile.rdbuf();
            auto parsed = UiBuilder::parseLayout(layoutText.str(), std::string(layout) + ".json");
            ASSERT_TRUE(parsed.ok()) << parsed.error;
            menuGroup->addObject(layout, parsed.root);
        }
        GameAssetManager::instance().setAssetManager("mainMenuScene", menuGroup);
        RemoteUserData::userLogin = "Ann";
        RemoteUserData::fbId = std::string("fb-1");
        ChallengeManager::status = std::string(ChallengeManager::IN_MENU);
        DailyRewardManager::resetInstance();
        LoginRewardManager::resetInstance();
    }
    void TearDown() override {
        DailyRewardManager::resetInstance();
        LoginRewardManager::resetInstance();
        MainHudView::setCountSources(nullptr, nullptr);
        RemoteUserData::reset();
        GlobalData::preBattleShards = 0;
        RemoteUserData::fbId.reset();
        store.reset();
        PopupSceneFixture::TearDown();
    }

    // The type ids of the popups on the default layer, in the order they show: each shown one is
    // read and closed in turn.
    std::vector<std::string> drainDefaultLayer() {
        std::vector<std::string> shown;
        auto queue = PopUpManager::getLayerPopupManager(PopUpManager::DEFAULT_POPUP_LAYER);
        for (int guard = 0; guard < 50 && queue && queue->shownPopUp(); ++guard) {
            auto popup = std::dynamic_pointer_cast<BasePopup>(queue->shownPopUp());
            if (!popup) break;
            shown.push_back(popup->description() ? popup->description()->typeId() : std::string("?"));
            popup->closePopup();
            step(1.0);
        }
        return shown;
    }

    std::unique_ptr<StoreFixture> store;
};

}  // namespace vortalis::test
