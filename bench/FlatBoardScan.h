#pragma once

// The yardstick of the board searches: the same questions asked of a plain array of 49 type
// bytes, as a board with nothing else on it (no locks, properties, graph or observers) would
// answer them. The board benchmarks run it beside the engine's searches on the same board.
#include <array>
#include <cstdint>

#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/managers/objects/Node.h"
#include "tests/support/Match3EngineFixture.h"

namespace vortalis::test {

class FlatBoardScan {
public:
    static constexpr int SIDE = 7;
    static constexpr int CELLS = SIDE * SIDE;

    // The board's match types as small numbers, cell by cell (row-major, from the top left).
    explicit FlatBoardScan(EngineFixture& board) {
        std::array<std::string, CELLS> names{};
        int known = 0;
        for (const auto& cell : board.settings().nodesList()) {
            const int column = static_cast<int>(cell->position().x / 64);
            const int row = static_cast<int>(cell->position().y / 64);
            if (column < 0 || column >= SIDE || row < 0 || row >= SIDE || !cell->block()) continue;
            const std::string& type = cell->block()->type();
            int id = 0;
            while (id < known && names[id] != type) ++id;
            if (id == known) names[known++] = type;
            _types[row * SIDE + column] = static_cast<std::uint8_t>(id + 1);
        }
    }

    // Every group: cells in straight runs of three or more, runs that share a cell joined.
    // Returns the number of groups; `_group` holds each cell's group (0: none).
    int findGroups() {
        _inRun.fill(0);
        for (int row = 0; row < SIDE; ++row) markRuns(row * SIDE, 1);
        for (int column = 0; column < SIDE; ++column) markRuns(column, SIDE);
        _group.fill(0);
        int groups = 0;
        for (int start = 0; start < CELLS; ++start) {
            if (!_inRun[start] || _group[start]) continue;
            ++groups;
            int stack[CELLS];
            int top = 0;
            stack[top++] = start;
            _group[start] = static_cast<std::uint8_t>(groups);
            while (top > 0) {
                const int at = stack[--top];
                const int row = at / SIDE, column = at % SIDE;
                const int around[4] = {column > 0 ? at - 1 : -1, column < SIDE - 1 ? at + 1 : -1,
                                       row > 0 ? at - SIDE : -1, row < SIDE - 1 ? at + SIDE : -1};
                for (int next : around) {
                    if (next < 0 || !_inRun[next] || _group[next] || _types[next] != _types[at]) continue;
                    _group[next] = static_cast<std::uint8_t>(groups);
                    stack[top++] = next;
                }
            }
        }
        return groups;
    }

    // Every neighbour swap that lines up three or more; returns how many.
    int findMoves() {
        int moves = 0;
        for (int at = 0; at < CELLS; ++at) {
            const int column = at % SIDE;
            if (column < SIDE - 1) moves += tryMove(at, at + 1) ? 1 : 0;
            if (at + SIDE < CELLS) moves += tryMove(at, at + SIDE) ? 1 : 0;
        }
        return moves;
    }

private:
    void markRuns(int first, int step) {
        int runStart = 0, length = 0;
        for (int k = 0; k < SIDE; ++k) {
            const int at = first + k * step;
            if (length > 0 && _types[at] == _types[first + runStart * step]) {
                ++length;
            } else {
                runStart = k;
                length = 1;
            }
            if (length >= 3)
                for (int j = runStart; j <= k; ++j) _inRun[first + j * step] = 1;
        }
    }

    int lineThrough(int at, int step, bool rows) const {
        const int row = at / SIDE, column = at % SIDE;
        int length = 1;
        for (int k = 1; rows ? column - k >= 0 : row - k >= 0; ++k) {
            if (_types[at - k * step] != _types[at]) break;
            ++length;
        }
        for (int k = 1; rows ? column + k < SIDE : row + k < SIDE; ++k) {
            if (_types[at + k * step] != _types[at]) break;
            ++length;
        }
        return length;
    }

    bool linesUp(int at) const { return lineThrough(at, 1, true) >= 3 || lineThrough(at, SIDE, false) >= 3; }

    bool tryMove(int a, int b) {
        std::swap(_types[a], _types[b]);
        const bool lines = linesUp(a) || linesUp(b);
        std::swap(_types[a], _types[b]);
        return lines;
    }

    std::array<std::uint8_t, CELLS> _types{};
    std::array<std::uint8_t, CELLS> _inRun{};
    std::array<std::uint8_t, CELLS> _group{};
};

}  // namespace vortalis::test
