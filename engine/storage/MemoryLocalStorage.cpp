#include "engine/storage/MemoryLocalStorage.h"

#include "engine/storage/LocalStorage.h"

namespace engine {

namespace {

class MemoryLocalStore final : public BasicLocalStore {
public:
    MemoryLocalStore(std::string name, Value data, std::shared_ptr<MemoryLocalStorage::Disk> disk)
        : BasicLocalStore(std::move(name), std::move(data)), _disk(std::move(disk)) {}

    StoreWriteResult flush(std::size_t minimumDiskSpace) override {
        _disk->lastMinimumDiskSpace = minimumDiskSpace;
        if (_disk->nextWriteOutcome && _disk->nextWriteOutcomeCount > 0) {
            const StoreWriteStatus status = *_disk->nextWriteOutcome;
            if (--_disk->nextWriteOutcomeCount == 0) _disk->nextWriteOutcome.reset();
            if (status != StoreWriteStatus::Written) return {status, "scripted write outcome"};
        }
        _disk->files[name()] = LocalStorage::serialize(data());
        ++_disk->writes;
        return {};
    }

    bool clear() override {
        clearData();
        _disk->files.erase(name());
        return true;
    }

private:
    std::shared_ptr<MemoryLocalStorage::Disk> _disk;
};

}  // namespace

StoreOpenResult MemoryLocalStorage::open(std::string_view name) {
    StoreOpenResult result;
    if (std::string problem = LocalStorage::checkStoreName(name); !problem.empty()) {
        result.error = "cannot open local store \"" + std::string(name) + "\": " + problem;
        return result;
    }
    if (!_disk->openError.empty()) {
        result.error = _disk->openError;
        return result;
    }
    if (auto found = _open.find(name); found != _open.end()) {
        if (auto store = found->second.lock()) {
            result.store = std::move(store);
            return result;
        }
    }
    Value data = Value::object();
    if (auto file = _disk->files.find(name); file != _disk->files.end()) {
        std::string problem;
        if (auto read = LocalStorage::deserialize(file->second, problem)) {
            data = std::move(*read);
        } else {
            // Set aside like the file storage does, so tests see the same story.
            int n = 1;
            while (_disk->files.count(std::string(name) + ".corrupt-" + std::to_string(n))) ++n;
            const std::string aside = std::string(name) + ".corrupt-" + std::to_string(n);
            _disk->files[aside] = std::move(file->second);
            _disk->files.erase(file);
            result.notices.push_back("local store \"" + std::string(name) + "\" is damaged (" + problem + "); kept as " +
                                     aside + ", starting empty");
        }
    }
    auto store = std::make_shared<MemoryLocalStore>(std::string(name), std::move(data), _disk);
    _open[std::string(name)] = store;
    result.store = std::move(store);
    return result;
}

}  // namespace engine
