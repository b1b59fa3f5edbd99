#include "view/popup/NotEnoughPopup.h"

#include <cmath>

#include "config/AppConstants.h"
#include "engine/ui/controls/Button.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis {

namespace {
// The data object stands as the exit data, so the opener reads its own keys back.
engine::Value asObject(engine::Value data) { return data.isObject() ? data : engine::Value::object(); }
}  // namespace

NotEnoughPopup::NotEnoughPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), asObject(std::move(data))) {
    _exitData = _data;
}

void NotEnoughPopup::createButtons() {
    BasePopup::createButtons();
    const bool noStore = !_data.get("noStore").isNullish() && _data.get("noStore").toBoolean();
    if (!cancelButtons().empty() && (!AppConstants::storeAvailable() || noStore)) {
        auto store = cancelButtons().front();
        removeButton(store);
    }
}

ConfirmTransactionPopup::ConfirmTransactionPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), asObject(std::move(data))) {
    _exitData = _data;
}

void ConfirmTransactionPopup::createButtons() {
    BasePopup::createButtons();
    if (auto action = _data.get("action").toTextOrNull(); action && !action->empty())
        addFooterOKButton(buildButton({}, *action));
}

void ConfirmTransactionPopup::createTexts() {
    if (description() && description()->headerText()) addHeaderText(*description()->headerText());
    if (description() && description()->messageText())
        addMessageText({}, {}, 5, Text::byKey(*description()->messageText(), _data));
    const TypeValueList cost(_data.get("cost"));
    std::string line;
    auto* store = ResourceManager::instance();
    for (const auto& entry : cost.list()) {
        if (!entry || !SingleTypeValue::isCurrencyFilter(*entry)) continue;
        auto currency = store ? store->getResourceDescriptionByTypeId(entry->typeId()) : nullptr;
        if (!line.empty()) line += "   ";
        line += std::to_string(static_cast<long long>(std::llround(entry->value()))) + " " +
                (currency ? currency->name() : entry->typeId());
    }
    if (!line.empty()) addMessageText({}, {}, 5, line);
}

void QuestRerollPopup::createTexts() {
    if (description() && description()->headerText()) addHeaderText(*description()->headerText());
    if (!description() || !description()->messageText()) return;
    auto* store = ResourceManager::instance();
    const std::string typeId = _data.toTextOrNull().value_or(std::string());
    auto quest = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    const auto parameters = engine::Value::object(
        {{"name", quest ? quest->name() : std::string()}, {"desc", quest ? quest->description() : std::string()}});
    addMessageText({}, {}, 5, Text::byKey(*description()->messageText(), parameters));
}

void QuestRerollPopup::closePopup() {
    if (isLive()) _exitData.set("typeId", _data.toTextOrNull().value_or(std::string()));
    BasePopup::closePopup();
}

}  // namespace vortalis
