/*
 * Makes a panel's list, fills it from the derived class's records and passes selection changes on
 * to it. Later refreshes go row by row: the type id in the old record finds the player's item, and
 * buildDataForItem turns that into the new record.
 */
#include "view/preparation/BasePanel.h"

#include "engine/events/Event.h"
#include "engine/ui/controls/List.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

BasePanel::BasePanel(bool canBuy, bool canEquip, engine::Value itemTemplate)
    : _canBuy(canBuy), _canEquip(canEquip), _itemTemplate(std::move(itemTemplate)) {}

// The call names the base version on purpose: the derived part is already gone when this
// destructor runs.
BasePanel::~BasePanel() { BasePanel::clean(); }

void BasePanel::createList(const std::shared_ptr<engine::DisplayObject>& placeholder, std::string_view styleName,
                           RendererFactory factory) {
    _list = engine::List::create();
    _list->setStyleName(styleName);
    _list->setIsSelectable(true);
    _list->setItemRendererFactory(std::move(factory));
    _list->dataProvider()->setItems(buildCollectionData());
    // The list takes over the placeholder's layout as well as its place.
    if (placeholder && placeholder->parent()) UiBuilder::replaceUiElement(placeholder, _list);
    // Added after the rows are set, so the first filling does not run the handler. The callback
    // holds a plain pointer to the panel, which is why clean must remove it.
    _changeListener = _list->addEventListener(engine::Event::CHANGE, [this] { onListChangeHandler(); });
}

void BasePanel::updateList() {
    if (!_list) return;
    for (int i = 0; i < static_cast<int>(_list->dataProvider()->length()); ++i) updateItemAt(i);
}

void BasePanel::updateItemAt(int index) {
    if (!_list || index < 0 || index >= static_cast<int>(_list->dataProvider()->length())) return;
    const engine::Value row = _list->dataProvider()->getItemAt(static_cast<std::size_t>(index));
    const engine::Value typeId = row.get("typeId");
    ResourceManager* store = ResourceManager::instance();
    std::shared_ptr<ResourceItem> item =
        store && typeId.isString() && !typeId.toText().empty() ? store->getResourceItemByTypeId(typeId.toText()) : nullptr;
    // The item is null when the row has no type id or the player has no such item; overrides must
    // cope with that.
    _list->dataProvider()->setItemAt(buildDataForItem(item, index), static_cast<std::size_t>(index));
}

std::vector<std::shared_ptr<engine::DisplayObject>> BasePanel::rowRenderers() const {
    std::vector<std::shared_ptr<engine::DisplayObject>> rows;
    if (!_list) return rows;
    // Rows without a renderer are skipped, so a position in the result need not be the row's
    // index.
    for (int i = 0; i < static_cast<int>(_list->dataProvider()->length()); ++i) {
        if (auto* renderer = _list->rendererAt(i)) rows.push_back(renderer->shared_from_this());
    }
    return rows;
}

void BasePanel::clean() {
    if (_list && _changeListener) _list->removeEventListener(_changeListener);
    // Zero marks the listener as removed, which lets clean run twice.
    _changeListener = 0;
}

}  // namespace vortalis
