#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"

namespace pugi {
class xml_document;
}

namespace vortalis {
class DataEventsReporter;
class HeroBehavior;
class LevelBehavior;
class ResourceManager;
}  // namespace vortalis

namespace vortalis::runner {

// The game's content a battle is built from: the descriptions (gems, heroes, skills, levels)
// and the level files. A folder holds "descriptions.json" and "levels/<levelXML>.xml"; a level
// file that the folder lacks is read from the game's own content/levels/.
//
// Loading checks what the battle relies on and reports the first problem as a message that
// names the file and the entry; it never throws.
class BattleContent {
public:
    struct Hero {
        std::string typeId;
        std::shared_ptr<HeroBehavior> behavior;
        // What the hero takes into battle (see equip): an aura type id (empty: none) and the
        // potions in slot order.
        std::string aura;
        std::vector<std::string> potions;
    };
    struct Level {
        std::string typeId;
        std::shared_ptr<LevelBehavior> behavior;
        // The level file's text and where it was read.
        std::string levelXml;
        std::string levelPath;
        // The text read as a level document, which the battles built on it only read; none for
        // a level not read by `level` (a battle then reads the text itself).
        std::shared_ptr<const pugi::xml_document> document;
    };

    // The folder the runner reads when none is given: the game's own content/.
    static std::string defaultDirectory();
    // The small test content under tests/fixtures/battle/, which the runner's own tests play.
    static std::string fixtureDirectory();

    // nullptr with the message in `error` when the folder is unusable.
    static std::unique_ptr<BattleContent> load(const std::string& directory, std::string& error);
    ~BattleContent();
    BattleContent(const BattleContent&) = delete;
    BattleContent& operator=(const BattleContent&) = delete;

    // The descriptions become the store that the battle's lookups answer from (the process-wide
    // store and its configuration), and its gem behaviours the gem factory's source. Done before
    // any battle is built, and again after another store took their place.
    void install() const;

    // An empty id picks the first hero (or level) of the descriptions, or the second hero for
    // `index` 1. Nothing with the message in `error` when there is none.
    std::optional<Hero> hero(const std::string& typeId, int index, std::string& error) const;
    // A level's file is read and parsed at its first request; every later battle on it (a
    // server replays each match twice, and many matches) shares that text and document.
    std::optional<Level> level(const std::string& typeId, std::string& error) const;
    // What a player takes into battle, read from its game data as its device reads it: the
    // "aura" named ("", "none" or none named: no aura) and the "potions" in slot order (none
    // named: no potion). Both are always stated, so equip never falls back to the defaults.
    struct Choices {
        std::optional<std::string> aura;
        std::optional<std::vector<std::string>> potions;
    };
    static constexpr std::size_t POTION_SLOTS = 8;
    static Choices choicesOf(const engine::Value& gameData);

    // Gives the hero its aura and potions: the aura named ("none": no aura), else the hero's
    // first aura; the potions named, else every potion of the descriptions in their order. A
    // potion slot of "" or "none" stays an empty slot, as the battle skips it.
    // False with the message in `error` for a name that is no aura or no potion.
    bool equip(Hero& hero, const std::optional<std::string>& aura, const std::optional<std::vector<std::string>>& potions,
               std::string& error) const;
    const std::vector<std::string>& potionIds() const { return _potionIds; }
    // The heroes a player may take into battle, in the descriptions' order.
    const std::vector<std::string>& heroIds() const { return _heroIds; }

    const std::string& directory() const { return _directory; }
    const std::vector<std::string>& levelIds() const { return _levelIds; }

    // Whether a battle built on the level of that id has passed the measure of its shuffled
    // boards (ShuffleOdds), which depends on the level's file and gem list alone: the next
    // battle on it need not measure it again.
    bool shuffleOddsPassed(const std::string& levelId) const { return _shuffleOddsPassed.contains(levelId); }
    void noteShuffleOddsPassed(const std::string& levelId) const { _shuffleOddsPassed.insert(levelId); }

private:
    BattleContent() = default;

    std::string _directory;
    engine::EventDispatcher _bus;
    std::shared_ptr<DataEventsReporter> _reporter;
    std::unique_ptr<ResourceManager> _store;
    std::vector<std::string> _heroIds;
    std::vector<std::string> _levelIds;
    std::vector<std::string> _potionIds;
    mutable std::set<std::string> _shuffleOddsPassed;
    // The levels read so far, by id: the content's own data, the same for every battle.
    mutable std::map<std::string, Level, std::less<>> _levels;
};

}  // namespace vortalis::runner
