#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "events/CustomEventDispatcher.h"
#include "server/RemotingManager.h"
#include "support/MenuScreenFixture.h"

namespace vortalis::test {

// The menu scene with the game's descriptions, where the progression managers are fed: pushes
// arrive through the server link as the master server sends them, the bus events the managers
// raise are recorded as "TYPE {json}" lines, and the popups they open are read off the default
// layer (the progression popups the game data does not describe yet are plain popups here).
class ProgressionFixture : public MenuScreenFixture {
protected:
    static constexpr const char* PROGRESSION_POPUPS[] = {
        "popup-rankUp", "popup-seasonEnd", "popup-questComplete", "popup-achievementComplete",
        "popup-friendsScreenIntro", "popup-facebookConnect"};

    void SetUp() override {
        MenuScreenFixture::SetUp();
        for (const char* typeId : PROGRESSION_POPUPS) {
            if (store->store->getResourceDescriptionByTypeId(typeId)) continue;
            store->store->addResourceDescription(describe(
                R"({"typeId": ")" + std::string(typeId) +
                R"(", "behavior_list": {"Popup": {"popupType": "base", "okBtnText": "BUTTON-OK"}}})"));
        }
    }
    void TearDown() override {
        RemotingManager::resetInstance();
        MenuScreenFixture::TearDown();
    }

    // Records every later event of these types on the bus ("TYPE" alone for one without data).
    void record(std::initializer_list<std::string_view> types) {
        for (auto type : types) {
            CustomEventDispatcher::instance().addEventListener(type, [this, name = std::string(type)](engine::Event& event) {
                events.push_back(event.data().isUndefined() ? name : name + " " + engine::Json::stringify(event.data()));
            });
        }
    }
    // A push of the master server ("PlayerLevelProgressI", its args), as the server link gets it.
    static void push(std::string_view function, std::string_view argsJson) {
        RemotingManager::instance().responseHandler(
            engine::Value::object({{"f", std::string(function)}, {"args", json(argsJson)}}));
    }
    // The analytics lines of reward intake and level-ups, for the checks that read them.
    std::vector<std::string> trackedLines() const { return store->tracking->lines; }

    std::vector<std::string> events;
};

}  // namespace vortalis::test
