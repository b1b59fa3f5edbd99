#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "view/popup/BasePopup.h"
#include "view/popup/OkButtonKeyboardAvoidance.h"

namespace engine {
class Button;
class TextInput;
}  // namespace engine

namespace vortalis {

// Invites a friend by e-mail ("sendInviteEmail"): the common popup with the description's
// header, message and close cross, one e-mail input in the middle and the description's OK
// button in the bottom right corner (above the on-screen keyboard of the mobile edition while the
// input has the focus, see OkButtonKeyboardAvoidance). OK or Enter sends the invite ("EmailInvite") when the text
// is an e-mail address (the sign-in screen's pattern) and closes with empty exit data; any
// other text leaves the popup open, without a word. The invite's answer is not awaited.
class SendEmailInvitePopup : public BasePopup {
public:
    static constexpr std::string_view PROMPT = "PROMPT-SEND-EMAIL-RECIEVER";
    static constexpr double INPUT_WIDTH = 240;
    static constexpr double INPUT_HEIGHT = 40;
    static constexpr double INPUT_BELOW_CENTRE = 80;

    // Sends the invite; the server link by default. Tests put their own.
    using Sender = std::function<void(const std::string& email)>;
    static void setSender(Sender sender);

    SendEmailInvitePopup(std::shared_ptr<PopupBehavior> description, engine::Value data);

    const std::shared_ptr<engine::TextInput>& input() const { return _input; }
    void submit();
    const OkButtonKeyboardAvoidance& okPlacement() const { return _okPlacement; }
    void stopListening() override;

protected:
    void initializeHandler() override;
    void createButtons() override;
    void okButtonTriggeredHandler() override;

private:
    std::shared_ptr<engine::TextInput> _input;
    OkButtonKeyboardAvoidance _okPlacement;
};

}  // namespace vortalis
