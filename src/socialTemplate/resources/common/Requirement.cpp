/*
 * Turns raw requirement data into typed conditions and compares a current amount with the wanted
 * one. Each array entry goes through createFromObject(), which splits its type id into an address
 * using the owner's uid; the comparison itself is left to CompareUtils.
 */
#include "socialTemplate/resources/common/Requirement.h"

#include <limits>

#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "utils/CompareUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

SingleRequirement::SingleRequirement(std::string typeId, std::optional<std::string> variable, double value,
                                     std::optional<std::string> comparator)
    : _typeId(std::move(typeId)), _variable(std::move(variable)), _value(value), _comparator(std::move(comparator)) {}

std::optional<SingleRequirement> SingleRequirement::createFromObject(const Value& data, std::string_view ownerUid) {
    const Value* typeId = data.find(TYPE_ID);
    // The parentheses around Debug::assert keep the standard assert macro, if defined, from
    // expanding there.
    if (!typeId || !typeId->isString() || typeId->string().empty()) {
        (Debug::assert)(false, "TypeId can't be empty.");
        return std::nullopt;
    }
    auto address = SingleTypeValue::resolveAddress(typeId->string(), ownerUid);
    const Value* value = data.find(VALUE);
    std::optional<std::string> comparator;
    if (const Value* held = data.find(COMPARATOR)) comparator = held->toTextOrNull();
    // A missing "value" becomes NaN rather than 0, so it stays distinct from a real requirement of
    // 0.
    return SingleRequirement(std::move(address.typeId), std::move(address.variable),
                             value ? value->toNumber() : std::numeric_limits<double>::quiet_NaN(),
                             std::move(comparator));
}

bool SingleRequirement::compare(double currentValue) const {
    // The view borrows the text of _comparator, so it is valid only while this object lives
    // unchanged.
    return CompareUtils::compare(currentValue, _value,
                                 _comparator ? std::optional<std::string_view>(*_comparator) : std::nullopt);
}

Requirement Requirement::createFromArray(const Value& data, std::string_view ownerUid) {
    Requirement requirement;
    if (!data.isArray()) return requirement;
    // Entries that yield no requirement are dropped and the others keep their order. If none is
    // left, the result is as empty as for data that is no array.
    for (const auto& entry : data.asArray().entries)
        if (auto single = SingleRequirement::createFromObject(entry, ownerUid))
            requirement._requirements.push_back(std::move(*single));
    return requirement;
}

}  // namespace vortalis
