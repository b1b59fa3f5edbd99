#pragma once

#include <functional>
#include <memory>
#include <string>

#include "view/popup/BasePopup.h"

namespace vortalis {

// A message or confirmation made in code from a plain data object instead of a description
// of the game data: "header", "message", "okBtnText" (written into the caller's object as
// "BUTTON-OK" when absent; present but null means no OK button), "cancelBtnText",
// "useHeaderX", "footerCancel", "jsonFile" (the layout, "commonPopup" by default) and any other
// key a description takes. The answer is the base's: "exitBy" "ok" or "cancel". Two keys are
// the program's own: "typeId", the name the log gives the popup (it has no game-data type), and
// "okOnEnter", true where Enter may answer OK (the OK can do no harm by accident).
class GenericPopup : public BasePopup {
public:
    static constexpr std::string_view DEFAULT_OK_TEXT = "BUTTON-OK";
    static constexpr std::string_view TYPE_ID = "typeId";
    static constexpr std::string_view OK_ON_ENTER = "okOnEnter";

    // The description argument is not used: the data object is the description.
    GenericPopup(std::shared_ptr<PopupBehavior> ignored, engine::Value data);
    explicit GenericPopup(engine::Value data) : GenericPopup(nullptr, std::move(data)) {}

    // Asks a question: the popup of the data, on the default layer (after what it shows now),
    // closing also on the back action. answer is called once, as it closes, with its "exitBy"
    // ("ok", "cancel", or "" when it closed on the back action or by code).
    static std::shared_ptr<GenericPopup> confirm(const engine::Value& data,
                                                 std::function<void(const std::string& exitBy)> answer);
    // The same question, and how to take it down unanswered (shown or still waiting; it then
    // answers ""). Taking down a popup that has closed already does nothing.
    static std::function<void()> question(const engine::Value& data,
                                          std::function<void(const std::string& exitBy)> answer);

protected:
    // The data object made ready to serve as the description: an object is made when there is
    // none, and "okBtnText" is set to okText when absent (always with forceOk).
    struct Settings {
        Settings(engine::Value data, std::string_view okText, bool forceOk);
        engine::Value data;
    };
    explicit GenericPopup(Settings settings);
    void createTexts() override;
};

}  // namespace vortalis
