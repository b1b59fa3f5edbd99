/*
 * Turns one configuration entry, given as an object or as JSON text, into a resource description,
 * and answers questions about it. Plain fields are read first and the behavior records after them,
 * because many records are built with the type id. A fixed table drives the reading of behaviors,
 * and a second table, keyed by property name, serves the queries and the text form. Later server
 * rows and limit updates change single fields in place. Names and descriptions are held as text
 * keys and looked up when asked for, and the sort functions give three-way results for ordering
 * lists.
 */
#include "socialTemplate/resources/ResourceDescription.h"

#include <cmath>
#include <unordered_map>

#include "engine/core/Json.h"
#include "engine/core/NumberText.h"
#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/AchievementBehavior.h"
#include "socialTemplate/resources/behaviors/AuraBehavior.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"
#include "socialTemplate/resources/behaviors/BlockBehavior.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/CraftBehavior.h"
#include "socialTemplate/resources/behaviors/ExchangeBehavior.h"
#include "socialTemplate/resources/behaviors/GiftBehavior.h"
#include "socialTemplate/resources/behaviors/GraduationBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/HudBehavior.h"
#include "socialTemplate/resources/behaviors/JewelBehavior.h"
#include "socialTemplate/resources/behaviors/LadderBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/behaviors/LocationBehavior.h"
#include "socialTemplate/resources/behaviors/MarketBehavior.h"
#include "socialTemplate/resources/behaviors/MonetizationBehavior.h"
#include "socialTemplate/resources/behaviors/NotEnoughBehavior.h"
#include "socialTemplate/resources/behaviors/OpenGraphBehavior.h"
#include "socialTemplate/resources/behaviors/PopupBehavior.h"
#include "socialTemplate/resources/behaviors/PotionBehavior.h"
#include "socialTemplate/resources/behaviors/PurchaseBehavior.h"
#include "socialTemplate/resources/behaviors/QuestBehavior.h"
#include "socialTemplate/resources/behaviors/QuestTaskBehavior.h"
#include "socialTemplate/resources/behaviors/RankBehavior.h"
#include "socialTemplate/resources/behaviors/SkillBehavior.h"
#include "socialTemplate/resources/behaviors/SkinBehavior.h"
#include "socialTemplate/resources/behaviors/TrackingBehavior.h"
#include "socialTemplate/resources/behaviors/TutorialBehavior.h"
#include "socialTemplate/resources/constants/BehaviorNames.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

// Keeps the two context lines of one entry on the log's stack for exactly as long as the
// entry is read, also when a reader throws.
class ReadingContext {
public:
    // An entry without a "typeId" still pushes a second line, with an undefined value, so the
    // number of lines is the same for each entry.
    explicit ReadingContext(const Value& entry) {
        Debug::pushInfo("operation", "building resource item description");
        const Value* typeId = entry.find("typeId");
        Debug::pushInfo("resourceTypeId", typeId ? *typeId : Value());
    }
    // The count must match the pushes in the constructor; a different one would leave lines behind
    // or remove those of an enclosing operation.
    ~ReadingContext() { Debug::popInfo(2); }
    ReadingContext(const ReadingContext&) = delete;
    ReadingContext& operator=(const ReadingContext&) = delete;
};

// Decodes one UTF-8 sequence at text[i] and advances i; a broken byte stands for itself.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // The leading bits of the first byte give the length: 0xE2 shifted right by 4 is 0xE, so 3
    // bytes. A byte that can't start a sequence, such as 0x82, gives 0.
    int length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    // Also catches a sequence cut off by the end of the text, so the loop below never reads past
    // it. Advancing by one byte guarantees that callers make progress.
    if (length == 0 || i + length > text.size()) {
        ++i;
        return byte;
    }
    // Strips the length bits from the lead byte, then appends six bits from each following byte.
    // For E2 82 AC the mask is 0x7F >> 3 = 0x0F, which leaves 0x2; the next bytes make it 0x82 and
    // then 0x20AC, the euro sign.
    char32_t code = length == 1 ? byte : byte & (0x7F >> length);
    for (int k = 1; k < length; ++k) code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    i += length;
    return code;
}

// Orders texts by UTF-16 code units: code points above U+FFFF become surrogate pairs, which
// sort before U+E000..U+FFFF although UTF-8 bytes sort them after.
int compareUtf16(std::string_view a, std::string_view b) {
    // Each text has its own index, because equal code points can take different numbers of bytes:
    // a broken byte 0xC3 stands for U+00C3, which is two bytes long when properly encoded.
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const char32_t ca = nextCodePoint(a, i);
        const char32_t cb = nextCodePoint(b, j);
        if (ca == cb) continue;
        // Gives the first UTF-16 unit of a code point. U+1F600 becomes 0xD800 + (0xF600 >> 10) =
        // 0xD83D, which is below 0xE000, so it sorts before U+E000 as the ordering demands.
        const auto unit = [](char32_t c) -> char32_t { return c > 0xFFFF ? 0xD800 + ((c - 0x10000) >> 10) : c; };
        if (unit(ca) != unit(cb)) return unit(ca) < unit(cb) ? -1 : 1;
        // Same high surrogate: the low surrogates order as the code points do.
        return ca < cb ? -1 : 1;
    }
    // All code points so far were equal, so the text with something left sorts later: "ab" comes
    // before "abc", and two texts that end together are equal.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

// Compares instead of subtracting, since the difference of two large integers of opposite sign
// could overflow.
template <class T>
int compareValues(const T& a, const T& b) {
    if (a > b) return 1;
    if (a < b) return -1;
    return 0;
}

}  // namespace

ResourceDescription::ResourceDescription() = default;
ResourceDescription::~ResourceDescription() = default;

// Fills the description from one entry. The object should already be owned by a shared pointer
// when this runs, because some behavior records receive a weak pointer to it, and that pointer is
// empty while no shared owner exists.
ResourceDescription& ResourceDescription::initDescription(const Value& given) {
    // A working copy, so that text can be replaced by its parsed value while the caller's entry
    // stays as it was.
    Value entry = given;
    if (entry.isString()) {
        auto parsed = engine::Json::parse(entry.string());
        if (!parsed.ok()) {
            Debug::error("Resource description is not valid JSON: " + parsed.error);
            // Bad JSON is logged but doesn't end the reading: the steps below go on with an
            // undefined value in place of the entry.
            entry = Value();
        } else {
            entry = std::move(parsed.value);
        }
    }
    // Set up only after parsing, so the type id can be found in entries given as text too. It
    // lives until the function returns and so also covers the reading of the behaviors.
    ReadingContext context(entry);

    _defaultValue = BehaviorReader::integer(entry, "default_value", 0);
    // Passes the value already held as the fallback, as the display order does below, whereas the
    // default value above falls back to 0.
    _maxValue = BehaviorReader::integer(entry, "maxValue", _maxValue);
    _genericView = BehaviorReader::text(entry, "genericView");
    _smallView = BehaviorReader::optionalText(entry, "smallView");
    _mediumView = BehaviorReader::optionalText(entry, "mediumView");
    _storeView = BehaviorReader::optionalText(entry, "storeView");
    _moderateView = BehaviorReader::optionalText(entry, "moderateView");
    _bigView = BehaviorReader::optionalText(entry, "bigView");
    // Must be set before the behaviors are read, as many of them are handed this id. A missing id
    // becomes an empty string, not an absent value.
    _typeId = BehaviorReader::optionalText(entry, "typeId").value_or(std::string());
    // These four are keys into the localized texts, not the texts themselves. Keeping them
    // optional lets the getters tell a missing key from a given one.
    _nameKey = BehaviorReader::optionalText(entry, "name");
    _longNameKey = BehaviorReader::optionalText(entry, "longName");
    _descriptionKey = BehaviorReader::optionalText(entry, "description");
    _longDescriptionKey = BehaviorReader::optionalText(entry, "longDescription");
    _displayOrder = BehaviorReader::integer(entry, "displayorder", _displayOrder);

    // Anything but an array is ignored. Each alias is converted to text, so that isA can compare
    // it with a string.
    if (const Value* aliases = entry.find("typeAliasId"); aliases && aliases->isArray()) {
        for (const auto& alias : aliases->asArray().entries) _aliasTypeIds.push_back(alias.toText());
    }
    // Comes last, when the type id and the other plain fields are in place for the records that
    // use them.
    if (const Value* behaviors = entry.find(BEHAVIOR_LIST)) readBehaviors(*behaviors);
    return *this;
}

// Sets the two flags, then lets each row of the table build its record if the entry has that row's
// key. A behavior the entry doesn't mention keeps whatever its field held before.
void ResourceDescription::readBehaviors(const Value& behaviors) {
    // Only the boolean true switches a flag on. A number 1, the text "true" or a missing key all
    // leave it off.
    const auto isLiteralTrue = [&](std::string_view key) {
        const Value* held = behaviors.find(key);
        return held && held->isBoolean() && held->boolean();
    };
    _collectible = isLiteralTrue(BEHAVIOR_COLLECTIBLE);
    _currency = isLiteralTrue(BEHAVIOR_CURRENCY);

    using Reader = void (*)(ResourceDescription&, const Value&);
    // Pairs a key with the function that reads it. The functions capture nothing, which lets them
    // be plain function pointers in a static table shared by all descriptions; the description to
    // fill is therefore passed in.
    struct Row {
        std::string_view key;
        Reader read;
    };
    // Records handed the description see only what earlier rows have set: keep this order.
    static const Row rows[] = {
        {BEHAVIOR_PURCHASE, [](ResourceDescription& d, const Value& v) {
             d._purchasableBehavior = std::make_shared<PurchaseBehavior>(v);
         }},
        {BEHAVIOR_POPUP, [](ResourceDescription& d, const Value& v) {
             // The popup record gets a weak pointer because the description owns the record; a
             // shared one would make the two keep each other alive forever.
             d._popupBehavior = std::make_shared<PopupBehavior>(v, d._typeId, d.weak_from_this());
         }},
        {BEHAVIOR_NOT_ENOUGH, [](ResourceDescription& d, const Value& v) {
             d._notEnoughBehavior = std::make_shared<NotEnoughBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_DATA, [](ResourceDescription& d, const Value& v) { d._dataBehavior = v; }},
        {BEHAVIOR_GRADUATION, [](ResourceDescription& d, const Value& v) {
             d._graduationBehavior = std::make_shared<GraduationBehavior>(v);
         }},
        {BEHAVIOR_TRACKING, [](ResourceDescription& d, const Value& v) {
             d._trackingBehavior = std::make_shared<TrackingBehavior>(v);
         }},
        {BEHAVIOR_MARKET, [](ResourceDescription& d, const Value& v) {
             d._marketBehavior = std::make_shared<MarketBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_MONETIZATION, [](ResourceDescription& d, const Value& v) {
             // Takes a weak pointer for the same reason as the popup record. The purchase record,
             // read by an earlier row, is already in place here if the entry has one.
             d._monetizationBehavior = std::make_shared<MonetizationBehavior>(v, d.weak_from_this());
         }},
        {BEHAVIOR_GIFT, [](ResourceDescription& d, const Value& v) {
             d._giftBehavior = std::make_shared<GiftBehavior>(v);
         }},
        {BEHAVIOR_OPEN_GRAPH, [](ResourceDescription& d, const Value& v) {
             d._openGraphBehavior = std::make_shared<OpenGraphBehavior>(v);
         }},
        {BEHAVIOR_CONFIG, [](ResourceDescription& d, const Value& v) {
             d._configBehavior = std::make_shared<ConfigBehavior>(v);
         }},
        {BEHAVIOR_BLOCK, [](ResourceDescription& d, const Value& v) {
             d._blockBehavior = std::make_shared<BlockBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_SKILL, [](ResourceDescription& d, const Value& v) {
             d._skillBehavior = std::make_shared<SkillBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_AURA, [](ResourceDescription& d, const Value& v) {
             d._auraBehavior = std::make_shared<AuraBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_JEWEL, [](ResourceDescription& d, const Value& v) {
             d._jewelBehavior = std::make_shared<JewelBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_QUEST, [](ResourceDescription& d, const Value& v) {
             d._questBehavior = std::make_shared<QuestBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_QUEST_TASK, [](ResourceDescription& d, const Value& v) {
             d._questTaskBehavior = std::make_shared<QuestTaskBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_LOCATION, [](ResourceDescription& d, const Value& v) {
             d._locationBehavior = std::make_shared<LocationBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_LEVEL, [](ResourceDescription& d, const Value& v) {
             d._levelBehavior = std::make_shared<LevelBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_HERO, [](ResourceDescription& d, const Value& v) {
             d._heroBehavior = std::make_shared<HeroBehavior>(v, d._typeId);
         }},
        // After "Hero", so that an entry with both keeps the bot's record.
        {BEHAVIOR_BOT, [](ResourceDescription& d, const Value& v) {
             d._heroBehavior = std::make_shared<HeroBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_SKIN, [](ResourceDescription& d, const Value& v) {
             d._skinBehavior = std::make_shared<SkinBehavior>(v);
         }},
        {BEHAVIOR_TUTORIAL, [](ResourceDescription& d, const Value& v) {
             d._tutorialBehavior = std::make_shared<TutorialBehavior>(v);
         }},
        {BEHAVIOR_RANK, [](ResourceDescription& d, const Value& v) {
             d._rankBehavior = std::make_shared<RankBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_EXCHANGE, [](ResourceDescription& d, const Value& v) {
             d._exchangeBehavior = std::make_shared<ExchangeBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_LADDER, [](ResourceDescription& d, const Value& v) {
             d._ladderBehavior = std::make_shared<LadderBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_CRAFT, [](ResourceDescription& d, const Value& v) {
             d._craftBehavior = std::make_shared<CraftBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_POTION, [](ResourceDescription& d, const Value& v) {
             d._potionBehavior = std::make_shared<PotionBehavior>(v, d._typeId);
         }},
        {BEHAVIOR_ACHIEVEMENT, [](ResourceDescription& d, const Value& v) {
             d._achievementBehavior = std::make_shared<AchievementBehavior>(v, d._typeId);
         }},
    };
    // Walks the table and not the entry, so the order of keys in the configuration has no effect
    // and keys without a row are ignored.
    for (const auto& row : rows)
        if (const Value* settings = behaviors.find(row.key)) row.read(*this, *settings);
}

// Applies a server row on top of the configured values. Only columns present in the row change
// anything, so a partial row leaves the rest alone. The column names differ from the
// configuration's: "assetid" sets the generic view, and "nameid" and "descriptionid" set text
// keys.
void ResourceDescription::updateFromServer(const Value& row) {
    // A name without a text value clears the key, after which name() returns its placeholder.
    if (const Value* name = row.find("nameid")) _nameKey = name->toTextOrNull();
    if (row.find("assetid")) _genericView = BehaviorReader::text(row, "assetid");
    if (const Value* order = row.find("displayorder")) _displayOrder = order->toInt32();
    if (const Value* description = row.find("descriptionid")) _descriptionKey = description->toTextOrNull();
}

// NaN stands for "leave unchanged", so either limit can be set alone: update(NaN, 50) changes only
// the maximum to 50.
void ResourceDescription::update(double defaultValue, double maxValue) {
    if (!std::isnan(defaultValue)) _defaultValue = engine::NumberText::toInt32(defaultValue);
    if (!std::isnan(maxValue)) _maxValue = engine::NumberText::toInt32(maxValue);
}

// Looks the text up on each call and stores nothing. Without a key the result names the type, such
// as "notSet_NAME: shards", so a gap in the configuration can be traced from the screen.
std::string ResourceDescription::name() const {
    return _nameKey ? Text::byKey(*_nameKey) : "notSet_NAME: " + _typeId;
}

std::string ResourceDescription::longName() const {
    return _longNameKey ? Text::byKey(*_longNameKey) : "notSet_LONGNAME: " + _typeId;
}

std::string ResourceDescription::description() const {
    return _descriptionKey ? Text::byKey(*_descriptionKey) : "notSet_DESC: " + _typeId;
}

// A missing or empty key falls back to the short description, and through it to the "notSet_DESC"
// placeholder.
std::string ResourceDescription::longDescription() const {
    return _longDescriptionKey && !_longDescriptionKey->empty() ? Text::byKey(*_longDescriptionKey) : description();
}

namespace {
// What the queries need to know of one behavior: how to tell whether a description has it, and how
// to print it. The class name "true" marks a plain flag that has no record.
struct BehaviorProperty {
    std::string_view className;
    bool (*has)(const ResourceDescription&);
};

// Turns a getter into a plain function at compile time, so each row can store a pointer to it. The
// cast makes a held record true and an empty pointer false.
template <auto Getter>
bool holds(const ResourceDescription& d) {
    return static_cast<bool>((d.*Getter)());
}

using Properties = std::unordered_map<std::string_view, BehaviorProperty>;

// The table by property name, built once on first use. Its keys are views that own no characters,
// so the names they point to must live as long as the program, as constants do.
const Properties& behaviorProperties() {
    using RD = ResourceDescription;
    // Bots have no row of their own, since their record is kept in the hero field and is found
    // under the hero name. The data behavior is a raw value, so it counts as held unless it is
    // undefined; a null one counts too.
    static const Properties properties = {
        {BehaviorNames::COLLECTIBLE_BEHAVIOR, {"true", [](const RD& d) { return d.collectible(); }}},
        {BehaviorNames::CURRENCY_BEHAVIOR, {"true", [](const RD& d) { return d.currency(); }}},
        {BehaviorNames::PURCHASABLE_BEHAVIOR, {"PurchaseBehavior", [](const RD& d) { return d.purchasableBehavior() != nullptr; }}},
        {BehaviorNames::POPUP_BEHAVIOR, {"PopupBehavior", holds<&RD::popupBehavior>}},
        {BehaviorNames::NOT_ENOUGH_BEHAVIOR, {"NotEnoughBehavior", holds<&RD::notEnoughBehavior>}},
        {BehaviorNames::DATA_BEHAVIOR, {"Object", [](const RD& d) { return !d.dataBehavior().isUndefined(); }}},
        {BehaviorNames::GRADUATION_BEHAVIOR, {"GraduationBehavior", holds<&RD::graduationBehavior>}},
        {BehaviorNames::TRACKING_BEHAVIOR, {"TrackingBehavior", holds<&RD::trackingBehavior>}},
        {BehaviorNames::MARKET_BEHAVIOR, {"MarketBehavior", holds<&RD::marketBehavior>}},
        {BehaviorNames::MONETIZATION_BEHAVIOR, {"MonetizationBehavior", holds<&RD::monetizationBehavior>}},
        {BehaviorNames::GIFT_BEHAVIOR, {"GiftBehavior", holds<&RD::giftBehavior>}},
        {BehaviorNames::OPEN_GRAPH_BEHAVIOR, {"OpenGraphBehavior", holds<&RD::openGraphBehavior>}},
        {BehaviorNames::CONFIG_BEHAVIOR, {"ConfigBehavior", holds<&RD::configBehavior>}},
        {BehaviorNames::BLOCK_BEHAVIOR, {"BlockBehavior", holds<&RD::blockBehavior>}},
        {BehaviorNames::SKILL_BEHAVIOR, {"SkillBehavior", holds<&RD::skillBehavior>}},
        {BehaviorNames::AURA_BEHAVIOR, {"AuraBehavior", holds<&RD::auraBehavior>}},
        {BehaviorNames::JEWEL_BEHAVIOR, {"JewelBehavior", holds<&RD::jewelBehavior>}},
        {BehaviorNames::QUEST_BEHAVIOR, {"QuestBehavior", holds<&RD::questBehavior>}},
        {BehaviorNames::QUEST_TASK_BEHAVIOR, {"QuestTaskBehavior", holds<&RD::questTaskBehavior>}},
        {BehaviorNames::LOCATION_BEHAVIOR, {"LocationBehavior", holds<&RD::locationBehavior>}},
        {BehaviorNames::LEVEL_BEHAVIOR, {"LevelBehavior", holds<&RD::levelBehavior>}},
        {BehaviorNames::HERO_BEHAVIOR, {"HeroBehavior", holds<&RD::heroBehavior>}},
        {BehaviorNames::SKIN_BEHAVIOR, {"SkinBehavior", holds<&RD::skinBehavior>}},
        {BehaviorNames::TUTORIAL_BEHAVIOR, {"TutorialBehavior", holds<&RD::tutorialBehavior>}},
        {BehaviorNames::RANK_BEHAVIOR, {"RankBehavior", holds<&RD::rankBehavior>}},
        {BehaviorNames::EXCHANGE_BEHAVIOR, {"ExchangeBehavior", holds<&RD::exchangeBehavior>}},
        {BehaviorNames::LADDER_BEHAVIOR, {"LadderBehavior", holds<&RD::ladderBehavior>}},
        {BehaviorNames::CRAFT_BEHAVIOR, {"CraftBehavior", holds<&RD::craftBehavior>}},
        {BehaviorNames::POTION_BEHAVIOR, {"PotionBehavior", holds<&RD::potionBehavior>}},
        {BehaviorNames::ACHIEVEMENT_BEHAVIOR, {"AchievementBehavior", holds<&RD::achievementBehavior>}},
        {BehaviorNames::HUD_BEHAVIOR, {"HudBehavior", holds<&RD::hudBehavior>}},
    };
    return properties;
}
}  // namespace

// A name the table doesn't know gives false, the same answer as for a behavior the description
// lacks.
bool ResourceDescription::hasBehavior(std::string_view propertyName) const noexcept {
    const auto& properties = behaviorProperties();
    const auto found = properties.find(propertyName);
    return found != properties.end() && found->second.has(*this);
}

// The name must be one the table knows, as at() throws std::out_of_range otherwise. Names from
// createBehaviorsList meet this, because each has been found in the table. A flag gives "true", a
// record gives text like "[object PopupBehavior]".
std::string ResourceDescription::behaviorText(std::string_view propertyName) const {
    const auto& property = behaviorProperties().at(propertyName);
    if (property.className == "true") return "true";
    return "[object " + std::string(property.className) + "]";
}

// Exact comparison, with case counting: the type's own id matches first, then each alias.
bool ResourceDescription::isA(std::string_view alias) const {
    if (alias == _typeId) return true;
    for (const auto& own : _aliasTypeIds)
        if (own == alias) return true;
    return false;
}

// Lists the collectible flag first and the others in the order of availableBehaviors, so equal
// descriptions give equal lists.
std::vector<std::string> ResourceDescription::createBehaviorsList() const {
    std::vector<std::string> names;
    if (_collectible) names.emplace_back(BehaviorNames::COLLECTIBLE_BEHAVIOR);
    // Skips the collectible name, which has been added above and would otherwise appear twice.
    for (auto name : BehaviorNames::availableBehaviors)
        if (name != BehaviorNames::COLLECTIBLE_BEHAVIOR && hasBehavior(name)) names.emplace_back(name);
    return names;
}

// Gives a one-line form for logs, with the name as its key and not as localized text. A
// collectible type "shards" without a name reads [ResourceDescription typeId='shards' name='null'
// behaviorList=[true]].
std::string ResourceDescription::toString() const {
    std::string listed;
    for (const auto& name : createBehaviorsList()) {
        // True from the second name on, so the separator stands only between entries.
        if (!listed.empty()) listed += ", ";
        listed += behaviorText(name);
    }
    return "[ResourceDescription typeId='" + _typeId + "' name='" + _nameKey.value_or("null") + "' behaviorList=[" +
           listed + "]]";
}

// Negative, zero or positive like the two sorts below, so a caller of std::sort has to test the
// result for being less than zero.
int ResourceDescription::sortByTypeId(const ResourceDescription& a, const ResourceDescription& b) {
    return compareUtf16(a._typeId, b._typeId);
}

// Types with the same display order compare as equal; only a stable sort keeps them in their
// earlier sequence.
int ResourceDescription::sortByDisplayOrder(const ResourceDescription& a, const ResourceDescription& b) {
    return compareValues(a._displayOrder, b._displayOrder);
}

// Orders by the localized name, so the sequence follows the texts in use and not the keys. Both
// names are looked up again for each comparison, and types without a key sort by their
// placeholder.
int ResourceDescription::sortByName(const ResourceDescription& a, const ResourceDescription& b) {
    return compareUtf16(a.name(), b.name());
}

}  // namespace vortalis
