/*
 * Merges the server's price table into the resource store row by row. A row first finds or creates
 * its description, and the later steps then write purchase data, amounts and the recipe into it.
 * The list of expected types is taken before the first row and shrinks as rows come in; what is
 * left at the end is logged as missing.
 */
#include "command/EconomyDataUpdater.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"
#include "socialTemplate/resources/common/TypeValueList.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

constexpr std::string_view REAL_MONEY = "us_cents";
constexpr int CRAFT_INGREDIENTS = 15;

// A number, or digits as text; NaN for anything else.
double numberOf(const Value* value) {
    if (!value) return NAN;
    if (value->isNumber()) return value->number();
    if (value->isString() && !value->string().empty()) {
        char* end = nullptr;
        const double parsed = std::strtod(value->string().c_str(), &end);
        // The whole text has to be used up: "12" gives 12, while "12x" stops at the x and falls
        // through to NaN.
        if (end && *end == '\0') return parsed;
    }
    return NAN;
}

// Pairs each type id with its amount in the given order; no entries give an empty list, not null.
std::shared_ptr<TypeValueList> listOf(std::vector<std::pair<std::string, double>> entries) {
    auto list = std::make_shared<TypeValueList>();
    for (auto& [typeId, amount] : entries) list->list().push_back(std::make_shared<SingleTypeValue>(typeId, amount));
    return list;
}

}  // namespace

std::vector<std::string> EconomyDataUpdater::buildTypeIdListToUpdate() const {
    std::vector<std::string> expected;
    for (const auto& description : _store.getAllDescriptions())
        if (description->purchasableBehavior()) expected.push_back(description->typeId());
    for (const auto& description : _store.getAllDescriptions()) {
        if (!description->craftBehavior()) continue;
        // A type that can be both bought and crafted is already listed by the first pass, and this
        // search keeps it from appearing twice.
        if (std::find(expected.begin(), expected.end(), description->typeId()) == expected.end())
            expected.push_back(description->typeId());
    }
    return expected;
}

void EconomyDataUpdater::updateDescriptionsWithEconomyData(const Value& economy) {
    // Taken before the rows are applied, so it reflects the store without the descriptions and
    // purchase parts that the rows add.
    std::vector<std::string> expected = buildTypeIdListToUpdate();
    if (economy.isObject()) {
        for (const auto& [typeId, row] : economy.asObject()) {
            // A row that is not an object still counts as present: its type leaves the list and
            // gets no warning, but nothing is applied.
            expected.erase(std::remove(expected.begin(), expected.end(), typeId), expected.end());
            if (!row.isObject()) continue;
            applyRow(typeId, row);
        }
    }
    // If the table itself is not an object, no type was crossed off and each expected one is
    // reported.
    for (const auto& typeId : expected)
        Debug::warning("Missing entry in economy spreadsheet for typeId: '" + typeId + "'.");
}

// Applies one row in order: find or build the description, then price and contents, tab and limit,
// amounts, and the recipe. The recipe comes last because a description without a craft part leaves
// the method early, and by then the rest is already applied.
void EconomyDataUpdater::applyRow(const std::string& typeId, const Value& row) {
    auto description = _store.getResourceDescriptionByTypeId(typeId);
    if (!description) {
        const bool realMoney = typeId == REAL_MONEY;
        // Texts and picture fall back to the type id: a row for "gem" that has only the assetid
        // "x" gives the view x and the name gem. The real-money type becomes a currency with a
        // default of 0, and other unknown types start with an empty purchase behavior.
        Value entry = Value::object({{"typeId", typeId},
                                     {"name", DataUtils::safeValue(row, "nameid", typeId)},
                                     {"genericView", DataUtils::safeValue(row, "assetid", typeId)},
                                     {"description", DataUtils::safeValue(row, "descriptionid", typeId)},
                                     {"behavior_list", realMoney ? Value::object({{"Currency", true}})
                                                                 : Value::object({{"Purchase", Value::object()}})}});
        if (realMoney) entry.set("default_value", 0);
        description = std::make_shared<ResourceDescription>();
        description->initDescription(entry);
        description->rawData(row);
        Debug::log("Add resource: " + typeId, Debug::LOG_CHANNEL_RESORCES);
        _store.addResourceDescription(description);
    } else {
        description->updateFromServer(row);
        description->rawData(row);
        if (typeId == REAL_MONEY) {
            // Applied after the row's own update, so this picture has the last word over one the
            // row may name.
            Value picture = Value::object({{"assetid", "iconRealMoney"}});
            description->updateFromServer(picture);
        }
    }

    // A cost column marks the row as a purchase. A description without a purchase part gets one
    // here, which also lets the tab and limit below be set on it.
    if (row.has("costitem1")) {
        if (!description->purchasableBehavior()) description->purchasableBehavior(std::make_shared<PurchaseBehavior>());
        std::vector<std::pair<std::string, double>> contents;
        // A reward without an amount counts as one unit. An empty slot is skipped and the loop
        // goes on, so reward2 may stand alone.
        for (const char* k : {"1", "2"}) {
            const Value* reward = row.find(std::string("reward") + k);
            if (!reward || reward->isNullish()) continue;
            contents.emplace_back(reward->toText(), DataUtils::numberValue(row, std::string("ramt") + k, 1));
        }
        const Value lock = DataUtils::safeValue(row, "unlockitem");
        description->purchasableBehavior()->update(
            DataUtils::intValue(row, "amountreceived", 1),
            listOf({{row.get("costitem1").toText(), DataUtils::numberValue(row, "costamt1", 0)}}), listOf(contents),
            lock.isNullish() ? std::nullopt : std::optional<std::string>(lock.toText()));
    }
    if (const auto& purchase = description->purchasableBehavior()) {
        const Value tab = DataUtils::safeValue(row, "storetabid");
        purchase->storeTabId(tab.isNullish() ? std::nullopt : std::optional<std::string>(tab.toText()));
        if (row.has("allowedpurchasecount")) purchase->allowedPurchaseCount(DataUtils::intValue(row, "allowedpurchasecount", 0));
    }
    // A bound that is missing or not numeric is passed on as NaN, so a row with only a maximum
    // sends NaN for the initial amount.
    if (row.has("initial") || row.has("maximum")) description->update(numberOf(row.find("initial")), numberOf(row.find("maximum")));
    if (row.has("craft1")) {
        const auto& craft = description->craftBehavior();
        if (!craft) {
            Debug::warning("[economy update] resource should have craft behavior " + typeId);
            return;
        }
        std::vector<std::pair<std::string, double>> ingredients;
        for (int k = 1; k <= CRAFT_INGREDIENTS; ++k) {
            const Value* ingredient = row.find("craft" + std::to_string(k));
            const Value* amount = row.find("camt" + std::to_string(k));
            // Slots may have gaps: craft1 and craft3 with their amounts give two ingredients
            // although craft2 is missing.
            if (!ingredient || !amount || ingredient->isNullish()) continue;
            const std::int32_t units = DataUtils::intValue(row, "camt" + std::to_string(k), 0);
            // An amount of 0 drops the ingredient, and so does one that falls back to the default
            // of 0.
            if (units == 0) continue;
            ingredients.emplace_back(ingredient->toText(), units);
        }
        craft->update(DataUtils::intValue(row, "amountreceived", 1), listOf(ingredients));
    }
}

}  // namespace vortalis
