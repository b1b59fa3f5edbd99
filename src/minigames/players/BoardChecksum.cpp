#include "minigames/players/BoardChecksum.h"

#include <charconv>

#include "engine/crypto/Md5.h"
#include "minigames/match3/interfaces/IBlock.h"
#include "minigames/match3/interfaces/IEngineSettings.h"
#include "minigames/match3/managers/objects/Node.h"

namespace vortalis {

std::string BoardChecksum::text(IEngineSettings& settings) {
    const NodeList& cells = settings.nodesList();
    std::string text;
    // "n:" + id + ":" + type + "|": about 16 characters a cell.
    text.reserve(cells.size() * 16);
    // Asked at every settle and record: each cell's piece is written whole, the id without a
    // string of its own.
    for (const NodePtr& cell : cells) {
        char piece[32] = {'n', ':'};
        char* end = std::to_chars(piece + 2, piece + sizeof piece - 1, cell->id()).ptr;
        *end++ = ':';
        text.append(piece, end);
        text += cell->block() ? std::string_view(cell->block()->type()) : std::string_view("null");
        text += '|';
    }
    return text;
}

std::string BoardChecksum::compute(IEngineSettings& settings) {
    // Asked at every settle, turn switch and cast, and by both sides' records, mostly of a board
    // that has not changed since the last time: the last text's digest is kept.
    thread_local std::string lastText;
    thread_local std::string lastDigest;
    std::string current = text(settings);
    if (lastDigest.empty() || current != lastText) {
        lastDigest = engine::Md5::hexDigest(current);
        lastText = std::move(current);
    }
    return lastDigest;
}

}  // namespace vortalis
