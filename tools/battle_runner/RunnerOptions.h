#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vortalis::runner {

// What one run of the headless battle runner does, from its command line.
struct RunnerOptions {
    std::int32_t seed = 1;
    // Type ids of the two heroes and the level; empty: the content's first ones.
    std::string hero1;
    std::string hero2;
    std::string level;
    // Override the level's turn rule: moves per turn (a moves battle) and seconds per turn.
    std::optional<std::int32_t> moves;
    std::optional<std::int32_t> time;
    // The computer opponents' difficulty (-1: the game's default, 3).
    std::int32_t difficulty = -1;
    // The aura each side takes into battle: a type id, "none" for no aura; unset: the hero's
    // first aura.
    std::optional<std::string> aura1;
    std::optional<std::string> aura2;
    // The potions of each side, in slot order (after the spells): type ids; an empty list for
    // none; unset: every potion the content describes, in its order.
    std::optional<std::vector<std::string>> potions1;
    std::optional<std::vector<std::string>> potions2;
    // Scripts of the two sides (the script text itself); a side without one is played by the AI.
    std::optional<std::string> script1;
    std::optional<std::string> script2;
    // The folder with "descriptions.json" and "levels/"; empty: the game's content/.
    std::string contentDir;
    // Battles run one after the other, with the seeds seed, seed + 1, ...
    std::int32_t battles = 1;
    bool pvp = false;
    // Which player moves first in a battle on one device: 1, 2, or 0 for a toss of the seed.
    // (In PvP the host's player, player 1, always moves first.)
    std::int32_t firstMover = 0;
    // The relay between the two devices: delivery delays up to this many seconds of game time,
    // and this chance of a second delivery of a record.
    double relayMaxDelay = 1.5;
    double relayDuplicateChance = 0.2;
    // The chance that the relay slips a hostile record in after a record (see Relay).
    double relayHostileChance = 0;
    // Seconds of game time per frame of a device. The battle's clocks move in fixed steps of
    // their own (JugglerController), as many as the frames' time holds, so the battle plays
    // the same whatever the frame.
    double frame = 1.0 / 30;
    // A board busy for longer than this (game seconds) is a hang.
    double settleLimit = 60;
    // A battle that reaches this many turns ends without a winner.
    std::int32_t maxTurns = 300;
    // One line per turn; off leaves only the final lines (and the summary).
    bool turnLines = true;
    // Draw every frame of the battle with the baked pictures, and count what is missing.
    bool render = false;
    // Rendering: put the frames into pixels. Off, the battle is still built and stepped as it
    // is drawn (board, HUD, heroes and effects on a stage, with the baked pictures), only no
    // frame is rasterised: drawn play at a fraction of the cost.
    bool pixels = true;
    // Rendering: frames copy the kept picture of their unchanged start (as the game's do); off,
    // every frame is drawn whole, for comparing the two.
    bool reuseFrameStart = true;
    // Rendering: into a hidden window's renderer, redrawing changed regions as the game's window
    // does (BattleView::Settings::window).
    bool window = false;
    // Every spell is ready all battle long, as the developers' console makes it: the computer
    // casts every turn and the ready spells' effects play throughout (a battle's busiest frames).
    bool spellsReady = false;
    // Rendering: the folder the start, cast and end pictures go to as PNG files; empty: none.
    std::string pictureDir;
    // Rendering: also a picture of every frame whose number is a multiple of this (0: none), so
    // that two builds' frames can be compared one for one.
    std::int32_t pictureEvery = 0;
    // Rendering: the folder of the baked assets and the asset list; empty: the build's own.
    std::string assetDir;
    std::string assetList;
};

struct ParsedOptions {
    std::optional<RunnerOptions> options;
    // Set when the command line is unusable, or when help was asked for.
    std::string message;
    bool help = false;
};

// Reads "--seed N", "--hero1 ID", "--hero2 ID", "--level ID", "--moves N", "--time S",
// "--difficulty D", "--first N", "--aura1 ID", "--aura2 ID", "--potions1 LIST", "--potions2 LIST",
// "--script1 FILE", "--script2 FILE", "--content DIR", "--battles N", "--pvp",
// "--relay-delay S", "--relay-duplicates P",
// "--relay-hostile P", "--frame S", "--settle-limit S", "--max-turns N", "--render",
// "--drawn" (renders without pixels), "--render-window", "--render-png DIR" (renders too),
// "--png-every N" (with "--render-png"), "--spells-ready", "--assets DIR", "--asset-list FILE",
// "--quiet" and "--help".
ParsedOptions parseOptions(const std::vector<std::string>& arguments);
std::string usage();

}  // namespace vortalis::runner
