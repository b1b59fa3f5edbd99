#pragma once

#include <memory>
#include <vector>

namespace vortalis {

class IBlock;
class Node;
class Path;
class Area;

// The words of the board: a gem, an ordered list of gems (a group or any gem list) and an
// ordered list of groups. Gems are shared: tweens, delayed calls and events may hold a gem
// that has already left the board.
using BlockPtr = std::shared_ptr<IBlock>;
using BlockList = std::vector<BlockPtr>;
using GroupList = std::vector<BlockList>;

// Cells, edges and areas belong to the settings record's lists for the whole battle.
using NodePtr = std::shared_ptr<Node>;
using NodeList = std::vector<NodePtr>;
using PathPtr = std::shared_ptr<Path>;
using AreaPtr = std::shared_ptr<Area>;

}  // namespace vortalis
