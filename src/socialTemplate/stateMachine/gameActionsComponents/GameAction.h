#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "socialTemplate/stateMachine/gameActionsComponents/GameActionData.h"

namespace vortalis {

// Something that happened in the game, as the state machines hear it: one or more action ids,
// each with its own list of data items. A resource change carries "has" and "get" together,
// and every condition reads only the items of its own id.
class GameAction {
public:
    GameAction(std::int32_t actionId, std::vector<GameActionData> data);

    static GameAction createWithSingleData(std::int32_t actionId, std::optional<std::string> targetName, double value,
                                           std::string_view changeType = GameActionData::CHANGE_TYPE_SET);

    void addAdditionalData(std::int32_t actionId, std::optional<std::string> targetName, double value,
                           std::string_view changeType = GameActionData::CHANGE_TYPE_SET);
    void addAdditionalVectorData(std::int32_t actionId, std::vector<GameActionData> data);

    // The ids in the order added; the first is the one the action was built with.
    const std::vector<std::int32_t>& names() const noexcept { return _names; }
    // The items of that id, or nullptr when the action does not carry it.
    const std::vector<GameActionData>* getActionData(std::int32_t actionId) const;

    // False when any item holds a NaN value.
    bool validateData() const;
    // "[ has get ]" for a resource change.
    std::string nameDebug() const;
    std::string toString() const;

private:
    std::vector<GameActionData>& listFor(std::int32_t actionId);

    std::vector<std::int32_t> _names;
    // Kept in the order of _names, so the text form is stable.
    std::vector<std::pair<std::int32_t, std::vector<GameActionData>>> _data;
};

}  // namespace vortalis
