/*
 * Turns the "options" object into a map from target id to parsed rows and an amount range, once,
 * in the constructor. The public getters then go through option(), and differ only in what they
 * return when the target is absent.
 */
#include "socialTemplate/resources/behaviors/ExchangeBehavior.h"

#include "engine/core/NumberText.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

// Without an "options" object the map stays empty, and every target counts as absent.
ExchangeBehavior::ExchangeBehavior(const Value& settings, std::string_view /*typeId*/) {
    const Value* options = settings.find("options");
    if (!options || !options->isObject()) return;
    for (const auto& [target, data] : options->asObject()) {
        Option option;
        if (const Value* table = data.find("table"); table && table->isArray()) {
            // Rows that parseRawData gives no result for are dropped, so the list can be shorter
            // than the table.
            for (const auto& row : table->asArray().entries)
                if (auto parsed = ExchangeData::parseRawData(row)) option.rows.push_back(std::move(*parsed));
        }
        option.amountMin = BehaviorReader::number(data, "amountMin", 1);
        // The minimum must be read first because it is the fallback here: "amountMin" 3 alone
        // gives the range 3 to 3.
        option.amountMax = BehaviorReader::number(data, "amountMax", option.amountMin);
        _options.insert_or_assign(target, std::move(option));
    }
}

const ExchangeBehavior::Option* ExchangeBehavior::option(std::string_view target) const {
    const auto found = _options.find(target);
    return found == _options.end() ? nullptr : &found->second;
}

bool ExchangeBehavior::hasExchangeDataForTypeId(std::string_view target) const { return option(target) != nullptr; }

const std::vector<ExchangeData>& ExchangeBehavior::getExchangeDataForTypeId(std::string_view target) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<ExchangeData> none;
    if (const auto* found = option(target)) return found->rows;
    Debug::error("Can't find exchange data for typeId: " + std::string(target));
    return none;
}

std::int32_t ExchangeBehavior::getExchangeMinAmountForTypeId(std::string_view target) const {
    if (const auto* found = option(target)) return engine::NumberText::toInt32(found->amountMin);
    Debug::error("Can't find exchange amount for typeId: " + std::string(target));
    return -1;
}

std::int32_t ExchangeBehavior::getExchangeMaxAmountForTypeId(std::string_view target) const {
    if (const auto* found = option(target)) return engine::NumberText::toInt32(found->amountMax);
    Debug::error("Can't find exchange amount for typeId: " + std::string(target));
    return -1;
}

}  // namespace vortalis
