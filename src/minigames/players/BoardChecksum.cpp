#include "minigames/players/BoardChecksum.h"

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
    for (const NodePtr& cell : cells) {
        text += "n:";
        text += std::to_string(cell->id());
        text += ':';
        text += cell->block() ? cell->block()->type() : std::string_view("null");
        text += '|';
    }
    return text;
}

std::string BoardChecksum::compute(IEngineSettings& settings) { return engine::Md5::hexDigest(text(settings)); }

}  // namespace vortalis
