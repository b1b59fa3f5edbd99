/*
 * Turns one raw table row into an exchange entry, refusing a row whose type id is absent or empty.
 */
#include "socialTemplate/resources/common/ExchangeData.h"

#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

std::optional<ExchangeData> ExchangeData::parseRawData(const Value& row) {
    const Value* typeId = row.find("typeId");
    std::optional<std::string> id = typeId ? typeId->toTextOrNull() : std::nullopt;
    if (!id || id->empty()) {
        Debug::error("ExchangeData needs typeId defined");
        return std::nullopt;
    }
    const Value* rate = row.find("rate");
    const Value* probability = row.find("prob");
    // A row without "prob" gets 1 and so counts as guaranteed; an absent "rate" is 1 too.
    return ExchangeData(std::move(*id), rate ? rate->toNumber() : 1, probability ? probability->toNumber() : 1);
}

}  // namespace vortalis
