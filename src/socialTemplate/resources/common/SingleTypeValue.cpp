/*
 * Implements the entry that cost and reward lists are made of, and the parsing of the address text
 * that says what an entry refers to. List parsers call resolveAddress first and pass its two parts
 * to the constructor, so a set variable marks a state-machine entry from then on. The currency
 * filter relies on that mark before it asks the resource store.
 */
#include "socialTemplate/resources/common/SingleTypeValue.h"

#include "engine/core/NumberText.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/Debug.h"

namespace vortalis {

SingleTypeValue::SingleTypeValue(std::string typeId, double value, std::optional<std::string> variable,
                                 std::int32_t timeSkipCostFullTime, std::optional<std::string> timeSkipCostConditionName,
                                 std::optional<std::string> dynamicCostScalar)
    : _typeId(std::move(typeId)),
      _value(value),
      _variable(std::move(variable)),
      _timeSkipCostFullTime(timeSkipCostFullTime),
      _timeSkipCostConditionName(std::move(timeSkipCostConditionName)),
      _dynamicCostScalar(std::move(dynamicCostScalar)) {}

// Copies all six fields into a separate object, so changing the amount of the copy leaves this
// entry alone.
std::shared_ptr<SingleTypeValue> SingleTypeValue::clone() const {
    return std::make_shared<SingleTypeValue>(_typeId, _value, _variable, _timeSkipCostFullTime,
                                             _timeSkipCostConditionName, _dynamicCostScalar);
}

std::string SingleTypeValue::toString() const {
    std::string text = "[" + engine::NumberText::format(_value) + "*" + _typeId;
    if (_variable) text += "|" + *_variable;
    return text + "]";
}

SingleTypeValue::Address SingleTypeValue::resolveAddress(std::string_view typeId, std::string_view ownerUid) {
    // Without a trailing "*" the text is a plain resource type, and an empty text also ends here,
    // which keeps the front() and back() calls valid.
    if (typeId.empty() || typeId.back() != '*') return {std::string(typeId), std::nullopt};

    std::string machine;
    std::string variable;
    if (typeId.front() == '$') {
        const auto dot = typeId.find('.');
        // With "$" but no dot, the name goes to the variable and the machine stays empty, so the
        // machine assertion below fails.
        if (dot == std::string_view::npos) {
            variable = std::string(typeId.substr(1, typeId.size() - 2));
        } else {
            // For "$gate.open*" the dot is at 5 and the size is 11: the machine takes 4 characters
            // from 1, "gate", and the variable 4 from 6, "open".
            machine = std::string(typeId.substr(1, dot - 1));
            variable = dot + 1 < typeId.size() ? std::string(typeId.substr(dot + 1, typeId.size() - dot - 2)) : "";
        }
    } else {
        // The short form "open*" has no machine part and borrows the owner's uid.
        machine = std::string(ownerUid);
        variable = std::string(typeId.substr(0, typeId.size() - 1));
        (Debug::assert)(!ownerUid.empty(), "Owner UID is not declared and reward definition needs it!");
    }
    (Debug::assert)(!machine.empty(),
                    "Can't extract machine name from gived resource name: '" + std::string(typeId) + "'.");
    (Debug::assert)(!variable.empty(),
                    "Can't extract variable name from gived resource name: '" + std::string(typeId) + "'.");
    return {std::move(machine), std::move(variable)};
}

bool SingleTypeValue::isCurrencyFilter(const SingleTypeValue& entry) {
    // With a variable set, the type id is a machine uid and must not be looked up as a resource
    // type.
    if (entry._variable) return false;
    const auto* store = ResourceManager::instance();
    if (!store) return false;
    const auto description = store->getResourceDescriptionByTypeId(entry._typeId);
    return description && description->currency();
}

}  // namespace vortalis
