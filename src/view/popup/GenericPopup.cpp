#include "view/popup/GenericPopup.h"

#include "engine/text/TextField.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"

namespace vortalis {

GenericPopup::Settings::Settings(engine::Value value, std::string_view okText, bool forceOk) : data(std::move(value)) {
    if (!data.isObject()) data = engine::Value::object();
    if (forceOk || !data.has("okBtnText")) data.set("okBtnText", std::string(okText));
}

GenericPopup::GenericPopup(Settings settings)
    : BasePopup(std::make_shared<PopupBehavior>(settings.data), settings.data,
                settings.data.get("jsonFile").toTextOrNull().value_or(std::string())) {}

GenericPopup::GenericPopup(std::shared_ptr<PopupBehavior>, engine::Value data)
    : GenericPopup(Settings(std::move(data), DEFAULT_OK_TEXT, false)) {}

void GenericPopup::createTexts() {
    BasePopup::createTexts();
    if (auto field = headerField()) field->setVerticalAlign(engine::VerticalAlign::Top);
}

}  // namespace vortalis
