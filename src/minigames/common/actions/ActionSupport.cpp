/*
 * Reads the keys of skill actions in typed form and resolves the players and the random generator
 * they work with. The typed reads and the owner lookup share one search that hands back a pointer,
 * so a key that is absent stays distinct from a key that holds null. Nothing is stored here: each
 * call works from the run data, the parameters and the minigame passed in.
 */
#include "minigames/common/actions/ActionSupport.h"

#include <algorithm>
#include <cctype>

#include "minigames/MinigameManager.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "utils/DataUtils.h"
#include "utils/Random.h"

namespace vortalis::ActionSupport {

engine::Value read(const engine::Value& runData, const engine::Value& params, std::string_view key,
                   const engine::Value& defaultValue) {
    if (const engine::Value* held = DataUtils::find(runData, key)) return *held;
    if (const engine::Value* held = DataUtils::find(params, key)) return *held;
    return defaultValue;
}

engine::Value readParam(const engine::Value& params, std::string_view key, const engine::Value& defaultValue) {
    if (const engine::Value* held = DataUtils::find(params, key)) return *held;
    return defaultValue;
}

namespace {
// The pointer looks into runData or params, so it is good only while that value lives unchanged.
// nullptr means that neither has the key; a held null still gives a pointer.
const engine::Value* find(const engine::Value& runData, const engine::Value& params, std::string_view key) {
    if (const engine::Value* held = DataUtils::find(runData, key)) return held;
    return DataUtils::find(params, key);
}
}  // namespace

double readNumber(const engine::Value& runData, const engine::Value& params, std::string_view key,
                  double defaultValue) {
    const engine::Value* held = find(runData, params, key);
    // The default stands in for an absent key only. With a default of 5, a key holding null gives
    // the conversion of null, not 5.
    return held ? held->toNumber() : defaultValue;
}

std::int32_t readInt(const engine::Value& runData, const engine::Value& params, std::string_view key,
                     std::int32_t defaultValue) {
    const engine::Value* held = find(runData, params, key);
    return held ? held->toInt32() : defaultValue;
}

std::string readText(const engine::Value& runData, const engine::Value& params, std::string_view key,
                     std::string_view defaultValue) {
    const engine::Value* held = find(runData, params, key);
    if (!held) return std::string(defaultValue);
    // A held null reads as "" even when the caller gave another default.
    return held->toTextOrNull().value_or(std::string());
}

bool flagOf(const engine::Value& value) {
    if (value.isString()) {
        const std::string text = value.toText();
        constexpr std::string_view FALSE_TEXT = "false";
        // The sizes are compared first because std::equal reads as many characters of FALSE_TEXT
        // as text has. "False" matches; "false " with a trailing space has six characters and
        // falls through to the truth rule. The cast to unsigned char is needed because
        // std::tolower is undefined for negative values.
        if (text.size() == FALSE_TEXT.size() &&
            std::equal(text.begin(), text.end(), FALSE_TEXT.begin(),
                       [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; }))
            return false;
    }
    return value.toBoolean();
}

bool readFlag(const engine::Value& runData, const engine::Value& params, std::string_view key, bool defaultValue) {
    const engine::Value* held = find(runData, params, key);
    return held ? flagOf(*held) : defaultValue;
}

std::optional<engine::Point> pointOf(const engine::Value& value) {
    if (value.isArray()) {
        // [3] gives none, while [3, 4, 5] gives (3, 4): entries after the second are ignored. The
        // object form likewise needs both keys.
        if (value.size() < 2) return std::nullopt;
        return engine::Point{value.at(0).toNumber(), value.at(1).toNumber()};
    }
    if (value.isObject()) {
        const engine::Value* x = DataUtils::find(value, "x");
        const engine::Value* y = DataUtils::find(value, "y");
        if (!x || !y) return std::nullopt;
        return engine::Point{x->toNumber(), y->toNumber()};
    }
    return std::nullopt;
}

std::optional<engine::Point> readPoint(const engine::Value& runData, const engine::Value& params, std::string_view key) {
    const engine::Value* held = find(runData, params, key);
    return held ? pointOf(*held) : std::nullopt;
}

std::optional<std::string> optionalText(const engine::Value& value) { return value.toTextOrNull(); }

engine::Value damageTypesValue(const std::optional<std::vector<std::string>>& types) {
    // No list and an empty list stay apart: the first becomes null, the second an empty array.
    if (!types) return nullptr;
    engine::Value list = engine::Value::array();
    for (const std::string& type : *types) list.push(type);
    return list;
}

std::shared_ptr<Player> playerOf(const engine::Value& value) { return value.native<Player>(); }

engine::Value playerValue(const std::shared_ptr<Player>& player) {
    // Stored under "owner", this null is a present key, so owner() returns nullptr and does not
    // fall back to the current player.
    if (!player) return nullptr;
    return engine::Value::native(player);
}

std::shared_ptr<Player> owner(MinigameManager& minigame, const engine::Value& runData, const engine::Value& params) {
    if (const engine::Value* held = find(runData, params, OWNER)) return playerOf(*held);
    PlayerManager* players = minigame.playerManager();
    return players ? players->currentPlayer() : nullptr;
}

std::shared_ptr<Player> opponentOf(MinigameManager& minigame, const std::shared_ptr<Player>& player) {
    PlayerManager* players = minigame.playerManager();
    // Without a player there is no opponent either; the current player is not put in its place.
    if (!players || !player) return nullptr;
    return players->playersOpponent(player.get());
}

std::shared_ptr<Player> side(std::string_view word, const std::shared_ptr<Player>& owner,
                             const std::shared_ptr<Player>& opponent) {
    return word == SIDE_OPPONENT ? opponent : owner;
}

Random* seededRandom(MinigameManager& minigame) {
    IGameEngine* engine = minigame.engine();
    if (!engine || !engine->engineSettings()) return nullptr;
    // The engine settings keep ownership, so the pointer must not be deleted or held beyond them.
    // An engine without settings gives nullptr as well.
    return engine->engineSettings()->randomGenerator().get();
}

}  // namespace vortalis::ActionSupport
