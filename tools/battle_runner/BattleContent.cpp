/*
 * Reads a folder's descriptions into a private store and hands out checked heroes and levels from
 * it. Control starts in load, which validates the JSON, fills the store and sorts the type ids by
 * behaviour. install then points the process-wide lookups and the gem factory at that store, while
 * hero, equip and level query the store directly and need no install. Failures come back as an
 * empty result or false plus a message, with exceptions from the store's set-up and the level
 * parser caught on the way. The shared state is one global pointer to the content installed last
 * and a per-content cache of parsed levels.
 */
#include "BattleContent.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <iterator>

#include "engine/core/Json.h"
#include "minigames/common/abilities/SkillSetup.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/BlockBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"

namespace vortalis::runner {

namespace {

constexpr const char* DESCRIPTIONS_FILE = "descriptions.json";

// Binary mode keeps the bytes as they are on disk. An empty file gives an empty string, not
// nullopt, so it still reaches the parser.
std::optional<std::string> readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Joins ids for error messages: "a" and "b" become "a, b", and an empty list reads "none".
std::string listOf(const std::vector<std::string>& ids) {
    std::string text;
    for (const auto& id : ids) text += (text.empty() ? "" : ", ") + id;
    return text.empty() ? "none" : text;
}

// The "Block" behaviour record of a gem type, as the gem factory reads it; undefined without one.
engine::Value blockBehaviorOf(const ResourceManager& store, std::string_view typeId) {
    auto description = store.getResourceDescriptionByTypeId(typeId);
    const BlockBehavior* behavior = description ? description->blockBehavior().get() : nullptr;
    // An unknown type id and a type without the behaviour end alike, so level() covers both with
    // one isObject() test.
    return behavior ? behavior->gemRecord() : engine::Value();
}

}  // namespace

std::string BattleContent::defaultDirectory() { return VORTALIS_CONTENT_DIR; }

std::string BattleContent::fixtureDirectory() { return VORTALIS_BATTLE_FIXTURES; }

namespace {
// The content whose store the gem factory's source reads, so that its end takes the source down
// with it: a source left behind would read a store already gone.
const BattleContent* g_installed = nullptr;
}  // namespace

BattleContent::~BattleContent() {
    // If A is installed and then B, destroying A must leave B's source in place, so just the
    // content installed last clears it.
    if (g_installed != this) return;
    // Done in the destructor's body because _store is destroyed after it, and the source holds a
    // raw pointer to that store.
    BlockDataFactory::setBehaviorSource({});
    g_installed = nullptr;
}

std::unique_ptr<BattleContent> BattleContent::load(const std::string& directory, std::string& error) {
    // The constructor is private, which rules out make_unique. An early return below destroys the
    // half-built content, and its destructor does nothing as it was never installed.
    std::unique_ptr<BattleContent> content(new BattleContent());
    content->_directory = directory;
    const std::string path = directory + "/" + DESCRIPTIONS_FILE;
    const auto text = readFile(path);
    if (!text) {
        error = path + ": cannot be read";
        return nullptr;
    }
    const auto parsed = engine::Json::parse(*text);
    if (!parsed.ok()) {
        error = path + ": " + parsed.error;
        return nullptr;
    }
    if (!parsed.value.isArray()) {
        error = path + ": the descriptions are not a list";
        return nullptr;
    }
    // Every entry is checked before the store sees the text, and fileOrder later reads each
    // "typeId" as a string relying on this. The number in the message counts from 0.
    for (std::size_t i = 0; i < parsed.value.size(); ++i) {
        const engine::Value entry = parsed.value.at(i);
        if (!entry.isObject() || !entry.get("typeId").isString() || entry.get("typeId").string().empty()) {
            error = path + ": entry " + std::to_string(i) + " has no type id";
            return nullptr;
        }
    }
    try {
        // The reporter and the store are given the address of _bus. The class declares _bus before
        // both, so it is destroyed after them; keep that order of members.
        content->_reporter = std::make_shared<DataEventsReporter>(&content->_bus);
        content->_store = std::make_unique<ResourceManager>(content->_reporter);
        content->_store->eventDispatcher(&content->_bus);
        content->_store->initWithData(*text);
    } catch (const std::exception& failure) {
        error = path + ": " + failure.what();
        return nullptr;
    }
    for (const auto& description : content->_store->getAllDescriptions()) {
        // The three tests are independent: a description with several of these behaviours lands in
        // several lists.
        if (description->heroBehavior()) content->_heroIds.push_back(description->typeId());
        if (description->levelBehavior()) content->_levelIds.push_back(description->typeId());
        if (description->potionBehavior()) content->_potionIds.push_back(description->typeId());
    }
    // The descriptions file's own order names "the first" hero and level.
    auto fileOrder = [&](std::vector<std::string>& ids) {
        // Walks the file and keeps the ids that are in the list, each once at its first place.
        // With the file order h2, l1, h1, h2 and the ids h1, h2, the result is h2, h1.
        std::vector<std::string> ordered;
        for (std::size_t i = 0; i < parsed.value.size(); ++i) {
            const std::string id = parsed.value.at(i).get("typeId").string();
            if (std::find(ids.begin(), ids.end(), id) != ids.end() &&
                std::find(ordered.begin(), ordered.end(), id) == ordered.end())
                ordered.push_back(id);
        }
        ids = std::move(ordered);
    };
    fileOrder(content->_heroIds);
    fileOrder(content->_levelIds);
    fileOrder(content->_potionIds);
    return content;
}

void BattleContent::install() const {
    // The battle's lookups ask the process-wide store and configuration: a store made and
    // dropped since (a test's, a game scene's) leaves none of them behind, so they come back here.
    ResourceManager* store = _store.get();
    store->makeCurrent();
    // The lambda captures the store's bare pointer and does not keep it alive; the destructor
    // withdraws the source in time.
    BlockDataFactory::setBehaviorSource([store](std::string_view typeId) { return blockBehaviorOf(*store, typeId); });
    g_installed = this;
}

std::optional<BattleContent::Hero> BattleContent::hero(const std::string& typeId, int index, std::string& error) const {
    std::string id = typeId;
    if (id.empty()) {
        // The index matters only for an empty id. It counts from 0 and the message from 1: index 1
        // with a single hero fails as "no hero 2".
        if (static_cast<int>(_heroIds.size()) <= index) {
            error = _directory + "/" + DESCRIPTIONS_FILE + ": no hero " + std::to_string(index + 1) +
                    " (heroes: " + listOf(_heroIds) + ")";
            return std::nullopt;
        }
        id = _heroIds[static_cast<std::size_t>(index)];
    }
    auto description = _store->getResourceDescriptionByTypeId(id);
    if (!description || !description->heroBehavior()) {
        error = _directory + "/" + DESCRIPTIONS_FILE + ": no hero \"" + id + "\" (heroes: " + listOf(_heroIds) + ")";
        return std::nullopt;
    }
    if (description->heroBehavior()->health() <= 0) {
        error = _directory + "/" + DESCRIPTIONS_FILE + ": hero \"" + id + "\" has no health";
        return std::nullopt;
    }
    // Aura and potions start empty; equip fills them in.
    return Hero{id, description->heroBehavior(), {}, {}};
}

BattleContent::Choices BattleContent::choicesOf(const engine::Value& gameData) {
    Choices choices;
    const engine::Value aura = gameData.get("aura");
    choices.aura = aura.isString() && !aura.string().empty() ? aura.string() : std::string("none");
    // An empty list that is present differs from nullopt: equip reads the first as no potions and
    // the second as all potions of the descriptions.
    choices.potions.emplace();
    const engine::Value potions = gameData.get("potions");
    // Anything but an array leaves the list empty, and entries past the eighth are dropped. An
    // entry that is no string becomes "" in its place, so later potions keep their slots.
    for (std::size_t k = 0; potions.isArray() && k < potions.size() && k < POTION_SLOTS; ++k)
        choices.potions->push_back(potions.at(k).isString() ? potions.at(k).string() : std::string());
    return choices;
}

bool BattleContent::equip(Hero& hero, const std::optional<std::string>& aura,
                          const std::optional<std::vector<std::string>>& potions, std::string& error) const {
    const std::string descriptions = _directory + "/" + DESCRIPTIONS_FILE;
    // Clearing first lets a hero be equipped again without keeping its former aura. The hero is
    // changed before the names are checked, so after a false return it holds the rejected choice.
    hero.aura.clear();
    if (aura) {
        if (*aura != "none") hero.aura = *aura;
    } else if (hero.behavior && hero.behavior->auras().isArray() && hero.behavior->auras().size() > 0) {
        hero.aura = hero.behavior->auras().at(0).toText();
    }
    if (!hero.aura.empty()) {
        auto description = _store->getResourceDescriptionByTypeId(hero.aura);
        if (!description || !description->auraBehavior()) {
            error = descriptions + ": hero \"" + hero.typeId + "\" takes the aura \"" + hero.aura + "\", which is no aura";
            return false;
        }
    }
    hero.potions = potions ? *potions : _potionIds;
    for (const std::string& potion : hero.potions) {
        // Empty slots pass unchecked but stay in the list, since a potion's position is its slot.
        if (potion.empty() || potion == SkillSetup::NO_POTION) continue;
        auto description = _store->getResourceDescriptionByTypeId(potion);
        if (!description || !description->potionBehavior()) {
            error = descriptions + ": hero \"" + hero.typeId + "\" takes the potion \"" + potion +
                    "\", which is no potion (potions: " + listOf(_potionIds) + ")";
            return false;
        }
    }
    return true;
}

std::optional<BattleContent::Level> BattleContent::level(const std::string& typeId, std::string& error) const {
    const std::string descriptions = _directory + "/" + DESCRIPTIONS_FILE;
    std::string id = typeId;
    if (id.empty()) {
        if (_levelIds.empty()) {
            error = descriptions + ": no level";
            return std::nullopt;
        }
        id = _levelIds.front();
    }
    // Only levels that passed every check below are cached, so a failed request is tried afresh
    // next time. The returned copies share the behaviour and the document through their pointers.
    if (const auto known = _levels.find(id); known != _levels.end()) return known->second;
    auto description = _store->getResourceDescriptionByTypeId(id);
    if (!description || !description->levelBehavior()) {
        error = descriptions + ": no level \"" + id + "\" (levels: " + listOf(_levelIds) + ")";
        return std::nullopt;
    }
    Level level{id, description->levelBehavior(), {}, {}, {}};
    const engine::Value& gems = level.behavior->blocksList();
    if (!gems.isArray() || gems.size() == 0) {
        error = descriptions + ": level \"" + id + "\" has no gem list";
        return std::nullopt;
    }
    // Checking each gem here reports a missing behaviour by level and gem name, before a battle is
    // built on the list.
    for (std::size_t i = 0; i < gems.size(); ++i) {
        const std::string gem = gems.at(i).get("type").toText();
        if (!blockBehaviorOf(*_store, gem).isObject()) {
            error = descriptions + ": level \"" + id + "\" names the gem \"" + gem + "\", which has no Block behaviour";
            return std::nullopt;
        }
    }
    const std::string name = level.behavior->levelXML() + ".xml";
    // The content's own folder comes first, so its level file wins over the game's file of the
    // same name.
    for (const std::string& folder : {_directory + "/levels/", std::string(VORTALIS_CONTENT_DIR) + "/levels/"}) {
        if (auto text = readFile(folder + name)) {
            level.levelXml = std::move(*text);
            level.levelPath = folder + name;
            break;
        }
    }
    // The path, not the text, tells whether a file was found: an empty file counts as found and
    // goes on to the parser.
    if (level.levelPath.empty()) {
        error = descriptions + ": level \"" + id + "\" names the level file \"" + name + "\", which is in neither " +
                _directory + "/levels/ nor the game's content/levels/";
        return std::nullopt;
    }
    try {
        level.document = LevelParser::loadDocument(level.levelXml, level.levelPath);
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    _levels.emplace(id, level);
    return level;
}

}  // namespace vortalis::runner
