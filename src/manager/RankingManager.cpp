/*
 * Holds the player's ladder standing in static fields and builds rank names and badges from the
 * server's tier table. A record from the sign-in or from a push goes through update, which
 * overwrites only the fields the record carries. rankingDataPush compares tiers before update
 * replaces the stored one, then raises the change event and opens the popup last. The name and
 * badge builders look their tier up by points with findTier, so they also serve ratings other than
 * the stored one.
 */
#include "manager/RankingManager.h"

#include "engine/core/Json.h"
#include "engine/display/DisplayObjectContainer.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "events/CustomEventDispatcher.h"
#include "manager/GameCenterManager.h"
#include "manager/RewardIntake.h"
#include "manager/ServerPushes.h"
#include "socialTemplate/localization/Text.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"
#include "utils/assets/GameAssetManager.h"
#include "utils/ui/UiBuilder.h"

namespace vortalis {

using engine::Value;

namespace {

void copyText(const Value& record, std::string_view key, std::string& into) {
    const Value* value = DataUtils::find(record, key);
    // A missing or null field returns without touching the stored text.
    if (value && !value->isNullish()) into = value->toText();
}

void copyInt(const Value& record, std::string_view key, std::int32_t& into) {
    // The stored number is its own default, so a record without the key writes the same value
    // back.
    into = DataUtils::intValue(record, key, into);
}

}  // namespace

void RankingManager::init(const Value& rankingData, const Value& rewards, const Value& rankTiers) {
    // Anything but an object is replaced by an empty one, which leaves the fields as they are.
    update(rankingData.isObject() ? rankingData : Value::object());
    _pushes.listen(ON_RANKING_DATA, &RankingManager::rankingDataPush);
    _pushes.listen(ON_SEASON_REWARDS, &RankingManager::seasonRewardsPush);
    _pushes.listen(ON_SEASON_END, &RankingManager::seasonEndPush);
    if ((rewards.isArray() || rewards.isObject()) && rewards.size() > 0) seasonRewardsPush(rewards);
    if (rankTiers.isArray()) _tierTable = rankTiers;
}

void RankingManager::clean() {
    _pushes.clear();
    _tier = "tier-bronze1-name";
    _badge = "rankIcon_Tier1_Base";
    _icon = "rankIcon_Tier1_Gem";
    _level = 1;
    // -1 stands for no ladder: update reports no scores until a record brings a type of 0 or more.
    _matchType = -1;
    _rating = 1;
    _minimum = 1;
    _maximum = 1;
    _lastChange = 0;
    _wins = 0;
    _losses = 0;
    _remaining = 10;
}

void RankingManager::update(const Value& record) {
    Debug::log("Ranking data update: " + engine::Json::stringify(record));
    copyText(record, "tier", _tier);
    // Written out here because _nextTier is optional, while copyText fills a plain string.
    if (const Value* next = DataUtils::find(record, "nexttier"); next && !next->isNullish()) _nextTier = next->toText();
    copyText(record, "badge", _badge);
    copyText(record, "icon", _icon);
    copyInt(record, "level", _level);
    copyInt(record, "type", _matchType);
    copyInt(record, "rating", _rating);
    copyInt(record, "minimumbp", _minimum);
    copyInt(record, "maximumbp", _maximum);
    copyInt(record, "bpchanged", _lastChange);
    copyInt(record, "wins", _wins);
    copyInt(record, "losses", _losses);
    copyInt(record, "remaining", _remaining);
    // A record that names no ladder reports nothing.
    if (GameCenterManager::isSupported() && _matchType >= 0) {
        // The ladder's number completes the leaderboard's name, so type 2 appends "2".
        GameCenterManager::updateScore(std::string(GameCenterManager::RATINGS_LEADERBOARD) + std::to_string(_matchType), _rating);
        GameCenterManager::updateScore(GameCenterManager::WINS_LEADERBOARD, _wins);
    }
}

void RankingManager::rankingDataPush(const Value& record) {
    const std::int32_t type = DataUtils::intValue(record, "type", 0);
    // Without "bpchanged" the last change is used, the same value update leaves in _lastChange.
    std::int32_t change = DataUtils::intValue(record, "bpchanged", _lastChange);
    bool promoted = false;
    if (type == RANKED_BATTLE_TYPE) {
        const Value* tier = DataUtils::find(record, "tier");
        // Must be worked out before update, which overwrites _tier and would make both names
        // equal. With "tier-bronze1-name" stored, a record with another tier and a change of 15 is
        // a promotion; the same record with -15 is not.
        promoted = tier && !tier->isNullish() && tier->toText() != _tier && change > 0;
        update(record);
    } else {
        change = 0;
    }
    CustomEventDispatcher::instance().dispatchEventWith(RANKING_CHANGE, false, change);
    if (promoted) openProgressionPopup(POPUP_RANK_UP);
}

void RankingManager::seasonRewardsPush(const Value& data) {
    RewardIntake::addRewards(DataUtils::safeValue(data, "rewards"), REWARD_KIND);
}

void RankingManager::seasonEndPush(const Value& data) { openProgressionPopup(POPUP_SEASON_END, data); }

Value RankingManager::findTier(std::int32_t points) {
    Value found(nullptr);
    for (std::size_t i = 0; _tierTable.isArray() && i < _tierTable.size(); ++i) {
        const Value tier = _tierTable.at(i);
        const Value* minimum = DataUtils::find(tier, "minbattlepoints");
        if (!minimum || !minimum->isNumber()) continue;
        const double least = minimum->number();
        // Later matches replace earlier ones, so the table has to be in ascending order for the
        // highest tier to win. With minimums 0, 100 and 200, 150 points match the first two and
        // the second is returned. A minimum of -1 is skipped for any points.
        if (least != -1 && least <= points) found = tier;
    }
    return found;
}

std::string RankingManager::getRankNameByBattlePoints(std::int32_t points) {
    Value tier = findTier(points);
    // Reached, for example, by points below the lowest minimum.
    if (tier.isNull()) {
        if (!_tierTable.isArray() || _tierTable.size() == 0) return {};
        tier = _tierTable.at(0);
    }
    return Text::byKey(DataUtils::safeValue(tier, "tiernameid", "").toText());
}

std::shared_ptr<engine::DisplayObjectContainer> RankingManager::buildBadgeByBattlePoints(double points) {
    constexpr std::string_view LAYOUT = "rankBadge";
    const Value layout = GameAssetManager::instance().getJson(LAYOUT);
    auto built = layout.isObject() ? UiBuilder::buildUI(layout, LAYOUT) : nullptr;
    auto badge = std::dynamic_pointer_cast<engine::DisplayObjectContainer>(built);
    if (!badge) {
        Debug::warning("RankingManager: the layout \"rankBadge\" is not loaded; no rank badge");
        return nullptr;
    }
    // The cast drops the fraction: 99.9 points count as 99 and do not reach a tier that starts at
    // 100.
    const Value tier = findTier(static_cast<std::int32_t>(points));
    const std::string tierType = DataUtils::safeValue(tier, "tiertype", "").toText();
    const bool ascendant = tierType == TIER_TYPE_ASCENDANT;
    const std::int32_t level = DataUtils::intValue(tier, "level", 0);
    // A child's own picture goes and the tier's takes its place and size.
    auto fill = [](const std::shared_ptr<engine::DisplayObject>& holder, const std::string& textureId) {
        auto* group = holder ? holder->asContainer() : nullptr;
        // A missing child, or one that is no container, is left alone, so a layout may omit parts.
        if (!group) return;
        // Measured before the children go, since an emptied container no longer has their size.
        const double width = holder->width(), height = holder->height();
        group->removeChildren(0, -1, true);
        auto texture = textureId.empty() ? nullptr : UiBuilder::findTexture(textureId);
        // Without a texture the holder stays empty; the layout's own picture is already removed.
        if (!texture) return;
        auto picture = engine::Image::create(texture);
        picture->setTouchable(false);
        // A holder with no size gives none, and the picture keeps its texture's size.
        if (width > 0 && height > 0) {
            picture->setWidth(width);
            picture->setHeight(height);
        }
        group->addChild(picture);
    };
    // With no tier the empty id clears the layout's sample picture without putting another in its
    // place.
    fill(badge->getChildByName("badge"), tier.isNull() ? std::string() : DataUtils::safeValue(tier, "badgeid", "").toText());
    if (auto numeral = std::dynamic_pointer_cast<engine::TextField>(badge->getChildByName("levelNum"))) {
        numeral->setFontName("Lora-Regular");
        numeral->setColor(getColorByTierType(tierType));
        numeral->setText(levelNumeral(level));
        numeral->setVisible(!ascendant && !tier.isNull());
    }
    const std::string gem = DataUtils::safeValue(tier, "iconid", "").toText();
    for (std::int32_t count = 1; count <= 3; ++count) {
        auto group = badge->getChildByName("gemLevel_" + std::to_string(count));
        if (!group) continue;
        // Only the group whose number equals the level is shown. Level 2 shows "gemLevel_2", fills
        // its "gem_1" and "gem_2", and hides groups 1 and 3; level 0 hides all three.
        const bool shown = !ascendant && !tier.isNull() && count == level;
        group->setVisible(shown);
        if (!shown || !group->asContainer()) continue;
        for (std::int32_t i = 1; i <= count; ++i) fill(group->asContainer()->getChildByName("gem_" + std::to_string(i)), gem);
    }
    return badge;
}

std::uint32_t RankingManager::getColorByTierType(std::string_view tierType) {
    if (tierType == TIER_TYPE_BRONZE) return 0xF9E0A4;
    if (tierType == TIER_TYPE_SILVER) return 0xF0EDFF;
    if (tierType == TIER_TYPE_GOLD) return 0xFFFFB9;
    if (tierType == TIER_TYPE_DIAMOND) return 0x437E99;
    // White for the ascendant tier, which is not tested by name, and for unknown types.
    return 0xFFFFFF;
}

std::int32_t RankingManager::footerNumber(std::string_view tierType) {
    if (tierType == TIER_TYPE_BRONZE) return 1;
    if (tierType == TIER_TYPE_SILVER) return 2;
    if (tierType == TIER_TYPE_GOLD) return 3;
    if (tierType == TIER_TYPE_DIAMOND) return 4;
    return 5;
}

std::string RankingManager::levelNumeral(std::int32_t level) {
    switch (level) {
        case 1: return "I";
        case 2: return "II";
        case 3: return "III";
        // Also taken for level 0, which buildBadgeByBattlePoints uses when a tier gives no level.
        default: return {};
    }
}

}  // namespace vortalis
