#pragma once

#include <string>

namespace vortalis {

class IEngineSettings;

// The fingerprint of a board that travels with every PvP move record, so that a device can tell
// when its board has drifted from the peer's. Only the cell ids and the gems' match types enter
// it, in board order (the settings' cell list as it stands): gem properties, locks and covers do
// not, since the two devices may legitimately show those at different moments.
class BoardChecksum {
public:
    BoardChecksum() = delete;

    // "n:<cell id>:<match type or null>|" for every cell, in board order.
    static std::string text(IEngineSettings& settings);
    // The MD5 digest of that text as 32 lowercase hexadecimal digits.
    static std::string compute(IEngineSettings& settings);
};

}  // namespace vortalis
