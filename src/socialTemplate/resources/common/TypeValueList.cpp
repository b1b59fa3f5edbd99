/*
 * Parses cost or reward data into shared entries and does the list arithmetic on them. The
 * constructor sends each array element through parseEntry, which derived classes can reuse, and
 * drops the null results. Merging and filtering pair entries by type id and variable together,
 * whatever their amounts or time-skip fields. append and simplify change amounts in place, so a
 * holder of such an entry sees the new amount, while clone, exclude and includeOnly hand out
 * copies.
 */
#include "socialTemplate/resources/common/TypeValueList.h"

#include <cmath>

#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

TypeValueList::TypeValueList(const Value& data, std::string_view ownerUid) {
    if (!data.isArray()) return;
    const auto& entries = data.asArray().entries;
    _list.reserve(entries.size());
    for (const auto& entry : entries) {
        bool namesCondition = false;
        auto parsed = parseEntry(entry, ownerUid, namesCondition);
        if (namesCondition) _isDynamicTimeCost = true;
        if (parsed) _list.push_back(std::move(parsed));
    }
}

// namesCondition is written only when the entry holds a condition name as a string, so the caller
// must set it to false before each call.
std::shared_ptr<SingleTypeValue> TypeValueList::parseEntry(const Value& entry, std::string_view ownerUid,
                                                           bool& namesCondition) {
    const Value* typeIdValue = entry.find(SingleTypeValue::TYPE_ID);
    const std::string typeId = typeIdValue && typeIdValue->isString() ? typeIdValue->string() : std::string();

    // A missing value counts as 1. A value that is present but not a number leaves the amount at 1
    // and its text becomes the scalar type.
    double amount = 1;
    std::optional<std::string> dynamicCostScalar;
    if (const Value* value = entry.find(SingleTypeValue::VALUE)) {
        if (value->isNumber()) {
            amount = value->number();
        } else {
            dynamicCostScalar = value->toText();
        }
    }

    std::int32_t fullTime = 0;
    // Only whole numbers are taken: 1.5 or NaN fails the comparison and leaves the time at 0.
    if (const Value* held = entry.find(SingleTypeValue::TSC_FULL_TIME);
        held && held->isNumber() && std::trunc(held->number()) == held->number()) {
        fullTime = held->toInt32();
    }
    std::optional<std::string> conditionName;
    if (const Value* held = entry.find(SingleTypeValue::TSC_CONDITION_NAME); held && held->isString()) {
        conditionName = held->string();
        namesCondition = !conditionName->empty();
    }

    // Checked after the condition name is read, so the caller learns of the condition even when
    // the entry is rejected.
    if (typeId.empty()) {
        Debug::error("TypeId can't be empty.");
        return nullptr;
    }
    auto address = SingleTypeValue::resolveAddress(typeId, ownerUid);
    return std::make_shared<SingleTypeValue>(std::move(address.typeId), amount, std::move(address.variable), fullTime,
                                             std::move(conditionName), std::move(dynamicCostScalar));
}

std::string TypeValueList::findTypeIds() const {
    std::string joined;
    for (std::size_t i = 0; i < _list.size(); ++i) {
        if (i) joined += '|';
        joined += _list[i]->typeId();
    }
    return joined;
}

// Compares the type id alone, so for entries on one machine the first is found whatever its
// variable.
int TypeValueList::indexOf(std::string_view typeId) const {
    for (std::size_t i = 0; i < _list.size(); ++i)
        if (_list[i]->typeId() == typeId) return static_cast<int>(i);
    return -1;
}

TypeValueList TypeValueList::clone() const {
    TypeValueList copy;
    copy._list.reserve(_list.size());
    for (const auto& entry : _list) copy._list.push_back(entry->clone());
    copy._isDynamicTimeCost = _isDynamicTimeCost;
    return copy;
}

// Appending gold 3 and gem 2 to a list with gold 5 gives gold 8 and a copied gem 2. A merged entry
// keeps its own time-skip fields and scalar; only the amount of the incoming one is used.
void TypeValueList::append(const TypeValueList* other) {
    if (!other) return;
    // A snapshot, so that appending a list to itself doubles it instead of running forever.
    const Entries incoming = other->_list;
    for (const auto& entry : incoming) {
        bool merged = false;
        for (auto& held : _list) {
            if (held->sameTarget(*entry)) {
                held->value(held->value() + entry->value());
                merged = true;
                // Stopping at the first match keeps the amount from being added again to a later
                // duplicate.
                break;
            }
        }
        if (!merged) _list.push_back(entry->clone());
    }
}

namespace {
bool hasTarget(const TypeValueList::Entries& entries, const SingleTypeValue& wanted) {
    for (const auto& entry : entries)
        if (entry->sameTarget(wanted)) return true;
    return false;
}
}  // namespace

// Amounts play no part: an entry of 10 gold is dropped entirely when the other list holds 1 gold.
// Duplicates that pass the filter stay separate.
TypeValueList TypeValueList::exclude(const TypeValueList& other) const {
    TypeValueList result;
    for (const auto& entry : _list)
        if (!hasTarget(other._list, *entry)) result._list.push_back(entry->clone());
    return result;
}

TypeValueList TypeValueList::includeOnly(const TypeValueList& other) const {
    TypeValueList result;
    for (const auto& entry : _list)
        if (hasTarget(other._list, *entry)) result._list.push_back(entry->clone());
    return result;
}

// Keeps the order of first appearance: gold 5, gem 1, gold 3 becomes gold 8, gem 1. The kept
// entries are the original objects, not copies.
void TypeValueList::simplify() {
    Entries kept;
    kept.reserve(_list.size());
    for (auto& entry : _list) {
        bool merged = false;
        for (auto& first : kept) {
            if (first->sameTarget(*entry)) {
                first->value(first->value() + entry->value());
                merged = true;
                break;
            }
        }
        if (!merged) kept.push_back(entry);
    }
    // Replaced only after the loop, because the loop still reads the old list.
    _list = std::move(kept);
}

std::string TypeValueList::toString() const {
    std::string text = "[TypeValueList]: ";
    for (std::size_t i = 0; i < _list.size(); ++i) {
        if (i) text += ',';
        text += _list[i]->toString();
    }
    return text;
}

}  // namespace vortalis
