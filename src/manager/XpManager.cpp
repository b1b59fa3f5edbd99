/*
 * Mirrors the account's level and experience in static fields and turns each progress push into a
 * bus event with the share of the level before and after. init() starts the pushes and fills the
 * fields; from then on playerProgress() updates the fields, while heroProgress() updates the
 * HeroComponent of the hero named in the push. On a level-up both track it and pay the rewards
 * through RewardIntake before dispatching, so listeners run after the payment. The rest checks
 * rewards for skins and passes requests for level pictures on to the view classes.
 */
#include "manager/XpManager.h"

#include <cmath>
#include <limits>

#include "engine/display/Sprite.h"
#include "events/CustomEventDispatcher.h"
#include "manager/RewardIntake.h"
#include "manager/ServerPushes.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/components/HeroComponent.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/ui/Scale9LayoutedImage.h"
#include "view/common/LevelBadge.h"
#include "view/common/LevelFrame.h"
#include "view/common/LevelHeader.h"

namespace vortalis {

using engine::Value;

namespace {

// Does nothing without a resource manager or a tracking service, so callers need no check of their
// own.
void track(std::string_view event, std::int32_t level) {
    ResourceManager* store = ResourceManager::instance();
    if (store && store->tracking()) store->tracking()->trackEvent(event, {{"level", std::to_string(level)}});
}

// With 1250 experience between 1000 and 1500 the result is 250 / 500 = 0.5. The values are widened
// before subtracting so that the difference cannot overflow, and the equality test avoids a
// division by zero. The result is not clamped: experience beyond the upper bound gives more than
// 1.
double share(std::int32_t xp, std::int32_t from, std::int32_t to) {
    if (to == from) return 0;
    return (static_cast<double>(xp) - from) / (static_cast<double>(to) - from);
}

}  // namespace

void XpManager::init(const Value& xpData, const Value& levelFixes) {
    (void)levelFixes;
    _pushes.listen(ON_PLAYER_LEVEL_PROGRESS, &XpManager::playerProgress);
    _pushes.listen(ON_HERO_LEVEL_PROGRESS, &XpManager::heroProgress);
    // The held value is passed as the fallback for each key, so a partial record leaves the other
    // numbers as they were.
    _level = DataUtils::intValue(xpData, "level", _level);
    _xp = DataUtils::intValue(xpData, "xp", _xp);
    _xpForThisLevel = DataUtils::intValue(xpData, "xpforthislevel", _xpForThisLevel);
    _xpForNextLevel = DataUtils::intValue(xpData, "xpfornextlevel", _xpForNextLevel);
}

void XpManager::clean() {
    _pushes.clear();
    // With both bounds at 1 the level has no span, so progress() gives 0 and progressDescription()
    // gives "0 / 0".
    _level = _xp = _xpForThisLevel = _xpForNextLevel = 1;
}

double XpManager::progress() { return share(_xp, _xpForThisLevel, _xpForNextLevel); }

std::string XpManager::progressDescription() {
    // Widened to 64 bits before subtracting, so bounds far apart cannot overflow. Experience 1250
    // with bounds 1000 and 1500 gives "250 / 500".
    return std::to_string(static_cast<std::int64_t>(_xp) - _xpForThisLevel) + " / " +
           std::to_string(static_cast<std::int64_t>(_xpForNextLevel) - _xpForThisLevel);
}

void XpManager::playerProgress(const Value& record) {
    // Must be read before the fields change. After a level-up prev and current belong to different
    // levels: going from 900 in 0..1000 to 1250 in 1000..1500 gives prev 0.9, current 0.5 and
    // change 350.
    const double prev = progress();
    _level = DataUtils::intValue(record, "level", _level);
    // Taken while _xp still holds the old value; after the next assignment the difference would be
    // 0. A push without "xp" counts as no change.
    const std::int32_t change = DataUtils::find(record, "xp") ? DataUtils::intValue(record, "xp", _xp) - _xp : 0;
    _xp = DataUtils::intValue(record, "xp", _xp);
    _xpForThisLevel = DataUtils::intValue(record, "xpforthislevel", _xpForThisLevel);
    _xpForNextLevel = DataUtils::intValue(record, "xpfornextlevel", _xpForNextLevel);
    const double current = progress();
    const bool levelUp = DataUtils::booleanValue(record, "didlevelup", false);
    Value levelUpData(nullptr);
    if (levelUp) {
        track("playerlevelup", _level);
        // The event carries what RewardIntake returns, not the raw list from the push.
        const Value reward = RewardIntake::addRewards(DataUtils::safeValue(record, "levelrewards"), REWARD_KIND);
        levelUpData = Value::object({{"reward", reward}, {"level", DataUtils::intValue(record, "level", 0)}});
    }
    CustomEventDispatcher::instance().dispatchEventWith(
        PLAYER_XP_CHANGE, false,
        Value::object({{"change", change}, {"prev", prev}, {"current", current}, {"levelUp", levelUp}, {"playerXpData", levelUpData}}));
}

void XpManager::heroProgress(const Value& record) {
    ResourceManager* store = ResourceManager::instance();
    const std::string heroId = DataUtils::safeValue(record, "heroid", "").toText();
    // A missing or empty hero id skips the lookup, and hero stays null, as it does for a hero that
    // is not found.
    auto item = store && !heroId.empty() ? store->getResourceItemByTypeId(heroId) : nullptr;
    std::shared_ptr<HeroComponent> hero = item ? item->heroComponent() : nullptr;
    // These are the values sent when no hero is found: no change, no level-up, and NaN for the two
    // shares, because there is no level to measure. Listeners must not compare them with ==, since
    // NaN equals nothing.
    Value data = Value::object({{"change", 0},
                                {"prev", std::numeric_limits<double>::quiet_NaN()},
                                {"current", std::numeric_limits<double>::quiet_NaN()},
                                {"levelUp", false},
                                {"heroXpData", nullptr}});
    if (hero) {
        // Reads a number from the push, dropping any fraction, and falls back to the value the
        // hero already holds when the key is missing.
        const auto number = [&](std::string_view key, std::int32_t held) {
            return static_cast<std::int32_t>(DataUtils::numberValue(record, key, held));
        };
        // Kept in a local until the old state has been used: change and prev need the hero's
        // former experience and bounds. Only then are the level, the bounds and the experience
        // replaced, and current is read last, from the finished state.
        const std::int32_t xp = number("heroxp", hero->xp);
        data.set("change", static_cast<std::int64_t>(xp) - hero->xp);
        data.set("prev", hero->xpProgress());
        hero->level = number("herolevel", hero->level);
        hero->xpForThisLevel = number("xpforthislevel", hero->xpForThisLevel);
        hero->xpForNextLevel = number("xpfornextlevel", hero->xpForNextLevel);
        hero->xp = xp;
        data.set("current", hero->xpProgress());
        if (DataUtils::booleanValue(record, "didlevelup", false)) {
            data.set("levelUp", true);
            // The account's level, not the hero's: that is what the analytics count by.
            track("herolevelup", _level);
            const Value reward = RewardIntake::addRewards(DataUtils::safeValue(record, "herolevelingrewards"), REWARD_KIND);
            // hero->level was updated above, so the event names the level just reached, or the
            // held one if the push gave none.
            data.set("heroXpData", Value::object({{"hero", heroId}, {"heroLevel", hero->level}, {"reward", reward}}));
        }
    }
    // Also for a hero the player does not own: the end of a battle counts this event.
    CustomEventDispatcher::instance().dispatchEventWith(HERO_XP_CHANGE, false, data);
}

bool XpManager::isSkinUnlocked(const Value& rewardEntries) {
    ResourceManager* store = ResourceManager::instance();
    // Without a resource manager no description can be looked up, so the answer is false, as for
    // anything that is not a list.
    if (!store || !rewardEntries.isArray()) return false;
    for (std::size_t i = 0; i < rewardEntries.size(); ++i) {
        const Value entry = rewardEntries.at(i);
        Value typeId = DataUtils::safeValue(entry, "typeId");
        // Entries may name their item under "typeId" or "itemid"; the second is read only when the
        // first is missing or null.
        if (typeId.isNullish()) typeId = DataUtils::safeValue(entry, "itemid");
        auto description = store->getResourceDescriptionByTypeId(typeId.toText());
        // One skin is enough, so the entries after it are not looked at.
        if (description && description->skinBehavior()) return true;
    }
    return false;
}

std::shared_ptr<engine::Sprite> XpManager::getLevelBadge(std::int32_t level, double scale, std::uint32_t textColor) {
    return LevelBadge::create(level, scale, textColor);
}

std::shared_ptr<engine::Sprite> XpManager::getLevelHeader(std::int32_t level, double scale, std::uint32_t textColor) {
    return LevelHeader::create(level, scale, textColor);
}

std::shared_ptr<Scale9LayoutedImage> XpManager::getLevelFrame(std::int32_t level) { return LevelFrame::create(level); }

}  // namespace vortalis
