#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/ILocalStorage.h"

namespace engine {

// The test double of the local storage: stores live in memory, in their stored (serialised)
// form, so reopening a store from a new MemoryLocalStorage over the same Disk reads back what
// was written, as after a restart. Tests can script write outcomes and damaged content.
class MemoryLocalStorage final : public ILocalStorage {
public:
    // What survives a "restart": the stored text per store name.
    struct Disk {
        std::map<std::string, std::string, std::less<>> files;
        // Outcome of the next writes; Written once used up.
        std::optional<StoreWriteStatus> nextWriteOutcome;
        int nextWriteOutcomeCount = 0;
        // Opening fails with this error when set.
        std::string openError;
        int writes = 0;  // completed writes
        std::size_t lastMinimumDiskSpace = 0;  // as asked by the last write
    };

    explicit MemoryLocalStorage(std::shared_ptr<Disk> disk = std::make_shared<Disk>()) : _disk(std::move(disk)) {}

    StoreOpenResult open(std::string_view name) override;

    const std::shared_ptr<Disk>& disk() const { return _disk; }
    // The next `count` writes end with `status` and change nothing stored.
    void failNextWrites(StoreWriteStatus status, int count = 1) {
        _disk->nextWriteOutcome = status;
        _disk->nextWriteOutcomeCount = count;
    }

private:
    std::shared_ptr<Disk> _disk;
    std::map<std::string, std::weak_ptr<ILocalStore>, std::less<>> _open;
};

}  // namespace engine
