#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

// The record of one gem type. Every gem carries a record of its own, so that changing a
// property or parameter on one gem changes neither the game data nor any other gem.
struct BlockData {
    BlockData() = default;
    // A record whose parameters are already its own (an object).
    explicit BlockData(engine::Value params) : blockPropertyParams(std::move(params)) {}

    // The match type (colour) that matching compares; it is the gem's type. Fixed once the
    // record is built: a gem keeps a copy of it.
    std::string matchType;
    // Texture-frame prefix of the gem's image: frame 0 normal, frame 1 drained or heated.
    std::string graphicType;
    std::string graphicClass;  // reserved
    // Builds the gem class of this type; the standard gem when built from the game data.
    std::function<BlockPtr()> blockClass;
    double probability = 1;
    std::string attackSequence;  // reserved
    std::string typeId;
    std::optional<engine::Point> graphicOffset;  // the asset pivot times the board scale
    std::string targetPicker;                    // reserved
    std::string effectMatch;                     // reserved
    std::optional<std::string> particles;
    // A name may stand in the list more than once.
    std::vector<std::string> blockProperties;
    // Property name to parameter (text, number, record or list); always an object.
    engine::Value blockPropertyParams = engine::Value::object();

    // "[matchType typeId graphicType]", for log lines.
    std::string toString() const;
};

}  // namespace vortalis
