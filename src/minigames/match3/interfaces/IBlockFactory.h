#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IEngineSettings;
class ProbabilityTable;
class Random;
struct BlockData;

// Keeps the battle's gem types, their probability table and the board's seeded generator, and
// builds every gem.
class IBlockFactory {
public:
    virtual ~IBlockFactory() = default;

    // Gem classes are not registered by name in this program: always false.
    virtual bool registerType(std::string_view typeId, double probability) = 0;
    // False when the type id is registered already (the first record and weight stay).
    virtual bool registerTypeByData(const std::shared_ptr<BlockData>& data) = 0;
    // Cleans the current table, then throws "Propability table does not validate!" for a table
    // that does not validate, else takes it.
    virtual void registerCustomPropabilityTable(std::shared_ptr<ProbabilityTable> table) = 0;
    // Throws "Unknown block type in factory" for a type id never registered. Draws nothing.
    virtual BlockPtr generateBlock(std::string_view typeId) = 0;
    // Exactly one nextNumber draw of the factory's generator.
    virtual BlockPtr generateRandomBlock() = 0;
    virtual std::vector<std::string> registeredTypes() const = 0;
    virtual void initializeBlockPool() = 0;
    virtual void returnBlockToPool(const BlockPtr& block) = 0;
    virtual void clean() = 0;
    virtual void disableRollover() = 0;
    virtual void enableRollover() = 0;
    virtual void replaceTypeInProbabilityTable(std::string_view from, std::string_view to) = 0;
    virtual void normalizeProbTable() = 0;
    // A type id by one draw, without building a gem.
    virtual std::string drwaType() = 0;
    virtual const std::shared_ptr<Random>& randomGenerator() const = 0;
    virtual void setRandomGenerator(std::shared_ptr<Random> generator) = 0;

    virtual const std::shared_ptr<ProbabilityTable>& probabilityTable() const = 0;
    virtual void setEngineSettings(IEngineSettings* settings) = 0;
};

}  // namespace vortalis
