#pragma once

// The battle board as a window test reads it from the game's screenshots, and the answers it
// gives a window script about it (see ask() in window_steps.sh).

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/PngFile.h"
#include "support/PixelTesting.h"

namespace vortalis::test {

// The board as the window shows it, by default at 1280 x 720: seven by seven cells of 80
// pixels, the first one's middle at (400, 145). Each cell is read from the mean colour of its
// middle; a gem under a glow, a hint or a special piece reads as unknown ('?') and never takes
// part in a line.
constexpr int BOARD_SIZE = 7, CELL = 80, FIRST_CELL_X = 400, FIRST_CELL_Y = 145;
using Board = std::array<std::array<char, BOARD_SIZE>, BOARD_SIZE>;
struct BoardPlace {
    int firstCellX = FIRST_CELL_X;
    int firstCellY = FIRST_CELL_Y;
    int cell = CELL;
};

inline Board readBoard(const engine::PixelBuffer& picture, const BoardPlace& place = {}) {
    struct Gem {
        char name;
        Rgba colour;
    };
    const Gem gems[] = {{'Y', {232, 200, 97, 255}},  {'G', {92, 189, 112, 255}}, {'P', {172, 110, 223, 255}},
                        {'B', {93, 151, 235, 255}},  {'R', {224, 99, 91, 255}},  {'S', {153, 161, 172, 255}}};
    Board board{};
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column) {
            const int cx = place.firstCellX + place.cell * column, cy = place.firstCellY + place.cell * row;
            double r = 0, g = 0, b = 0;
            int n = 0;
            for (int y = cy - 10; y <= cy + 10; y += 2)
                for (int x = cx - 10; x <= cx + 10; x += 2) {
                    const Rgba p = pixelAt(picture, x, y);
                    r += p.r, g += p.g, b += p.b, ++n;
                }
            r /= n, g /= n, b /= n;
            char best = '?';
            double bestDistance = 25 * 25;
            for (const auto& gem : gems) {
                const double d = (r - gem.colour.r) * (r - gem.colour.r) + (g - gem.colour.g) * (g - gem.colour.g) +
                                 (b - gem.colour.b) * (b - gem.colour.b);
                if (d < bestDistance) best = gem.name, bestDistance = d;
            }
            board[row][column] = best;
        }
    return board;
}

// The cells of the first line of three or more equal, known gems through (row, column).
inline std::vector<std::pair<int, int>> lineThrough(const Board& board, int row, int column) {
    const char gem = board[row][column];
    std::vector<std::pair<int, int>> cells;
    if (gem == '?') return cells;
    for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
        std::vector<std::pair<int, int>> line{{row, column}};
        for (int sign : {-1, 1})
            for (int r = row + sign * dr, c = column + sign * dc;
                 r >= 0 && r < BOARD_SIZE && c >= 0 && c < BOARD_SIZE && board[r][c] == gem; r += sign * dr, c += sign * dc)
                line.emplace_back(r, c);
        if (line.size() >= 3) cells.insert(cells.end(), line.begin(), line.end());
    }
    return cells;
}

struct Swap {
    std::pair<int, int> from, to;
    // The cells the swap empties.
    std::vector<std::pair<int, int>> line;
};

inline std::optional<Swap> findSwap(const Board& board, const std::vector<Swap>& tried) {
    for (int row = 0; row < BOARD_SIZE; ++row)
        for (int column = 0; column < BOARD_SIZE; ++column)
            for (const auto& [dr, dc] : {std::pair{0, 1}, std::pair{1, 0}}) {
                const int r2 = row + dr, c2 = column + dc;
                if (r2 >= BOARD_SIZE || c2 >= BOARD_SIZE || board[row][column] == '?' || board[r2][c2] == '?' ||
                    board[row][column] == board[r2][c2])
                    continue;
                Board swapped = board;
                std::swap(swapped[row][column], swapped[r2][c2]);
                auto line = lineThrough(swapped, row, column);
                const auto other = lineThrough(swapped, r2, c2);
                line.insert(line.end(), other.begin(), other.end());
                const bool again = std::any_of(tried.begin(), tried.end(), [&](const Swap& swap) {
                    return swap.from == std::pair{row, column} && swap.to == std::pair{r2, c2};
                });
                if (!line.empty() && !again) return Swap{{row, column}, {r2, c2}, line};
            }
    return std::nullopt;
}

inline std::string boardText(const Board& board) {
    std::string text;
    for (const auto& row : board) text += std::string(row.begin(), row.end()) + "\n";
    return text;
}

// Answers a window script's questions in its scratch folder: "board.png" with a swap that
// makes a line, "swapped.png" with whether the board changed since.
class BoardQuestions {
public:
    explicit BoardQuestions(std::filesystem::path folder) : _folder(std::move(folder)) {}

    // Answers the questions waiting now; called again and again beside the running script.
    void answerWaiting() {
        if (const auto board = picture("board")) {
            // A swap the board did not take (a frozen or locked gem) is not offered again on
            // the same board.
            const Board read = readBoard(*board);
            if (read != before) _tried.clear();
            before = read;
            const auto swap = findSwap(before, _tried);
            if (swap) _tried.push_back(*swap);
            auto centre = [](std::pair<int, int> cell) {
                return std::to_string(FIRST_CELL_X + CELL * cell.second) + " " + std::to_string(FIRST_CELL_Y + CELL * cell.first);
            };
            answer("board", swap ? centre(swap->from) + " " + centre(swap->to) : "none");
        }
        if (const auto swapped = picture("swapped")) {
            // The line's gems left the board and others fell in: the picture is no longer the
            // board the swap was read from. The swapped-in partner's cell changes for good; the
            // line's cells are refilled at random and keep their colour about one time in six,
            // so asking for three changed cells failed a taken swap about one time in fourteen.
            after = readBoard(*swapped);
            int changed = 0;
            for (int row = 0; row < BOARD_SIZE; ++row)
                for (int column = 0; column < BOARD_SIZE; ++column)
                    changed += before[row][column] != '?' && after[row][column] != '?' && before[row][column] != after[row][column];
            moved = changed >= 2;
            answer("swapped", moved ? "moved" : "still");
        }
    }
    std::string describe() const { return "board read:\n" + boardText(before) + "after the swap:\n" + boardText(after); }

    Board before{}, after{};
    // Whether the last swap asked about changed the board.
    bool moved = false;

private:
    void answer(const std::string& question, const std::string& text) {
        std::ofstream(_folder / "answer.tmp") << text << "\n";
        std::filesystem::rename(_folder / "answer.tmp", _folder / (question + ".txt"));
    }
    std::optional<engine::PixelBuffer> picture(const std::string& question) {
        const auto path = _folder / (question + ".png");
        if (!std::filesystem::exists(path) || std::filesystem::exists(_folder / (question + ".txt"))) return std::nullopt;
        // The game may still be writing it: read it again on the next round.
        std::string error;
        auto loaded = engine::PngFile::load(path.string(), &error);
        if (loaded.width != 1280 || loaded.height != 720) return std::nullopt;
        return loaded;
    }

    std::filesystem::path _folder;
    std::vector<Swap> _tried;
};

}  // namespace vortalis::test
