/*
 * Builds and reads the action record that conditions are updated with. Adding items goes through
 * listFor(), which keeps the id list and the per-id item lists in step and creates a list on first
 * use. Readers take the items of one id through getActionData(), while the NaN check and the item
 * text walk the lists in insertion order.
 */
#include "socialTemplate/stateMachine/gameActionsComponents/GameAction.h"

#include <algorithm>
#include <cmath>

#include "socialTemplate/stateMachine/gameActionsComponents/GameActionNames.h"

namespace vortalis {

GameAction::GameAction(std::int32_t actionId, std::vector<GameActionData> data) {
    _names.push_back(actionId);
    _data.emplace_back(actionId, std::move(data));
}

GameAction GameAction::createWithSingleData(std::int32_t actionId, std::optional<std::string> targetName,
                                            double value, std::string_view changeType) {
    // The change type is copied into an owned string, so the caller's view need not outlive the
    // call.
    return GameAction(actionId, {GameActionData{std::move(targetName), value, std::string(changeType)}});
}

// The returned reference, like a pointer from getActionData(), holds only until a list for a new
// id is added, since growing _data can move its elements.
std::vector<GameActionData>& GameAction::listFor(std::int32_t actionId) {
    if (std::find(_names.begin(), _names.end(), actionId) == _names.end()) _names.push_back(actionId);
    for (auto& [id, list] : _data)
        if (id == actionId) return list;
    return _data.emplace_back(actionId, std::vector<GameActionData>{}).second;
}

void GameAction::addAdditionalData(std::int32_t actionId, std::optional<std::string> targetName, double value,
                                   std::string_view changeType) {
    listFor(actionId).push_back(GameActionData{std::move(targetName), value, std::string(changeType)});
}

void GameAction::addAdditionalVectorData(std::int32_t actionId, std::vector<GameActionData> data) {
    auto& list = listFor(actionId);
    // The parameter is this call's own vector, so its items can be moved out. They go behind those
    // already held, and Condition::update() acts on the first one that matches its target.
    list.insert(list.end(), std::make_move_iterator(data.begin()), std::make_move_iterator(data.end()));
}

const std::vector<GameActionData>* GameAction::getActionData(std::int32_t actionId) const {
    for (const auto& [id, list] : _data)
        if (id == actionId) return &list;
    return nullptr;
}

bool GameAction::validateData() const {
    // Infinite values pass, and so does an action whose lists are empty.
    for (const auto& entry : _data)
        for (const auto& item : entry.second)
            if (std::isnan(item.value)) return false;
    return true;
}

std::string GameAction::nameDebug() const {
    std::string text = "[ ";
    // An id without a word prints as null, so GET_RESOURCE followed by 99 gives "[ get null ]".
    for (std::int32_t id : _names) text += GameActionNames::translateEngineToDescription(id).value_or("null") + " ";
    return text + "]";
}

std::string GameAction::toString() const {
    std::string items;
    for (const auto& entry : _data)
        for (const auto& item : entry.second) {
            if (!items.empty()) items += ", ";
            items += item.toString();
        }
    return "[GameAction name='" + nameDebug() + "' data=[" + items + "]]";
}

}  // namespace vortalis
