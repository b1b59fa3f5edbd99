// The OK button of the popups that ask for text, on a stepped menu clock: above the on-screen
// keyboard of the mobile edition while an input has the focus, in the corner otherwise, and
// never moving on the desktop.
#include "view/popup/OkButtonKeyboardAvoidance.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "config/AppConstants.h"
#include "engine/ui/controls/Button.h"
#include "engine/ui/controls/TextInput.h"
#include "support/PopupSceneFixture.h"
#include "view/popup/LinkWebPopup.h"
#include "view/popup/PopUpManager.h"
#include "view/popup/PopupFactory.h"
#include "view/popup/SendEmailInvitePopup.h"

using namespace vortalis;

namespace {

class OkButtonKeyboardAvoidanceTest : public test::GameDataPopupFixture {
protected:
    void TearDown() override {
        AppConstants::platform = std::string(AppConstants::PLATFORM_WEB);
        test::GameDataPopupFixture::TearDown();
    }
};

// Both popups that ask for text, with the inputs the player types in.
struct FormPopup {
    const char* typeId;
    std::function<std::shared_ptr<engine::TextInput>(BasePopup&)> first;
    std::function<std::shared_ptr<engine::TextInput>(BasePopup&)> last;
    std::function<const OkButtonKeyboardAvoidance&(BasePopup&)> placement;
};
const FormPopup kPopups[] = {
    {"popup-linkWebPopup", [](BasePopup& p) { return static_cast<LinkWebPopup&>(p).emailInput(); },
     [](BasePopup& p) { return static_cast<LinkWebPopup&>(p).passwordInput(); },
     [](BasePopup& p) -> const OkButtonKeyboardAvoidance& { return static_cast<LinkWebPopup&>(p).okPlacement(); }},
    {"popup-sendInviteEmail", [](BasePopup& p) { return static_cast<SendEmailInvitePopup&>(p).input(); },
     [](BasePopup& p) { return static_cast<SendEmailInvitePopup&>(p).input(); },
     [](BasePopup& p) -> const OkButtonKeyboardAvoidance& {
         return static_cast<SendEmailInvitePopup&>(p).okPlacement();
     }},
};

}  // namespace

TEST_F(OkButtonKeyboardAvoidanceTest, OnlyTheMobileEditionsOkStandsAboveTheKeyboardWhileAnInputHasTheFocus) {
    struct Platform {
        std::string_view name;
        bool moves;
    };
    const Platform platforms[] = {{AppConstants::PLATFORM_MOBILE, true},
                                  {AppConstants::PLATFORM_WEB, false},
                                  {AppConstants::PLATFORM_STANDALONE, false},
                                  {AppConstants::PLATFORM_TABLET, false}};
    for (const auto& form : kPopups) {
        for (const auto& platform : platforms) {
            SCOPED_TRACE(std::string(form.typeId) + " on " + std::string(platform.name));
            AppConstants::platform = std::string(platform.name);
            auto popup = PopupFactory::createPopupByTypeId(form.typeId, engine::Value::object());
            ASSERT_TRUE(popup);
            PopUpManager::addPopUp(popup, PopUpManager::DEFAULT_POPUP_LAYER);
            frame();
            ASSERT_FALSE(popup->okButtons().empty());
            const auto ok = popup->okButtons().front();
            // Where the button stands now: raised, or in the corner.
            const auto raised = [&] {
                frame();
                const auto bounds = ok->getBounds(nullptr);
                EXPECT_NEAR(bounds.right(), 1024 - OkButtonKeyboardAvoidance::RIGHT, 1);
                const double middle = bounds.y + bounds.height / 2;
                if (std::abs(middle - (288 - OkButtonKeyboardAvoidance::ABOVE_CENTRE)) < 1) return true;
                EXPECT_NEAR(bounds.bottom(), 576 - OkButtonKeyboardAvoidance::BOTTOM, 1) << "neither raised nor in the corner";
                return false;
            };
            EXPECT_EQ(raised(), platform.moves) << "checked at once, the address focused at start";

            form.first(*popup)->clearFocus();
            step(0.2);
            EXPECT_EQ(raised(), platform.moves) << "the check waits a quarter of a second";
            step(0.1);
            EXPECT_FALSE(raised()) << "no input has the focus";

            form.last(*popup)->setFocus();
            step(0.3);
            EXPECT_EQ(raised(), platform.moves);

            // One check at a time: a focus change while one waits starts no later one, so the
            // check comes a quarter of a second after the first change and sees the last.
            form.last(*popup)->clearFocus();
            step(0.1);
            form.first(*popup)->setFocus();
            step(0.05);
            form.first(*popup)->clearFocus();
            step(0.15);
            EXPECT_FALSE(raised());

            // A check still waiting when the popup closes leaves the menu clock with it.
            const auto& menu = JugglerController::instance().menu();
            const auto held = menu->size();
            form.first(*popup)->setFocus();
            EXPECT_TRUE(form.placement(*popup).isCheckPending());
            EXPECT_EQ(menu->size(), held + 1);
            popup->closePopup();
            EXPECT_EQ(menu->size(), held);
            step(0.3);
        }
    }
}
