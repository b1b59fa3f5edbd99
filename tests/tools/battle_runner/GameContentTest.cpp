// The game's own battle content (content/): it loads through the game's loaders without a
// warning, and everything it names exists — gem types, spells, skins, auras, levels, action
// names, string keys and sound recipes.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleContent.h"
#include "engine/core/Json.h"
#include "minigames/MinigameManager.h"
#include "minigames/common/actions/SkillActionFactory.h"
#include "minigames/common/observer/EngineSpecialSwap.h"
#include "minigames/consts/ActionNames.h"
#include "minigames/consts/PlayerPropertyNames.h"
#include "minigames/players/Player.h"
#include "socialTemplate/localization/Text.h"
#include "utils/Debug.h"

namespace vortalis::runner {
namespace {

// Reads the whole file as bytes; binary mode keeps line endings as stored. A file that can't be
// opened gives an empty string and no error here, so the failure shows only where the text is
// used.
std::string readText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A parse error is recorded with EXPECT_TRUE because the ASSERT macros return without a value and
// can't be used in a function that returns one. The caller still gets parsed.value after a failure
// and carries on with it.
engine::Value readJson(const std::string& path) {
    const auto parsed = engine::Json::parse(readText(path));
    EXPECT_TRUE(parsed.ok()) << path << ": " << parsed.error;
    return parsed.value;
}

// Each problem starts with a line break, so a failing check prints its list below the message, one
// problem per line. An empty list gives an empty string.
std::string joined(const std::vector<std::string>& problems) {
    std::string text;
    for (const auto& problem : problems) text += "\n  " + problem;
    return text;
}

// Anything that isn't an object gives no keys, so callers can loop over an optional field without
// testing for it first.
std::vector<std::string> keysOf(const engine::Value& value) {
    std::vector<std::string> keys;
    if (value.isObject())
        for (const auto& entry : value.asObject()) keys.push_back(entry.first);
    return keys;
}

// The allowed values for hero elements and spell costs. The tooltip test also builds property
// names from them, such as "water-value", so a new mana type widens that test too.
const std::set<std::string> MANA = {"water", "earth", "fire", "air", "void"};

// The descriptions file as data, indexed by type id, with the lists the checks walk.
class GameContent : public ::testing::Test {
protected:
    // GoogleTest runs this once, before the first test of the suite, which is why the data sits in
    // static members. The tests share those members and must only read them, or the result of one
    // test would depend on which ran before it.
    static void SetUpTestSuite() {
        // The same folder that the loading test passes to BattleContent::load, so the raw data
        // walked here and the content loaded there come from the same place.
        const std::string folder = BattleContent::defaultDirectory();
        entries = readJson(folder + "/descriptions.json");
        sounds = readJson(folder + "/sounds/sounds.json").get("effects");
        voices = readJson(folder + "/sounds/voices.json").get("lines");
        stringsText = readText(folder + "/strings/lang_en-US.json");
    }

    // False means either that no entry has this type id or that the entry lacks the behaviour. The
    // first entry with the id decides; a later duplicate is not looked at, whereas forEach visits
    // duplicates too.
    static bool has(std::string_view typeId, std::string_view behavior) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const engine::Value entry = entries.at(i);
            if (entry.get("typeId").toText() == typeId) return entry.get("behavior_list").has(std::string(behavior));
        }
        return false;
    }

    // Every entry with the behaviour, as (type id, behaviour record).
    static void forEach(std::string_view behavior, const std::function<void(const std::string&, const engine::Value&)>& visit) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const engine::Value entry = entries.at(i);
            const engine::Value record = entry.get("behavior_list").get(std::string(behavior));
            // Presence is asked of the behaviour list itself, not judged from the record, so an
            // entry whose record is empty is still visited.
            if (entry.get("behavior_list").has(std::string(behavior))) visit(entry.get("typeId").toText(), record);
        }
    }

    // The outcome entries of a skill, aura or potion record.
    static engine::Value outcomeOf(const engine::Value& record) {
        // An "outcome" array wins; in every other case "outcomeData" is returned as it is. All the
        // walks over actions go through here, so they agree on where a record keeps its outcomes.
        return record.get("outcome").isArray() ? record.get("outcome") : record.get("outcomeData");
    }

    static std::vector<std::string> heroSpells(const engine::Value& hero) {
        std::vector<std::string> spells;
        const engine::Value skills = hero.get("skills");
        for (std::size_t i = 0; i < skills.size(); ++i) {
            const std::string entry = skills.at(i).toText();
            // Keeps the text before the first colon: "a:b:c" gives "a". Without a colon, find
            // returns npos and substr keeps the whole string, so plain ids pass through unchanged.
            spells.push_back(entry.substr(0, entry.find(':')));
        }
        return spells;
    }

    // Two passes, heroes first and then bots. An entry that has both behaviours is visited twice,
    // once with each record.
    static void forEachHero(const std::function<void(const std::string&, const engine::Value&)>& visit) {
        forEach("Hero", visit);
        forEach("Bot", visit);
    }

    static inline engine::Value entries;
    static inline engine::Value sounds;
    static inline engine::Value voices;  // the spoken lines
    static inline std::string stringsText;
};

TEST_F(GameContent, LoadsThroughTheGameLoadersWithoutAWarning) {
    std::vector<std::string> lines;
    // The reset, the level and the output must all be in place before the load below, since only
    // lines written after this point are captured.
    Debug::reset();
    Debug::logLevel(Debug::LOG_LEVEL_IMPORTANT | Debug::LOG_LEVEL_CRITICAL);
    // Each line arrives as a view and is copied into a string of its own, so it can still be
    // printed after the call that logged it has ended.
    Debug::setOutput([&lines](std::string_view line) { lines.emplace_back(line); });

    std::string error;
    auto content = BattleContent::load(BattleContent::defaultDirectory(), error);
    // This one has to stop the test, because the loops below dereference content. The later checks
    // use EXPECT, so one run reports as much as it can.
    ASSERT_TRUE(content) << error;
    std::vector<std::string> problems;
    forEachHero([&](const std::string& typeId, const engine::Value&) {
        // A failed hero adds its error text and the loop goes on, so a single run lists every hero
        // that doesn't load. The levels below work the same way.
        if (!content->hero(typeId, 0, error)) problems.push_back(error);
    });
    forEach("Level", [&](const std::string& typeId, const engine::Value&) {
        if (!content->level(typeId, error)) problems.push_back(error);
    });
    // The strings are loaded while the log is still being captured, so a line logged by Text::init
    // fails the test just as a thrown exception does.
    EXPECT_NO_THROW(Text::init(stringsText, Text::en_US));
    Debug::reset();
    EXPECT_TRUE(problems.empty()) << joined(problems);
    EXPECT_TRUE(lines.empty()) << joined(lines);
}

// Walks the references from one entry to another and collects every broken one before the single
// check at the end, so all of them appear in one run.
TEST_F(GameContent, EveryTypeItNamesExists) {
    std::vector<std::string> problems;
    // Checks the kind as well as the id: a skill id given where a gem is expected is reported with
    // the same message as an id that doesn't exist.
    auto need = [&](const std::string& owner, const std::string& typeId, std::string_view behavior) {
        if (!has(typeId, behavior)) problems.push_back(owner + " names \"" + typeId + "\", which has no " + std::string(behavior));
    };
    // These six gem types must exist whether or not a level lists them.
    for (const char* colour : {"block-water", "block-earth", "block-fire", "block-air", "block-void", "block-swords"})
        need("the board", colour, "Block");
    forEach("Level", [&](const std::string& id, const engine::Value& level) {
        const engine::Value gems = level.get("defaultUnitsList");
        // A level needs at least one gem, so a missing, non-array or empty list is a problem in
        // itself; the loop below would find nothing wrong with an empty one.
        if (!gems.isArray() || gems.size() == 0) problems.push_back(id + " has no gem list");
        for (std::size_t i = 0; i < gems.size(); ++i) need(id, gems.at(i).get("type").toText(), "Block");
        const engine::Value skills = level.get("enviromentSkills");
        for (std::size_t i = 0; i < skills.size(); ++i) need(id, skills.at(i).toText(), "Skill");
        const engine::Value slots = level.get("heroPerPlayer");
        for (const auto& slot : keysOf(slots)) {
            const std::string hero = slots.get(slot).toText();
            // A slot may hold a hero or a bot. The need helper tests for one behaviour only, so
            // both are asked here and a problem is added only when neither is there.
            if (!has(hero, "Hero") && !has(hero, "Bot")) problems.push_back(id + " names the hero " + hero);
        }
    });
    forEachHero([&](const std::string& id, const engine::Value& hero) {
        for (const auto& spell : heroSpells(hero)) need(id, spell, "Skill");
        // The list name serves as the field to read and also picks the behaviour to look for. It
        // is turned into a std::string for that test because comparing two char pointers would
        // compare addresses, not text.
        for (const char* list : {"skins", "auras"}) {
            const engine::Value names = hero.get(list);
            for (std::size_t i = 0; i < names.size(); ++i)
                need(id, names.at(i).toText(), std::string(list) == "skins" ? "Skin" : "Aura");
        }
        const engine::Value elements = hero.get("elements");
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (!MANA.contains(elements.at(i).toText())) problems.push_back(id + " has the element " + elements.at(i).toText());
        if (hero.get("health").toNumber() <= 0) problems.push_back(id + " has no health");
    });
    forEach("Skill", [&](const std::string& id, const engine::Value& skill) {
        // Each cost entry must name one of the five mana types and ask for more than zero, so fire
        // with a value of 0 is reported. A skill with an empty cost list passes.
        const engine::Value cost = skill.get("cost");
        for (std::size_t i = 0; i < cost.size(); ++i)
            if (!MANA.contains(cost.at(i).get("type").toText()) || cost.at(i).get("value").toNumber() <= 0)
                problems.push_back(id + " has an unusable cost entry " + engine::Json::stringify(cost.at(i)));
    });
    // The gem type ids that actions and board rules create.
    auto gemsMade = [&](const std::string& id, const engine::Value& record) {
        const engine::Value outcome = outcomeOf(record);
        for (std::size_t i = 0; i < outcome.size(); ++i) {
            const engine::Value actions = outcome.at(i).get("actions");
            for (std::size_t j = 0; j < actions.size(); ++j) {
                const std::string name = actions.at(j).get("actionName").toText();
                const engine::Value params = actions.at(j).get("actionParams");
                // For this action every parameter value is taken as a gem id, whatever its key. A
                // parameter of another kind added to it would be reported here as a missing Block.
                if (name == ActionNames::ACTION_CHANGE_BLOCK)
                    for (const auto& key : keysOf(params)) need(id, params.get(key).toText(), "Block");
                // Read for every action, whatever its name, so a new action that uses this
                // parameter is covered without a change here.
                if (params.get("newBlockType").isString()) need(id, params.get("newBlockType").toText(), "Block");
                if (name == ActionNames::ACTION_MERGE_TO_ONE) need(id, params.get("type").toText(), "Block");
                // Here the content gives only the end of the gem id: "water" is looked up as
                // "block-water". The word "affinity" is let through without a lookup, as it would
                // otherwise be searched for as "block-affinity".
                if (params.get("typeTo").isString() && params.get("typeTo").toText() != "affinity")
                    need(id, "block-" + params.get("typeTo").toText(), "Block");
            }
        }
    };
    forEach("Skill", gemsMade);
    forEach("Config", [&](const std::string& id, const engine::Value& config) {
        // Both battle modes must point to an entry with the Level behaviour.
        need(id, config.get("multiplayerLevel-time").toText(), "Level");
        need(id, config.get("multiplayerLevel-moves").toText(), "Level");
    });
    // The fixed defaults of the preparation screen.
    need("the configuration", "hero-ki-player", "Hero");
    need("the configuration", "aura-ConcentrationAura", "Aura");
    // These ids are looked up exactly as written, without the "hero-" prefix used above.
    for (const char* mode : {"emily", "ki", "mudruk", "padrya", "phasmus", "knight", "sol", "spark", "susurra", "tarkin"})
        need("the battle screen", mode, "Hero");
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

// Checks both directions: each action the content names must be known, and each action the factory
// knows must be in a hero's spell or in the list of exceptions below.
TEST_F(GameContent, EveryActionIsKnownAndTheHeroesUseThemAll) {
    // The list comes from the factory itself, so an action added there fails this test until a
    // hero's spell uses it or it is entered as an exception.
    const auto known = SkillActionFactory::actionNames();
    std::set<std::string> used;
    std::vector<std::string> problems;
    // The boardRule flag loosens two things: the record may have no outcome, and it may name
    // ACTION_CHANGE_BLOCK even when the factory's list doesn't have it.
    auto check = [&](const std::string& id, const engine::Value& record, bool boardRule) {
        const engine::Value outcome = outcomeOf(record);
        if (outcome.size() == 0 && !boardRule) problems.push_back(id + " has no outcome");
        for (std::size_t i = 0; i < outcome.size(); ++i) {
            const engine::Value actions = outcome.at(i).get("actions");
            for (std::size_t j = 0; j < actions.size(); ++j) {
                const std::string name = actions.at(j).get("actionName").toText();
                const bool ok = std::find(known.begin(), known.end(), name) != known.end() ||
                                (boardRule && name == ActionNames::ACTION_CHANGE_BLOCK);
                if (!ok) problems.push_back(id + " names the unknown action " + name);
            }
        }
    };
    forEach("Skill", [&](const std::string& id, const engine::Value& skill) {
        const std::string useType = skill.get("useType").toText();
        // Only environment and swap skills count as board rules. A skill with another use type
        // must have an outcome made of actions the factory knows.
        check(id, skill, useType == "environment" || useType == "swap");
        // A passive acts as the battle is set up, on nobody's turn: a row built then would be
        // matched before the first move and paid to whoever moves first.
        if (useType != "passive") return;
        const engine::Value outcome = outcomeOf(skill);
        for (std::size_t i = 0; i < outcome.size(); ++i) {
            const engine::Value actions = outcome.at(i).get("actions");
            for (std::size_t j = 0; j < actions.size(); ++j)
                if (actions.at(j).get("actionName").toText() == ActionNames::ACTION_REARRANGE_TO_MATCHES)
                    problems.push_back(id + " is a passive that builds rows");
        }
    });
    // Auras and potions are held to the strict form: an outcome is required and the block change
    // is not excused.
    forEach("Aura", [&](const std::string& id, const engine::Value& aura) { check(id, aura, false); });
    forEach("Potion", [&](const std::string& id, const engine::Value& potion) { check(id, potion, false); });
    // Only Hero records count towards use, so an action found only in a bot's spells is still
    // reported as unused.
    forEach("Hero", [&](const std::string&, const engine::Value& hero) {
        for (const auto& spell : heroSpells(hero))
            forEach("Skill", [&](const std::string& id, const engine::Value& skill) {
                // Picks the hero's spell out of all skills by id. A spell without a Skill entry
                // simply adds nothing here; the test of named types is the one that reports it.
                if (id != spell) return;
                const engine::Value outcome = outcomeOf(skill);
                for (std::size_t i = 0; i < outcome.size(); ++i) {
                    const engine::Value actions = outcome.at(i).get("actions");
                    for (std::size_t j = 0; j < actions.size(); ++j) used.insert(actions.at(j).get("actionName").toText());
                }
            });
    });
    // No hero takes it yet: which one does, and how many rows it builds, is a matter of
    // balance. A spell may (the two-device runs of a spell that casts it agree); a passive may
    // not (above).
    const std::set<std::string_view> unused = {ActionNames::ACTION_REARRANGE_TO_MATCHES};
    // The set of used names holds std::string and has no lookup by view, so the name is converted
    // first. The exceptions are held as views and can be asked directly.
    for (const auto name : known)
        if (!used.contains(std::string(name)) && !unused.contains(name)) problems.push_back("no hero uses " + std::string(name));
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

TEST_F(GameContent, EveryStringKeyItUsesHasAText) {
    // Each test that looks up texts loads them itself, so it can run alone or in any order.
    Text::init(stringsText, Text::en_US);
    // Starts with the keys named in code; the loops below add those from the content. Being a set,
    // it looks up a key shared by many entries once and reports it once.
    std::set<std::string> keys = {std::string(MinigameManager::TUTORIAL_NO_MORE_MOVES_KEY), std::string(Player::SPELL_IMMUNE_KEY),
                                  std::string(EngineSpecialSwap::CLEAR_BOARD_TEXT_KEY), std::string(EngineSpecialSwap::CROSS_TEXT_KEY),
                                  "GAME-OPPONENTS-TURN", "GAME-YOUR-TURN", "GAME-YOU-WON", "GAME-YOU-LOST", "BUTTON-CONCEDE-MATCH"};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const engine::Value entry = entries.at(i);
        // These fields sit on the entry itself, outside its behaviours, so entries of every kind
        // are covered. A field that is absent is skipped, not reported.
        for (const char* key : {"name", "longName", "description", "longDescription"})
            if (entry.has(key)) keys.insert(entry.get(key).toText());
    }
    forEachHero([&](const std::string&, const engine::Value& hero) {
        for (const char* key : {"avatarName", "skinName"})
            if (hero.has(key)) keys.insert(hero.get(key).toText());
        const engine::Value emotions = hero.get("emotions");
        for (const auto& emotion : keysOf(emotions)) {
            const engine::Value messages = emotions.get(emotion).get("messages");
            for (std::size_t i = 0; i < messages.size(); ++i) keys.insert(messages.at(i).toText());
        }
    });
    forEach("Skill", [&](const std::string&, const engine::Value& skill) {
        const engine::Value outcome = outcomeOf(skill);
        for (std::size_t i = 0; i < outcome.size(); ++i) {
            const engine::Value icon = outcome.at(i).get("iconData");
            // An outcome may come without icon data. Once it has some, both the title and the
            // message are collected and must have a text.
            if (!icon.isObject()) continue;
            keys.insert(icon.get("titleId").toText());
            keys.insert(icon.get("messageId").toText());
        }
    });
    forEach("Config", [&](const std::string&, const engine::Value& config) {
        const engine::Value tips = config.get("defaultTips");
        for (std::size_t i = 0; i < tips.size(); ++i) keys.insert(tips.at(i).toText());
    });
    forEach("Rank", [&](const std::string&, const engine::Value& rank) {
        const engine::Value table = rank.get("leagueTable");
        // The table is an object, so its keys are walked; only the name inside each row is a
        // string key.
        for (const auto& wins : keysOf(table)) keys.insert(table.get(wins).get("name").toText());
    });
    forEach("Level", [&](const std::string&, const engine::Value& level) {
        const engine::Value names = level.get("namePerPlayer");
        for (const auto& slot : keysOf(names)) keys.insert(names.get(slot).toText());
    });
    std::vector<std::string> missing;
    for (const auto& key : keys)
        if (!Text::byKey(key, {}, true)) missing.push_back(key);
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_F(GameContent, EveryPlayerPropertyTheBattleCanShowHasItsTooltip) {
    Text::init(stringsText, Text::en_US);
    // The battle's own properties, and every property the content's actions can write.
    std::set<std::string> properties = {
        std::string(PlayerPropertyNames::CURSE),        std::string(PlayerPropertyNames::SHADOW_CURSE),
        std::string(PlayerPropertyNames::FROZEN),       std::string(PlayerPropertyNames::BLADE_POISON),
        std::string(PlayerPropertyNames::HEAT),         std::string(PlayerPropertyNames::TRAP)};
    auto visit = [&](const std::string&, const engine::Value& record) {
        const engine::Value outcome = outcomeOf(record);
        for (std::size_t i = 0; i < outcome.size(); ++i) {
            const engine::Value actions = outcome.at(i).get("actions");
            for (std::size_t j = 0; j < actions.size(); ++j) {
                const std::string name = actions.at(j).get("actionName").toText();
                const engine::Value params = actions.at(j).get("actionParams");
                // For these two actions the "type" parameter is the name of the player property
                // they write, so it is collected as it stands.
                if (name == "ACTION_CHANGE_PLAYER_PROPERTY" || name == "ACTION_CHANGE_PLAYER_PROPERTY_BASED_ON_HP")
                    properties.insert(params.get("type").toText());
                // When the parameter is left out, the property counted is BLADE_POISON, so content
                // that relies on the default is still checked for a tooltip.
                if (name == "SET_PLAYER_PROPERTY_BY_MATCH")
                    properties.insert(params.has("playerPropertyName") ? params.get("playerPropertyName").toText()
                                                                       : std::string(PlayerPropertyNames::BLADE_POISON));
                // This action adds one property per mana type, five in all, from "air-value" to
                // "water-value".
                if (name == "ACTION_SET_PLAYER_PROPERTY_BY_MANA_LEVEL")
                    for (const auto& mana : MANA) properties.insert(mana + "-value");
            }
        }
    };
    forEach("Skill", visit);
    forEach("Aura", visit);
    forEach("Potion", visit);
    std::vector<std::string> missing;
    // Each property needs two texts: "fire-value" needs both "fire-value-name" and
    // "fire-value-desc". They are looked up separately, so the report says which half is missing.
    for (const auto& property : properties)
        for (const char* suffix : {"-name", "-desc"})
            if (!Text::byKey(property + suffix, {}, true)) missing.push_back(property + suffix);
    EXPECT_TRUE(missing.empty()) << joined(missing);
}

TEST_F(GameContent, EverySoundItPlaysHasARecipe) {
    std::set<std::string> names;
    // Gathers every string at any depth of arrays and objects and ignores other kinds of value. It
    // is declared as a std::function because it calls itself through the captured name, which an
    // auto variable could not do in its own initializer.
    std::function<void(const engine::Value&)> collect = [&](const engine::Value& value) {
        if (value.isString()) names.insert(value.toText());
        // The array test is part of the loop condition, so strings and objects are never walked by
        // index.
        for (std::size_t i = 0; value.isArray() && i < value.size(); ++i) collect(value.at(i));
        if (value.isObject())
            for (const auto& key : keysOf(value)) collect(value.get(key));
    };
    forEachHero([&](const std::string&, const engine::Value& hero) {
        // The whole sounds record is searched, whatever its shape, so each string put in it counts
        // as a sound name and needs a recipe.
        collect(hero.get("sounds"));
        const engine::Value emotions = hero.get("emotions");
        for (const auto& emotion : keysOf(emotions)) collect(emotions.get(emotion).get("sounds"));
    });
    // Ability records also hold strings that aren't sounds, so named fields are read here instead
    // of collecting everything.
    auto abilitySounds = [&](const std::string&, const engine::Value& record) {
        const engine::Value outcome = outcomeOf(record);
        for (std::size_t i = 0; i < outcome.size(); ++i) {
            for (const char* key : {"castSound", "triggerSound", "removeSound"})
                if (outcome.at(i).has(key)) names.insert(outcome.at(i).get(key).toText());
            const engine::Value actions = outcome.at(i).get("actions");
            for (std::size_t j = 0; j < actions.size(); ++j) {
                if (actions.at(j).has("sound")) names.insert(actions.at(j).get("sound").toText());
                // A "sound" may stand on the action itself or among its parameters; both places
                // are read, and the set removes repeats.
                for (const char* key : {"sound", "activateSound", "impactSound"})
                    if (actions.at(j).get("actionParams").has(key)) names.insert(actions.at(j).get("actionParams").get(key).toText());
            }
        }
    };
    forEach("Skill", abilitySounds);
    forEach("Aura", abilitySounds);
    forEach("Potion", abilitySounds);
    std::vector<std::string> problems;
    for (const auto& name : names) {
        // One match is enough, in the effects or in the spoken lines.
        if (!sounds.has(name) && !voices.has(name)) problems.push_back("no recipe for " + name);
        // The empty name is tested on its own because all_of is true for an empty range. The cast
        // is needed since isalnum is undefined for negative char values. So "hit_01-a" passes and
        // "hit 01" does not; a bad name without a recipe is listed twice.
        if (name.empty() || !std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }))
            problems.push_back("unusable sound name \"" + name + "\"");
    }
    // Without this check, content in which no sound was found at all would pass, as the loop above
    // would have nothing to report.
    EXPECT_FALSE(names.empty());
    EXPECT_TRUE(problems.empty()) << joined(problems);
}

}  // namespace
}  // namespace vortalis::runner
