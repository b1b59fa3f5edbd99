/*
 * Builds one toggle slot for each potion offered and turns the slots' selection into a list of
 * type ids. The constructor fills _slots and _typeIds in step and the later methods pair them by
 * index, so both must keep the same length and order. A player's toggle reaches onSlotHandler
 * through the slot's CHANGE event and leaves the panel as POTIONS_CHANGE, while defaultValue sets
 * the same slots with that path muted by _quiet.
 */
#include "view/preparation/PotionPanel.h"

#include <algorithm>

#include "config/FontNames.h"
#include "config/ThemeNames.h"
#include "engine/display/Mesh.h"
#include "engine/events/Event.h"
#include "engine/text/TextField.h"
#include "engine/ui/controls/ToggleButton.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/assets/GameAssetManager.h"

namespace vortalis {

namespace {

// A missing texture gives a plain square of slot size instead, so the slot still has a skin or an
// icon to draw; alpha applies to the picture alone.
std::shared_ptr<engine::DisplayObject> image(std::string_view id, double alpha = 1) {
    auto& assets = GameAssetManager::instance();
    if (!assets.hasTexture(id)) return engine::Quad::create(PotionPanel::SLOT_SIZE, PotionPanel::SLOT_SIZE, 0x1A2233);
    auto picture = engine::Image::create(assets.getTexture(id));
    picture->setAlpha(alpha);
    return picture;
}

}  // namespace

std::vector<std::string> PotionPanel::potionsOffered() {
    std::vector<std::shared_ptr<ResourceDescription>> potions;
    if (const ResourceManager* store = ResourceManager::instance())
        for (const auto& description : store->getAllDescriptions())
            if (description && description->potionBehavior()) potions.push_back(description);
    // The sort is stable, so potions with equal display order keep the order in which the store
    // lists them.
    std::stable_sort(potions.begin(), potions.end(),
                     [](const auto& a, const auto& b) { return a->displayOrder() < b->displayOrder(); });
    std::vector<std::string> ids;
    for (const auto& potion : potions) ids.push_back(potion->typeId());
    return ids;
}

PotionPanel::PotionPanel(const std::shared_ptr<engine::DisplayObjectContainer>& auraDetail) {
    auto group = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(auraDetail ? auraDetail->getChildByName("potions") : nullptr);
    auto holder = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(group ? group->getChildByName("potionList") : nullptr);
    const ResourceManager* store = ResourceManager::instance();
    // Without a store potionsOffered returns an empty list, so the loop body can use store without
    // a null test.
    for (const auto& typeId : potionsOffered()) {
        auto description = store->getResourceDescriptionByTypeId(typeId);
        const std::int32_t held = store->getResourceCountByDescription(*description);
        auto slot = engine::ToggleButton::create();
        slot->setStyleName(ThemeNames::NONE);
        slot->setName(typeId);
        slot->setDefaultSkin(image("potionSlotBase"));
        slot->setDefaultSelectedSkin(image("potionSlotSelected"));
        slot->setDisabledSkin(image("potionSlotBase", 0.45));
        auto icon = image(description->genericView(), held == 0 ? 0.35 : 1);
        slot->setDefaultIcon(icon);
        slot->setIconPosition(engine::IconPosition::Manual);
        slot->setIconOffsetX(7);
        slot->setIconOffsetY(7);
        if (held != 0) {
            // How many the player holds, over the icon's lower right corner.
            engine::TextFormat format;
            format.font = std::string(FontNames::MENU_REGULAR);
            format.size = 15;
            format.color = FontNames::COLOR_YELLOW;
            format.horizontalAlign = engine::HorizontalAlign::Right;
            // A negative count shows as 99: held = -1 reads "x99" and the slot stays enabled,
            // because the tests around it compare with 0 alone.
            auto count = engine::TextField::create(SLOT_SIZE - 8, 18, "x" + std::to_string(held < 0 ? 99 : held), format);
            count->setPosition(2, SLOT_SIZE - 21);
            count->setTouchable(false);
            slot->addChild(count);
        }
        slot->setSize(SLOT_SIZE, SLOT_SIZE);
        slot->setEnabled(held != 0);
        slot->addEventListener(engine::Event::CHANGE, [this] { onSlotHandler(); });
        if (holder) holder->addChild(slot);
        _slots.push_back(slot);
        _typeIds.push_back(typeId);
    }
}

PotionPanel::~PotionPanel() { clean(); }

void PotionPanel::defaultValue(const std::vector<std::string>& potionTypeIds) {
    // Changing a slot's selection here must not look like a player's choice, so onSlotHandler
    // returns early while this is set. It has to be cleared after the loop, or later toggles would
    // go unreported.
    _quiet = true;
    for (std::size_t i = 0; i < _slots.size(); ++i) {
        const bool wanted = std::find(potionTypeIds.begin(), potionTypeIds.end(), _typeIds[i]) != potionTypeIds.end();
        // Slots missing from the list are switched off, so the call replaces the whole earlier
        // choice, and an empty list clears it.
        _slots[i]->setSelected(wanted && _slots[i]->isEnabled());
    }
    _quiet = false;
}

std::vector<std::string> PotionPanel::chosen() const {
    std::vector<std::string> ids;
    for (std::size_t i = 0; i < _slots.size(); ++i)
        if (_slots[i]->isSelected() && _slots[i]->isEnabled()) ids.push_back(_typeIds[i]);
    return ids;
}

void PotionPanel::onSlotHandler() {
    if (_quiet) return;
    engine::Value list = engine::Value::array();
    for (const auto& id : chosen()) list.push(id);
    dispatchEventWith(POTIONS_CHANGE, false, list);
}

void PotionPanel::clean() {
    for (const auto& slot : _slots) slot->removeEventListeners();
}

}  // namespace vortalis
