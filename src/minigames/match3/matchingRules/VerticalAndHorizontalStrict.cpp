/*
 * Finds straight runs among the candidates and grows one group from the runs that hold candidate
 * 0. isMatchable turns the gems into cell positions, and groupOfPositions collects and cuts the
 * columns, then the rows, and spreads from retained runs to runs sharing a gem with them. The
 * members end up marked in _inGroup, which isMatchable reads back by candidate index. The scratch
 * fields are reused from call to call, so calls on one object must not overlap, and inGroup() has
 * to be read before the next one.
 */
#include "minigames/match3/matchingRules/VerticalAndHorizontalStrict.h"

#include <algorithm>

#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

namespace {

// The cast drops the fraction, so x 40.2 and x 40.9 both give key 40 and count as one column.
int lineKey(const engine::Point& position, bool columns) { return static_cast<int>(columns ? position.x : position.y); }

int alongKey(const engine::Point& position, bool columns) { return static_cast<int>(columns ? position.y : position.x); }

}  // namespace

BlockList VerticalAndHorizontalStrict::isMatchable(const BlockList& candidates, const IEngineSettings& settings) {
    const int minimumSize = settings.minimumGroupSize();
    if (minimumSize < 0 || candidates.size() < static_cast<std::size_t>(minimumSize)) return {};
    // Every test reads the candidates' cell positions; take them once.
    _candidatePositions.clear();
    for (const auto& candidate : candidates) {
        const Node* cell = candidate->parentNode();
        // A gem without a cell still gets an entry, because index i must mean the same gem in
        // candidates, positions and _inGroup.
        _candidatePositions.push_back(cell ? cell->position() : engine::Point{});
    }
    // The row test also uses the cell height.
    const std::size_t groupSize = groupOfPositions(_candidatePositions, minimumSize, settings.blockHeight());
    if (groupSize == 0) return {};
    BlockList group;
    group.reserve(groupSize);
    // Walking the candidates rather than the runs keeps the group in candidate order and lists a
    // gem of two crossing runs once.
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (_inGroup[i]) group.push_back(candidates[i]);
    return group;
}

std::size_t VerticalAndHorizontalStrict::groupOfPositions(const std::vector<engine::Point>& positions, int minimumSize,
                                                          double maximumGap) {
    // This return leaves the marks of the previous call in _inGroup, so they describe a group only
    // after a nonzero result.
    if (minimumSize < 0 || positions.size() < static_cast<std::size_t>(minimumSize)) return 0;
    const std::size_t minimum = static_cast<std::size_t>(minimumSize);
    _positions = &positions;
    _runMembers.clear();
    _runs.clear();
    // collectLines overwrites _lines, so the columns must be cut before the rows are collected.
    // The runs of both passes pile up in _runs.
    collectLines(true);
    cutRuns(true, minimum, maximumGap);
    collectLines(false);
    cutRuns(false, minimum, maximumGap);
    _positions = nullptr;

    // Keep the runs joined to the root (candidate 0) through shared gems.
    bool added = false;
    for (auto& run : _runs) {
        run.retained = runHolds(run, 0);
        added = added || run.retained;
    }
    // Repeats until a pass adds nothing, since a run may be reached only through one later in the
    // list. With column {0,1,2}, column {4,5,6} and row {2,3,4} stored in that order, the first
    // pass joins the row through gem 2 and the second joins the other column through gem 4.
    while (added) {
        added = false;
        for (auto& run : _runs) {
            if (run.retained) continue;
            for (const auto& other : _runs) {
                if (other.retained && runsShareGem(run, other)) {
                    run.retained = true;
                    added = true;
                    break;
                }
            }
        }
    }

    _inGroup.assign(positions.size(), 0);
    std::size_t groupSize = 0;
    for (const auto& run : _runs) {
        if (!run.retained) continue;
        for (std::size_t i = run.begin; i < run.end; ++i) {
            char& member = _inGroup[static_cast<std::size_t>(_runMembers[i])];
            // A gem where two runs cross is counted once: a column of 3 and a row of 3 sharing a
            // corner give 5.
            if (!member) ++groupSize;
            member = 1;
        }
    }
    return groupSize < minimum ? 0 : groupSize;
}

void VerticalAndHorizontalStrict::collectLines(bool columns) {
    _lineCount = 0;
    const std::vector<engine::Point>& positions = *_positions;
    for (std::size_t i = 0; i < positions.size(); ++i) {
        const int key = lineKey(positions[i], columns);
        std::size_t line = 0;
        while (line < _lineCount && _lines[line].key != key) ++line;
        if (line == _lineCount) {
            // Line entries beyond _lineCount are leftovers of earlier passes. They are reused with
            // their vectors' capacity, so _lineCount, not _lines.size(), says how many are valid.
            if (_lines.size() == _lineCount) _lines.emplace_back();
            _lines[line].key = key;
            _lines[line].members.clear();
            ++_lineCount;
        }
        // Candidates are distinct gems, so each line lists a gem once.
        _lines[line].members.push_back(static_cast<int>(i));
    }
}

void VerticalAndHorizontalStrict::cutRuns(bool columns, std::size_t minimum, double maximumGap) {
    const double maximumGapSquared = maximumGap * maximumGap;
    const std::vector<engine::Point>& positions = *_positions;
    for (std::size_t l = 0; l < _lineCount; ++l) {
        auto& members = _lines[l].members;
        if (members.size() < minimum) continue;
        // Insertion sort: stable, as every order that reaches the board must be, and without the
        // buffer std::stable_sort would allocate for these few gems.
        for (std::size_t k = 1; k < members.size(); ++k) {
            const int moving = members[k];
            const int key = alongKey(positions[static_cast<std::size_t>(moving)], columns);
            std::size_t j = k;
            for (; j > 0 && alongKey(positions[static_cast<std::size_t>(members[j - 1])], columns) > key; --j)
                members[j] = members[j - 1];
            members[j] = moving;
        }
        // The run being built is the tail of _runMembers from runStart on; it is either recorded
        // in _runs or cut off again.
        std::size_t runStart = _runMembers.size();
        for (std::size_t k = 0; k < members.size(); ++k) {
            _runMembers.push_back(members[k]);
            const bool last = k + 1 == members.size();
            bool gap = false;
            if (!last) {
                // Squared, as the positions are whole pixels: the same answer as the distance.
                const engine::Point step = positions[static_cast<std::size_t>(members[k + 1])] -
                                           positions[static_cast<std::size_t>(members[k])];
                // A step of exactly the maximum still connects: with a maximum of 40, a step of 40
                // gives 1600 against 1600 and holds the run, while a step of 80 gives 6400 and
                // splits it.
                gap = step.x * step.x + step.y * step.y > maximumGapSquared;
            }
            if (!last && !gap) continue;
            // Runs shorter than the minimum never join a group.
            if (_runMembers.size() - runStart >= minimum)
                _runs.push_back({runStart, _runMembers.size(), false});
            else
                _runMembers.resize(runStart);
            runStart = _runMembers.size();
        }
    }
}

bool VerticalAndHorizontalStrict::runHolds(const Run& run, int candidate) const {
    for (std::size_t i = run.begin; i < run.end; ++i)
        if (_runMembers[i] == candidate) return true;
    return false;
}

bool VerticalAndHorizontalStrict::runsShareGem(const Run& a, const Run& b) const {
    for (std::size_t i = a.begin; i < a.end; ++i)
        if (runHolds(b, _runMembers[i])) return true;
    return false;
}

}  // namespace vortalis
