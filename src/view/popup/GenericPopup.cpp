#include "view/popup/GenericPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "view/popup/PopUpManager.h"

namespace vortalis {

GenericPopup::Settings::Settings(engine::Value value, std::string_view okText, bool forceOk) : data(std::move(value)) {
    if (!data.isObject()) data = engine::Value::object();
    if (forceOk || !data.has("okBtnText")) data.set("okBtnText", std::string(okText));
}

GenericPopup::GenericPopup(Settings settings)
    : BasePopup(std::make_shared<PopupBehavior>(settings.data,
                                                settings.data.get(TYPE_ID).toTextOrNull().value_or(std::string())),
                settings.data, settings.data.get("jsonFile").toTextOrNull().value_or(std::string())) {
    setOkOnEnter(settings.data.get(OK_ON_ENTER).toBoolean());
}

GenericPopup::GenericPopup(std::shared_ptr<PopupBehavior>, engine::Value data)
    : GenericPopup(Settings(std::move(data), DEFAULT_OK_TEXT, false)) {}

std::shared_ptr<GenericPopup> GenericPopup::confirm(const engine::Value& data,
                                                   std::function<void(const std::string& exitBy)> answer) {
    // Through create: a popup made without its construction steps never builds its skin, and
    // would show as nothing at all.
    auto popup = BasePopup::create<GenericPopup>(data);
    popup->hideOnBackEvent();
    // The close reaches its listeners once, and the popup drops them as it is cleaned.
    popup->addEventListener(CLOSE, [answer = std::move(answer)](engine::Event& event) {
        const engine::Value& exit = event.data();
        answer(exit.isObject() ? exit.get(EXIT_BY).toTextOrNull().value_or(std::string()) : std::string());
    });
    // Asked over a running battle (conceding, leaving the tutorial), with the battle dark under
    // it, as the battle's settings are.
    PopUpManager::addPopUp(popup, {}, true, true, PopUpManager::darkOverlayFactory);
    return popup;
}

std::function<void()> GenericPopup::question(const engine::Value& data,
                                            std::function<void(const std::string& exitBy)> answer) {
    std::weak_ptr<GenericPopup> weak = confirm(data, std::move(answer));
    return [weak] {
        if (auto popup = weak.lock(); popup && !popup->isCleaned() && !popup->isClosing()) popup->closePopup();
    };
}

void GenericPopup::createTexts() {
    BasePopup::createTexts();
    if (auto field = headerField()) field->setVerticalAlign(engine::VerticalAlign::Top);
}

}  // namespace vortalis
