#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "minigames/match3/interfaces/IBlockFactory.h"
#include "minigames/match3/managers/objects/GemPartsPool.h"

namespace vortalis {

// The shared state of the gem factories: the registered types, the probability table, the
// board's seeded generator. The battle uses AtlasBlockFactory.
class BlockFactory : public IBlockFactory {
public:
    BlockFactory();

    bool registerType(std::string_view typeId, double probability) override;
    bool registerTypeByData(const std::shared_ptr<BlockData>& data) override;
    void registerCustomPropabilityTable(std::shared_ptr<ProbabilityTable> table) override;
    std::vector<std::string> registeredTypes() const override { return _typeList; }
    void initializeBlockPool() override {}
    void returnBlockToPool(const BlockPtr&) override {}
    void clean() override;
    void disableRollover() override { _rollover = true; }
    void enableRollover() override { _rollover = false; }
    void replaceTypeInProbabilityTable(std::string_view from, std::string_view to) override;
    void normalizeProbTable() override;
    std::string drwaType() override;
    const std::shared_ptr<Random>& randomGenerator() const override { return _randomGenerator; }
    void setRandomGenerator(std::shared_ptr<Random> generator) override { _randomGenerator = std::move(generator); }
    const std::shared_ptr<ProbabilityTable>& probabilityTable() const override { return _probabilityTable; }
    void setEngineSettings(IEngineSettings* settings) override { _settings = settings; }

    // The record registered under the type id, or nullptr.
    std::shared_ptr<BlockData> registeredData(std::string_view typeId) const;
    // A record of the type for one gem, its own: a copy (parameters deep-copied) of the type's
    // record as the game data describes it, built once per type on first use (the registered
    // record, which may carry a level's weight, when the game data has no gem behaviour for
    // it); nullptr for a type never registered. Building a record from the game data costs a
    // dozen allocations and lookups; a gem is made for every refilled cell.
    std::shared_ptr<BlockData> gemRecord(std::string_view typeId);
    // The distinct match types of the types the probability table draws, in table order.
    std::vector<std::string> drawnMatchTypes() const;
    // After normalizeProbTable: throws LevelError, naming the source, unless the table draws
    // at least two match types. With one, every gem a fill draws lines up with its neighbours
    // and the cascade never ends; with none, the board cannot be filled.
    void checkDrawnMatchTypes(std::string_view source) const;

protected:
    // A registered type: its record and the record gemRecord copies (built on first use; handed
    // out only to standard gems that share it while they leave it unwritten).
    struct TypeEntry {
        std::string typeId;
        std::shared_ptr<BlockData> registered;
        std::shared_ptr<const BlockData> prototype;
    };
    // The entry of the type, or nullptr. A board has a handful of types and makes a gem for every
    // refilled cell: a plain list whose ids differ in length or first letter beats a tree.
    TypeEntry* findType(std::string_view typeId);
    const TypeEntry* findType(std::string_view typeId) const;
    // The entry's prototype, built on first use.
    static const BlockData& prototypeOf(TypeEntry& entry);

    std::vector<TypeEntry> _registered;
    // The registration order.
    std::vector<std::string> _typeList;
    std::shared_ptr<ProbabilityTable> _probabilityTable;
    std::shared_ptr<Random> _randomGenerator;
    bool _rollover = false;
    IEngineSettings* _settings = nullptr;
};

// The battle's gem factory: builds each gem with its type's shared record or one of its own (see
// gemRecord and Block::markRecordShared) and its image.
class AtlasBlockFactory : public BlockFactory {
public:
    // Makes the image of a gem from its record's graphic type (the texture-frame prefix).
    using ImageSource = std::function<std::shared_ptr<engine::DisplayObject>(std::string_view graphicType)>;

    BlockPtr generateBlock(std::string_view typeId) override;
    BlockPtr generateRandomBlock() override;
    void initializeBlockPool() override { _partsPool->clear(); }
    void clean() override;
    // How many gone gems' parts wait for new gems.
    std::size_t keptParts() const { return _partsPool->keptCount(); }

    // Without a source, or when it gives nothing, a gem gets an empty container as its image,
    // so it still takes part in the board's rules.
    void setImageSource(ImageSource source) { _imageSource = std::move(source); }

private:
    ImageSource _imageSource;
    // The parts of the standard gems this factory made, once they are gone: its gems hold it
    // weakly, and a gem is never reused itself (see GemPartsPool).
    std::shared_ptr<GemPartsPool> _partsPool = std::make_shared<GemPartsPool>();
};

}  // namespace vortalis
