#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace engine {

enum class StoreWriteStatus {
    Written,  // the whole store is on disk
    Pending,  // the platform holds the write back (waiting for space); nothing written yet
    Failed,   // nothing changed on disk; the last good copy is still there
};

struct StoreWriteResult {
    StoreWriteStatus status = StoreWriteStatus::Written;
    std::string error;  // why, when not written
    bool written() const noexcept { return status == StoreWriteStatus::Written; }
};

// One named local store: a key-value object kept in memory and written whole to disk on
// request. Changes to data() stay in memory until flush().
class ILocalStore {
public:
    virtual ~ILocalStore() = default;
    virtual const std::string& name() const = 0;
    // Always an object; its entries are the stored keys.
    virtual const Value& data() const = 0;
    // Writes the whole store now. `minimumDiskSpace` is the room, in bytes, that must be free
    // beyond the store itself for the write to go ahead.
    virtual StoreWriteResult flush(std::size_t minimumDiskSpace) = 0;
    // Removes every key, in memory and on disk; false when the disk copy could not be removed.
    virtual bool clear() = 0;
    // Bytes the stored form of the current data takes.
    virtual std::size_t size() const = 0;
};

struct StoreOpenResult {
    std::shared_ptr<ILocalStore> store;  // null when the store could not be opened
    std::string error;                   // why not
    // Things the caller should log: a damaged copy set aside, leftovers of an interrupted write.
    std::vector<std::string> notices;
    bool ok() const noexcept { return store != nullptr; }
};

// Where named stores live. Opening a name that does not exist yet gives an empty store;
// opening a name that is already open gives the same instance.
class ILocalStorage {
public:
    virtual ~ILocalStorage() = default;
    virtual StoreOpenResult open(std::string_view name) = 0;
};

}  // namespace engine
