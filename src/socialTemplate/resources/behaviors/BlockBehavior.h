#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Point.h"
#include "engine/core/Value.h"

namespace vortalis {

// "Block": a gem type of the board.
class BlockBehavior {
public:
    // typeId is the owning description's; it names the picture and, without
    // "blockMatchType", the match type.
    explicit BlockBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    // Gems match only gems of the same match type. Without "blockMatchType" a gem type matches
    // only itself: its own type id is its match type.
    const std::string& blockMatchType() const noexcept { return _blockMatchType; }
    const engine::Value& blockProperties() const noexcept { return _blockProperties; }
    const engine::Value& blockPropertyParams() const noexcept { return _blockPropertyParams; }
    // Particle preset id.
    const std::optional<std::string>& particles() const noexcept { return _particles; }
    // Entry 0 of "view", else the type id.
    const std::string& assetId() const noexcept { return _assetId; }
    // Entries 1 and 2 of "view" (a missing coordinate is 0).
    const engine::Point& assetPivot() const noexcept { return _assetPivot; }

    // The record the board's gem factory reads for this gem type: match type, properties and
    // their parameters, the picture with its pivot, and the particle preset if any.
    engine::Value gemRecord() const;

private:
    std::string _blockMatchType;
    engine::Value _blockProperties;
    engine::Value _blockPropertyParams;
    std::optional<std::string> _particles;
    std::string _assetId;
    engine::Point _assetPivot;
};

}  // namespace vortalis
