#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// One hero trial as the server describes it: a ladder of levels played in order, the last the
// boss, and whether its reward was given. The levels come as a keyed map; the chain starts at
// the first level (in the map's order) that follows none and then goes by "nextlevelid", ending
// at a level that names no next one, names one the map lacks, or names one already in the
// chain. Each level record gets "id", "boss", "complete" and "locked": the levels before the
// current one are complete (all of them once rewarded), and while not rewarded every level
// that is neither complete nor current is locked.
class TrialItem {
public:
    explicit TrialItem(const engine::Value& record);

    const std::string& id() const { return _id; }
    const std::string& name() const { return _name; }
    const std::string& description() const { return _description; }
    const std::string& heroTypeId() const { return _heroTypeId; }
    const std::string& rewardItemTypeId() const { return _rewardItemTypeId; }
    const std::string& lockItemTypeId() const { return _lockItemTypeId; }
    // The level type its battles are fought on ("level"; the server replays them there).
    const std::string& battleLevelTypeId() const { return _battleLevelTypeId; }
    const std::string& currentLevelId() const { return _currentLevelId; }
    bool rewarded() const { return _rewarded; }
    // The level records in chain order (shared: what the preparation screen lists).
    const std::vector<engine::Value>& levels() const { return _levels; }
    engine::Value level(const std::string& levelId) const;

    // A won level: complete; when it was the current level the next one becomes current, or
    // after the boss (and in a trial already rewarded) the trial counts as rewarded; the current
    // level opens.
    void winLevel(const std::string& levelId);

private:
    void buildChain(const engine::Value& levels);

    std::string _id, _name, _description, _heroTypeId, _rewardItemTypeId, _lockItemTypeId, _battleLevelTypeId,
        _currentLevelId;
    bool _rewarded = false;
    std::vector<engine::Value> _levels;
};

}  // namespace vortalis
