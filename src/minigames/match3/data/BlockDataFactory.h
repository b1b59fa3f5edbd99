#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

struct BlockData;

// Builds gem-type records from the game data's gem behaviours.
class BlockDataFactory {
public:
    BlockDataFactory() = delete;

    // Gives the gem behaviour ("Block") data of a gem type id, or undefined when the type has
    // no description or no gem behaviour. The game wires it to the resource store; tests give
    // small fixtures. Keys read: "blockMatchType", "blockProperties", "blockPropertyParams",
    // "particles", "view" ([asset id, pivot x, pivot y]).
    using BehaviorSource = std::function<engine::Value(std::string_view typeId)>;
    static void setBehaviorSource(BehaviorSource source);
    // Puts `other` in the source's place and hands back the one that was there.
    static void exchangeBehaviorSource(BehaviorSource& other) noexcept;

    // Multiplies the asset pivot into the record's graphic offset (the board scale is 1).
    static double boardScale;

    // One record per entry of {"type", "probability"} (a missing weight counts as 0), in
    // order; an entry whose type yields no record gives nullptr at its place.
    static std::vector<std::shared_ptr<BlockData>> buildBlockDataList(const engine::Value& blocksList);
    // The record of one gem type, with deep copies of the behaviour's property list and
    // parameters; nullptr when the type has no gem behaviour.
    static std::shared_ptr<BlockData> buildBlockData(std::string_view typeId, double probability = 1);
    // The five base gem images.
    static std::vector<std::string> blockGraphicTypes();
    // A copy of the record whose parameters are deep copies too.
    static std::shared_ptr<BlockData> copyBlockData(const BlockData& data);
};

}  // namespace vortalis
