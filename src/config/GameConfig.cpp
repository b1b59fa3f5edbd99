/*
 * Turns battle numbers into analytics names and levels, and carries a configuration between scenes
 * and battles. Scene data holds the shared pointer itself, so fromSceneData gives back the same
 * object, while copyForNextBattle builds a new one.
 */
#include "config/GameConfig.h"

#include "engine/core/Json.h"

namespace vortalis {

GameConfig::GameConfig() : _gameData(engine::Value::object()), _remotePlayerGameData(engine::Value::object()) {}

std::optional<std::string_view> GameConfig::modeName(std::int32_t battleMode) {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (battleMode < 0 || static_cast<std::size_t>(battleMode) >= MODE_MAP.size()) return std::nullopt;
    return MODE_MAP[static_cast<std::size_t>(battleMode)];
}

std::string_view GameConfig::typeName(std::int32_t battleType) {
    // Type 0 finds the table's empty first entry and so reads like a number out of range.
    if (battleType < 0 || static_cast<std::size_t>(battleType) >= TYPE_MAP.size()) return {};
    return TYPE_MAP[static_cast<std::size_t>(battleType)];
}

const std::string& GameConfig::levelTypeIdForBattleType(std::int32_t battleType, const std::string& movesModeLevel,
                                                        const std::string& timeModeLevel) {
    // The result refers to one of the two arguments, which must outlive it.
    return battleType == BATTLE_TYPE_MOVES ? movesModeLevel : timeModeLevel;
}

std::shared_ptr<GameConfig> GameConfig::copyForNextBattle() const {
    auto next = std::make_shared<GameConfig>();
    for (const std::string_view key :
         {BATTLE_MODE, BATTLE_TYPE, GAME_TYPE, FIGHT_TYPE, LEVEL_TYPE_ID, LOGIN, PLAYER, AURA, SKIN}) {
        // A key absent here stays absent in the copy. Cloning keeps the two battles from sharing a
        // nested value.
        if (const engine::Value* value = _gameData.find(key)) next->_gameData.set(std::string(key), value->clone());
    }
    next->_gameData.set(std::string(AI_TYPE_ID), nullptr);
    return next;
}

std::string GameConfig::gameDataJson() const { return engine::Json::stringify(_gameData); }

engine::Value GameConfig::toValue(const std::shared_ptr<GameConfig>& config) {
    if (!config) return nullptr;
    return engine::Value::native(config);
}

std::shared_ptr<GameConfig> GameConfig::fromValue(const engine::Value& value) { return value.native<GameConfig>(); }

std::shared_ptr<GameConfig> GameConfig::fromSceneData(const engine::Value& sceneData) {
    const engine::Value* entry = sceneData.find(SCENE_DATA_KEY);
    return entry ? fromValue(*entry) : nullptr;
}

}  // namespace vortalis
