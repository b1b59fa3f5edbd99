/*
 * Keeps a map of links between auras and a short list of current members with their uses. init
 * resolves the links in both directions, seeds the list with the first member of each chain, lets
 * updateCurrent move the chains up to what the player holds, and then listens for progress pushes.
 * The questions about level and progress look in both structures, so after clean they fall back to
 * their defaults. auraProgress takes the old progress before it stores the new uses and reports
 * both on the event bus.
 */
#include "manager/AuraUpgradeManager.h"

#include <algorithm>
#include <set>

#include "events/CustomEventDispatcher.h"
#include "manager/RewardIntake.h"
#include "manager/ServerPushes.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"

namespace vortalis {

using engine::Value;

namespace {

// Treats a missing key, a null and an empty text alike as no value, so the last aura of a chain
// may be written in any of these ways.
std::optional<std::string> textOrNone(const Value& data, std::string_view key) {
    const Value* value = DataUtils::find(data, key);
    if (!value || value->isNullish()) return std::nullopt;
    std::string text = value->toText();
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

void AuraUpgradeManager::init(const Value& auraLeveling, const Value& auraUsage, const Value& inventory) {
    _chains.clear();
    _current.clear();
    if (auraLeveling.isObject()) {
        for (const auto& [aura, record] : auraLeveling.asObject()) {
            Link entry;
            entry.next = textOrNone(record, "nextauraid");
            // usesToNext starts as the aura's own requirement. The second pass replaces it with
            // the next aura's figure, so an aura without a next one in the table keeps its own.
            entry.required = entry.usesToNext = DataUtils::intValue(record, "totalusesrequired", 0);
            _chains[aura] = entry;
        }
        // This needs a pass of its own because an aura may name a next one that comes later in the
        // table. If A requires 0 and names B, which requires 20, A ends with usesToNext 20 and B
        // with A as its previous aura.
        for (auto& [aura, entry] : _chains) {
            if (!entry.next) continue;
            auto next = _chains.find(*entry.next);
            // A next aura the table lacks ends the chain here.
            if (next == _chains.end()) {
                entry.next.reset();
                continue;
            }
            entry.usesToNext = next->second.required;
            next->second.previous = aura;
        }
        // The chains' first members, in the table's order, then their levels along the chain.
        for (const auto& [aura, record] : auraLeveling.asObject()) {
            (void)record;
            const Link& first = _chains[aura];
            // Auras whose links form a closed ring all have a previous one, so none of them is
            // seeded and their levels stay 0.
            if (first.previous) continue;
            setCurrent(aura, 0);
            std::set<std::string> walked;
            std::int32_t level = 0;
            // The walked set ends the loop if the links lead back to an aura already visited.
            // Levels count from 0 here: the third member of a chain stores 2, and getAuraLevel
            // answers 3.
            for (std::optional<std::string> at = aura; at && walked.insert(*at).second; at = _chains[*at].next)
                _chains[*at].level = level++;
        }
    }
    updateCurrent(auraUsage, inventory);
    _pushes.listen(ON_AURA_PROGRESS, &AuraUpgradeManager::auraProgress);
}

void AuraUpgradeManager::clean() {
    _pushes.clear();
    _chains.clear();
    _current.clear();
}

// Climbs from each aura that the usage names for as long as the next one is held. A gap in
// ownership ends the climb: with A and C held but not B, the walk from A stops at A. A usage that
// is not an object changes nothing.
void AuraUpgradeManager::updateCurrent(const Value& auraUsage, const Value& inventory) {
    if (!auraUsage.isObject()) return;
    // The login reply keys the inventory by item uid: a counted type under its type id, every
    // other item as the type id, "_" and its number.
    // The game's default aura is played without an item, as the server counts it: its uses
    // count although no inventory lists it.
    const auto& config = ResourceManager::config();
    const std::string defaultAura(config ? config->defaultAura() : ConfigBehavior().defaultAura());
    const auto held = [&](const std::string& typeId) {
        if (typeId == defaultAura) return true;
        if (!inventory.isObject()) return false;
        if (inventory.has(typeId)) return true;
        for (const auto& [uid, record] : inventory.asObject()) {
            (void)record;
            // For the type "aura_1" the uid "aura_1_27" matches, while "aura_10_3" fails at the
            // underscore and "aura_1_x" at the letter. A type whose id merely begins the same way
            // is therefore not taken for this one.
            if (uid.size() <= typeId.size() + 1 || uid.compare(0, typeId.size(), typeId) != 0 || uid[typeId.size()] != '_') continue;
            if (uid.find_first_not_of("0123456789", typeId.size() + 1) == std::string::npos) return true;
        }
        return false;
    };
    for (const auto& [named, uses] : auraUsage.asObject()) {
        (void)uses;
        std::set<std::string> seen;
        for (std::optional<std::string> at = named; at && seen.insert(*at).second;) {
            const Link* entry = link(*at);
            if (!entry || !held(*at)) break;
            std::optional<std::string> next = entry->next;
            // The next aura takes over at once, and the following pass examines it in turn. Its
            // uses are 0 when the usage does not list it, as after a purchase.
            if (next && held(*next)) {
                removeCurrent(*at);
                setCurrent(*next, DataUtils::intValue(auraUsage, *next, 0));
            } else {
                setCurrent(*at, DataUtils::intValue(auraUsage, *at, 0));
                // One member per chain: a lower one taken earlier (the chain's first, or one the
                // usage named) gives way.
                std::vector<std::string> lower;
                for (const auto& [member, memberUses] : _current) {
                    (void)memberUses;
                    if (member != *at && areInChain(member, *at)) lower.push_back(member);
                }
                // Removed after the loop, because erasing from _current while walking it would
                // invalidate the iterators.
                for (const auto& member : lower) removeCurrent(member);
            }
            at = next;
        }
    }
}

// A current member with neither an item nor a description in the store is left out, so the result
// can be shorter than the current list and the positions need not match.
std::vector<std::shared_ptr<ResourceItem>> AuraUpgradeManager::getCurrentAuras() {
    std::vector<std::shared_ptr<ResourceItem>> items;
    ResourceManager* store = ResourceManager::instance();
    if (!store) return items;
    for (const auto& [aura, uses] : _current) {
        (void)uses;
        if (auto item = store->getResourceItemByTypeId(aura)) {
            items.push_back(item);
        } else if (auto description = store->getResourceDescriptionByTypeId(aura)) {
            // Not held: an item of the type with the count 0, outside the store.
            auto unowned = std::make_shared<ResourceItem>(store->eventDispatcher());
            unowned->init(description, aura);
            items.push_back(unowned);
        }
    }
    return items;
}

std::optional<std::string> AuraUpgradeManager::getCurrentAuraForChainMemeber(std::string_view typeId) {
    for (const auto& [aura, uses] : _current) {
        (void)uses;
        if (aura == typeId || areInChain(aura, typeId)) return aura;
    }
    return std::nullopt;
}

// Follows the next links and then the previous ones, so b may lie on either side of a. An aura
// does not count as being in a chain with itself, which is why the callers in this class compare
// for equality separately.
bool AuraUpgradeManager::areInChain(std::string_view a, std::string_view b) {
    if (a.empty() || b.empty() || a == b || !link(a)) return false;
    for (const auto direction : {&Link::next, &Link::previous}) {
        std::set<std::string, std::less<>> seen;
        for (const Link* at = link(a); at && at->*direction && seen.insert(*(at->*direction)).second;
             at = link(*(at->*direction))) {
            if (*(at->*direction) == b) return true;
        }
    }
    return false;
}

bool AuraUpgradeManager::isMaxAuraLevel(std::string_view typeId) {
    const Link* entry = link(typeId);
    return !entry || !entry->next;
}

std::optional<std::string> AuraUpgradeManager::getNextLevelAura(std::string_view typeId) {
    const Link* entry = link(typeId);
    if (!entry) return std::string();
    return entry->next;
}

// An aura that the table lists but links to nothing answers 2, just like one the table lacks.
std::int32_t AuraUpgradeManager::getAuraLevel(std::string_view typeId) {
    const Link* entry = link(typeId);
    if (!entry || (!entry->next && !entry->previous)) return 2;
    return entry->level + 1;
}

bool AuraUpgradeManager::hasLevels(std::string_view typeId) {
    const Link* entry = link(typeId);
    return entry && (entry->next || entry->previous);
}

// Measures only a current member that has a next aura: 15 uses of 20 give 0.75, and 25 of 20 are
// capped at 1. Any other aura, held or not, gives 1.
double AuraUpgradeManager::getAuraProgress(std::string_view typeId) {
    std::int32_t* uses = nullptr;
    const Link* entry = progressingLink(typeId, uses);
    // A next level that needs no uses counts as reached.
    if (!entry || entry->usesToNext <= 0) return 1;
    return std::min(1.0, static_cast<double>(*uses) / entry->usesToNext);
}

// An aura that is not a progressing current member gives 0 here although getAuraProgress gives 1
// for it; the two fall back differently.
std::int32_t AuraUpgradeManager::getAuraCurVal(std::string_view typeId) {
    std::int32_t* uses = nullptr;
    return progressingLink(typeId, uses) ? *uses : 0;
}

std::int32_t AuraUpgradeManager::getAuraMaxVal(std::string_view typeId) {
    std::int32_t* uses = nullptr;
    const Link* entry = progressingLink(typeId, uses);
    return entry ? entry->usesToNext : DEFAULT_MAX_VALUE;
}

std::uint32_t AuraUpgradeManager::getColorForLevel(std::int32_t level) {
    switch (level) {
        case 1: return 0xCE8951;
        case 2: return 8947848;
        case 3: return 0xC39E39;
        default: return 0xFFFFFF;
    }
}

void AuraUpgradeManager::auraProgress(const Value& data) {
    const std::string aura = DataUtils::safeValue(data, "auraid", "").toText();
    const std::int32_t usage = DataUtils::intValue(data, "aurausage", 0);
    const std::int32_t* stored = currentUses(aura);
    // The push carries the total, so the gain is the difference: 12 stored and 15 pushed make a
    // change of 3. An aura without a stored entry counts from 0.
    const std::int32_t change = usage - (stored ? *stored : 0);
    // Has to be read before setCurrent replaces the uses; afterwards the old progress is lost.
    const double prev = getAuraProgress(aura);
    const bool levelUp = DataUtils::booleanValue(data, "didlevelup", false);
    // The current map still names this aura after a level-up: the next sign-in moves the chain on.
    setCurrent(aura, usage);
    double current = 0;
    Value levelUpData(nullptr);
    if (levelUp) {
        const std::string next = getNextLevelAura(aura).value_or(std::string());
        // As long as the next aura has no entry in _current, this gives the fallback of 1.
        current = getAuraProgress(next);
        RewardIntake::addRewards(DataUtils::safeValue(data, "rewards"), REWARD_KIND);
        levelUpData = Value::object({{"aura", next}, {"level", getAuraLevel(next)}});
    } else {
        current = getAuraProgress(aura);
    }
    CustomEventDispatcher::instance().dispatchEventWith(
        AURA_XP_CHANGE, false,
        Value::object({{"change", change}, {"prev", prev}, {"current", current}, {"levelUp", levelUp}, {"auraXpData", levelUpData}}));
}

const AuraUpgradeManager::Link* AuraUpgradeManager::link(std::string_view typeId) {
    auto found = _chains.find(typeId);
    return found == _chains.end() ? nullptr : &found->second;
}

// The pointer leads into _current and holds only until a member is added or removed.
std::int32_t* AuraUpgradeManager::currentUses(std::string_view typeId) {
    for (auto& [aura, uses] : _current)
        if (aura == typeId) return &uses;
    return nullptr;
}

// Known members are updated in place and keep their position; new ones go to the end.
void AuraUpgradeManager::setCurrent(const std::string& typeId, std::int32_t uses) {
    if (std::int32_t* held = currentUses(typeId)) {
        *held = uses;
        return;
    }
    _current.emplace_back(typeId, uses);
}

void AuraUpgradeManager::removeCurrent(std::string_view typeId) {
    std::erase_if(_current, [&](const auto& entry) { return entry.first == typeId; });
}

// uses is filled in even when the result is null, so callers must test the returned link before
// they read through it.
const AuraUpgradeManager::Link* AuraUpgradeManager::progressingLink(std::string_view typeId, std::int32_t*& uses) {
    const Link* entry = link(typeId);
    uses = currentUses(typeId);
    return entry && entry->next && uses ? entry : nullptr;
}

}  // namespace vortalis
