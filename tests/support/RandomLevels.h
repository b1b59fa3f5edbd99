/*
 * Writes level XML as plain text and damages existing text, drawing each choice from the generator
 * the caller passes in. Nothing is kept between calls, but every call advances that generator, so
 * a result depends on the seed and on the draws made before it. A random level is written front to
 * back, nodes before edges before areas, because later sections refer to ids collected from
 * earlier ones. Mutation works on characters alone and accepts any text, a generated level
 * included.
 */
#pragma once

// Level files for the bounded, seeded fuzz tests: random ones built from mostly plausible values
// and some hostile ones, and mutations of a given text. A generator of only hostile values would
// never get past the parser's first check.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace vortalis::test {

// Needs at least one option, since size() - 1 would wrap on an empty list. Repeating an option
// raises its odds: {"true", "false", "false"} gives "true" one time in three.
inline std::string pickOne(std::mt19937& random, std::initializer_list<const char*> options) {
    std::uniform_int_distribution<std::size_t> index(0, options.size() - 1);
    return *(options.begin() + index(random));
}

inline std::string randomLevelNumber(std::mt19937& random) {
    if (std::uniform_int_distribution<int>(0, 9)(random) < 8) return std::to_string(std::uniform_int_distribution<int>(0, 40)(random));
    return pickOne(random, {"-5", "1000", "2000000000", "3.5", "1e3", "x", "", "7abc", "-0", "99999999999999999999", "nan"});
}

inline std::string randomLevel(std::mt19937& random) {
    std::uniform_int_distribution<int> count(0, 12), id(0, 14), percent(0, 99);
    std::vector<std::string> cells;
    // Usually repeats an id already written, so references mostly resolve; about one in ten is
    // drawn afresh and may match no node. The empty check also keeps size() - 1 from wrapping.
    auto knownCell = [&] {
        if (cells.empty() || percent(random) < 10) return std::to_string(id(random));
        return cells[std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(random)];
    };
    std::string xml = "<map matchingRule=\"" + pickOne(random, {"Strict Match 3", "Quenlith", "", "other"}) + "\">";
    if (percent(random) < 90)
        xml += "<size width=\"" + randomLevelNumber(random) + "\" height=\"" + randomLevelNumber(random) + "\"/>";
    xml += "<nodes>";
    for (int n = count(random); n > 0; --n) {
        cells.push_back(std::to_string(id(random)));
        xml += "<node id=\"" + cells.back() + "\" x=\"" + randomLevelNumber(random) + "\" y=\"" + randomLevelNumber(random) +
               "\" generator=\"" + pickOne(random, {"true", "false"}) + "\" flyThrough=\"" +
               pickOne(random, {"true", "false", "false"}) + "\"/>";
    }
    xml += "</nodes><controlPoints><p id=\"1\" x=\"" + randomLevelNumber(random) + "\" y=\"" + randomLevelNumber(random) +
           "\"/></controlPoints><edges>";
    std::vector<std::string> edges;
    for (int n = count(random); n > 0; --n) {
        edges.push_back(std::to_string(id(random)));
        xml += "<edge id=\"" + edges.back() + "\" nodeA=\"" + knownCell() + "\" nodeB=\"" + knownCell() +
               "\" enabled=\"" + pickOne(random, {"true", "false", ""}) + "\" controlPoint=\"1\"/>";
    }
    xml += "</edges><areas>";
    // Integer division keeps areas few: counts 0-5 give none, 6-11 one, 12 two.
    for (int n = count(random) / 6; n > 0; --n) {
        xml += "<area id=\"" + std::to_string(id(random)) + "\">";
        const int half = count(random) / 3;
        // The empty test comes first, so the modulo never divides by zero. With three edges and
        // half = 4, the last reference wraps to the first edge.
        for (int k = 0; k < half; ++k)
            xml += "<r id=\"" + (edges.empty() || percent(random) < 10 ? std::to_string(id(random)) : edges[k % edges.size()]) + "\"/>";
        for (int k = 0; k < half; ++k) xml += "<r id=\"" + knownCell() + "\"/>";
        xml += "</area>";
    }
    return xml + "</areas></map>";
}

inline std::string mutatedLevel(std::string text, std::mt19937& random) {
    std::uniform_int_distribution<int> edits(1, 8), kind(0, 3);
    const std::string alphabet = "<>/=\" 0123456789-.exyidnoabfalsetru";
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int n = edits(random); n > 0 && !text.empty(); --n) {
        // Rebuilt on each pass because edits change the length.
        std::uniform_int_distribution<std::size_t> at(0, text.size() - 1);
        const std::size_t where = at(random);
        switch (kind(random)) {
            case 0: text[where] = alphabet[letter(random)]; break;
            // At position 45 of 48 characters this asks for 6 and removes the 3 left.
            case 1: text.erase(where, std::min<std::size_t>(text.size() - where, 1 + where % 40)); break;
            case 2: text.insert(where, 1, alphabet[letter(random)]); break;
            default: text.resize(where); break;
        }
    }
    return text;
}

}  // namespace vortalis::test
