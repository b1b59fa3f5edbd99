#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// "Level": the board layout, the falling gems, the turn rules and, for single-player battles,
// who fights on each side. Per-player values are objects keyed by the slots "player-1" (the
// local side) and "player-2" (the opponent).
class LevelBehavior {
public:
    static constexpr std::string_view PLAYER_1 = "player-1";
    static constexpr std::string_view PLAYER_2 = "player-2";

    explicit LevelBehavior(const engine::Value& settings = {}, std::string_view typeId = {});

    const std::string& levelXML() const noexcept { return _levelXML; }
    // Not 0: move-limited turns of that many moves.
    std::int32_t movesLimit() const noexcept { return _movesLimit; }
    std::int32_t timeLimit() const noexcept { return _timeLimit; }
    // "ability", "gathering", "digg" or "clear".
    const std::string& gameplayType() const noexcept { return _gameplayType; }
    // Entries {"type": gem type id, "probability": weight}.
    const engine::Value& blocksList() const noexcept { return _blocksList; }
    const engine::Value& skillsList() const noexcept { return _skillsList; }
    const engine::Value& boardCoverData() const noexcept { return _boardCoverData; }
    // Cell id (as text) -> colour name; null when unset.
    const engine::Value& predefinedBlocks() const noexcept { return _predefinedBlocks; }
    // -1: no fixed seed.
    std::int32_t predefinedSeed() const noexcept { return _predefinedSeed; }
    const std::optional<std::string>& tutorialSteps() const noexcept { return _tutorialSteps; }
    // None lets the battle pick an environment at random.
    const std::optional<std::string>& background() const noexcept { return _background; }
    const engine::Value& aiData() const noexcept { return _aiData; }
    // "notSet" for "default", "timePaused" for any other value.
    std::string abilitiesAndEffectTime() const;
    const engine::Value& tintPerPlayer() const noexcept { return _tintPerPlayer; }

    std::optional<std::string> getHeroIdByPlayerId(std::string_view slot) const;
    // The localised name key of the slot, else "Critter".
    std::string getNameByPlayerId(std::string_view slot) const;
    std::optional<std::string> getHeroTypePlayerId(std::string_view slot) const;
    // The slot's own list, else a new empty list.
    engine::Value getSkillsByPlayerId(std::string_view slot) const;
    engine::Value getElementsByPlayerId(std::string_view slot) const;
    std::optional<std::string> getAvatarIdByPlayerId(std::string_view slot) const;
    // 0 without a value (the hero's health then applies).
    std::int32_t getHealthByPlayerId(std::string_view slot) const;
    // Entry 0 of the slot's list.
    std::optional<std::string> getAuraByPlayerId(std::string_view slot) const;
    // The slot's object, else a new empty object.
    engine::Value getSoundsDataByPlayerId(std::string_view slot) const;

    // Fills the level from a server opponent record. The change holds for every later battle
    // on this level; the descriptions data the record was read from stays as it was.
    void updateData(const engine::Value& data);
    const std::optional<std::string>& critterID() const noexcept { return _critterID; }
    const std::optional<std::string>& levelID() const noexcept { return _levelID; }
    const std::optional<std::string>& tierID() const noexcept { return _tierID; }

private:
    // The slot's value in a per-player object; nullptr when the slot holds none.
    const engine::Value* slotValue(const engine::Value& perPlayer, std::string_view slot) const;
    static void ownCopy(engine::Value& perPlayer);

    std::string _levelXML;
    std::int32_t _movesLimit;
    std::int32_t _timeLimit;
    std::string _gameplayType;
    engine::Value _blocksList;
    engine::Value _skillsList;
    engine::Value _boardCoverData;
    engine::Value _predefinedBlocks;
    std::int32_t _predefinedSeed;
    std::optional<std::string> _tutorialSteps;
    std::optional<std::string> _background;
    engine::Value _aiData;
    std::string _abilitiesAndEffectTime;
    engine::Value _heroPerPlayer;
    engine::Value _namePerPlayer;
    engine::Value _heroTypePerPlayer;
    engine::Value _skillsPerPlayer;
    engine::Value _elementsPerPlayer;
    engine::Value _avatarsPerPlayer;
    engine::Value _healthPerPlayer;
    engine::Value _auraPerPlayer;
    engine::Value _sounds;
    engine::Value _tintPerPlayer;
    std::optional<std::string> _critterID;
    std::optional<std::string> _levelID;
    std::optional<std::string> _tierID;
};

}  // namespace vortalis
