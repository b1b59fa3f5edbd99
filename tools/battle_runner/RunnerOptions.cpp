/*
 * Turns the command line into a RunnerOptions, or into a message saying why it cannot.
 * parseOptions walks the arguments once from left to right and writes into a local RunnerOptions,
 * whose untouched members keep their defaults. The helpers above it convert one value text each
 * and give nullopt for what they refuse, which parseOptions turns into a failure naming the
 * option. The filled options are handed to the result after the loop and the checks on
 * combinations, so a caller that finds them set has a completely accepted command line.
 */
#include "RunnerOptions.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/NumberText.h"

namespace vortalis::runner {

namespace {

// Refusing NaN here is what the callers' range checks rely on: NaN < 0 and NaN > 60 are both
// false, so a NaN would slip through them. Empty text is refused by a test of its own, whatever
// number the parser makes of it.
std::optional<double> numberOf(const std::string& text) {
    const double value = engine::NumberText::parseWhole(text);
    if (text.empty() || std::isnan(value)) return std::nullopt;
    return value;
}

std::optional<std::int32_t> wholeOf(const std::string& text, double low, double high) {
    const auto value = numberOf(text);
    // Comparing with the floor refuses fractions: 2.5 has the floor 2 and so differs. Both bounds
    // are included and have to lie within int32, because the range is checked while the value is
    // still a double; casting a double that does not fit is undefined behaviour. 3000000000, for
    // example, is turned away before the cast.
    if (!value || *value != std::floor(*value) || *value < low || *value > high) return std::nullopt;
    return static_cast<std::int32_t>(*value);
}

// Nullopt means the file could not be opened; an empty file gives an empty string, which still
// counts as a script that is set. Binary mode keeps the line ends as they stand in the file on
// every platform.
std::optional<std::string> fileText(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// "a,b,c" as its names; "none" as no potion. An empty name (",," or a trailing comma) is refused.
std::optional<std::vector<std::string>> potionList(const std::string& text) {
    std::vector<std::string> names;
    // This empty list is a valid answer, unlike nullopt, which means refused. The word has this
    // meaning just when it is the whole text; in "none,a" it is an ordinary name.
    if (text == "none") return names;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "a,b" the first pass finds the comma at 1, takes "a" and goes on from 2; the second
        // finds no comma and takes the rest, "b".
        std::string name = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (name.empty()) return std::nullopt;
        names.push_back(std::move(name));
        if (comma == std::string::npos) return names;
        // After a trailing comma, start equals the length of the text. substr accepts that
        // position and gives an empty string, so "a," ends in the refusal above and not in an
        // exception.
        start = comma + 1;
    }
}

}  // namespace

std::string usage() {
    return "usage: battle_runner [options]\n"
           "  --seed N              match seed (default 1)\n"
           "  --hero1 ID --hero2 ID the two heroes (default: the content's first two)\n"
           "  --level ID            the level (default: the content's first)\n"
           "  --moves N             a moves battle of N moves per turn (default: the level's rule)\n"
           "  --time S              S seconds per turn (default: the level's)\n"
           "  --difficulty D        the computer opponents' difficulty, -1 to 3 (default 3)\n"
           "  --aura1 ID            side 1's aura, or none (likewise --aura2; default: the hero's first aura)\n"
           "  --potions1 LIST       side 1's potions, comma-separated, or none (likewise --potions2;\n"
           "                        default: every potion of the content)\n"
           "  --script1 FILE        side 1 plays the script in FILE (likewise --script2); otherwise the AI plays\n"
           "  --content DIR         read descriptions.json and levels/ from DIR\n"
           "  --battles N           N battles with the seeds N, N+1, ... and a summary\n"
           "  --first N             on one device, player N (1 or 2) moves first (default: a toss of the seed)\n"
           "  --pvp                 two devices joined by a relay that delays, reorders and duplicates;\n"
           "                        the host's player 1 moves first\n"
           "  --relay-delay S       the relay's longest delay in game seconds (default 1.5)\n"
           "  --relay-duplicates P  the chance that the relay delivers a record twice (default 0.2)\n"
           "  --relay-hostile P     the chance that the relay slips in a record the receiver must refuse (default 0)\n"
           "  --frame S             game seconds per frame (default 1/30); the battle's\n"
           "                        clocks step 1/60 s, as many steps as the frames hold\n"
           "  --settle-limit S      a board busy for longer is a hang (default 60)\n"
           "  --max-turns N         a battle ends without a winner after N turns (default 300)\n"
           "  --render              draw every frame with the baked pictures; missing ones fail the run\n"
           "  --drawn               play the battle as drawn (board, HUD, heroes, effects) without putting\n"
           "                        frames into pixels\n"
"  --render-whole        render, drawing every frame whole (no reuse of its unchanged start)\n"
           "  --render-window       render into a hidden window's OpenGL renderer (on the X display when\n"
           "                        DISPLAY is set), redrawing and showing the changed regions of each\n"
           "                        frame as the game's window does\n"
           "  --render-png DIR      render, and write the start, a few casts and the end as PNGs to DIR\n"
           "  --png-every N         with --render-png, also every frame whose number is a multiple of N\n"
           "  --spells-ready        every spell is ready all battle long (the computer casts every turn)\n"
           "  --assets DIR          rendering: the baked assets (default: the build's)\n"
           "  --asset-list FILE     rendering: the asset list (default: the build's SD list)\n"
           "  --quiet               no line per turn\n";
}

// The result has three shapes: options set and no message for a run, help with the usage text, or
// a message alone for a command line that is refused. When an option is repeated, the later value
// replaces the earlier one.
ParsedOptions parseOptions(const std::vector<std::string>& arguments) {
    ParsedOptions parsed;
    RunnerOptions options;
    // Returns a copy of the result it captured by reference, so a caller can write "return
    // fail(...)" in one step. Whatever was gathered in the local options is dropped.
    auto fail = [&parsed](std::string message) {
        parsed.options.reset();
        parsed.message = std::move(message);
        return parsed;
    };
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help ends the reading at once, so arguments behind it are not checked, while a mistake
        // in front of it has already been reported.
        if (name == "--help" || name == "-h") {
            parsed.help = true;
            parsed.message = usage();
            return parsed;
        }
        // The switches without a value come before the test for a following argument; otherwise
        // one standing last on the command line would be refused for lacking a value.
        if (name == "--pvp") {
            options.pvp = true;
            continue;
        }
        if (name == "--quiet") {
            options.turnLines = false;
            continue;
        }
        if (name == "--render") {
            options.render = true;
            continue;
        }
        // The variants of rendering switch render on themselves, so they work without a separate
        // --render.
        if (name == "--render-whole") {
            options.render = true;
            options.reuseFrameStart = false;
            continue;
        }
        if (name == "--render-window") {
            options.render = true;
            options.window = true;
            continue;
        }
        if (name == "--spells-ready") {
            options.spellsReady = true;
            continue;
        }
        // Plain --render leaves pixels alone, so "--drawn --render" and "--render --drawn" give
        // the same settings.
        if (name == "--drawn") {
            options.render = true;
            options.pixels = false;
            continue;
        }
        if (i + 1 >= arguments.size()) return fail("option " + name + " needs a value");
        // Steps over the value, so the loop goes on with the next option name. The text is taken
        // as it is, even with a leading dash, which is what lets "--difficulty -1" through.
        const std::string& value = arguments[++i];
        auto bad = [&] { return fail("option " + name + ": \"" + value + "\" is not usable"); };
        if (name == "--seed") {
            auto seed = wholeOf(value, -2147483648.0, 2147483647.0);
            if (!seed) return bad();
            options.seed = *seed;
        } else if (name == "--hero1") {
            options.hero1 = value;
        } else if (name == "--hero2") {
            options.hero2 = value;
        } else if (name == "--level") {
            options.level = value;
        } else if (name == "--moves") {
            // The member is itself an optional, so the result is stored first and tested
            // afterwards. A refused value leaves it unset, but then the whole set of options is
            // dropped anyway.
            options.moves = wholeOf(value, 1, 1000);
            if (!options.moves) return bad();
        } else if (name == "--time") {
            options.time = wholeOf(value, 1, 3600);
            if (!options.time) return bad();
        } else if (name == "--difficulty") {
            auto difficulty = wholeOf(value, -1, 3);
            if (!difficulty) return bad();
            options.difficulty = *difficulty;
        } else if (name == "--aura1" || name == "--aura2") {
            if (value.empty()) return bad();
            (name == "--aura1" ? options.aura1 : options.aura2) = value;
        } else if (name == "--potions1" || name == "--potions2") {
            // An accepted "none" stores an empty list, which is not the same as leaving the member
            // unset: unset stands for the full set of potions.
            auto potions = potionList(value);
            if (!potions) return bad();
            (name == "--potions1" ? options.potions1 : options.potions2) = std::move(*potions);
        } else if (name == "--first") {
            // The default 0, a toss, cannot be asked for by number; leaving the option out is the
            // way to get it.
            auto first = wholeOf(value, 1, 2);
            if (!first) return bad();
            options.firstMover = *first;
        } else if (name == "--script1" || name == "--script2") {
            // The file is read while parsing, so an unreadable script stops the run before a
            // battle begins, and the options carry the text instead of the path.
            auto text = fileText(value);
            if (!text) return fail("option " + name + ": cannot read the script file \"" + value + "\"");
            (name == "--script1" ? options.script1 : options.script2) = std::move(*text);
        } else if (name == "--content") {
            options.contentDir = value;
        } else if (name == "--battles") {
            auto battles = wholeOf(value, 1, 100000);
            if (!battles) return bad();
            options.battles = *battles;
        } else if (name == "--relay-delay") {
            auto delay = numberOf(value);
            if (!delay || *delay < 0 || *delay > 60) return bad();
            options.relayMaxDelay = *delay;
        } else if (name == "--relay-duplicates") {
            auto chance = numberOf(value);
            if (!chance || *chance < 0 || *chance > 1) return bad();
            options.relayDuplicateChance = *chance;
        } else if (name == "--relay-hostile") {
            auto chance = numberOf(value);
            if (!chance || *chance < 0 || *chance > 1) return bad();
            options.relayHostileChance = *chance;
        } else if (name == "--frame") {
            auto frame = numberOf(value);
            // Zero is refused here, though a zero relay delay is fine: frames that hold no game
            // time would never move the battle's clocks forward.
            if (!frame || *frame <= 0 || *frame > 0.5) return bad();
            options.frame = *frame;
        } else if (name == "--settle-limit") {
            auto limit = numberOf(value);
            if (!limit || *limit <= 0) return bad();
            options.settleLimit = *limit;
        } else if (name == "--max-turns") {
            auto turns = wholeOf(value, 1, 1000000);
            if (!turns) return bad();
            options.maxTurns = *turns;
        } else if (name == "--render-png") {
            // An empty folder name is how the options say "no pictures", so accepting one would
            // turn rendering on and write nothing.
            if (value.empty()) return bad();
            options.render = true;
            options.pictureDir = value;
        } else if (name == "--png-every") {
            auto every = wholeOf(value, 1, 1000000);
            if (!every) return bad();
            options.pictureEvery = *every;
        } else if (name == "--assets") {
            if (value.empty()) return bad();
            options.assetDir = value;
        } else if (name == "--asset-list") {
            if (value.empty()) return bad();
            options.assetList = value;
        } else {
            return fail("unknown option " + name + "\n" + usage());
        }
    }
    // Rules about two options wait until the loop is over, so the order on the command line does
    // not matter: "--png-every 10 --render-png out" passes just as the reverse does.
    if (!options.pixels && !options.pictureDir.empty()) return fail("--drawn makes no pictures: --render-png cannot go with it");
    if (options.pictureEvery > 0 && options.pictureDir.empty()) return fail("--png-every needs --render-png DIR");
    parsed.options = std::move(options);
    return parsed;
}

}  // namespace vortalis::runner
