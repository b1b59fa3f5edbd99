#pragma once

#include <memory>
#include <string_view>

#include "engine/animation/DelayedCall.h"
#include "view/popup/BasePopup.h"
#include "view/popup/OkButtonKeyboardAvoidance.h"

namespace engine {
class LayoutGroup;
class TextField;
class TextInput;
}  // namespace engine

namespace vortalis {

// Gives the signed-in account an e-mail address and a password ("linkWeb"): the common popup
// with the description's texts at the top (the header only on screens nearer 4:3 than 16:9,
// where there is room for it above the inputs), an e-mail input and a masked password input
// on a solid panel above the middle, and the description's OK button in the bottom right
// corner (above the on-screen keyboard of the mobile edition while an input has the focus,
// see OkButtonKeyboardAvoidance). The description's cancel button or close cross answer "cancel".
//
// OK, or Enter in the password input, closes with "email", "pass" and "exitBy" "ok" when both
// are non-empty, and does nothing otherwise; the address is not checked here (the server
// judges it). Enter in the e-mail input moves on to the password at once; Tab goes to the other
// input TAB_DELAY seconds later on the root clock, its text selected. Neither text is ever
// written to the log: whoever takes the exit data keeps them out of it too.
class LinkWebPopup : public BasePopup {
public:
    static constexpr std::string_view EMAIL_PROMPT = "PROMPT-LOGIN-EMAIL";
    static constexpr std::string_view PASSWORD_PROMPT = "PROMPT-LOGIN-PASSWORD";
    static constexpr double INPUT_WIDTH = 240;
    static constexpr double INPUT_HEIGHT = 40;
    static constexpr double INPUTS_ABOVE_CENTRE = 100;
    // From one input's top to the next one's.
    static constexpr double INPUT_PITCH = 50;
    static constexpr double TAB_DELAY = 0.05;
    // The panel behind the two inputs, and its margin around them.
    static constexpr std::string_view PANEL_TEXTURE = "frame_sharp_strong";
    static constexpr double PANEL_PADDING = 24;
    // Below this aspect modifier (0 at 4:3, 1 at 16:9) the header shows.
    static constexpr double HEADER_BELOW_MODIFIER = 0.5;

    LinkWebPopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

    const std::shared_ptr<engine::TextInput>& emailInput() const { return _email; }
    const std::shared_ptr<engine::TextInput>& passwordInput() const { return _password; }
    // Null when not shown.
    const std::shared_ptr<engine::TextField>& headerText() const { return _headerText; }
    const std::shared_ptr<engine::TextField>& messageText() const { return _messageText; }
    // The panel that holds the inputs; null before the popup is shown.
    const std::shared_ptr<engine::LayoutGroup>& inputPanel() const { return _panel; }
    const OkButtonKeyboardAvoidance& okPlacement() const { return _okPlacement; }

    void stopListening() override;

protected:
    void initializeHandler() override;
    void createLayout() override;
    void createButtons() override;
    void createTexts() override;
    void okButtonTriggeredHandler() override;

private:
    std::shared_ptr<engine::TextInput> makeInput(std::string_view promptKey, bool masked);
    void setInputFocus(const std::shared_ptr<engine::TextInput>& input);
    void onTab(const engine::TextInput* from);
    void onLoginHandler();

    std::shared_ptr<engine::LayoutGroup> _texts;
    std::shared_ptr<engine::TextField> _headerText;
    std::shared_ptr<engine::TextField> _messageText;
    std::shared_ptr<engine::LayoutGroup> _panel;
    std::shared_ptr<engine::TextInput> _email;
    std::shared_ptr<engine::TextInput> _password;
    engine::DelayedCallHandle _pendingTab;
    OkButtonKeyboardAvoidance _okPlacement;
};

}  // namespace vortalis
