#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Point.h"
#include "minigames/match3/interfaces/IMatchingRules.h"

namespace vortalis {

// The game's rule: straight runs of at least the minimum group size in a column or a row, with
// runs that share a gem joined into one group (L, T, plus, a full 3 by 3 square). Runs side by
// side that share no gem stay apart although the flood fill joins them; a 2 by 2 square is no
// group; a gap of more than one cell height splits a run.
class VerticalAndHorizontalStrict : public IMatchingRules {
public:
    BlockList isMatchable(const BlockList& candidates, const IEngineSettings& settings) override;
    // The same rule on the candidates' cell positions alone (the root first), for searches that
    // do not hold the gems: the size of the group, 0 for none; inGroup() then marks its members
    // by candidate index.
    std::size_t groupOfPositions(const std::vector<engine::Point>& positions, int minimumSize, double maximumGap);
    const std::vector<char>& inGroup() const { return _inGroup; }

private:
    struct Line {
        int key;
        std::vector<int> members;  // candidate indexes, in candidate order
    };
    struct Run {
        std::size_t begin;  // into _runMembers
        std::size_t end;
        bool retained;
    };

    void collectLines(bool columns);
    void cutRuns(bool columns, std::size_t minimum, double maximumGap);
    bool runHolds(const Run& run, int candidate) const;
    bool runsShareGem(const Run& a, const Run& b) const;

    // Scratch kept between calls: the group search runs this rule for every gem of the board
    // after every refill, and should not allocate once warmed up.
    std::vector<engine::Point> _candidatePositions;  // of isMatchable's candidates' cells
    const std::vector<engine::Point>* _positions = nullptr;  // those of the running test
    std::vector<Line> _lines;
    std::size_t _lineCount = 0;
    std::vector<int> _runMembers;
    std::vector<Run> _runs;
    std::vector<char> _inGroup;
};

}  // namespace vortalis
