/*
 * Binds an item to its description and gives it one component for each of nine behaviours the
 * description has. Serialising and deserialising walk those components as children and match them
 * with their records by component id; the item's own uid and amount are not in that record. init
 * has to run before the type id or the components mean anything, and clean undoes the binding,
 * after which typeId is empty and sorting by name or display order is no longer possible.
 */
#include "socialTemplate/resources/components/ResourceItem.h"

#include <utility>

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/AchievementComponent.h"
#include "socialTemplate/resources/components/AuraComponent.h"
#include "socialTemplate/resources/components/DataComponent.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/LadderComponent.h"
#include "socialTemplate/resources/components/LocationComponent.h"
#include "socialTemplate/resources/components/PotionComponent.h"
#include "socialTemplate/resources/components/QuestComponent.h"
#include "socialTemplate/resources/components/SkinComponent.h"

namespace vortalis {

namespace {
template <class T>
int compareAscending(const T& a, const T& b) {
    // Uses only > and <, so values that are neither, equal ones included, give 0.
    if (a > b) return 1;
    if (a < b) return -1;
    return 0;
}
}  // namespace

ResourceItem::ResourceItem(engine::EventDispatcher* eventDispatcher) : _eventDispatcher(eventDispatcher) {
    resourceItem(this);
}

ResourceItem::~ResourceItem() = default;

template <class T>
void ResourceItem::attach(std::shared_ptr<T>& slot) {
    // The slot is filled first, then the component joins the children, and only then is it
    // initialised; the walks in serialize and deserialize see what was passed to add, not the
    // slots.
    slot = std::make_shared<T>();
    add(slot);
    slot->creationInit(false);
}

ResourceItem& ResourceItem::init(std::shared_ptr<ResourceDescription> description, std::string_view uid,
                                 std::string_view dataOwner, bool recreated) {
    _recreated = recreated;
    _itemDescription = std::move(description);
    _dataOwner = std::string(dataOwner);
    if (!uid.empty()) _uid = std::string(uid);
    // Without a description the item keeps its uid and data owner but gets no components.
    if (!_itemDescription) return *this;

    // The order is the order of the stored records and of every walk over the children.
    const auto& d = *_itemDescription;
    if (d.configBehavior()) attach(_dataComponent);
    if (d.questBehavior()) attach(_questComponent);
    if (d.locationBehavior()) attach(_locationComponent);
    if (d.auraBehavior()) attach(_auraComponent);
    if (d.heroBehavior()) attach(_heroComponent);
    if (d.skinBehavior()) attach(_skinComponent);
    if (d.ladderBehavior()) attach(_ladderComponent);
    if (d.potionBehavior()) attach(_potionComponent);
    if (d.achievementBehavior()) attach(_achievementComponent);
    return *this;
}

engine::Value ResourceItem::serialize() const {
    engine::Value result;
    for (std::size_t i = 0; i < numChildren(); ++i) {
        auto child = childAt(static_cast<std::ptrdiff_t>(i));
        auto record = child->serialize();
        if (record.isUndefined()) continue;
        // The object is made on the first real record, so an item whose components all give
        // undefined stays undefined itself.
        if (result.isUndefined()) result = engine::Value::object();
        result.set(child->componentId(), std::move(record));
    }
    return result;
}

void ResourceItem::deserialize(const engine::Value& data) {
    auto object = data.objectRef();
    // Data that is no object leaves the components as they are.
    if (!object) return;
    for (const auto& [key, value] : *object) {
        for (std::size_t i = 0; i < numChildren(); ++i) {
            auto child = childAt(static_cast<std::ptrdiff_t>(i));
            if (child->componentId() == key) child->deserialize(value);
        }
    }
}

void ResourceItem::clean() {
    // The slots keep their components, detached, for whoever still reads them.
    remove(this);
    _itemDescription.reset();
    _eventDispatcher = nullptr;
    _owner = engine::Value();
}

std::string ResourceItem::toString() const {
    return "[ResourceItem typeId='" + typeId() + "' uid='" + _uid + "']";
}

std::string ResourceItem::typeId() const { return _itemDescription ? _itemDescription->typeId() : std::string(); }

void ResourceItem::value(double amount) { _value = engine::Value(amount).toInt32(); }

int ResourceItem::sortByTypeId(const std::shared_ptr<ResourceItem>& a, const std::shared_ptr<ResourceItem>& b) {
    return compareAscending(a->typeId(), b->typeId());
}

// Both items must still be bound: a cleaned item has no description to read the name from.
int ResourceItem::sortByName(const std::shared_ptr<ResourceItem>& a, const std::shared_ptr<ResourceItem>& b) {
    return compareAscending(a->itemDescription()->name(), b->itemDescription()->name());
}

int ResourceItem::sortByDisplayOrder(const std::shared_ptr<ResourceItem>& a, const std::shared_ptr<ResourceItem>& b) {
    return compareAscending(a->itemDescription()->displayOrder(), b->itemDescription()->displayOrder());
}

}  // namespace vortalis
