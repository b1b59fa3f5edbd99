/*
 * Keeps the registered gem types, draws type ids from a weighted table and builds the gems.
 * Registering a type stores its record and enters its weight in the table, if there is one. A
 * random gem is one draw from that table, whose id goes to generateBlock, which looks up the type,
 * gathers kept parts, an image and a record, and initialises the gem with them. A type must
 * therefore be registered before a gem of it is asked for.
 */
#include "minigames/match3/managers/objects/BlockFactory.h"

#include <algorithm>

#include "engine/animation/RecyclingAllocator.h"
#include "engine/display/DisplayObjectContainer.h"
#include "minigames/match3/data/BlockData.h"
#include "minigames/match3/data/BlockDataFactory.h"
#include "minigames/match3/data/LevelParser.h"
#include "minigames/match3/data/ProbabilityTable.h"
#include "minigames/match3/errors/InitializationErrors.h"
#include "minigames/match3/managers/objects/Block.h"
#include "utils/Random.h"

namespace vortalis {

BlockFactory::BlockFactory() : _probabilityTable(std::make_shared<ProbabilityTable>()) {}

// Registers nothing and says so with false: a type needs a full record, which registerTypeByData
// takes.
bool BlockFactory::registerType(std::string_view, double) { return false; }

// The length and first letter are compared before the whole id, and the empty check keeps id[0]
// from being read when both ids are empty. The result points into _registered, so a registration
// or clean can leave it dangling.
BlockFactory::TypeEntry* BlockFactory::findType(std::string_view typeId) {
    for (TypeEntry& entry : _registered) {
        const std::string& id = entry.typeId;
        if (id.size() == typeId.size() && (id.empty() || (id[0] == typeId[0] && id == typeId))) return &entry;
    }
    return nullptr;
}

const BlockFactory::TypeEntry* BlockFactory::findType(std::string_view typeId) const {
    return const_cast<BlockFactory*>(this)->findType(typeId);
}

// The first record under an id wins: a second one, like a null record, changes neither the list
// nor the weights.
bool BlockFactory::registerTypeByData(const std::shared_ptr<BlockData>& data) {
    if (!data || findType(data->typeId)) return false;
    _registered.push_back({data->typeId, data, nullptr});
    _typeList.push_back(data->typeId);
    if (_probabilityTable) _probabilityTable->addType(data->typeId, data->probability);
    return true;
}

// The old table is emptied and dropped before the new one is checked, so after a throw the factory
// has no table and drwaType returns an empty id.
void BlockFactory::registerCustomPropabilityTable(std::shared_ptr<ProbabilityTable> table) {
    if (_probabilityTable) _probabilityTable->clean();
    _probabilityTable.reset();
    if (!table || !table->validate()) throw Match3Error(InitializationErrors::PROBABILITY_TABLE_NOT_VALIDATE);
    _probabilityTable = std::move(table);
}

void BlockFactory::clean() {
    if (_probabilityTable) _probabilityTable->clean();
    _probabilityTable.reset();
    _registered.clear();
    _settings = nullptr;
}

void BlockFactory::replaceTypeInProbabilityTable(std::string_view from, std::string_view to) {
    if (_probabilityTable) _probabilityTable->renameFirstEntry(from, to);
}

void BlockFactory::normalizeProbTable() {
    if (_probabilityTable) _probabilityTable->normalize();
}

std::string BlockFactory::drwaType() {
    return _probabilityTable ? _probabilityTable->drawType(_randomGenerator.get()) : std::string();
}

std::shared_ptr<BlockData> BlockFactory::registeredData(std::string_view typeId) const {
    const TypeEntry* entry = findType(typeId);
    return entry ? entry->registered : nullptr;
}

std::shared_ptr<BlockData> BlockFactory::gemRecord(std::string_view typeId) {
    TypeEntry* entry = findType(typeId);
    return entry ? BlockDataFactory::copyBlockData(prototypeOf(*entry)) : nullptr;
}

// The fallback is a copy, so the prototype that gems share is never the registered record itself.
const BlockData& BlockFactory::prototypeOf(TypeEntry& entry) {
    if (!entry.prototype) {
        std::shared_ptr<BlockData> prototype = BlockDataFactory::buildBlockData(entry.typeId);
        if (!prototype) prototype = BlockDataFactory::copyBlockData(*entry.registered);
        entry.prototype = std::move(prototype);
    }
    return *entry.prototype;
}

// Table entries without a registered record are skipped. If types a, b and c have match types red,
// red and blue, the result is red, blue.
std::vector<std::string> BlockFactory::drawnMatchTypes() const {
    std::vector<std::string> types;
    if (!_probabilityTable) return types;
    for (const auto& entry : _probabilityTable->randomArray()) {
        const auto data = registeredData(entry.typeId);
        if (data && std::find(types.begin(), types.end(), data->matchType) == types.end()) types.push_back(data->matchType);
    }
    return types;
}

void BlockFactory::checkDrawnMatchTypes(std::string_view source) const {
    const std::vector<std::string> types = drawnMatchTypes();
    if (types.size() >= 2) return;
    std::string drawn;
    // These names serve the message alone and come from the registered weights, not from the
    // table: a and b at 1 and c at 0 give "a, b".
    for (const std::string& type : _typeList) {
        const auto data = registeredData(type);
        if (!data || data->probability <= 0) continue;
        drawn += (drawn.empty() ? "" : ", ") + type;
    }
    const std::string where = "Gem table" + (source.empty() ? std::string() : " of " + std::string(source));
    if (types.empty())
        throw LevelError(where + " refused: no gem type is drawn at random (every weight is 0), so the board cannot be filled");
    throw LevelError(where + " refused: the types drawn at random (" + drawn + ") have the one match type \"" + types.front() +
                     "\", so every fill lines up groups and the cascade never ends");
}

BlockPtr AtlasBlockFactory::generateBlock(std::string_view typeId) {
    TypeEntry* entry = findType(typeId);
    if (!entry) throw Match3Error(InitializationErrors::UNKNOWN_BLOCK_TYPE);
    // Held: the image source may be anyone's code.
    const std::shared_ptr<BlockData> registered = entry->registered;

    // target gives a pointer only when blockClass holds a plain function of this signature; a
    // lambda gives null and counts as a custom class, which gets no kept parts.
    const auto* makes = registered->blockClass.target<BlockPtr (*)()>();
    const bool standard = !registered->blockClass || (makes && *makes == &Block::createStandard);
    GemParts parts = standard ? _partsPool->take() : GemParts{};
    std::shared_ptr<engine::DisplayObject> image;
    if (_imageSource) {
        image = _imageSource(registered->graphicType);
        // Found again: the image source may have changed the registrations.
        entry = findType(typeId);
    }
    if (!image) image = parts.image ? std::move(parts.image) : engine::DisplayObjectContainer::create();
    const bool shared = standard && entry;
    std::shared_ptr<BlockData> record;
    if (shared) {
        // Called for its side effect: it fills entry->prototype, which the next statement reads.
        prototypeOf(*entry);
        // Read only while shared: the gem copies it before its first write.
        record = std::const_pointer_cast<BlockData>(entry->prototype);
    }
    else if (entry)
        record = BlockDataFactory::copyBlockData(prototypeOf(*entry));
    std::shared_ptr<Block> made;
    BlockPtr block;
    if (standard) {
        // Recycled memory: a refill makes a gem for every cell a match empties. The memory is
        // handed on only once the last weak hold on the gone gem has let go, so such a hold
        // finds its gem gone, never another in its place.
        made = engine::makeRecycledShared<Block>(std::move(parts));
        made->setPartsPool(_partsPool);
        block = made;
    } else {
        block = registered->blockClass();
    }
    // A standard gem shares its type's prototype until it writes to it; any other gem owns its
    // record. The registered one is never handed out.
    block->init(std::move(image), {0, 0}, _settings, std::move(record));
    // Must follow init, because the mark is set only on a gem that already has a record. made is
    // never null here, as shared implies standard.
    if (shared) made->markRecordShared();
    // The flag is copied at creation, so a later enableRollover or disableRollover reaches new
    // gems only.
    block->setDisableRollover(_rollover);
    return block;
}

// The pool is emptied but stays in place, so gems still alive can hand their parts to it later.
void AtlasBlockFactory::clean() {
    BlockFactory::clean();
    _partsPool->clear();
}

BlockPtr AtlasBlockFactory::generateRandomBlock() {
    // Exactly one draw per random gem: both devices of a PvP battle depend on it.
    return generateBlock(drwaType());
}

}  // namespace vortalis
