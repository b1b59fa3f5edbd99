/*
 * Turns a popup's data into its texts and buttons: missing currencies become a line of text, a
 * transaction's cost a panel of icons, a quest's name and description the parameters of a message.
 * The button overrides let the base build the description's buttons first, then take one away or
 * add one. For the two popups that take a data object, that same object is also the exit data, and
 * anything else passed in is replaced by an empty object.
 */
#include "view/popup/NotEnoughPopup.h"

#include <algorithm>
#include <cmath>

#include "config/AppConstants.h"
#include "engine/ui/controls/Button.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/ui/WidgetUtils.h"

namespace vortalis {

namespace {
constexpr std::string_view COST_PANEL_KIND = "default";

// The data object stands as the exit data, so the opener reads its own keys back.
engine::Value asObject(engine::Value data) { return data.isObject() ? data : engine::Value::object(); }

// The currency entries of a cost list as the player reads them ("50 Coins"), each with the
// currency's name, joined by the separator; "" when the list holds no currency.
std::string currencyAmounts(const TypeValueList& list, std::string_view separator) {
    // Null entries and non-currencies are skipped, and amounts are rounded to whole numbers: 49.6
    // Coins and 16 Shards give "50 Coins, 16 Shards". Where the currency's description cannot be
    // found, its type id stands in for the name.
    std::string line;
    auto* store = ResourceManager::instance();
    for (const auto& entry : list.list()) {
        if (!entry || !SingleTypeValue::isCurrencyFilter(*entry)) continue;
        auto currency = store ? store->getResourceDescriptionByTypeId(entry->typeId()) : nullptr;
        if (!line.empty()) line += separator;
        line += std::to_string(static_cast<long long>(std::llround(entry->value()))) + " " +
                (currency ? currency->name() : entry->typeId());
    }
    return line;
}
}  // namespace

NotEnoughPopup::NotEnoughPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), asObject(std::move(data))) {
    // Reads `_data`, since the `data` parameter has been moved from by now.
    _exitData = _data;
}

void NotEnoughPopup::createButtons() {
    // The base goes first: the cancel buttons looked at below come from it.
    BasePopup::createButtons();
    const bool noStore = !_data.get("noStore").isNullish() && _data.get("noStore").toBoolean();
    if (!cancelButtons().empty() && (!AppConstants::storeAvailable() || noStore)) {
        // A copy of the pointer, not a reference into the list, so it stays valid while the button
        // is being removed.
        auto store = cancelButtons().front();
        removeButton(store);
    }
}

void NotEnoughPopup::createTexts() {
    if (!description()) return;
    if (const auto& key = description()->headerText()) addHeaderText(*key);
    // The openers hand the list itself; a description or a test may give it as data.
    const engine::Value missing = _data.get("missing");
    // Null when "missing" does not hold a native list; the value is then parsed as data.
    const auto list = missing.native<TypeValueList>();
    // A copy: the entries are shared with the opener, and a currency named twice reads as one sum.
    TypeValueList lacking = list ? list->clone() : TypeValueList(missing);
    // Entries of 10 and 6 Shards become one entry, read as "16 Shards".
    lacking.simplify();
    const std::string amounts = currencyAmounts(lacking, ", ");
    // Also empty when the list names only things that are not currencies.
    if (amounts.empty()) {
        addMessageText(UNKNOWN_AMOUNT_MESSAGE);
    } else if (const auto& key = description()->messageText()) {
        // The text is already looked up and filled in, so it goes in the last argument and the key
        // stays empty.
        addMessageText({}, {}, 5, Text::byKey(*key, engine::Value::object({{"value", amounts}})));
    }
}

ConfirmTransactionPopup::ConfirmTransactionPopup(std::shared_ptr<PopupBehavior> description, engine::Value data)
    : BasePopup(std::move(description), asObject(std::move(data))) {
    _exitData = _data;
}

void ConfirmTransactionPopup::createButtons() {
    BasePopup::createButtons();
    // A missing or empty "action" adds no button and leaves the description's own.
    if (auto action = _data.get("action").toTextOrNull(); action && !action->empty())
        addFooterOKButton(buildButton({}, *action));
}

void ConfirmTransactionPopup::createTexts() {
    if (description() && description()->headerText()) addHeaderText(*description()->headerText());
    if (description() && description()->messageText())
        addMessageText({}, {}, 5, Text::byKey(*description()->messageText(), _data));
    const TypeValueList cost(_data.get("cost"));
    std::vector<std::shared_ptr<SingleTypeValue>> currencies;
    for (const auto& entry : cost.list())
        if (entry && SingleTypeValue::isCurrencyFilter(*entry)) currencies.push_back(entry);
    // Without a currency `_costPanel` stays null, which `costPanel()` reports to its callers.
    if (currencies.empty()) return;
    // A popup 700 wide gives (700 - 200) / 2 = 250; one narrower than 200 gives 0 rather than a
    // negative width.
    _costPanel = WidgetUtils::createItemsPanel(currencies, COST_PANEL_KIND, {}, std::max(0.0, width() - 200) / 2);
    descContainer()->addChild(_costPanel);
}

void QuestRerollPopup::createTexts() {
    if (description() && description()->headerText()) addHeaderText(*description()->headerText());
    if (!description() || !description()->messageText()) return;
    auto* store = ResourceManager::instance();
    // Here the data is the type id itself, not an object; data without a text gives an empty id.
    const std::string typeId = _data.toTextOrNull().value_or(std::string());
    auto quest = store ? store->getResourceDescriptionByTypeId(typeId) : nullptr;
    // An unknown quest fills both parameters with empty strings, so the message still shows.
    const auto parameters = engine::Value::object(
        {{"name", quest ? quest->name() : std::string()}, {"desc", quest ? quest->description() : std::string()}});
    addMessageText({}, {}, 5, Text::byKey(*description()->messageText(), parameters));
}

void QuestRerollPopup::closePopup() {
    // Written ahead of the base close, which may already hand the exit data on; a popup no longer
    // live leaves it as it is.
    if (isLive()) _exitData.set("typeId", _data.toTextOrNull().value_or(std::string()));
    BasePopup::closePopup();
}

}  // namespace vortalis
