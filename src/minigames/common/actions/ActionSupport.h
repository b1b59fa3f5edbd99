#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Point.h"
#include "engine/core/Value.h"

namespace vortalis {

class MinigameManager;
class Player;
class Random;

// How every skill action reads its keys and finds the players it acts for.
//
// A key is read from the run data first, then from the action's parameters, then the default;
// a key that is present wins even when it holds null or undefined ("owner" given as none leaves
// the action without an owner).
namespace ActionSupport {

inline constexpr std::string_view OWNER = "owner";
inline constexpr std::string_view VALUE = "value";
inline constexpr std::string_view TYPE = "type";
inline constexpr std::string_view USE_TYPE = "useType";
inline constexpr std::string_view TARGET = "target";
inline constexpr std::string_view CONDITION = "condition";
inline constexpr std::string_view PERCENT_OF_MAX = "percentOfMax";
inline constexpr std::string_view PERCENT_OF_REMAINING = "percentOfRemaining";
inline constexpr std::string_view PLAYER_PROPERTY_PARAM = "playerPropertyParam";
inline constexpr std::string_view PLAYER_PROPERTY_TARGET = "playerPropertyTarget";
inline constexpr std::string_view SOURCE_POINT = "sourcePoint";
inline constexpr std::string_view QUANTITY = "quantity";
inline constexpr std::string_view ACTION_PARENT = "actionParent";
inline constexpr std::string_view FORCE_DAMAGE = "forceDamage";
inline constexpr std::string_view REFLECT = "reflect";
inline constexpr std::string_view USE_ONCE = "useOnce";
inline constexpr std::string_view IMPACT_SOUND = "impactSound";
// Side words of "target" and "playerPropertyTarget".
inline constexpr std::string_view SIDE_PLAYER = "player";
inline constexpr std::string_view SIDE_OPPONENT = "opponent";
// Use types the actions hand to the damage pipeline themselves.
inline constexpr std::string_view USE_OFFENSIVE = "offensive";
inline constexpr std::string_view USE_ULTIMATE = "ultimate";
inline constexpr std::string_view USE_OVERTIME = "overtime";
inline constexpr std::string_view USE_BOARD = "board";
inline constexpr std::string_view USE_PASSIVE = "passive";

engine::Value read(const engine::Value& runData, const engine::Value& params, std::string_view key,
                   const engine::Value& defaultValue = {});
// The parameters only (keys such as "affinity" or "damage").
engine::Value readParam(const engine::Value& params, std::string_view key, const engine::Value& defaultValue = {});

// Typed reads: the value read converts as a typed field would (Value's conversions), so a
// whole-number field loses its fraction.
double readNumber(const engine::Value& runData, const engine::Value& params, std::string_view key,
                  double defaultValue = 0);
std::int32_t readInt(const engine::Value& runData, const engine::Value& params, std::string_view key,
                     std::int32_t defaultValue = 0);
// A held text as it is, another value by its text form; null and undefined read as "".
std::string readText(const engine::Value& runData, const engine::Value& params, std::string_view key,
                     std::string_view defaultValue = {});
// A flag: a boolean as it is; the text "false" (and any spelling of it in another case) is
// false, like a JSON false; every other value by the truth rule (0, "", null, undefined and NaN
// are false).
bool readFlag(const engine::Value& runData, const engine::Value& params, std::string_view key,
              bool defaultValue = false);
// A point given as [x, y] or {"x", "y"}; none when absent, none or of another shape.
std::optional<engine::Point> readPoint(const engine::Value& runData, const engine::Value& params, std::string_view key);
std::optional<engine::Point> pointOf(const engine::Value& value);
// A use type as the players' checks take it: none for null and undefined, else the text.
std::optional<std::string> optionalText(const engine::Value& value);
// The same truth rule applied to a value already read.
bool flagOf(const engine::Value& value);

// A stored damage-type list as a "type" value of run data (an array of texts; null for none).
engine::Value damageTypesValue(const std::optional<std::vector<std::string>>& types);

// Players travel in run data as native references of the Player.
std::shared_ptr<Player> playerOf(const engine::Value& value);
engine::Value playerValue(const std::shared_ptr<Player>& player);

// "owner", by default the current player; a present none (or anything that is no player)
// gives nullptr.
std::shared_ptr<Player> owner(MinigameManager& minigame, const engine::Value& runData, const engine::Value& params);
// The first player of the list that is not the player; nullptr without one.
std::shared_ptr<Player> opponentOf(MinigameManager& minigame, const std::shared_ptr<Player>& player);
// "opponent" is the opponent, any other word the owner.
std::shared_ptr<Player> side(std::string_view word, const std::shared_ptr<Player>& owner,
                             const std::shared_ptr<Player>& opponent);

// The board's shared seeded generator; nullptr without an engine.
Random* seededRandom(MinigameManager& minigame);

}  // namespace ActionSupport

}  // namespace vortalis
