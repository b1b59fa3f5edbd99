#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "minigames/match3/errors/InitializationErrors.h"

namespace vortalis {

class IEngineSettings;
class IGameEngine;
struct MinigameSettings;

// A level file that cannot make a board: the message names the file's element and the place.
class LevelError : public Match3Error {
public:
    using Match3Error::Match3Error;
};

// Turns a level document (root `map`) into the board graph: the matching rule and grid mode,
// the scale from level units to pixels, the cells, edges and areas, the generators, the board
// order of every list, and the grid view.
class LevelParser {
public:
    static constexpr std::string_view LEVEL_NOT_LOADED = "Level not loaded!";
    static constexpr std::string_view RULE_STRICT_MATCH3 = "Strict Match 3";
    static constexpr std::string_view RULE_QUENLITH = "Quenlith";
    // Positions are computed in pixels and held in 32-bit integers; grids beyond this many
    // entries are refused before they are built.
    static constexpr double MAX_BOARD_SPAN = 1000000;
    static constexpr long long MAX_GRID_ENTRIES = 1 << 20;

    // The source name (a file path) goes into every error, so a refusal names the file.
    explicit LevelParser(std::string sourceName = {}) : _sourceName(std::move(sourceName)) {}

    // Throws "Level not loaded!" without a document, and LevelError for a level that names an
    // unknown cell or edge, lacks a required value, has no width or height to place cells in,
    // repeats a cell or edge id, joins a cell to itself, puts two cells in one place, or names a
    // matching rule the game does not have. A level that names none keeps the rule the board
    // set-up installed (the strict rule) on the file's scale, without grid mode.
    void createLevel(const pugi::xml_document* mapXML, IGameEngine& engine, MinigameSettings& minigameSettings,
                     bool top2bottom = true, bool mirrored = false, int width = 64, int height = 64) const;

    // After createLevel, at the board set-up: refuses (LevelError) a board that could never
    // be played, where the no-moves shuffle would follow the no-moves text for ever: a rule
    // that never makes a group (the graph rule), no edge, no swap across an edge that could line
    // up the minimum group, or too few cells for the gem table's match types (see checkGemTable).
    // The headless set-up leaves it out, so tests may still draw tiny boards on purpose; the
    // game's set-up, the battle runner and the level trial run it.
    void checkPlayable(IEngineSettings& settings) const;

    // Parses level text; LevelError names the source and the offset of malformed XML.
    static std::unique_ptr<pugi::xml_document> loadDocument(std::string_view text, std::string_view sourceName);

    // The error refusing a level, worded as every refusal: "Level file <source> refused: <what>".
    static LevelError refusal(std::string_view sourceName, const std::string& what);

private:
    [[noreturn]] void fail(const std::string& what) const;
    // Refuses a board whose gem cells number no more than (group size - 1) per match type the
    // settings' gem factory draws; nothing to check without a factory.
    void checkGemTable(IEngineSettings& settings) const;

    std::string _sourceName;
};

}  // namespace vortalis
