/*
 * Turns the game data's description of a gem type into the record a gem carries. A list build
 * reads type and weight from each entry and passes them to the single build, which asks the
 * installed behaviour source for the data and fills the record field by field. The source is
 * shared by the whole program and must be set before the first build, as without one a build gives
 * nullptr.
 */
#include "minigames/match3/data/BlockDataFactory.h"

#include <cmath>

#include "engine/core/Clock.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/managers/objects/Block.h"
#include "utils/DataUtils.h"

namespace vortalis {

namespace {

// Built on first use, so a source can be set even while other files' static objects are still
// being constructed.
BlockDataFactory::BehaviorSource& behaviorSource() {
    static BlockDataFactory::BehaviorSource source;
    return source;
}

}  // namespace

double BlockDataFactory::boardScale = 1;

void BlockDataFactory::setBehaviorSource(BehaviorSource source) { behaviorSource() = std::move(source); }

// Swapping lets a caller put in a temporary source and restore the old one with a second call.
void BlockDataFactory::exchangeBehaviorSource(BehaviorSource& other) noexcept { behaviorSource().swap(other); }

std::vector<std::shared_ptr<BlockData>> BlockDataFactory::buildBlockDataList(const engine::Value& blocksList) {
    std::vector<std::shared_ptr<BlockData>> records;
    if (!blocksList.isArray()) return records;
    records.reserve(blocksList.size());
    for (std::size_t i = 0; i < blocksList.size(); ++i) {
        const engine::Value entry = blocksList.at(i);
        const engine::Value type = DataUtils::safeValue(entry, "type");
        const double weight = DataUtils::safeValue(entry, "probability", 0).toNumber();
        // A weight that is not a number becomes 0. A failed entry still takes its slot, so record
        // i belongs to entry i.
        records.push_back(type.isString() ? buildBlockData(type.string(), std::isnan(weight) ? 0 : weight) : nullptr);
    }
    return records;
}

std::shared_ptr<BlockData> BlockDataFactory::buildBlockData(std::string_view typeId, double probability) {
    // Calling an empty std::function would throw, so this test has to come before the call.
    if (!behaviorSource()) return nullptr;
    const engine::Value behavior = behaviorSource()(typeId);
    if (!behavior.isObject()) return nullptr;

    const engine::Value params = DataUtils::safeValue(behavior, "blockPropertyParams");
    // A deep copy: changing a parameter on one gem must reach neither the game data nor another
    // gem. Made first, so the record is built with it rather than with an empty object first.
    auto data = params.isObject() ? std::make_shared<BlockData>(params.clone()) : std::make_shared<BlockData>();
    // A type without a match type must match no other: the run time at parse time stands in.
    const engine::Value matchType = DataUtils::safeValue(
        behavior, "blockMatchType", engine::Value(std::floor(engine::Clock::source().msSinceStart())));
    data->matchType = matchType.toText();
    data->blockClass = &Block::createStandard;
    data->typeId = std::string(typeId);

    const engine::Value view = DataUtils::safeValue(behavior, "view");
    // Without a usable view the type id itself serves as the image prefix, with no offset.
    if (view.isArray() && view.size() > 0) {
        data->graphicType = view.at(0).toText();
        data->graphicOffset =
            engine::Point{view.at(1).toNumber() * boardScale, view.at(2).toNumber() * boardScale};
        if (std::isnan(data->graphicOffset->x)) data->graphicOffset->x = 0;
        if (std::isnan(data->graphicOffset->y)) data->graphicOffset->y = 0;
    } else {
        data->graphicType = data->typeId;
        data->graphicOffset = engine::Point{0, 0};
    }

    const engine::Value particles = DataUtils::safeValue(behavior, "particles");
    if (particles.isString()) data->particles = particles.string();

    const engine::Value properties = DataUtils::safeValue(behavior, "blockProperties");
    if (properties.isArray()) {
        data->blockProperties.reserve(properties.size());
        for (std::size_t i = 0; i < properties.size(); ++i) data->blockProperties.push_back(properties.at(i).toText());
    }

    data->probability = probability;
    return data;
}

std::vector<std::string> BlockDataFactory::blockGraphicTypes() {
    return {"gemYellow", "gemGreen", "gemPurple", "gemRed", "gemBlue"};
}

std::shared_ptr<BlockData> BlockDataFactory::copyBlockData(const BlockData& data) {
    // The member-wise copy covers the texts and the property list; the clone then separates the
    // parameters.
    auto copy = std::make_shared<BlockData>(data);
    copy->blockPropertyParams = data.blockPropertyParams.clone();
    return copy;
}

}  // namespace vortalis
