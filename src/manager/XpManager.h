#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "manager/ServerPushes.h"

namespace engine {
class Sprite;
}

namespace vortalis {

class Scale9LayoutedImage;

// The client's mirror of the player's account level and experience, and where the server's
// experience pushes for the player and for a hero land. Each push updates the stored values,
// pays the level-up rewards (kind "xp") and raises exactly one bus event of its kind, which the
// end of a battle counts before it opens the level-up popups:
//   "player_xp_change" {change, prev, current, levelUp, playerXpData}
//   "hero_xp_change"   {change, prev, current, levelUp, heroXpData}
// playerXpData is {reward, level} and heroXpData {hero, heroLevel, reward} after a level-up;
// without one they are null, so the end of a battle opens no level-up popup for them.
//
// One mirror per run (static); filled at each sign-in by the login reply, cleaned at logout.
class XpManager {
public:
    static constexpr std::string_view PLAYER_XP_CHANGE = "player_xp_change";
    static constexpr std::string_view HERO_XP_CHANGE = "hero_xp_change";
    static constexpr std::string_view ON_PLAYER_LEVEL_PROGRESS = "onPlayerLevelProgressI";
    static constexpr std::string_view ON_HERO_LEVEL_PROGRESS = "onHeroLevelProgressI";
    static constexpr std::string_view REWARD_KIND = "xp";

    // The login reply's "xp" (and "heroLevelFixes", which nothing reads): starts hearing the two
    // pushes, then takes the keys the record carries.
    static void init(const engine::Value& xpData, const engine::Value& levelFixes = engine::Value::object());
    // Logout: stops hearing the pushes; every value back to 1.
    static void clean();

    static std::int32_t level() { return _level; }
    static std::int32_t xp() { return _xp; }
    static std::int32_t xpForThisLevel() { return _xpForThisLevel; }
    static std::int32_t xpForNextLevel() { return _xpForNextLevel; }
    // The share of the current level done; 0 while the level's two bounds are equal.
    static double progress();
    // "250 / 500": the experience gained in this level and the experience the level spans.
    static std::string progressDescription();

    // The two pushes' handlers (the server link calls them with the push's data).
    static void playerProgress(const engine::Value& record);
    static void heroProgress(const engine::Value& record);

    // Whether a reward (data form [{"typeId", "value"}]) holds a skin.
    static bool isSkinUnlocked(const engine::Value& rewardEntries);

    // The level badge (LevelBadge): picture "level" + band with the level's number over it.
    static std::shared_ptr<engine::Sprite> getLevelBadge(std::int32_t level, double scale = 0.5, std::uint32_t textColor = 0);
    // The account header (LevelHeader): plate "accountHeader_level" + band with the number on it,
    // placed by its top-left corner.
    static std::shared_ptr<engine::Sprite> getLevelHeader(std::int32_t level, double scale = 1, std::uint32_t textColor = 0);
    // The card frame (LevelFrame): "cardFrame_level" + frame band, a tiled nine-slice named
    // "frame"; null when the picture is not loaded.
    static std::shared_ptr<Scale9LayoutedImage> getLevelFrame(std::int32_t level);

private:
    static inline std::int32_t _level = 1;
    static inline std::int32_t _xp = 1;
    static inline std::int32_t _xpForThisLevel = 1;
    static inline std::int32_t _xpForNextLevel = 1;
    static inline ServerPushes _pushes;
};

}  // namespace vortalis
