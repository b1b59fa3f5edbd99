#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/DataOwners.h"
#include "socialTemplate/resources/components/BaseComponent.h"

namespace vortalis {

class ResourceDescription;
class DataComponent;
class QuestComponent;
class LocationComponent;
class AuraComponent;
class HeroComponent;
class SkinComponent;
class LadderComponent;
class PotionComponent;
class AchievementComponent;

// One thing the player holds of a type: the counter of a collectible type (uid = the type id,
// value = the amount) or one instance of any other type (uid = type id + "_" + number). Bound
// once to its description, it carries one component per behaviour that needs per-item state.
// Items are shared with their holders (views, managers), so they are owned by std::shared_ptr.
class ResourceItem : public BaseComponent {
public:
    // The store removes and cleans a held instance that raises this event.
    static constexpr std::string_view CLEAR = "clear";

    // The dispatcher is the global bus, which outlives every item.
    explicit ResourceItem(engine::EventDispatcher* eventDispatcher);
    ~ResourceItem() override;

    // Binds the item and attaches its components; a uid is set only when not empty.
    ResourceItem& init(std::shared_ptr<ResourceDescription> description, std::string_view uid = {},
                       std::string_view dataOwner = DataOwners::USER_DATA, bool recreated = false);

    // A record per component id; undefined when no component gives one (the player state then
    // leaves the item out).
    engine::Value serialize() const override;
    // Hands each key's value to every component of that id; other keys are ignored.
    void deserialize(const engine::Value& data) override;

    // Detaches every component and drops the description, the dispatcher and the owner.
    void clean();

    std::string componentId() const override { return "c::ResourceItem"; }
    // "[ResourceItem typeId='" + type id + "' uid='" + uid + "']"
    std::string toString() const;

    const std::shared_ptr<ResourceDescription>& itemDescription() const noexcept { return _itemDescription; }
    // Empty once cleaned.
    std::string typeId() const;

    const std::string& uid() const noexcept { return _uid; }
    void uid(std::string value) { _uid = std::move(value); }

    std::int32_t value() const noexcept { return _value; }
    // A real is stored as a 32-bit integer the way every typed field takes one (2.9 gives 2,
    // -0.5 gives 0).
    void value(double amount);

    const std::string& dataOwner() const noexcept { return _dataOwner; }
    void dataOwner(std::string owner) { _dataOwner = std::move(owner); }
    bool recreated() const noexcept { return _recreated; }
    void recreated(bool value) noexcept { _recreated = value; }
    const engine::Value& owner() const noexcept { return _owner; }
    void owner(engine::Value value) { _owner = std::move(value); }
    engine::EventDispatcher* eventDispatcher() const noexcept { return _eventDispatcher; }

    const std::shared_ptr<DataComponent>& dataComponent() const noexcept { return _dataComponent; }
    const std::shared_ptr<QuestComponent>& questComponent() const noexcept { return _questComponent; }
    const std::shared_ptr<LocationComponent>& locationComponent() const noexcept { return _locationComponent; }
    const std::shared_ptr<AuraComponent>& auraComponent() const noexcept { return _auraComponent; }
    const std::shared_ptr<HeroComponent>& heroComponent() const noexcept { return _heroComponent; }
    const std::shared_ptr<SkinComponent>& skinComponent() const noexcept { return _skinComponent; }
    const std::shared_ptr<LadderComponent>& ladderComponentx() const noexcept { return _ladderComponent; }
    const std::shared_ptr<PotionComponent>& potionComponent() const noexcept { return _potionComponent; }
    const std::shared_ptr<AchievementComponent>& achievementComponent() const noexcept {
        return _achievementComponent;
    }

    // Ascending sort comparators: 1, -1 or 0 for greater, smaller or equal.
    static int sortByTypeId(const std::shared_ptr<ResourceItem>& a, const std::shared_ptr<ResourceItem>& b);
    static int sortByName(const std::shared_ptr<ResourceItem>& a, const std::shared_ptr<ResourceItem>& b);
    static int sortByDisplayOrder(const std::shared_ptr<ResourceItem>& a, const std::shared_ptr<ResourceItem>& b);

private:
    template <class T>
    void attach(std::shared_ptr<T>& slot);

    engine::EventDispatcher* _eventDispatcher;
    std::shared_ptr<ResourceDescription> _itemDescription;
    std::string _uid;
    std::int32_t _value = 0;
    std::string _dataOwner{DataOwners::USER_DATA};
    bool _recreated = false;
    engine::Value _owner;

    std::shared_ptr<DataComponent> _dataComponent;
    std::shared_ptr<QuestComponent> _questComponent;
    std::shared_ptr<LocationComponent> _locationComponent;
    std::shared_ptr<AuraComponent> _auraComponent;
    std::shared_ptr<HeroComponent> _heroComponent;
    std::shared_ptr<SkinComponent> _skinComponent;
    std::shared_ptr<LadderComponent> _ladderComponent;
    std::shared_ptr<PotionComponent> _potionComponent;
    std::shared_ptr<AchievementComponent> _achievementComponent;
};

}  // namespace vortalis
