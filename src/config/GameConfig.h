#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// One battle on its way from a menu to the result: the local side and the battle as a whole in
// `gameData`, the opponent's side in `remotePlayerGameData`. Both records are made empty with the
// configuration and keep their identity for its whole life (engine::Value shares them), so every
// holder of the configuration sees every key that any step of the road adds. Nothing is ever
// removed; a reader takes an absent key as null, false or 0.
//
// The configuration travels whole (never copied) as the "gameConfig" entry of the scene data of
// the preparation, battle and result scenes, and `gameData` goes as JSON text to the game server,
// which hands it to the opponent's client.
class GameConfig {
public:
    // Game types.
    static constexpr std::string_view SINGLE_PLAYER = "trial";
    static constexpr std::string_view MULTI_PLAYER = "multiPlayer";
    // Battle modes.
    static constexpr std::int32_t BATTLE_MODE_RANKED = 0;
    static constexpr std::int32_t BATTLE_MODE_CASUAL = 1;
    static constexpr std::int32_t BATTLE_MODE_BRAWL = 2;
    static constexpr std::int32_t BATTLE_MODE_TURNAMENT = 8;
    static constexpr std::int32_t BATTLE_9 = 9;
    // Battle types.
    static constexpr std::int32_t BATTLE_TYPE_MOVES = 1;
    static constexpr std::int32_t BATTLE_TYPE_TIME = 2;
    // A hero description's control word and difficulty words.
    static constexpr std::string_view AI = "ai";
    static constexpr std::string_view DIFFICULTY_EASY = "easy";
    static constexpr std::string_view DIFFICULTY_MEDIUM = "medium";
    static constexpr std::string_view DIFFICULTY_HARD = "hard";
    static constexpr std::string_view DIFFICULTY_EXPERT = "expert";
    // Values of "game-source".
    static constexpr std::int32_t GAMESOURCE_QUEUE = 0;
    static constexpr std::int32_t GAMESOURCE_CHALLENGE = 1;
    // Analytics names, indexed by battle mode and by battle type.
    static constexpr std::array<std::string_view, 3> MODE_MAP = {"ranked", "casual", "brawl"};
    static constexpr std::array<std::string_view, 3> TYPE_MAP = {"", "moves", "time"};

    // Keys of the two records (the peer's client reads the same names from the JSON text).
    static constexpr std::string_view GAME_TYPE = "gameType";
    static constexpr std::string_view LEVEL_TYPE_ID = "levelTypeId";
    static constexpr std::string_view BATTLE_TYPE = "battleType";
    static constexpr std::string_view BATTLE_MODE = "battleMode";
    static constexpr std::string_view AI_TYPE_ID = "aiTypeId";
    static constexpr std::string_view PRACTICE = "practice";
    static constexpr std::string_view TRIAL = "trial";
    static constexpr std::string_view TRIAL_ID = "trialId";
    // What the server needs to replay a trial battle (see TrialReplayLog), kept as it is fought.
    static constexpr std::string_view TRIAL_REPLAY = "trialReplay";
    static constexpr std::string_view LEVEL_ID = "levelId";
    static constexpr std::string_view TUTORIAL = "tutorial";
    static constexpr std::string_view FIGHT_TYPE = "fightType";
    static constexpr std::string_view QUICK_FIGHT = "quickFight";
    static constexpr std::string_view LOGIN = "login";
    static constexpr std::string_view PLAYER = "player";
    static constexpr std::string_view SKIN = "skin";
    static constexpr std::string_view AURA = "aura";
    static constexpr std::string_view POTIONS = "potions";
    static constexpr std::string_view BADGE_ID = "badgeID";
    static constexpr std::string_view SERVER_CONFIG = "serverConfig";
    static constexpr std::string_view ID = "id";
    static constexpr std::string_view OPPONENT_NAME = "opponentName";
    static constexpr std::string_view SEED = "seed";
    static constexpr std::string_view IS_HOST = "isHost";
    static constexpr std::string_view BLOCKS = "blocks";
    static constexpr std::string_view SKILLS = "skills";
    static constexpr std::string_view GAME_SOURCE = "game-source";
    static constexpr std::string_view IS_BOT = "isBot";
    // The key of the configuration in scene data.
    static constexpr std::string_view SCENE_DATA_KEY = "gameConfig";

    GameConfig();

    // Both records are objects from construction on; their identity never changes.
    const engine::Value& gameData() const { return _gameData; }
    const engine::Value& remotePlayerGameData() const { return _remotePlayerGameData; }

    // The analytics name of a battle mode; none for 8, 9 and any mode without a name.
    static std::optional<std::string_view> modeName(std::int32_t battleMode);
    // The analytics name of a battle type; the empty text for a type without a name.
    static std::string_view typeName(std::int32_t battleType);

    // The level of a battle type: 1 plays the moves-mode level, any other type the time-mode one.
    static const std::string& levelTypeIdForBattleType(std::int32_t battleType, const std::string& movesModeLevel,
                                                       const std::string& timeModeLevel);

    // The next battle's configuration made from a finished one, for a rematch, a new preparation
    // or the next trial step: the player's choices and the battle's kind carry over, nothing of
    // the match itself (ids, seed, host role, opponent, server, the level's gem lists) does, and
    // "aiTypeId" is null.
    std::shared_ptr<GameConfig> copyForNextBattle() const;

    // The wire form of `gameData`: its JSON text as it stands now, nulls written as null.
    std::string gameDataJson() const;

    // The configuration as scene data carries it, and back; nullptr for a value that holds none.
    static engine::Value toValue(const std::shared_ptr<GameConfig>& config);
    static std::shared_ptr<GameConfig> fromValue(const engine::Value& value);
    // The "gameConfig" entry of scene data; nullptr when there is none.
    static std::shared_ptr<GameConfig> fromSceneData(const engine::Value& sceneData);

private:
    engine::Value _gameData;
    engine::Value _remotePlayerGameData;
};

}  // namespace vortalis
