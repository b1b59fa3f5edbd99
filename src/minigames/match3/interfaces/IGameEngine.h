#pragma once

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObjectContainer.h"
#include "engine/events/EventDispatcher.h"
#include "minigames/match3/interfaces/Match3Types.h"

namespace vortalis {

class IEngineSettings;

// The board engine. It acts only when asked and reports on its own event dispatcher (see
// EngineEventDispatcher for the dispatch rules the move sequence relies on).
class IGameEngine {
public:
    virtual ~IGameEngine() = default;

    // Initialises the display manager and the input controller held in the settings.
    virtual void init() = 0;
    // Starts the initial fill; "boardFillComplete" follows when its drop has ended.
    virtual void fillBoard() = 0;
    // Destroys the groups; the list given is changed (observers add groups, bad groups go).
    virtual void destroyBlocks(GroupList& blocks, bool destroyByMatch = false) = 0;
    // Cleans the settings record (and through it every component) and drops the dispatcher.
    virtual void clean() = 0;
    virtual void swapBlocks(const BlockList& blocksToSwap, bool returnToPreviousPosition = false,
                            bool checkMatch = true, double time = std::numeric_limits<double>::quiet_NaN()) = 0;
    // Puts a new gem of the type into the cell of `toReplace` and returns it. The new gem takes
    // the old one's entry in the logic manager's gem list (at the list's end, where a new gem
    // always goes): no search reads the replaced gem again. Its display and pool are the
    // caller's.
    virtual BlockPtr replaceBlock(const BlockPtr& toReplace, const std::string& newBlock,
                                  const std::vector<std::string>* newBlockProperties = nullptr,
                                  bool copyType = false, bool makeActive = true) = 0;
    virtual IEngineSettings* engineSettings() const = 0;
    // Stores the record and sets its engine to this engine. Give it before installing any
    // component: installing a component hands it the record's current engine.
    virtual void setEngineSettings(std::shared_ptr<IEngineSettings> settings) = 0;
    // The engine holds no layer of its own: always nullptr.
    virtual engine::DisplayObjectContainer* layer() const = 0;
    // nullptr after clean.
    virtual const std::shared_ptr<engine::EventDispatcher>& eventDispatcher() const = 0;
    virtual bool validateAfterLastAnimation() = 0;
    virtual bool hasAvailableMoves() = 0;
    // The gem of the group that was placed in its cell last; nullptr for an empty group.
    virtual BlockPtr findLatesMoved(const BlockList& group) const = 0;
    virtual bool boardFullNoGroups() = 0;
};

}  // namespace vortalis
