#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "events/ICleanable.h"
#include "socialTemplate/resources/DevelopmentBuild.h"
#include "socialTemplate/resources/common/DataOwners.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "socialTemplate/resources/dataBank/DataBank.h"

namespace engine {
class EventDispatcher;
}

namespace vortalis {

class ConfigBehavior;
class DataEventsReporter;
class FriendData;
class GameActionDispatcher;
class IResourceServerLink;
class IStateMachineRetriever;
class IStateMachineVariables;
class ITrackingService;
class Requirement;
class ResourceDescription;
class ResourceItem;
class SingleTypeValue;

// The descriptions data was neither JSON text nor raw DEFLATE bytes of JSON text.
class ResourceDataError : public std::runtime_error {
public:
    ResourceDataError() : std::runtime_error("Resource Data malformed") {}
};

// The resource store: every description of the game data and everything the player owns, in
// the player's bank, with a second bank for another user's items. It checks and pays costs,
// pays rewards, buys, sells and exchanges, and reports every change of an owned amount.
//
// Descriptions live in the player's bank only; every description lookup goes there, also for
// an item of the second bank. A collectible type has at most one item per bank, its counter;
// any other type has one item per owned unit, with a uid of its type id, "_" and a number that
// is never issued twice.
class ResourceManager : public ICleanable {
public:
    using DescriptionList = DataBank::DescriptionList;
    using ItemList = DataBank::ItemList;

    // Becomes the store that instance() answers; the last one constructed wins.
    explicit ResourceManager(std::shared_ptr<DataEventsReporter> reporter);
    ~ResourceManager() override;
    ResourceManager(const ResourceManager&) = delete;
    ResourceManager& operator=(const ResourceManager&) = delete;

    static ResourceManager* instance() noexcept;
    // The Config behaviour of the last loaded description that has one; null until then.
    static const std::shared_ptr<ConfigBehavior>& config() noexcept;
    // Makes this store the one instance() answers again, with its own Config behaviour, as when
    // it was made and loaded: for a process that holds a second store beside it.
    void makeCurrent();
    // Puts `store` (none: no store) and `config` in the place of the current store and its
    // Config behaviour, and hands back those that were there.
    static void exchangeCurrent(ResourceManager*& store, std::shared_ptr<ConfigBehavior>& config) noexcept;

    // The global bus; assigned once (a second assignment is refused with a failed assertion).
    engine::EventDispatcher* eventDispatcher() const noexcept { return _eventDispatcher; }
    void eventDispatcher(engine::EventDispatcher* dispatcher);
    DataEventsReporter* reporter() const noexcept { return _reporter.get(); }

    IStateMachineRetriever* stateMachineManager() const noexcept { return _stateMachineManager; }
    void stateMachineManager(IStateMachineRetriever* manager) noexcept { _stateMachineManager = manager; }
    const std::shared_ptr<GameActionDispatcher>& gameActionDispatcher() const noexcept { return _gameActionDispatcher; }
    void gameActionDispatcher(std::shared_ptr<GameActionDispatcher> dispatcher) {
        _gameActionDispatcher = std::move(dispatcher);
    }
    // Where analytics and master-server requests go; without them nothing is sent.
    const std::shared_ptr<ITrackingService>& tracking() const noexcept { return _tracking; }
    void tracking(std::shared_ptr<ITrackingService> service) { _tracking = std::move(service); }
    const std::shared_ptr<IResourceServerLink>& serverLink() const noexcept { return _serverLink; }
    void serverLink(std::shared_ptr<IResourceServerLink> link) { _serverLink = std::move(link); }

    const std::string& userId() const noexcept { return _userId; }
    // Also marks the friend records of that uid as the player's own.
    void userId(std::string id);
    std::int32_t counter() const noexcept { return _counter; }
    void counter(std::int32_t value) noexcept { _counter = value; }

    // Server-corrected time in whole seconds.
    static std::int64_t getTimestamp();

    void clean() override;

    // ---- Loading -------------------------------------------------------------------------
    // Raw DEFLATE bytes of the descriptions file, kept apart from its text.
    struct Bytes {
        std::string_view data;
    };
    // JSON text, else raw DEFLATE bytes of JSON text. Data that is neither is logged and throws
    // ResourceDataError; the store is then as it was.
    void initWithData(std::string_view data);
    // Raw DEFLATE bytes only: uncompressed JSON in bytes is malformed.
    void initWithData(Bytes compressed);
    // The reset at logout: drops every owned item and rebuilds the descriptions from the kept
    // parse of the last loaded file.
    void removeAllAndRecreateFromBackup();
    // Registers a description built at run time and indexes it at once.
    void addResourceDescription(const std::shared_ptr<ResourceDescription>& description);
    // The start-up's failure hook for a failed download; the store has nothing to undo.
    void descriptionsLoadingFail() {}

    // ---- Description queries --------------------------------------------------------------
    std::shared_ptr<ResourceDescription> getResourceDescriptionByTypeId(std::string_view typeId) const;
    // The store's own list (read it, do not change it); null for a name that is not indexed.
    const DescriptionList* getResourceDescriptionListByBehavior(std::string_view behavior) const;
    DescriptionList getResourceDescriptionListByAlias(std::string_view alias) const;
    std::vector<std::string> getAllTypeIds() const;
    DescriptionList getAllDescriptions() const;

    // ---- Item queries ---------------------------------------------------------------------
    // Empty for an empty type id; none for a type id without description, and for a type that
    // is not collectible and was never held in that bank.
    std::optional<ItemList> getResourceItemListByTypeId(std::string_view typeId,
                                                        std::string_view dataOwner = DataOwners::USER_DATA) const;
    ItemList getResourceItemListByAlias(std::string_view alias, std::string_view dataOwner = DataOwners::USER_DATA) const;
    std::optional<ItemList> getResourceItemListByTypeIdOrAlias(std::string_view typeId,
                                                               std::string_view dataOwner = DataOwners::USER_DATA) const;
    // The bank's own list; an empty list for a name that is not indexed.
    const ItemList& getResourceItemListByBehaviour(std::string_view behaviour,
                                                   std::string_view dataOwner = DataOwners::USER_DATA) const;
    std::shared_ptr<ResourceItem> getResourceItemByUid(std::string_view uid,
                                                       std::string_view dataOwner = DataOwners::USER_DATA) const;
    // Instances in the order added, then counters.
    ItemList getAllResources(std::string_view dataOwner = DataOwners::USER_DATA) const;

    // ---- Uids -----------------------------------------------------------------------------
    std::string getNextUID(std::string_view typeId);

    // ---- Amounts --------------------------------------------------------------------------
    // The amount applied after clamping to the maximum; 0 when refused.
    std::int32_t addResourceItem(const std::shared_ptr<ResourceItem>& resource, std::int32_t value = 1,
                                 bool force = false, bool report = true,
                                 std::string_view dataOwner = DataOwners::USER_DATA, bool updateHud = true);
    // The counter or the first instance; creates a missing counter of a collectible type.
    std::shared_ptr<ResourceItem> getResourceItemByTypeId(std::string_view typeId,
                                                          std::string_view dataOwner = DataOwners::USER_DATA);
    std::shared_ptr<ResourceItem> addResourceItemByDesc(const std::shared_ptr<ResourceDescription>& description,
                                                        std::string_view dataOwner = DataOwners::USER_DATA);
    std::int32_t getResourceCountByTypeId(std::string_view typeId,
                                          std::string_view dataOwner = DataOwners::USER_DATA) const;
    std::int32_t getResourceCountByDescription(const ResourceDescription& description,
                                               std::string_view dataOwner = DataOwners::USER_DATA) const;
    std::int32_t getResourceMaxValue(std::string_view typeId, std::string_view dataOwner = DataOwners::USER_DATA) const;

    // ---- Costs, requirements, rewards -----------------------------------------------------
    // A null list passes.
    bool checkCost(const TypeValueList* cost, std::int32_t amount = 1) const;
    bool checkCostWithDescription(const ResourceDescription& description, std::int32_t amount = 1) const;
    bool checkRequirement(const Requirement* requirement) const;
    bool checkLockedWithDescription(const ResourceDescription& description) const;
    TypeValueList getMissingCost(const TypeValueList& cost, std::int32_t amount = 1) const;
    TypeValueList getMissingCostWithDescription(const ResourceDescription& description, std::int32_t amount = 1) const;
    // Pays only when the whole list is covered.
    void payWithCost(const TypeValueList* cost, std::int32_t amount = 1, bool updateHud = true);
    // Applies the list with one batched change report after "REWARDS_ADDED".
    void addReward(const TypeValueList* rewards, bool updateHud = true);
    void updateStateMachineValue(const TypeValueList* rewards, bool updateHud = true);

    // ---- Purchases, sells, exchanges ------------------------------------------------------
    bool buyItemsWithDescription(const std::shared_ptr<ResourceDescription>& description, std::int32_t amount = 1,
                                 bool updateHud = true);
    bool sellItemsWithDescription(const std::shared_ptr<ResourceDescription>& description);
#if VORTALIS_DEVELOPMENT_BUILD
    // Developers' console only: the server is not told, so the exchange changes player data
    // locally. The reward list drawn, or none when refused. Draws come from the unseeded source.
    std::optional<TypeValueList> exchangeItemWithDescription(const std::shared_ptr<ResourceDescription>& description,
                                                             std::int32_t amount = 1, std::string_view to = "default");
#endif
    // A PurchaseCheckResult text.
    std::string_view canPurchaseItem(const ResourceDescription* desc, std::int32_t amount = 1,
                                     bool realCurrencyPurchase = false) const;

    // ---- Friend bank ----------------------------------------------------------------------
    void initFriendDataBank();
    void addFriendData(const std::shared_ptr<FriendData>& friendData);
    const std::shared_ptr<FriendData>& getPlayerFriendData() const noexcept;
    std::vector<std::shared_ptr<FriendData>> getFriendDataList() const;
    const std::vector<std::shared_ptr<FriendData>>& friendDataList() const noexcept;
    // Type id -> the sum of the held items' values; the player's bank only (else null).
    engine::Value generateResourcesSummary(std::string_view dataOwner = DataOwners::USER_DATA) const;

    // The player's bank itself, for the player-state writer and the developers' console.
    const DataBank& userDataBank() const noexcept { return *_userDataBank; }

private:
    DataBank& bank(std::string_view dataOwner) noexcept;
    const DataBank& bank(std::string_view dataOwner) const noexcept;

    void markUidAsUsed(std::string_view uid);
    void setup();
    void setupUserData();
    void setupStaticDataWithObject(const engine::Value& data);
    void setupStaticData(const std::vector<engine::Value>& entries);
    void descriptionsLoadedHandler();
    void keepAndSetup(engine::Value parsed);
    void registerDescription(const std::shared_ptr<ResourceDescription>& description);
    using BehaviorLists = std::array<DescriptionList*, BehaviorNames::availableBehaviors.size()>;
    // The description lists of the indexed behaviours, in index order (made when missing).
    BehaviorLists behaviorDescriptionLists();
    void indexDescription(const std::shared_ptr<ResourceDescription>& description, const BehaviorLists& lists);

    std::shared_ptr<ResourceItem> createItem(const std::shared_ptr<ResourceDescription>& description,
                                             std::string_view uid, std::string_view dataOwner) const;
    void addCollectibleItemsToDataBank(const std::shared_ptr<ResourceItem>& item, std::int32_t change,
                                       std::string_view dataOwner, bool report, bool updateHud);
    void addNonCollectibleResourceItemToDataBank(const std::shared_ptr<ResourceItem>& item,
                                                 std::string_view dataOwner, bool report);
    void removeNonCollectibleItemFromDataBank(const std::shared_ptr<ResourceItem>& item,
                                              std::string_view dataOwner, bool report);
    void onDestroyResourceItemHandler(const std::shared_ptr<ResourceItem>& item);
    // Changes the player's counter of a collectible type, creating it when missing.
    void changeCounter(const std::shared_ptr<ResourceDescription>& description, std::int32_t change, bool updateHud);

    // Amount held for a cost or requirement entry: a type's count, or a machine variable.
    double heldAmount(const std::string& typeId, const std::optional<std::string>& variable) const;
    // The price of one unit of an entry; none (after an error) when its scalar names no type.
    std::optional<double> unitCost(const SingleTypeValue& entry) const;
    std::shared_ptr<IStateMachineVariables> machineVariables(const std::string& uid) const;
    void changeMachineVariable(const SingleTypeValue& entry, double change);
    void raiseHudEvent(const std::shared_ptr<ResourceDescription>& description, double change);
    void track(std::string_view eventName, std::string_view typeId, double value) const;
    bool reporterEnabled() const noexcept;

    std::unique_ptr<DataBank> _userDataBank;
    std::unique_ptr<DataBank> _friendDataBank;
    // The registered descriptions in registration order.
    DescriptionList _descriptionOrder;
    TextKeyMap<std::int32_t> _uidTable;
    engine::Value _keptDescriptions;
    std::shared_ptr<DataEventsReporter> _reporter;
    engine::EventDispatcher* _eventDispatcher = nullptr;
    IStateMachineRetriever* _stateMachineManager = nullptr;
    std::shared_ptr<GameActionDispatcher> _gameActionDispatcher;
    std::shared_ptr<ITrackingService> _tracking;
    std::shared_ptr<IResourceServerLink> _serverLink;
    std::string _userId;
    std::int32_t _counter = 0;
};

}  // namespace vortalis
