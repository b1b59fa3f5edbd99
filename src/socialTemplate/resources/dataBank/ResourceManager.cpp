/*
 * Keeps the player's and the friend's resources: it loads descriptions from JSON or deflated JSON,
 * indexes them by type id, behaviour and alias, and adds, counts, pays and rewards items against
 * them. Item changes end in addCollectibleItemsToDataBank for counters and in the two
 * NonCollectible methods for single instances, which keep the bank's lists in step and report;
 * costs and rewards may instead name a state machine variable. Descriptions live in the user's
 * bank only, also for questions about friend items. The dispatcher has to be set before items are
 * created, since an item receives it at that moment.
 */
#include "socialTemplate/resources/dataBank/ResourceManager.h"

#include <algorithm>
#include <iterator>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/UnseededRandom.h"
#include "engine/crypto/Deflate.h"
#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ExchangeBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/FriendData.h"
#include "socialTemplate/resources/common/Requirement.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "socialTemplate/resources/constants/PurchaseCheckResult.h"
#include "socialTemplate/resources/dataBank/IResourceServerLink.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "socialTemplate/resources/events/UpdateResourceInterfaceEvent.h"
#include "socialTemplate/stateMachine/interfaces/IStateMachineRetriever.h"
#include "utils/CorrectTimestamp.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/VectorUtils.h"

namespace vortalis {

namespace {

// The current store, not owned. The constructor and makeCurrent set it, exchangeCurrent swaps it,
// and clean and the destructor clear it.
ResourceManager* g_instance = nullptr;

// A function-local static is built on first use, so the slot does not depend on the order in which
// globals are initialised. It is shared by all stores and follows the current one only through
// makeCurrent and exchangeCurrent.
std::shared_ptr<ConfigBehavior>& configSlot() {
    static std::shared_ptr<ConfigBehavior> config;
    return config;
}

constexpr std::string_view CHANNEL = Debug::LOG_CHANNEL_RESORCES;

// Amounts are 32-bit; sums and differences are formed in 64 bits and saturate when stored, so
// a held amount far below 0 can neither wrap the clamp nor the counter.
std::int32_t saturated(std::int64_t amount) {
    // After the clamp the cast loses nothing: 2147483647 + 1, formed in 64 bits, is stored as
    // 2147483647 instead of wrapping to a negative amount.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(amount, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// The whole part of a real amount (NaN counts as 0), saturated to 32 bits.
std::int32_t wholeAmount(double amount) {
    if (std::isnan(amount)) return 0;
    amount = std::trunc(amount);
    // The limits are tested before the cast because converting a double outside the 32-bit range
    // to an integer is undefined. The fraction goes toward zero: 2.9 gives 2 and -2.9 gives -2.
    if (amount >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (amount <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(amount);
}

// The name under which a state machine variable is reported in place of a type id: uid "m1" and
// variable "score" give "$m1.score*".
std::string variableAddress(const std::string& uid, const std::string& variable) {
    return "$" + uid + "." + variable + "*";
}

// Searches the whole list, so the order of first insertion is kept and a repeated add changes
// nothing.
template <class List, class Element>
void appendUnlessPresent(List& list, const Element& element) {
    if (std::find(list.begin(), list.end(), element) == list.end()) list.push_back(element);
}

// Erases one match at most and keeps the order of the rest; an element that is not in the list is
// ignored, so callers need not check first.
template <class List, class Element>
void removeFirst(List& list, const Element& element) {
    auto found = std::find(list.begin(), list.end(), element);
    if (found != list.end()) list.erase(found);
}

bool hasBehavior(const ResourceDescription& description, std::string_view behaviorName) {
    return description.hasBehavior(behaviorName);
}

}  // namespace

// ---- Construction and wiring ------------------------------------------------------------

ResourceManager::ResourceManager(std::shared_ptr<DataEventsReporter> reporter)
    : _userDataBank(DataBank::createWithBehaviorLists()), _reporter(std::move(reporter)) {
    initFriendDataBank();
    // The newest store becomes the current one, replacing whichever was current before; destroying
    // it later does not bring the earlier one back.
    g_instance = this;
}

ResourceManager::~ResourceManager() {
    // Held instances carry this store's "clear" handler; they may outlive it in their holders.
    for (auto* held : {_userDataBank.get(), _friendDataBank.get()}) {
        if (!held) continue;
        for (const auto& item : held->resourceNonCollectibleItems) item->removeEventListenersOf(this);
    }
    // Only the current store clears the shared pointer and config. When another store has taken
    // over, its entries must survive the end of this one.
    if (g_instance == this) {
        g_instance = nullptr;
        configSlot().reset();
    }
}

ResourceManager* ResourceManager::instance() noexcept { return g_instance; }

const std::shared_ptr<ConfigBehavior>& ResourceManager::config() noexcept { return configSlot(); }

// Trades the caller's pair for the current one. A second call with the same two variables puts the
// former store and config back, which allows a temporary switch; both halves have to move together
// or a store would run with another's config.
void ResourceManager::exchangeCurrent(ResourceManager*& store, std::shared_ptr<ConfigBehavior>& config) noexcept {
    std::swap(g_instance, store);
    configSlot().swap(config);
}

void ResourceManager::makeCurrent() {
    g_instance = this;
    std::shared_ptr<ConfigBehavior> config;
    // The last config in registration order wins, as it does while loading. A store without any
    // config description empties the slot, so the previous store's config does not linger.
    for (const auto& description : _descriptionOrder)
        if (description->configBehavior()) config = description->configBehavior();
    configSlot() = std::move(config);
}

void ResourceManager::eventDispatcher(engine::EventDispatcher* dispatcher) {
    // The first dispatcher stays in place whether or not the assertion stops the program, because
    // items already created hold that pointer. The parentheses around Debug::assert keep a
    // function-like assert macro from expanding. After clean a dispatcher can be assigned again.
    if (_eventDispatcher) {
        (Debug::assert)(false,
                        "Can't assign second time event dispatcher - event dispatcher should be attached only once "
                        "and not changed during game!");
        return;
    }
    _eventDispatcher = dispatcher;
}

void ResourceManager::userId(std::string id) {
    _userId = std::move(id);
    // Matches the records that are already in the list. addFriendData goes by a record's own
    // isOwner flag and does not compare uids.
    for (const auto& record : _userDataBank->friendDataList) {
        if (record && record->uid() == _userId) {
            record->isOwner = true;
            _userDataBank->playerFriendData = record;
        }
    }
}

// Divides the clock's value by 1000 and drops the fraction, so 1999 gives 1.
std::int64_t ResourceManager::getTimestamp() {
    return static_cast<std::int64_t>(std::trunc(CorrectTimestamp::getTimestamp() / 1000.0));
}

void ResourceManager::clean() {
    if (g_instance != this) (Debug::assert)(false, "Instance reference point to invalid object.");
    g_instance = nullptr;
    _eventDispatcher = nullptr;
    // The handlers come off before the bank is replaced: items may live on with other holders, and
    // afterwards the store no longer knows which they are. The friend bank, the kept descriptions
    // and the config slot are left as they are.
    for (const auto& item : _userDataBank->resourceNonCollectibleItems) item->removeEventListenersOf(this);
    _userDataBank = DataBank::createWithBehaviorLists();
    _descriptionOrder.clear();
    _uidTable.clear();
    _reporter.reset();
}

// An owner that is not the user's falls to the friend bank, so no lookup fails on an unknown
// owner. The reference holds only until that bank is replaced by clean,
// removeAllAndRecreateFromBackup or initFriendDataBank.
DataBank& ResourceManager::bank(std::string_view dataOwner) noexcept {
    return DataOwners::isUserData(dataOwner) ? *_userDataBank : *_friendDataBank;
}

const DataBank& ResourceManager::bank(std::string_view dataOwner) const noexcept {
    return DataOwners::isUserData(dataOwner) ? *_userDataBank : *_friendDataBank;
}

// Gates the tracking calls in addResourceItem and payWithCost: with the reporter switched off, as
// during the replay of stored items, no tracking event goes out either.
bool ResourceManager::reporterEnabled() const noexcept { return _reporter && _reporter->enabled(); }

// ---- Loading ----------------------------------------------------------------------------

void ResourceManager::initWithData(std::string_view data) {
    // Plain JSON is tried first, and the same data is inflated only when that fails. Nothing in
    // the store changes until one of the two has parsed, so a failed load leaves the earlier
    // descriptions and items in place.
    auto parsed = engine::Json::parse(data);
    if (parsed.ok()) {
        keepAndSetup(std::move(parsed.value));
        return;
    }
    // Kept so that a later failure can name both reasons, the one for the plain text and the one
    // for the inflated text.
    std::string textError = parsed.error;
    auto inflated = engine::Deflate::inflateRaw(data);
    if (!inflated) {
        // The flag asks the logger not to raise its own error, so that the caller gets
        // ResourceDataError.
        Debug::error("Resource Data malformed: the data is no JSON text (" + textError +
                         ") and no raw DEFLATE stream.",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        throw ResourceDataError();
    }
    auto inner = engine::Json::parse(*inflated);
    if (!inner.ok()) {
        Debug::error("Resource Data malformed: the data is no JSON text (" + textError +
                         ") and its inflated DEFLATE stream is no JSON text either (" + inner.error + ").",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        throw ResourceDataError();
    }
    keepAndSetup(std::move(inner.value));
}

// This overload takes the bytes as compressed without trying them as text. Its failures are logged
// and thrown before the store changes, as in the text overload.
void ResourceManager::initWithData(Bytes compressed) {
    auto inflated = engine::Deflate::inflateRaw(compressed.data);
    if (!inflated) {
        Debug::error("Resource Data malformed: the bytes are no raw DEFLATE stream.", Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        throw ResourceDataError();
    }
    auto parsed = engine::Json::parse(*inflated);
    if (!parsed.ok()) {
        Debug::error("Resource Data malformed: the inflated bytes are no JSON text (" + parsed.error + ").",
                     Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
        throw ResourceDataError();
    }
    keepAndSetup(std::move(parsed.value));
}

void ResourceManager::keepAndSetup(engine::Value parsed) {
    // Kept in parsed form so that removeAllAndRecreateFromBackup can run setup again without the
    // original data.
    _keptDescriptions = std::move(parsed);
    setup();
}

void ResourceManager::setup() {
    setupUserData();
    setupStaticDataWithObject(_keptDescriptions);
}

void ResourceManager::setupUserData() {
    // Replayed items are not news to the server, so the reporter is switched off for the loop and
    // then put back to what it was, which may already have been off.
    bool wasEnabled = _reporter && _reporter->enabled();
    if (_reporter) _reporter->enabled(false);
    // Records hold "typeId", and optionally "uid", "value" (default 1) and the item's
    // component records under "data".
    auto records = _userDataBank->instanceData;
    for (const auto& record : records) {
        auto typeId = DataUtils::safeValue(record, "typeId").toTextOrNull();
        if (!typeId) continue;
        auto description = getResourceDescriptionByTypeId(*typeId);
        if (!description) continue;
        auto uid = DataUtils::safeValue(record, "uid").toTextOrNull();
        // A counter's uid is its type id, because there is one per type; an instance without a
        // stored uid draws the next number of its type.
        if (!uid) uid = description->collectible() ? *typeId : getNextUID(*typeId);
        auto item = createItem(description, *uid, DataOwners::USER_DATA);
        item->deserialize(DataUtils::safeValue(record, "data"));
        // Forced, so that a stored amount above the type's maximum is taken over whole. For an
        // instance type a positive value adds this one item, whatever its size.
        addResourceItem(item, DataUtils::safeValue(record, "value", 1).toInt32(), true);
    }
    if (_reporter) _reporter->enabled(wasEnabled);
}

void ResourceManager::setupStaticDataWithObject(const engine::Value& data) {
    std::vector<engine::Value> entries;
    // Both an array and an object of entries are accepted. An object's keys are dropped, since the
    // type id is read from the description itself. Data of another kind gives no entries, but the
    // indexes are still rebuilt.
    if (auto array = data.arrayRef()) {
        entries = array->entries;
    } else if (auto object = data.objectRef()) {
        entries.reserve(object->size());
        for (const auto& [key, entry] : *object) entries.push_back(entry);
    }
    setupStaticData(entries);
    descriptionsLoadedHandler();
}

void ResourceManager::setupStaticData(const std::vector<engine::Value>& entries) {
    Debug::log("setupStaticData ", CHANNEL);
    _userDataBank->itemsDescriptions.reserve(_userDataBank->itemsDescriptions.size() + entries.size());
    _descriptionOrder.reserve(_descriptionOrder.size() + entries.size());
    for (std::size_t index = 0; index < entries.size(); ++index) {
        auto description = std::make_shared<ResourceDescription>();
        try {
            description->initDescription(entries[index]);
        } catch (const Debug::Error&) {
            throw;  // the logger's own raise-on-error switch is on: a developer wants to stop here
        } catch (const std::exception& error) {
            // One unreadable entry must not take the rest of the game data down with it.
            Debug::error("Resource description " + std::to_string(index) + " can't be read: " + error.what(),
                         Debug::LOG_LEVEL_CRITICAL, Debug::LOG_DONT_THROW_ERROR);
            continue;
        }
        registerDescription(description);
        // Set again for each config description, so the last one in the data is the one in force.
        if (description->configBehavior()) configSlot() = description->configBehavior();
    }
    Debug::log("Created " + std::to_string(entries.size()) + " resourceDescriptions ", CHANNEL);
}

void ResourceManager::registerDescription(const std::shared_ptr<ResourceDescription>& description) {
    const auto& typeId = description->typeId();
    // The map holds one description per type id, and _descriptionOrder must hold exactly the same
    // ones. A duplicate therefore replaces the earlier description in both places and moves to the
    // end: with a, b, c registered, a new b leaves a, c, b.
    auto [slot, inserted] = _userDataBank->itemsDescriptions.try_emplace(typeId, description);
    if (!inserted) {
        Debug::error("There should be only one resource description with typeId: " + typeId);
        auto replaced = std::find(_descriptionOrder.rbegin(), _descriptionOrder.rend(), slot->second);
        // A reverse iterator's base() points one element past it, so it is advanced by one first
        // to make the forward iterator name the element that was found.
        if (replaced != _descriptionOrder.rend()) _descriptionOrder.erase(std::next(replaced).base());
        slot->second = description;
    }
    _descriptionOrder.push_back(description);
}

void ResourceManager::descriptionsLoadedHandler() {
    // Rebuilt from scratch in registration order, so that the lists read in file order and a
    // description is never listed twice.
    for (auto& [name, list] : _userDataBank->itemsDescriptionsByBehavior) list.clear();
    // Type ids are collected per alias again from nothing; without the clear, aliases of replaced
    // descriptions would remain. The behaviour lists are emptied but keep their keys, so an
    // indexed name still finds a list.
    _userDataBank->typesIdByAlias.clear();
    auto lists = behaviorDescriptionLists();
    for (const auto& description : _descriptionOrder) indexDescription(description, lists);
}

// Resolves the behaviour names to list pointers once, so that indexing many descriptions needs no
// text lookup for each. Entry i belongs to availableBehaviors[i]. The pointers survive growth of
// the map, since an unordered_map does not move its elements, but not a replacement of the bank.
std::array<ResourceManager::DescriptionList*, BehaviorNames::availableBehaviors.size()>
ResourceManager::behaviorDescriptionLists() {
    std::array<DescriptionList*, BehaviorNames::availableBehaviors.size()> lists{};
    for (std::size_t i = 0; i < lists.size(); ++i) {
        auto key = std::string(BehaviorNames::availableBehaviors[i]);
        lists[i] = &_userDataBank->itemsDescriptionsByBehavior[key];
        _userDataBank->resourceItemsByBehavior.try_emplace(key);
    }
    return lists;
}

void ResourceManager::indexDescription(const std::shared_ptr<ResourceDescription>& description,
                                       const BehaviorLists& lists) {
    // A description is listed under each indexed behaviour it has, so one with both aura and craft
    // parts is in two lists.
    for (std::size_t i = 0; i < lists.size(); ++i)
        if (hasBehavior(*description, BehaviorNames::availableBehaviors[i])) lists[i]->push_back(description);
    // One alias may stand for several types, and indexing a type again must not list its id twice.
    for (const auto& alias : description->aliasTypeIds())
        appendUnlessPresent(_userDataBank->typesIdByAlias[alias], description->typeId());
}

void ResourceManager::removeAllAndRecreateFromBackup() {
    // The old items are dropped without reports or events; they only lose this store's handler.
    for (const auto& item : _userDataBank->resourceNonCollectibleItems) item->removeEventListenersOf(this);
    // Drops the amounts, the instances and also the friend records, which are kept in the user's
    // bank; the separate friend bank stays. With the uid table cleared, numbering starts again at
    // 1.
    _userDataBank = DataBank::createWithBehaviorLists();
    _descriptionOrder.clear();
    _uidTable.clear();
    setup();
}

// Updates the indexes for this one description instead of rebuilding them all, and leaves the
// shared config slot alone.
void ResourceManager::addResourceDescription(const std::shared_ptr<ResourceDescription>& description) {
    if (!description) return;
    // A replaced description stays in the lists it was in until the next full index.
    registerDescription(description);
    indexDescription(description, behaviorDescriptionLists());
}

// ---- Description queries ----------------------------------------------------------------

std::shared_ptr<ResourceDescription> ResourceManager::getResourceDescriptionByTypeId(std::string_view typeId) const {
    auto found = _userDataBank->itemsDescriptions.find(typeId);
    return found == _userDataBank->itemsDescriptions.end() ? nullptr : found->second;
}

// Null means that the name has no list at all, while an indexed behaviour that no description has
// gives an empty list. The pointer shows the live list and must not be kept across a replacement
// of the bank.
const ResourceManager::DescriptionList* ResourceManager::getResourceDescriptionListByBehavior(
    std::string_view behavior) const {
    auto found = _userDataBank->itemsDescriptionsByBehavior.find(behavior);
    return found == _userDataBank->itemsDescriptionsByBehavior.end() ? nullptr : &found->second;
}

ResourceManager::DescriptionList ResourceManager::getResourceDescriptionListByAlias(std::string_view alias) const {
    DescriptionList result;
    auto found = _userDataBank->typesIdByAlias.find(alias);
    if (found == _userDataBank->typesIdByAlias.end()) return result;
    // Aliases store type ids rather than descriptions, so the answer is the description registered
    // now, and an id without one is left out.
    for (const auto& typeId : found->second)
        if (auto description = getResourceDescriptionByTypeId(typeId)) result.push_back(description);
    return result;
}

std::vector<std::string> ResourceManager::getAllTypeIds() const {
    std::vector<std::string> result;
    result.reserve(_descriptionOrder.size());
    for (const auto& description : _descriptionOrder) result.push_back(description->typeId());
    return result;
}

ResourceManager::DescriptionList ResourceManager::getAllDescriptions() const { return _descriptionOrder; }

// ---- Item queries -----------------------------------------------------------------------

std::optional<ResourceManager::ItemList> ResourceManager::getResourceItemListByTypeId(
    std::string_view typeId, std::string_view dataOwner) const {
    // An empty list and nullopt differ for getResourceItemListByTypeIdOrAlias, which tries the
    // alias only on nullopt. An empty type id, or a described counter not yet created, gives an
    // empty list; an undescribed type gives nullopt.
    if (typeId.empty()) return ItemList{};
    auto description = getResourceDescriptionByTypeId(typeId);
    if (!description) return std::nullopt;
    const auto& held = bank(dataOwner);
    if (description->collectible()) {
        ItemList result;
        auto counter = held.resourceCollectibleItems.find(typeId);
        if (counter != held.resourceCollectibleItems.end()) result.push_back(counter->second);
        return result;
    }
    // An instance type that was never held has no entry and gives nullopt. Once the last instance
    // has been removed the entry remains, and the answer is an empty list.
    auto instances = held.resourceItems.find(typeId);
    if (instances == held.resourceItems.end()) return std::nullopt;
    return instances->second;
}

ResourceManager::ItemList ResourceManager::getResourceItemListByAlias(std::string_view alias,
                                                                     std::string_view dataOwner) const {
    ItemList result;
    auto found = _userDataBank->typesIdByAlias.find(alias);
    if (found == _userDataBank->typesIdByAlias.end()) return result;
    // Types are taken in the order in which the alias collected them, with the items of each in
    // the order they were added.
    for (const auto& typeId : found->second) {
        auto list = getResourceItemListByTypeId(typeId, dataOwner);
        if (list) result.insert(result.end(), list->begin(), list->end());
    }
    return result;
}

std::optional<ResourceManager::ItemList> ResourceManager::getResourceItemListByTypeIdOrAlias(
    std::string_view typeId, std::string_view dataOwner) const {
    // A type id that yields a list wins even when that list is empty; only nullopt leads on to
    // reading the text as an alias.
    if (auto list = getResourceItemListByTypeId(typeId, dataOwner)) return list;
    return getResourceItemListByAlias(typeId, dataOwner);
}

const ResourceManager::ItemList& ResourceManager::getResourceItemListByBehaviour(std::string_view behaviour,
                                                                                 std::string_view dataOwner) const {
    // Gives callers a reference to return for an unknown behaviour, without adding a key to the
    // map of a const store.
    static const ItemList noItems;
    const auto& held = bank(dataOwner);
    auto found = held.resourceItemsByBehavior.find(behaviour);
    return found == held.resourceItemsByBehavior.end() ? noItems : found->second;
}

std::shared_ptr<ResourceItem> ResourceManager::getResourceItemByUid(std::string_view uid,
                                                                   std::string_view dataOwner) const {
    const auto& held = bank(dataOwner);
    auto matches = [uid](const std::shared_ptr<ResourceItem>& item) { return item->uid() == uid; };
    // The uid names its type up to the first underscore, so that list is searched first.
    auto ownType = held.resourceItems.find(uid.substr(0, uid.find('_')));
    if (ownType != held.resourceItems.end()) {
        auto found = std::find_if(ownType->second.begin(), ownType->second.end(), matches);
        if (found != ownType->second.end()) return *found;
    }
    // Covers the uids for which the short cut misses: with a type id "blue_gem", the uid
    // "blue_gem_3" is cut to "blue", and the item turns up only in this full search.
    for (const auto& [typeId, list] : held.resourceItems) {
        auto found = std::find_if(list.begin(), list.end(), matches);
        if (found != list.end()) return *found;
    }
    return nullptr;
}

ResourceManager::ItemList ResourceManager::getAllResources(std::string_view dataOwner) const {
    const auto& held = bank(dataOwner);
    ItemList result = held.resourceNonCollectibleItems;
    result.reserve(result.size() + held.resourceCollectibleItems.size());
    // Instances come first, in the order they were added; the counters follow in the map's order,
    // which is unspecified. Callers that need a fixed order have to sort.
    for (const auto& [typeId, counter] : held.resourceCollectibleItems) result.push_back(counter);
    return result;
}

// ---- Uids -------------------------------------------------------------------------------

std::string ResourceManager::getNextUID(std::string_view typeId) {
    // A type starts at 0 and is raised before use, so the first uid of "sword" is "sword_1". The
    // number stays used even if the item is never added.
    auto [slot, inserted] = _uidTable.try_emplace(std::string(typeId), 0);
    slot->second = saturated(static_cast<std::int64_t>(slot->second) + 1);
    return std::string(typeId) + "_" + std::to_string(slot->second);
}

void ResourceManager::markUidAsUsed(std::string_view uid) {
    auto firstCut = uid.find('_');
    auto typeId = uid.substr(0, firstCut);
    std::int32_t number = 0;
    if (firstCut != std::string_view::npos) {
        // Takes the part between the first and the second underscore: "sword_7" and "sword_7_x"
        // both give 7. A uid without an underscore counts as 0.
        auto rest = uid.substr(firstCut + 1);
        number = engine::Value(rest.substr(0, rest.find('_'))).toInt32();
    }
    // The table only ever rises here. After "sword_7" is marked, "sword_3" changes nothing and the
    // next drawn uid is "sword_8", so a loaded item and a new one do not share a uid.
    auto [slot, inserted] = _uidTable.try_emplace(std::string(typeId), number);
    if (!inserted && slot->second < number) slot->second = number;
}

// ---- Amounts ----------------------------------------------------------------------------

std::shared_ptr<ResourceItem> ResourceManager::createItem(const std::shared_ptr<ResourceDescription>& description,
                                                          std::string_view uid, std::string_view dataOwner) const {
    // The item gets the dispatcher the store has now; one assigned later does not reach items that
    // already exist.
    auto item = std::make_shared<ResourceItem>(_eventDispatcher);
    item->init(description, uid, dataOwner);
    return item;
}

// The common entry for adding and removing: the sign of value picks the direction, and the result
// is the change that was accepted, 0 when there is no item, no description or no room. The
// description comes from the store by type id, so a cleaned item, whose type id is empty, cannot
// be added by way of its old one.
std::int32_t ResourceManager::addResourceItem(const std::shared_ptr<ResourceItem>& resource, std::int32_t value,
                                              bool force, bool report, std::string_view dataOwner, bool updateHud) {
    if (!resource) return 0;
    auto description = getResourceDescriptionByTypeId(resource->typeId());
    if (!description) return 0;

    const std::int64_t maximum = getResourceMaxValue(description->typeId(), dataOwner);
    const std::int64_t held = getResourceCountByDescription(*description, dataOwner);
    // At the maximum even an add of 0 is refused, unless forced. Removals pass, so a holding above
    // its limit can still shrink.
    if (value >= 0 && !force && held >= maximum) return 0;

    // Sent before the trim below, so the event carries the amount asked for. The conversion to
    // double comes first because the magnitude of the smallest 32-bit integer does not fit in 32
    // bits.
    if (reporterEnabled()) track(value > 0 ? "additem" : "removeitem", description->typeId(), std::abs(double(value)));
    // Trims an add to the room left: with a maximum of 10 and 8 held, 5 becomes 2, and 2 is
    // returned. The room is a 64-bit difference, as a negative holding can make it larger than a
    // 32-bit number; the smaller of the two fits again.
    if (value >= 0 && !force) value = static_cast<std::int32_t>(std::min<std::int64_t>(value, maximum - held));

    if (description->collectible()) {
        addCollectibleItemsToDataBank(resource, value, dataOwner, true, updateHud);
    } else if (value > 0) {
        // For an instance type only the sign of value matters: one call adds or removes this one
        // object, and callers that want several make an item for each.
        addNonCollectibleResourceItemToDataBank(resource, dataOwner, report);
    } else if (value < 0) {
        removeNonCollectibleItemFromDataBank(resource, dataOwner, report);
    }
    return value;
}

void ResourceManager::addCollectibleItemsToDataBank(const std::shared_ptr<ResourceItem>& item, std::int32_t change,
                                                    std::string_view dataOwner, bool report, bool updateHud) {
    auto& held = bank(dataOwner);
    auto description = getResourceDescriptionByTypeId(item->typeId());
    // Falls back to the item's own description when the store no longer lists the type.
    if (!description) description = item->itemDescription();
    const auto& typeId = description->typeId();

    std::shared_ptr<ResourceItem> counter;
    auto existing = held.resourceCollectibleItems.find(typeId);
    if (existing != held.resourceCollectibleItems.end()) {
        counter = existing->second;
        // An existing counter takes the change, and the item passed in then serves only to name
        // the type; the caller's object does not become part of the bank.
        counter->value(saturated(static_cast<std::int64_t>(counter->value()) + change));
    } else {
        counter = item;
        // The first item of a type becomes its counter. Its amount is set, not added to, so a
        // value it carried before is lost, and it is entered in the type and behaviour lists this
        // one time.
        counter->value(change);
        held.resourceCollectibleItems.emplace(typeId, counter);
        for (const auto& name : BehaviorNames::availableBehaviors)
            if (hasBehavior(*description, name)) appendUnlessPresent(held.resourceItemsByBehavior[std::string(name)], counter);
        held.resourceItems[typeId].push_back(counter);
    }

    // The amount is already updated here, so a listener that asks the store reads the new total.
    // The event itself carries the change.
    if (updateHud) raiseHudEvent(description, change);
    // Only the user's bank is reported; friend items change silently. The report gives the size of
    // the change without its sign, together with the new total.
    if (report && DataOwners::isUserData(dataOwner) && _reporter) {
        if (change >= 0)
            _reporter->resourceAdded(*counter, change, counter->value());
        else
            _reporter->resourceRemoved(*counter, static_cast<std::int32_t>(-static_cast<std::int64_t>(change)),
                                       counter->value());
    }
}

void ResourceManager::addNonCollectibleResourceItemToDataBank(const std::shared_ptr<ResourceItem>& item,
                                                              std::string_view dataOwner, bool report) {
    const bool userBank = DataOwners::isUserData(dataOwner);
    // Keeps getNextUID from handing out this number again. Friend items are left out, as the table
    // numbers the user's items.
    if (userBank) markUidAsUsed(item->uid());

    // The handler is stored in the item itself, so holding the item by shared_ptr would form a
    // cycle and keep it alive for good.
    std::weak_ptr<ResourceItem> weakItem = item;
    // The key made from this store lets the removal methods find the handler again. The lambda
    // holds a plain pointer to the store, which is why the destructor, clean and the bank
    // replacements must take the handler off.
    item->addEventListener(ResourceItem::CLEAR, engine::ListenerKey(this, 0), [this, weakItem](engine::Event&) {
        if (auto alive = weakItem.lock()) onDestroyResourceItemHandler(alive);
    });

    auto& held = bank(dataOwner);
    auto description = getResourceDescriptionByTypeId(item->typeId());
    const auto typeId = item->typeId();
    held.resourceNonCollectibleItems.push_back(item);
    for (const auto& name : BehaviorNames::availableBehaviors)
        if (hasBehavior(*description, name)) held.resourceItemsByBehavior[std::string(name)].push_back(item);
    auto& ofType = held.resourceItems[typeId];
    ofType.push_back(item);

    // The total reported for an instance type is the number of its instances, this one included.
    if (report && userBank && _reporter)
        _reporter->resourceAdded(*item, 1, static_cast<std::int32_t>(ofType.size()));
}

void ResourceManager::removeNonCollectibleItemFromDataBank(const std::shared_ptr<ResourceItem>& item,
                                                           std::string_view dataOwner, bool report) {
    // Taken off first, so that a "clear" raised by an item that is no longer held does not reach
    // the store.
    item->removeEventListener(ResourceItem::CLEAR, engine::ListenerKey(this, 0));

    auto& held = bank(dataOwner);
    const auto typeId = item->typeId();
    removeFirst(held.resourceNonCollectibleItems, item);
    // Goes through all the behaviour lists rather than those of the description, so the item is
    // found even if its type has been described anew since it was added.
    for (auto& [name, list] : held.resourceItemsByBehavior) removeFirst(list, item);
    std::int32_t remaining = 0;
    auto ofType = held.resourceItems.find(typeId);
    // The entry stays when its list runs empty, and later lookups of the type then give an empty
    // list rather than nullopt.
    if (ofType != held.resourceItems.end()) {
        removeFirst(ofType->second, item);
        remaining = static_cast<std::int32_t>(ofType->second.size());
    }

    if (report && DataOwners::isUserData(dataOwner) && _reporter) _reporter->resourceRemoved(*item, 1, remaining);
}

void ResourceManager::onDestroyResourceItemHandler(const std::shared_ptr<ResourceItem>& item) {
    // Must come before clean, which drops the description: without it typeId() is empty,
    // addResourceItem would return early, and the item would stay in the bank.
    addResourceItem(item, -1);
    item->clean();
}

std::shared_ptr<ResourceItem> ResourceManager::getResourceItemByTypeId(std::string_view typeId,
                                                                      std::string_view dataOwner) {
    const auto& held = bank(dataOwner);
    auto ofType = held.resourceItems.find(typeId);
    // A counter is also listed in resourceItems, so this serves both kinds; for instances it gives
    // the oldest one held.
    if (ofType != held.resourceItems.end() && !ofType->second.empty()) return ofType->second.front();

    auto description = getResourceDescriptionByTypeId(typeId);
    // A counter can be made up at amount 0, so callers get an object to show or add to; a missing
    // instance cannot, and gives null. This is why a query by type id may change the bank.
    if (!description || !description->collectible()) return nullptr;
    auto counter = createItem(description, typeId, dataOwner);
    addResourceItem(counter, 0, false, true, dataOwner);
    return counter;
}

std::shared_ptr<ResourceItem> ResourceManager::addResourceItemByDesc(
    const std::shared_ptr<ResourceDescription>& description, std::string_view dataOwner) {
    if (!description) return nullptr;
    // The number is drawn before the add, so a refused add leaves a gap in the numbering.
    auto item = createItem(description, getNextUID(description->typeId()), dataOwner);
    addResourceItem(item, 1, false, true, dataOwner);
    return item;
}

std::int32_t ResourceManager::getResourceCountByTypeId(std::string_view typeId, std::string_view dataOwner) const {
    auto description = getResourceDescriptionByTypeId(typeId);
    return description ? getResourceCountByDescription(*description, dataOwner) : 0;
}

std::int32_t ResourceManager::getResourceCountByDescription(const ResourceDescription& description,
                                                            std::string_view dataOwner) const {
    const auto& held = bank(dataOwner);
    // A counter answers with its amount and an instance type with the length of its list: a
    // counter of 250 coins counts 250, three swords count 3.
    if (description.collectible()) {
        auto counter = held.resourceCollectibleItems.find(description.typeId());
        return counter == held.resourceCollectibleItems.end() ? 0 : counter->second->value();
    }
    auto instances = held.resourceItems.find(description.typeId());
    return instances == held.resourceItems.end() ? 0 : static_cast<std::int32_t>(instances->second.size());
}

// The limit depends on the type alone, so the owner is not looked at. An undescribed type has the
// limit 0.
std::int32_t ResourceManager::getResourceMaxValue(std::string_view typeId, std::string_view) const {
    auto description = getResourceDescriptionByTypeId(typeId);
    return description ? static_cast<std::int32_t>(description->maxValue()) : 0;
}

// ---- Costs, requirements, rewards -------------------------------------------------------

std::shared_ptr<IStateMachineVariables> ResourceManager::machineVariables(const std::string& uid) const {
    // Without a manager the answer is a silent null; with one, an unknown uid is logged as well.
    // Callers treat both as no machine.
    if (!_stateMachineManager) return nullptr;
    auto machine = _stateMachineManager->getStateMachineVariablesByUid(uid);
    if (!machine) Debug::error("State machine with uid '" + uid + "' not exists (probably was not started yet).");
    return machine;
}

double ResourceManager::heldAmount(const std::string& typeId, const std::optional<std::string>& variable) const {
    // With a variable, the entry's type id is read as a state machine's uid and not as a resource.
    // A missing machine counts as 0 held, so a positive cost on it cannot be met. Resources are
    // counted in the user's bank.
    if (!variable) return getResourceCountByTypeId(typeId);
    auto machine = machineVariables(typeId);
    return machine ? machine->getData(*variable, 0).toNumber() : 0;
}

std::optional<double> ResourceManager::unitCost(const SingleTypeValue& entry) const {
    const auto& scalar = entry.dynamicCostScalar();
    // A scalar replaces the entry's own value: if the scalar type is held 3 times, one unit costs
    // 3. It is read anew on each call, so the price moves with the holding.
    if (!scalar) return entry.value();
    // A scalar naming no described type would count 0 and make the price free.
    if (!getResourceDescriptionByTypeId(*scalar)) {
        Debug::error("The cost of '" + entry.typeId() + "' is scaled by '" + *scalar +
                     "', which names no resource description.");
        return std::nullopt;
    }
    return getResourceCountByTypeId(*scalar);
}

bool ResourceManager::checkCost(const TypeValueList* cost, std::int32_t amount) const {
    // No cost list means free, which lets types without a price pass.
    if (!cost) return true;
    for (const auto& entry : cost->list()) {
        auto unit = unitCost(*entry);
        if (!unit) return false;
        // The product is formed in double, so large amounts do not overflow: a unit cost of 5 with
        // amount 3 needs 15 held. The first entry that falls short, or whose unit cost is unknown,
        // ends the check.
        if (heldAmount(entry->typeId(), entry->variable()) < *unit * amount) return false;
    }
    return true;
}

bool ResourceManager::checkCostWithDescription(const ResourceDescription& description, std::int32_t amount) const {
    auto purchase = description.purchasableBehavior();
    return checkCost(purchase ? purchase->buyCost().get() : nullptr, amount);
}

bool ResourceManager::checkRequirement(const Requirement* requirement) const {
    if (!requirement) return true;
    // Each entry has to hold; an empty list of requirements is met.
    for (const auto& entry : requirement->requirements())
        if (!entry.compare(heldAmount(entry.typeId(), entry.variable()))) return false;
    return true;
}

// True means that the unlock requirement is met, or that there is none, and false that the type is
// still locked.
bool ResourceManager::checkLockedWithDescription(const ResourceDescription& description) const {
    auto purchase = description.purchasableBehavior();
    return checkRequirement(purchase ? &purchase->unlockRequirement() : nullptr);
}

TypeValueList ResourceManager::getMissingCost(const TypeValueList& cost, std::int32_t amount) const {
    TypeValueList missing;
    for (const auto& entry : cost.list()) {
        // Entries that are covered are left out of the result: value 5, amount 3 and 12 held leave
        // 3 lacking, while 15 or more held leave no entry.
        double lacking = entry->value() * amount - heldAmount(entry->typeId(), entry->variable());
        if (lacking > 0)
            missing.list().push_back(std::make_shared<SingleTypeValue>(entry->typeId(), lacking, entry->variable()));
    }
    return missing;
}

TypeValueList ResourceManager::getMissingCostWithDescription(const ResourceDescription& description,
                                                             std::int32_t amount) const {
    auto purchase = description.purchasableBehavior();
    return purchase && purchase->buyCost() ? getMissingCost(*purchase->buyCost(), amount) : TypeValueList();
}

// Applies a change to the user's counter directly, without the maximum check and the tracking of
// addResourceItem. If there is no counter yet, one is created and starts at the change itself.
void ResourceManager::changeCounter(const std::shared_ptr<ResourceDescription>& description, std::int32_t change,
                                    bool updateHud) {
    auto existing = _userDataBank->resourceCollectibleItems.find(description->typeId());
    auto counter = existing != _userDataBank->resourceCollectibleItems.end()
                       ? existing->second
                       : createItem(description, description->typeId(), DataOwners::USER_DATA);
    addCollectibleItemsToDataBank(counter, change, DataOwners::USER_DATA, true, updateHud);
}

void ResourceManager::payWithCost(const TypeValueList* cost, std::int32_t amount, bool updateHud) {
    if (!cost) return;
    // The whole cost is checked before the first entry is paid, so a shortage known beforehand
    // leaves no half-paid price behind.
    if (!checkCost(cost, amount)) {
        Debug::error("Can't pay with gived cost. Not enough resources.");
        return;
    }
    // Each unit cost is read before its entry is paid: a scalar entry listed after the entry of
    // its own type is charged at the amount left.
    for (const auto& entry : cost->list()) {
        double paid = unitCost(*entry).value_or(0) * amount;
        if (reporterEnabled()) track("removeitem", entry->typeId(), std::abs(paid));

        // A variable is charged on its state machine, and the item banks are not touched.
        if (entry->variable()) {
            changeMachineVariable(*entry, -paid);
            continue;
        }
        auto description = getResourceDescriptionByTypeId(entry->typeId());
        if (!description) continue;
        // Items move in whole units, with the fraction dropped: a price of 2.5 takes 2.
        std::int32_t change = wholeAmount(-paid);
        if (description->collectible()) {
            // The counter's own HUD event is switched off because the next line raises one with
            // the exact amount; otherwise listeners would count the payment twice.
            changeCounter(description, change, false);
            if (updateHud) raiseHudEvent(description, -paid);
        } else {
            // No counter to take the payment from: the newest instances go first.
            for (std::int32_t i = 0; i < -change; ++i) {
                // Looked up again on each turn, since the removal below shortens the list; the
                // loop ends early when no instance is left.
                auto instances = _userDataBank->resourceItems.find(entry->typeId());
                if (instances == _userDataBank->resourceItems.end() || instances->second.empty()) break;
                // A copy of the pointer, not a reference into the list, so the item stays alive
                // until its removal has been reported.
                auto newest = instances->second.back();
                removeNonCollectibleItemFromDataBank(newest, DataOwners::USER_DATA, true);
            }
        }
    }
}

void ResourceManager::changeMachineVariable(const SingleTypeValue& entry, double change) {
    if (!_stateMachineManager) return;
    auto machine = machineVariables(entry.typeId());
    if (!machine) return;
    const std::string variable = entry.variable().value_or(std::string());
    double updated = machine->getData(variable, 0).toNumber() + change;
    machine->setData(variable, updated);
    // Sent after the new value is stored, so listeners read the updated variable. For uid "m1" and
    // variable "score" the event is "m1.score_UPDATE".
    if (_eventDispatcher) _eventDispatcher->dispatchEventWith(entry.typeId() + "." + variable + "_UPDATE");
    if (!_reporter) return;
    auto address = variableAddress(entry.typeId(), variable);
    // The machine keeps the exact value, while the report carries whole numbers: a change of 2.7
    // is reported as 2.
    auto whole = wholeAmount(change);
    if (whole >= 0)
        _reporter->resourceAddedByType(address, whole, wholeAmount(updated));
    else
        _reporter->resourceRemovedByType(address, static_cast<std::int32_t>(-static_cast<std::int64_t>(whole)),
                                         wholeAmount(updated));
}

void ResourceManager::addReward(const TypeValueList* rewards, bool updateHud) {
    if (!rewards) {
        Debug::warning("Null pointer reference: reward.");
        return;
    }
    // Keeps the reporter alive even if a listener cleans the store meanwhile.
    auto reporter = _reporter;
    // The queue is opened only after the null check, so the early return cannot leave it open, and
    // is closed after the event at the end. The reports of one reward are thus held together.
    if (reporter) reporter->queueReports(true);

    for (const auto& entry : rewards->list()) {
        if (entry->variable()) {
            changeMachineVariable(*entry, entry->value());
            continue;
        }
        auto description = getResourceDescriptionByTypeId(entry->typeId());
        if (!description) continue;
        const std::int32_t whole = wholeAmount(entry->value());
        if (description->collectible()) {
            // Creates the counter at 0 when the type is not held yet, so that the add below has an
            // object to work on.
            auto counter = getResourceItemByTypeId(entry->typeId());
            // Not forced: a reward for a counter stops at the type's maximum.
            addResourceItem(counter, whole, false, true, DataOwners::USER_DATA, updateHud);
        } else {
            // Each rewarded instance is its own item with its own uid, and each add is checked
            // against the maximum. An amount of 0 or less adds none.
            for (std::int32_t i = 0; i < whole; ++i)
                addResourceItem(createItem(description, getNextUID(entry->typeId()), DataOwners::USER_DATA));
        }
        Debug::log("Value of " + entry->typeId() + " after: " + std::to_string(getResourceCountByTypeId(entry->typeId())),
                   CHANNEL);
    }

    // Tested here and not before the loop, because a listener may have cleaned the store in the
    // meantime and so dropped the dispatcher.
    if (_eventDispatcher) {
        InterfaceEvent event(InterfaceEvent::REWARDS_ADDED, false, rewards->findTypeIds());
        _eventDispatcher->dispatchEvent(event);
    }
    if (reporter) reporter->queueReports(false);
}

void ResourceManager::updateStateMachineValue(const TypeValueList* rewards, bool) {
    if (!rewards) return;
    // Treats each entry as a machine variable, without looking for a resource of that name; the
    // second parameter is not used.
    for (const auto& entry : rewards->list()) changeMachineVariable(*entry, entry->value());
}

void ResourceManager::raiseHudEvent(const std::shared_ptr<ResourceDescription>& description, double change) {
    if (!_eventDispatcher) return;
    // The event's type starts with the type id, so a display can listen for one resource alone.
    // The change is a double, which lets payWithCost announce fractions.
    UpdateResourceInterfaceEvent event(description->typeId() + std::string(InterfaceEvent::UPDATE), description,
                                       change, UpdateResourceInterfaceEvent::UPDATE_TYPE_ADD_VALUE);
    event.maxValue = description->maxValue();
    _eventDispatcher->dispatchEvent(event);
}

void ResourceManager::track(std::string_view eventName, std::string_view typeId, double value) const {
    if (_tracking) _tracking->trackEvent(eventName, {{"itemid", std::string(typeId)}}, value);
}

// ---- Purchases, sells, exchanges --------------------------------------------------------

bool ResourceManager::buyItemsWithDescription(const std::shared_ptr<ResourceDescription>& description,
                                              std::int32_t amount, bool updateHud) {
    if (!description) return false;
    auto purchase = description->purchasableBehavior();
    if (!purchase) return false;
    const auto* cost = purchase->buyCost().get();
    if (!checkCost(cost, amount)) return false;
    // The price is taken before the goods are handed over, so with a price in the bought type
    // itself, the check sees only what was held beforehand.
    payWithCost(cost, amount, updateHud);

    const auto& typeId = description->typeId();
    if (description->collectible()) {
        // The buy amount is the size of one pack: 3 packs of 100 give 300. The product is formed
        // in 64 bits and saturates.
        std::int32_t received = saturated(static_cast<std::int64_t>(amount) * purchase->buyAmount());
        auto existing = _userDataBank->resourceCollectibleItems.find(typeId);
        if (existing != _userDataBank->resourceCollectibleItems.end()) {
            // Neither branch applies the maximum: this one goes to the bank directly, the other
            // forces the add. What has been paid for is received in full.
            addCollectibleItemsToDataBank(existing->second, received, DataOwners::USER_DATA, true, updateHud);
        } else {
            addResourceItem(createItem(description, typeId, DataOwners::USER_DATA), received, true, true,
                            DataOwners::USER_DATA, updateHud);
        }
    } else {
        // For instance types the amount is the number of items, each made with its own uid.
        for (std::int32_t i = 0; i < amount; ++i)
            addResourceItem(createItem(description, getNextUID(typeId), DataOwners::USER_DATA), 1, true);
    }
    return true;
}

bool ResourceManager::sellItemsWithDescription(const std::shared_ptr<ResourceDescription>& description) {
    if (!description) return false;
    // A sale is written as a price of one unit of the type itself, so the cost check and payment
    // serve for it too; for an instance type the newest one goes.
    TypeValueList oneUnit;
    oneUnit.list().push_back(std::make_shared<SingleTypeValue>(description->typeId(), 1));
    if (!checkCost(&oneUnit)) return false;
    payWithCost(&oneUnit);
    auto purchase = description->purchasableBehavior();
    // A type without a sell reward is still sold; addReward then only logs a warning.
    addReward(purchase ? purchase->sellReward().get() : nullptr);
    return true;
}

#if VORTALIS_DEVELOPMENT_BUILD
namespace {
// The exchange draw ends with certainty, but chance rows with tiny probabilities could make it
// run for a very long time; past this many passes it keeps what it has drawn.
constexpr int MAX_EXCHANGE_PASSES = 10000;

// To the nearest integer, halves upward.
double roundHalfUp(double value) { return std::floor(value + 0.5); }
}  // namespace

std::optional<TypeValueList> ResourceManager::exchangeItemWithDescription(
    const std::shared_ptr<ResourceDescription>& description, std::int32_t amount, std::string_view to) {
    if (!description) return std::nullopt;
    const auto& typeId = description->typeId();
    // These checks come before any draw or change, so nullopt means that nothing was taken and
    // nothing given.
    if (getResourceCountByTypeId(typeId) < amount) return std::nullopt;
    auto exchange = description->exchangeBehavior();
    if (!description->collectible() || !exchange || !exchange->hasExchangeDataForTypeId(to)) return std::nullopt;

    auto table = exchange->getExchangeDataForTypeId(to);
    // Shuffles a local copy, leaving the behaviour's table in order. The draw stops as soon as the
    // target is reached, so in a fixed order the first rows would be favoured.
    VectorUtils::shuffleVector(table);
    const double minimum = exchange->getExchangeMinAmountForTypeId(to);
    const double maximum = exchange->getExchangeMaxAmountForTypeId(to);
    // One unit's target is drawn between the limits, rounded and then multiplied: limits 2 and 4
    // with a draw of 0.5 give 3, which for an amount of 5 makes 15.
    const double target = roundHalfUp(minimum + (maximum - minimum) * engine::UnseededRandom::next()) * amount;

    struct Drawn {
        std::string typeId;
        double value;
    };
    std::vector<Drawn> result;
    std::vector<std::string> taken;
    double total = 0;
    // Says whether another pass can raise the total. Without a row of positive chance a total
    // below the target would stay there, and the loop would have no end.
    const bool chanceCanAdd = std::any_of(table.begin(), table.end(), [](const ExchangeData& row) {
        return row.probability() != 1 && row.probability() > 0;
    });

    for (int pass = 0;; ++pass) {
        for (const auto& row : table) {
            if (row.probability() != 1) continue;
            // Certain rows are paid once per type over all passes, not again in each.
            if (std::find(taken.begin(), taken.end(), row.typeId()) != taken.end()) continue;
            // Certain rows scale with the amount and give at least 1: rate 0.1 for an amount of 3
            // is 0.3, which rounds to 0 and is raised to 1.
            double value = std::max(1.0, roundHalfUp(row.rate() * amount));
            result.push_back({row.typeId(), value});
            taken.push_back(row.typeId());
            total += value;
        }
        // A target of 0 means no target: the chance rows then get exactly one pass. Otherwise they
        // are drawn only while the total is short.
        if (target == 0 || total < target) {
            for (const auto& row : table) {
                if (row.probability() == 1) continue;
                if (!(engine::UnseededRandom::next() < row.probability())) continue;
                // A hit gives the plain rate, not multiplied by the amount; a larger amount raises
                // the target instead and so leads to more draws.
                double value = std::max(1.0, roundHalfUp(row.rate()));
                // Hits on a type already drawn are added to it, so the reward list has one entry
                // per type.
                auto same = std::find_if(result.begin(), result.end(),
                                         [&row](const Drawn& drawn) { return drawn.typeId == row.typeId(); });
                if (same != result.end())
                    same->value += value;
                else
                    result.push_back({row.typeId(), value});
                total += value;
                // The hit that reaches the target counts in full, so the total may end above it.
                if (target > 0 && total >= target) break;
            }
        }
        if (!(target > 0 && total < target) || !chanceCanAdd) break;
        if (pass + 1 >= MAX_EXCHANGE_PASSES) {
            Debug::warning("Exchange of " + typeId + " stopped after " + std::to_string(MAX_EXCHANGE_PASSES) +
                           " passes below its target.");
            break;
        }
    }

    TypeValueList rewards;
    for (const auto& drawn : result) rewards.list().push_back(std::make_shared<SingleTypeValue>(drawn.typeId, drawn.value));

    if (_serverLink) _serverLink->exchangeItem(typeId, amount, to);
    // The exchanged amount leaves before the rewards arrive, so a reward of the same type finds
    // room under its maximum.
    changeCounter(description, static_cast<std::int32_t>(-static_cast<std::int64_t>(amount)), true);
    addReward(&rewards);
    return rewards;
}
#endif

std::string_view ResourceManager::canPurchaseItem(const ResourceDescription* desc, std::int32_t amount,
                                                  bool realCurrencyPurchase) const {
    auto purchase = desc ? desc->purchasableBehavior() : nullptr;
    // The order of the checks decides the answer when several apply: no purchase behaviour comes
    // before the purchase limit, and the limit before a lack of resources.
    if (!purchase) return PurchaseCheckResult::RESULT_NO_PURCHASEABLE_BEHAVOIUR;
    // Equal counts are already the limit: with 1 allowed and 1 bought, a further purchase is
    // refused.
    if (purchase->allowedPurchaseCount() <= purchase->purchaseCount())
        return PurchaseCheckResult::RESULT_MAX_PURCHASE_ACQUIRED;
    // A purchase with real currency is not paid from the held resources, so their amount does not
    // matter.
    if (!realCurrencyPurchase && !checkCostWithDescription(*desc, amount)) return PurchaseCheckResult::RESULT_NOT_ENOUGH;
    return PurchaseCheckResult::RESULT_OK;
}

// ---- Friend bank ------------------------------------------------------------------------

void ResourceManager::initFriendDataBank() {
    // The old friend items lose this store's handler before their bank goes, as they may live on
    // with other holders. On the call from the constructor there is no bank yet, and the loop runs
    // over an empty list.
    for (const auto& item : _friendDataBank ? _friendDataBank->resourceNonCollectibleItems : ItemList{})
        item->removeEventListenersOf(this);
    _friendDataBank = DataBank::createWithBehaviorLists();
}

void ResourceManager::addFriendData(const std::shared_ptr<FriendData>& friendData) {
    if (!friendData) return;
    _userDataBank->friendDataList.push_back(friendData);
    // A later record marked as owner takes the place of an earlier one.
    if (friendData->isOwner) _userDataBank->playerFriendData = friendData;
}

const std::shared_ptr<FriendData>& ResourceManager::getPlayerFriendData() const noexcept {
    return _userDataBank->playerFriendData;
}

// Returns a copy, which stays valid when the list changes or the bank is replaced;
// friendDataList() gives the live list instead.
std::vector<std::shared_ptr<FriendData>> ResourceManager::getFriendDataList() const {
    return _userDataBank->friendDataList;
}

const std::vector<std::shared_ptr<FriendData>>& ResourceManager::friendDataList() const noexcept {
    return _userDataBank->friendDataList;
}

engine::Value ResourceManager::generateResourcesSummary(std::string_view dataOwner) const {
    if (!DataOwners::isUserData(dataOwner)) {
        Debug::error("Not supported data owner.");
        return nullptr;
    }
    auto summary = engine::Value::object();
    for (const auto& [typeId, list] : _userDataBank->resourceItems) {
        for (const auto& item : list) {
            auto key = item->typeId();
            const auto* sum = summary.find(key);
            // Adds up the items' values per type: a counter gives its amount, and instances give
            // their own values rather than one each. Types without items get no key.
            summary.set(key, (sum ? sum->toNumber() : 0) + item->value());
        }
    }
    return summary;
}

}  // namespace vortalis
