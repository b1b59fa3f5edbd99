/*
 * Decodes a saved player state into an object and fills the resource store from it in two passes.
 * createItems first makes the items for the uids of both the state's resources and the inventory,
 * then deserializeItems loads their records and amounts by uid. Volumes go to AccountCache and the
 * badge to the resource config. recreateData takes the optional that decodeData returns, and
 * encodeData is the inverse of decodeData's text branch.
 */
#include "command/SavedStateRestorer.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "engine/core/Json.h"
#include "engine/crypto/Aes.h"
#include "engine/crypto/Base64.h"
#include "engine/crypto/Deflate.h"
#include "engine/crypto/Hex.h"
#include "socialTemplate/resources/AccountCache.h"
#include "socialTemplate/resources/ResourceDescription.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/common/DataOwners.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "utils/DataUtils.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

namespace {

// The largest byte count that the two-byte length prefix can express.
constexpr std::size_t MAX_STATE_TEXT = 65535;

// Undoes encodeData's layers from the outside in and throws at the first one that fails;
// decodeData turns the exception into a logged error and no state.
std::string decodeOrThrow(std::string_view text, std::string_view hexKey) {
    std::string base64(text);
    std::replace(base64.begin(), base64.end(), '-', '+');
    const auto bytes = engine::Base64::decode(base64);
    if (!bytes.ok()) throw std::runtime_error("not Base64: " + bytes.error);
    const auto key = engine::Hex::decode(hexKey);
    if (!key.ok() || key.bytes.size() != 16) throw std::runtime_error("the saved-state key is not 16 bytes");
    const auto deciphered = engine::Aes::decipherWholeBlocks(key.bytes, bytes.bytes);
    if (!deciphered.ok()) throw std::runtime_error("cannot decipher: " + deciphered.error);
    const auto inflated = engine::Deflate::inflateRaw(deciphered.bytes);
    if (!inflated) throw std::runtime_error("not a DEFLATE stream");
    if (inflated->size() < 2) throw std::runtime_error("no length");
    // The high byte comes first: 0x01 0x2C gives 1 * 256 + 44 = 300. Without the unsigned casts a
    // byte of 0x80 or more would turn negative where char is signed.
    const std::size_t length = (static_cast<unsigned char>((*inflated)[0]) << 8) | static_cast<unsigned char>((*inflated)[1]);
    // The size is at least 2 by now, so the subtraction cannot wrap. Bytes after the stated length
    // are ignored.
    if (length > inflated->size() - 2) throw std::runtime_error("the length runs past the data");
    return inflated->substr(2, length);
}

}  // namespace

std::optional<Value> SavedStateRestorer::decodeData(const Value& state, std::string_view hexKey) {
    if (state.isNullish()) return std::nullopt;
    try {
        // Anything but a player-state object restores nothing: its inventory amounts would be
        // applied without it, and the defaults saved next over the server's copy.
        if (state.isObject()) return state;
        if (!state.isString()) throw std::runtime_error("the state is neither an object nor its enciphered text");
        const std::string json = decodeOrThrow(state.string(), hexKey);
        auto parsed = engine::Json::parse(json);
        if (!parsed.ok()) throw std::runtime_error("not JSON: " + parsed.error);
        // Texts such as "5" or "[]" are valid JSON, but they must be refused like any other state
        // that is not an object.
        if (!parsed.value.isObject()) throw std::runtime_error("the JSON text is no player-state object");
        return parsed.value;
    } catch (const std::exception& error) {
        Debug::error(std::string("Occur error during server response parse: ") + error.what(), Debug::LOG_LEVEL_CRITICAL,
                     Debug::LOG_DONT_THROW_ERROR);
        return std::nullopt;
    }
}

std::string SavedStateRestorer::encodeData(const Value& state, std::string_view hexKey) {
    std::string json = engine::Json::stringify(state);
    // The limit counts the JSON alone, before the prefix and before compression. A longer text
    // would have its length cut to 16 bits and decode to a truncated state.
    if (json.size() > MAX_STATE_TEXT) throw std::length_error("a player state is at most 65535 bytes of JSON");
    std::string framed;
    framed.push_back(static_cast<char>((json.size() >> 8) & 0xFF));
    framed.push_back(static_cast<char>(json.size() & 0xFF));
    framed += json;
    const auto key = engine::Hex::decode(hexKey);
    const auto enciphered = engine::Aes::encipherWholeBlocks(key.bytes, engine::Deflate::deflateRaw(framed));
    std::string text = engine::Base64::encode(enciphered.bytes);
    std::replace(text.begin(), text.end(), '+', '-');
    return text;
}

// The whole uid is tried first, so a type id that itself ends in "_" and digits is not shortened
// when it has a description.
std::string SavedStateRestorer::typeIdOfUid(std::string_view uid) const {
    if (_store.getResourceDescriptionByTypeId(uid)) return std::string(uid);
    // type id + "_" + k: strip the instance number.
    const auto cut = uid.rfind('_');
    // The tail after the last "_" must be digits only: "us_cents_12" is read as "us_cents", while
    // "cents" in "us_cents" is no instance number. The size check rejects a uid ending in "_",
    // since all_of is true for an empty range.
    if (cut != std::string_view::npos && cut + 1 < uid.size() &&
        std::all_of(uid.begin() + static_cast<std::ptrdiff_t>(cut) + 1, uid.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        const std::string_view type = uid.substr(0, cut);
        if (_store.getResourceDescriptionByTypeId(type)) return std::string(type);
    }
    return {};
}

void SavedStateRestorer::recreateData(const std::optional<Value>& state, const Value& inventory) {
    if (!state) return;
    Debug::log("Recreating user data.", Debug::LOG_CHANNEL_RESORCES);
    const Value resources = state->get("resources");
    // Both key sets get their items before any record is loaded, because deserializeItems only
    // looks items up and creates none.
    createItems(resources);
    createItems(inventory);
    deserializeItems(resources, inventory);
    // The store's state machines, the tutorial and the interface triggers restore from their own
    // entries once their owners exist; the entries stay in the state meanwhile.
    deserializeVolume(*state);
    deserializeBadge(*state);
}

void SavedStateRestorer::createItems(const Value& keys) {
    if (!keys.isObject()) return;
    for (const auto& [uid, record] : keys.asObject()) {
        if (uid == "null") continue;
        const std::string typeId = typeIdOfUid(uid);
        if (typeId.empty()) {
            Debug::warning("Can't find description for typeId: " + uid.substr(0, uid.find('_')));
            continue;
        }
        auto description = _store.getResourceDescriptionByTypeId(typeId);
        // A collectible is one counter per type, so it is requested by type id and no instance is
        // built from the uid.
        if (description->collectible()) {
            _store.getResourceItemByTypeId(typeId);
            continue;
        }
        // The same uid may stand in both the resources and the inventory, and createItems runs
        // once for each; an item already in the store is kept.
        if (_store.getResourceItemByUid(uid)) continue;
        auto item = std::make_shared<ResourceItem>(_store.eventDispatcher());
        item->init(description, uid, DataOwners::USER_DATA, true);
        // At the type's maximum the store takes no further instance.
        _store.addResourceItem(item, 1, false, false);
    }
}

// The inventory pass comes last, so the server-held amount has the final word over anything the
// item's own record set. A resource without an item is skipped silently, an inventory entry
// without one with a warning.
void SavedStateRestorer::deserializeItems(const Value& resources, const Value& inventory) {
    if (resources.isObject()) {
        for (const auto& [uid, record] : resources.asObject()) {
            if (uid == "null") continue;
            if (auto item = _store.getResourceItemByUid(uid)) item->deserialize(record);
        }
    }
    if (!inventory.isObject()) return;
    for (const auto& [uid, record] : inventory.asObject()) {
        if (uid == "null") continue;
        auto item = _store.getResourceItemByUid(uid);
        if (!item) {
            Debug::warning("Deserizalized  unexisting Inventory Item." + uid);
            continue;
        }
        // A record without "amt" sets the amount to 0 instead of leaving the previous one.
        item->value(DataUtils::numberValue(record, "amt", 0));
    }
}

// Without a "volume" object the current volumes stay. Inside one, a missing channel falls back to
// 1: {"music": 0.3} gives sounds 1, music 0.3 and vo 1.
void SavedStateRestorer::deserializeVolume(const Value& state) {
    const Value volume = state.get("volume");
    if (!volume.isObject()) return;
    auto& cache = AccountCache::instance();
    cache.soundsTransform()->volume = DataUtils::numberValue(volume, "sounds", 1);
    cache.musicTransform()->volume = DataUtils::numberValue(volume, "music", 1);
    cache.voTransform()->volume = DataUtils::numberValue(volume, "vo", 1);
}

// A missing, empty or non-text badge leaves the config's badge unchanged.
void SavedStateRestorer::deserializeBadge(const Value& state) {
    const Value badge = state.get("badgeID");
    if (!badge.isString() || badge.string().empty()) return;
    if (const auto& config = ResourceManager::config()) config->badgeID(badge.string());
}

}  // namespace vortalis
