#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

class ResourceManager;

// A returning player's items, their component data, volumes and badge, rebuilt from the login
// reply's saved state ("state": an object, or the enciphered text form) and the server-held
// amounts ("inventory": uid -> {"amt"}).
//
// The enciphered form, outside in: Base64 with "-" for "+"; AES-128 blocks (ECB, the whole
// 16-byte blocks only, a trailing partial block left as it is) under the saved-state key; one
// raw DEFLATE stream; a 16-bit big-endian byte count and that many bytes of JSON text.
//
// A uid names its type: the type id itself for a collectible's counter, the type id + "_" + k
// for an instance. Type ids may hold "_" themselves ("us_cents"), so the type is the longest
// such reading that names a description, not the text before the first "_".
class SavedStateRestorer {
public:
    explicit SavedStateRestorer(ResourceManager& store) : _store(store) {}

    // The player-state object, or none after the logged error "Occur error during server
    // response parse: ..." when a text does not decode to an object, or the state is neither an
    // object nor a text. An object is returned as it is; no state (null, absent) gives none.
    static std::optional<engine::Value> decodeData(const engine::Value& state, std::string_view hexKey);
    // The enciphered text form of a player state (what the servers send).
    static std::string encodeData(const engine::Value& state, std::string_view hexKey);

    // Nothing at all is restored for a state of none, the inventory amounts included.
    void recreateData(const std::optional<engine::Value>& state, const engine::Value& inventory);

    // The type id a uid belongs to; empty when none of its readings names a description.
    std::string typeIdOfUid(std::string_view uid) const;

private:
    void createItems(const engine::Value& keys);
    void deserializeItems(const engine::Value& resources, const engine::Value& inventory);
    void deserializeVolume(const engine::Value& state);
    void deserializeBadge(const engine::Value& state);

    ResourceManager& _store;
};

}  // namespace vortalis
