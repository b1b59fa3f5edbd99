#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

class AchievementBehavior;
class AuraBehavior;
class BlockBehavior;
class ConfigBehavior;
class CraftBehavior;
class ExchangeBehavior;
class GiftBehavior;
class GraduationBehavior;
class HeroBehavior;
class HudBehavior;
class JewelBehavior;
class LadderBehavior;
class LevelBehavior;
class LocationBehavior;
class MarketBehavior;
class MonetizationBehavior;
class NotEnoughBehavior;
class OpenGraphBehavior;
class PopupBehavior;
class PotionBehavior;
class PurchaseBehavior;
class QuestBehavior;
class QuestTaskBehavior;
class RankBehavior;
class SkillBehavior;
class SkinBehavior;
class TrackingBehavior;
class TutorialBehavior;

// One resource type of the game data: identity, text keys, pictures, starting and maximum
// amount, display order, aliases and one behaviour record per behaviour key of its entry.
// Static data; what the player owns lives in items. Build one with make_shared so that the
// popup and offer records can name their owner.
class ResourceDescription : public std::enable_shared_from_this<ResourceDescription> {
public:
    // Keys of an entry's "behavior_list", read in this order ("Bot" after "Hero", and it wins).
    static constexpr std::string_view BEHAVIOR_LIST = "behavior_list";
    static constexpr std::string_view BEHAVIOR_COLLECTIBLE = "Collectible";
    static constexpr std::string_view BEHAVIOR_CURRENCY = "Currency";
    static constexpr std::string_view BEHAVIOR_PURCHASE = "Purchase";
    static constexpr std::string_view BEHAVIOR_POPUP = "Popup";
    static constexpr std::string_view BEHAVIOR_NOT_ENOUGH = "NotEnough";
    static constexpr std::string_view BEHAVIOR_DATA = "Data";
    static constexpr std::string_view BEHAVIOR_GRADUATION = "Graduation";
    static constexpr std::string_view BEHAVIOR_TRACKING = "Tracking";
    static constexpr std::string_view BEHAVIOR_MARKET = "Market";
    static constexpr std::string_view BEHAVIOR_MONETIZATION = "Monetization";
    static constexpr std::string_view BEHAVIOR_GIFT = "Gift";
    static constexpr std::string_view BEHAVIOR_OPEN_GRAPH = "OpenGraph";
    static constexpr std::string_view BEHAVIOR_CONFIG = "Config";
    static constexpr std::string_view BEHAVIOR_BLOCK = "Block";
    static constexpr std::string_view BEHAVIOR_SKILL = "Skill";
    static constexpr std::string_view BEHAVIOR_AURA = "Aura";
    static constexpr std::string_view BEHAVIOR_JEWEL = "Jewel";
    static constexpr std::string_view BEHAVIOR_QUEST = "Quest";
    static constexpr std::string_view BEHAVIOR_QUEST_TASK = "QuestTask";
    static constexpr std::string_view BEHAVIOR_LOCATION = "Location";
    static constexpr std::string_view BEHAVIOR_LEVEL = "Level";
    static constexpr std::string_view BEHAVIOR_HERO = "Hero";
    static constexpr std::string_view BEHAVIOR_BOT = "Bot";
    static constexpr std::string_view BEHAVIOR_SKIN = "Skin";
    static constexpr std::string_view BEHAVIOR_TUTORIAL = "Tutorial";
    static constexpr std::string_view BEHAVIOR_RANK = "Rank";
    static constexpr std::string_view BEHAVIOR_EXCHANGE = "Exchange";
    static constexpr std::string_view BEHAVIOR_LADDER = "Ladder";
    static constexpr std::string_view BEHAVIOR_CRAFT = "Craft";
    static constexpr std::string_view BEHAVIOR_POTION = "Potion";
    static constexpr std::string_view BEHAVIOR_ACHIEVEMENT = "Achievement";

    static constexpr std::int32_t DEFAULT_MAX_VALUE = 2147483647;
    static constexpr std::int32_t DEFAULT_DISPLAY_ORDER = 2147483647;

    ResourceDescription();
    ~ResourceDescription();
    ResourceDescription(const ResourceDescription&) = delete;
    ResourceDescription& operator=(const ResourceDescription&) = delete;

    // Reads one entry (an object, or its JSON text) into this description. Reading into a
    // description that holds an entry already overwrites identity, texts, views and default
    // value; keeps maximum and display order unless given; appends aliases; replaces only the
    // behaviour records whose keys the entry has.
    ResourceDescription& initDescription(const engine::Value& entry);
    // "nameid", "assetid", "displayorder", "descriptionid" of a server economy row, each only
    // when present.
    void updateFromServer(const engine::Value& row);
    // NaN leaves the value as it is.
    void update(double defaultValue, double maxValue);

    // The server's economy row of this type, attached by the login reply; undefined at first.
    const engine::Value& rawData() const noexcept { return _rawData; }
    void rawData(engine::Value row) { _rawData = std::move(row); }

    const std::string& typeId() const noexcept { return _typeId; }
    const std::vector<std::string>& aliasTypeIds() const noexcept { return _aliasTypeIds; }
    std::int32_t defaultValue() const noexcept { return _defaultValue; }
    std::int32_t maxValue() const noexcept { return _maxValue; }
    std::int32_t displayOrder() const noexcept { return _displayOrder; }
    void displayOrder(std::int32_t order) noexcept { _displayOrder = order; }
    bool collectible() const noexcept { return _collectible; }
    bool currency() const noexcept { return _currency; }

    // Localised texts; an unset key gives "notSet_NAME: ", "notSet_LONGNAME: " or
    // "notSet_DESC: " followed by the type id.
    std::string name() const;
    std::string longName() const;
    std::string description() const;
    // The long description when its key is set and not empty, else description().
    std::string longDescription() const;

    const std::optional<std::string>& nameKey() const noexcept { return _nameKey; }
    const std::optional<std::string>& longNameKey() const noexcept { return _longNameKey; }
    const std::optional<std::string>& descriptionKey() const noexcept { return _descriptionKey; }
    const std::optional<std::string>& descriptionId() const noexcept { return _descriptionKey; }
    const std::optional<std::string>& longDescriptionKey() const noexcept { return _longDescriptionKey; }

    // Each view falls back to the generic view when unset or empty.
    const std::string& genericView() const noexcept { return _genericView; }
    const std::string& smallView() const noexcept { return viewOrGeneric(_smallView); }
    const std::string& mediumView() const noexcept { return viewOrGeneric(_mediumView); }
    const std::string& storeView() const noexcept { return viewOrGeneric(_storeView); }
    const std::string& moderateView() const noexcept { return viewOrGeneric(_moderateView); }
    const std::string& bigView() const noexcept { return viewOrGeneric(_bigView); }

    // Behaviour records; empty when the entry has no such key.
    const std::shared_ptr<PurchaseBehavior>& purchasableBehavior() const noexcept { return _purchasableBehavior; }
    // The login reply gives a priced type without one a record from an empty settings object.
    void purchasableBehavior(std::shared_ptr<PurchaseBehavior> behavior) { _purchasableBehavior = std::move(behavior); }
    const std::shared_ptr<PopupBehavior>& popupBehavior() const noexcept { return _popupBehavior; }
    const std::shared_ptr<NotEnoughBehavior>& notEnoughBehavior() const noexcept { return _notEnoughBehavior; }
    // The "Data" value itself, unparsed; undefined when absent.
    const engine::Value& dataBehavior() const noexcept { return _dataBehavior; }
    const std::shared_ptr<GraduationBehavior>& graduationBehavior() const noexcept { return _graduationBehavior; }
    const std::shared_ptr<TrackingBehavior>& trackingBehavior() const noexcept { return _trackingBehavior; }
    const std::shared_ptr<MarketBehavior>& marketBehavior() const noexcept { return _marketBehavior; }
    const std::shared_ptr<MonetizationBehavior>& monetizationBehavior() const noexcept { return _monetizationBehavior; }
    const std::shared_ptr<GiftBehavior>& giftBehavior() const noexcept { return _giftBehavior; }
    const std::shared_ptr<OpenGraphBehavior>& openGraphBehavior() const noexcept { return _openGraphBehavior; }
    const std::shared_ptr<ConfigBehavior>& configBehavior() const noexcept { return _configBehavior; }
    const std::shared_ptr<BlockBehavior>& blockBehavior() const noexcept { return _blockBehavior; }
    const std::shared_ptr<SkillBehavior>& skillBehavior() const noexcept { return _skillBehavior; }
    const std::shared_ptr<AuraBehavior>& auraBehavior() const noexcept { return _auraBehavior; }
    const std::shared_ptr<JewelBehavior>& jewelBehavior() const noexcept { return _jewelBehavior; }
    const std::shared_ptr<QuestBehavior>& questBehavior() const noexcept { return _questBehavior; }
    const std::shared_ptr<QuestTaskBehavior>& questTaskBehavior() const noexcept { return _questTaskBehavior; }
    const std::shared_ptr<LocationBehavior>& locationBehavior() const noexcept { return _locationBehavior; }
    const std::shared_ptr<LevelBehavior>& levelBehavior() const noexcept { return _levelBehavior; }
    const std::shared_ptr<HeroBehavior>& heroBehavior() const noexcept { return _heroBehavior; }
    const std::shared_ptr<SkinBehavior>& skinBehavior() const noexcept { return _skinBehavior; }
    const std::shared_ptr<TutorialBehavior>& tutorialBehavior() const noexcept { return _tutorialBehavior; }
    const std::shared_ptr<RankBehavior>& rankBehavior() const noexcept { return _rankBehavior; }
    const std::shared_ptr<ExchangeBehavior>& exchangeBehavior() const noexcept { return _exchangeBehavior; }
    const std::shared_ptr<LadderBehavior>& ladderBehavior() const noexcept { return _ladderBehavior; }
    const std::shared_ptr<CraftBehavior>& craftBehavior() const noexcept { return _craftBehavior; }
    const std::shared_ptr<PotionBehavior>& potionBehavior() const noexcept { return _potionBehavior; }
    const std::shared_ptr<AchievementBehavior>& achievementBehavior() const noexcept { return _achievementBehavior; }
    // No key fills it; always empty.
    const std::shared_ptr<HudBehavior>& hudBehavior() const noexcept { return _hudBehavior; }

    // Whether the description has the behaviour of that property name (BehaviorNames): true
    // for "collectible" when collectible, else when that record is present. Any name that is
    // not a behaviour property gives false.
    bool hasBehavior(std::string_view propertyName) const noexcept;

    // True when the alias is the type id or one of the alias ids.
    bool isA(std::string_view alias) const;
    // "collectible" when collectible, then every other indexed behaviour it has, in index order.
    std::vector<std::string> createBehaviorsList() const;
    // "[ResourceDescription typeId='…' name='…' behaviorList=[…]]", for log lines.
    std::string toString() const;

    // Comparators for sorting: 1 when a sorts after b, -1 before, else 0. Type ids compare by
    // UTF-16 code units, as the lists shown to players always have.
    static int sortByTypeId(const ResourceDescription& a, const ResourceDescription& b);
    static int sortByDisplayOrder(const ResourceDescription& a, const ResourceDescription& b);
    static int sortByName(const ResourceDescription& a, const ResourceDescription& b);

private:
    const std::string& viewOrGeneric(const std::optional<std::string>& view) const noexcept {
        return view && !view->empty() ? *view : _genericView;
    }
    void readBehaviors(const engine::Value& behaviors);
    std::string behaviorText(std::string_view propertyName) const;

    std::string _typeId;
    std::optional<std::string> _nameKey;
    std::optional<std::string> _longNameKey;
    std::optional<std::string> _descriptionKey;
    std::optional<std::string> _longDescriptionKey;
    std::string _genericView;
    std::optional<std::string> _smallView;
    std::optional<std::string> _mediumView;
    std::optional<std::string> _storeView;
    std::optional<std::string> _moderateView;
    std::optional<std::string> _bigView;
    std::int32_t _defaultValue = 0;
    std::int32_t _maxValue = DEFAULT_MAX_VALUE;
    std::int32_t _displayOrder = DEFAULT_DISPLAY_ORDER;
    std::vector<std::string> _aliasTypeIds;
    bool _collectible = false;
    bool _currency = false;
    engine::Value _rawData;

    std::shared_ptr<PurchaseBehavior> _purchasableBehavior;
    std::shared_ptr<PopupBehavior> _popupBehavior;
    std::shared_ptr<NotEnoughBehavior> _notEnoughBehavior;
    engine::Value _dataBehavior;
    std::shared_ptr<GraduationBehavior> _graduationBehavior;
    std::shared_ptr<TrackingBehavior> _trackingBehavior;
    std::shared_ptr<MarketBehavior> _marketBehavior;
    std::shared_ptr<MonetizationBehavior> _monetizationBehavior;
    std::shared_ptr<GiftBehavior> _giftBehavior;
    std::shared_ptr<OpenGraphBehavior> _openGraphBehavior;
    std::shared_ptr<ConfigBehavior> _configBehavior;
    std::shared_ptr<BlockBehavior> _blockBehavior;
    std::shared_ptr<SkillBehavior> _skillBehavior;
    std::shared_ptr<AuraBehavior> _auraBehavior;
    std::shared_ptr<JewelBehavior> _jewelBehavior;
    std::shared_ptr<QuestBehavior> _questBehavior;
    std::shared_ptr<QuestTaskBehavior> _questTaskBehavior;
    std::shared_ptr<LocationBehavior> _locationBehavior;
    std::shared_ptr<LevelBehavior> _levelBehavior;
    std::shared_ptr<HeroBehavior> _heroBehavior;
    std::shared_ptr<SkinBehavior> _skinBehavior;
    std::shared_ptr<TutorialBehavior> _tutorialBehavior;
    std::shared_ptr<RankBehavior> _rankBehavior;
    std::shared_ptr<ExchangeBehavior> _exchangeBehavior;
    std::shared_ptr<LadderBehavior> _ladderBehavior;
    std::shared_ptr<CraftBehavior> _craftBehavior;
    std::shared_ptr<PotionBehavior> _potionBehavior;
    std::shared_ptr<AchievementBehavior> _achievementBehavior;
    std::shared_ptr<HudBehavior> _hudBehavior;
};

}  // namespace vortalis
