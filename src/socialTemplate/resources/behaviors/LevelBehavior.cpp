/*
 * Holds a level's settings, among them several objects keyed by player slot, and answers questions
 * about one slot at a time. The slot getters go through slotValue(), which treats a null entry
 * like a missing one, and each adds its own fallback. updateData() later writes a chosen hero and
 * opponent into those objects, so the same getters then describe the new battle. Before it writes
 * into an object it calls ownCopy() on it, an order that must be kept.
 */
#include "socialTemplate/resources/behaviors/LevelBehavior.h"

#include "socialTemplate/localization/Text.h"
#include "socialTemplate/resources/behaviors/BehaviorReader.h"

namespace vortalis {

using engine::Value;

LevelBehavior::LevelBehavior(const Value& settings, std::string_view /*typeId*/)
    : _levelXML(BehaviorReader::text(settings, "levelXML", "level_7x7")),
      _movesLimit(BehaviorReader::integer(settings, "movesLimit", 0)),
      _timeLimit(BehaviorReader::integer(settings, "timeLimit", 60)),
      _gameplayType(BehaviorReader::text(settings, "gameplayType", "ability")),
      _blocksList(BehaviorReader::value(settings, "defaultUnitsList", Value::array())),
      _skillsList(BehaviorReader::value(settings, "enviromentSkills", Value::array())),
      _boardCoverData(BehaviorReader::value(settings, "coverData", Value::array())),
      _predefinedBlocks(BehaviorReader::value(settings, "predefinedGems", nullptr)),
      _predefinedSeed(BehaviorReader::integer(settings, "predefinedSeed", -1)),
      _tutorialSteps(BehaviorReader::optionalText(settings, "tutorial")),
      _background(BehaviorReader::optionalText(settings, "background")),
      _aiData(BehaviorReader::value(settings, "aiData", nullptr)),
      _abilitiesAndEffectTime(BehaviorReader::text(settings, "abilitiesAndEffectTime", "default")),
      _heroPerPlayer(BehaviorReader::value(settings, "heroPerPlayer", Value::object())),
      _namePerPlayer(BehaviorReader::value(settings, "namePerPlayer", Value::object())),
      _heroTypePerPlayer(BehaviorReader::value(settings, "heroTypePerPlayer", Value::object())),
      _skillsPerPlayer(BehaviorReader::value(settings, "skillsPerPlayer", Value::object())),
      _elementsPerPlayer(BehaviorReader::value(settings, "elementsPerPlayer", Value::object())),
      _avatarsPerPlayer(BehaviorReader::value(settings, "avatarsPerPlayer", Value::object())),
      _healthPerPlayer(BehaviorReader::value(settings, "healthPerPlayer", Value::object())),
      _auraPerPlayer(BehaviorReader::value(settings, "auraPerPlayer", Value::object())),
      _sounds(BehaviorReader::value(settings, "sounds", Value::object())),
      _tintPerPlayer(BehaviorReader::value(settings, "tintPerPlayer", Value::object())) {}

// Only the text "default", also the fallback for a missing key, gives "notSet"; any other text
// gives "timePaused".
std::string LevelBehavior::abilitiesAndEffectTime() const {
    return _abilitiesAndEffectTime == "default" ? "notSet" : "timePaused";
}

// The pointer leads into the per-player object, so use it at once and do not keep it across
// updateData().
const Value* LevelBehavior::slotValue(const Value& perPlayer, std::string_view slot) const {
    const Value* held = perPlayer.find(slot);
    return held && !held->isNullish() ? held : nullptr;
}

std::optional<std::string> LevelBehavior::getHeroIdByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_heroPerPlayer, slot);
    return held ? std::optional<std::string>(held->toText()) : std::nullopt;
}

// The held text is a localisation key, whereas the fallback "Critter" is returned as it stands.
std::string LevelBehavior::getNameByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_namePerPlayer, slot);
    return held ? Text::byKey(held->toText()) : "Critter";
}

std::optional<std::string> LevelBehavior::getHeroTypePlayerId(std::string_view slot) const {
    const Value* held = slotValue(_heroTypePerPlayer, slot);
    return held ? std::optional<std::string>(held->toText()) : std::nullopt;
}

Value LevelBehavior::getSkillsByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_skillsPerPlayer, slot);
    return held ? *held : Value::array();
}

Value LevelBehavior::getElementsByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_elementsPerPlayer, slot);
    return held ? *held : Value::array();
}

std::optional<std::string> LevelBehavior::getAvatarIdByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_avatarsPerPlayer, slot);
    return held ? std::optional<std::string>(held->toText()) : std::nullopt;
}

// The fallback here is 0, unlike the 200 that updateData() stores for an opponent without
// "health".
std::int32_t LevelBehavior::getHealthByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_healthPerPlayer, slot);
    return held ? held->toInt32() : 0;
}

// The slot holds a list, of which only the first entry is used.
std::optional<std::string> LevelBehavior::getAuraByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_auraPerPlayer, slot);
    return held ? held->at(0).toTextOrNull() : std::nullopt;
}

Value LevelBehavior::getSoundsDataByPlayerId(std::string_view slot) const {
    const Value* held = slotValue(_sounds, slot);
    return held ? *held : Value::object();
}

void LevelBehavior::ownCopy(Value& perPlayer) {
    // The per-player objects are shared with the parsed descriptions that the store keeps for
    // its reset at logout; writing into them would carry this opponent into every rebuilt
    // level. The record writes into its own copy instead (a fresh object when the data held
    // none), which still lasts as long as the description.
    perPlayer = perPlayer.isObject() ? perPlayer.shallowCopy() : Value::object();
}

// Overwrites the ids, the hero of PLAYER_1 and the opponent data of PLAYER_2. Auras, elements and
// tints are not touched and keep the description's values. Calling it again replaces the earlier
// opponent, because each entry is set even when the new data lacks it.
void LevelBehavior::updateData(const Value& data) {
    // "unknown" stands for a missing key only; a key that is present goes through toTextOrNull and
    // may leave the id without a value.
    const auto textOrUnknown = [&](std::string_view key) {
        const Value* held = data.find(key);
        return held ? held->toTextOrNull() : std::optional<std::string>("unknown");
    };
    _levelID = textOrUnknown("levelid");
    _tierID = textOrUnknown("tierid");
    const Value* opponentValue = data.find("opponent");
    // An empty object stands in for a missing opponent, so the fallbacks below apply: the name
    // reads "Critter", the health 200 and the skills an empty list.
    const Value opponent = opponentValue ? *opponentValue : Value::object();
    const auto opponentValueOr = [&](std::string_view key, const Value& fallback) {
        const Value* held = opponent.find(key);
        return held ? *held : fallback;
    };

    ownCopy(_heroPerPlayer);
    const Value* hero = data.find("heroid");
    // Storing null clears a hero left from an earlier call, and getHeroIdByPlayerId() then returns
    // none.
    _heroPerPlayer.set(std::string(PLAYER_1), hero ? *hero : Value(nullptr));

    const std::string opponentSlot(PLAYER_2);
    ownCopy(_namePerPlayer);
    _namePerPlayer.set(opponentSlot, opponentValueOr("nameid", nullptr));
    ownCopy(_healthPerPlayer);
    // 200 applies when the key is missing. A "health" that is present but null is stored as null,
    // and getHealthByPlayerId() turns it into 0.
    _healthPerPlayer.set(opponentSlot, opponentValueOr("health", 200));
    ownCopy(_avatarsPerPlayer);
    _avatarsPerPlayer.set(opponentSlot, opponentValueOr("image", nullptr));
    ownCopy(_heroTypePerPlayer);
    _heroTypePerPlayer.set(opponentSlot, opponentValueOr("herotype", nullptr));

    Value spells = Value::array();
    // The order of the keys is the order of the skills. Missing, null and empty ids are skipped
    // without leaving a gap: with only "passiveid" and "ultimateid" set the list has two entries,
    // the ultimate second.
    for (std::string_view key : {"passiveid", "offensiveid", "controlid", "ultimateid"}) {
        const Value* spell = opponent.find(key);
        if (spell && !spell->isNullish() && !spell->toText().empty()) spells.push(*spell);
    }
    ownCopy(_skillsPerPlayer);
    _skillsPerPlayer.set(opponentSlot, spells);

    _critterID = opponent.find("critterid") ? opponent.find("critterid")->toTextOrNull() : std::nullopt;

    // Starts from a new object rather than a copy, so the sounds of every slot are dropped, those
    // from the description included. Assigning a new object also leaves the shared data unchanged.
    _sounds = Value::object();
    const Value soundscape = opponentValueOr("soundscape", nullptr);
    // Without a usable "openingid" the slot stays absent and getSoundsDataByPlayerId() returns an
    // empty object.
    if (const Value* opening = soundscape.find("openingid"); opening && !opening->isNullish() && !opening->toText().empty()) {
        _sounds.set(opponentSlot, Value::object({{"oppening", Value::object({{"any", *opening}})}}));
    }
}

}  // namespace vortalis
