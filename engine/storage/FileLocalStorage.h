#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/ILocalStorage.h"

namespace engine {

// Named stores as JSON files, one per name: <folder>/<name>.json.
//
// A write never leaves the store without a good copy on disk: the new content goes into a
// temporary file beside the old one, is flushed to the device, and only then renamed over it
// (rename within one folder is atomic). A crash at any point leaves either the old or the new
// copy; the temporary file it may leave behind is removed at the next open.
//
// A file that cannot be read or does not hold a JSON object is renamed to
// <name>.json.corrupt-<n> (the first n not taken) and the store starts empty, so the damaged
// copy stays for inspection and is never overwritten.
class FileLocalStorage final : public ILocalStorage {
public:
    // Points of a write at which a test may stop it as if the program had died there.
    enum class WriteStep { TemporaryWritten, BeforeRename };
    // Returns true to stop the write at that step.
    using FaultInjection = std::function<bool(WriteStep)>;

    explicit FileLocalStorage(std::filesystem::path folder);

    StoreOpenResult open(std::string_view name) override;

    const std::filesystem::path& folder() const { return _settings->folder; }
    void setFaultInjection(FaultInjection fault) { _settings->fault = std::move(fault); }

    // VORTALIS_DATA_DIR when set; else $XDG_DATA_HOME/vortalis when that is an absolute path;
    // else ~/.local/share/vortalis.
    static std::filesystem::path defaultFolder();

    struct Settings {
        std::filesystem::path folder;
        FaultInjection fault;
    };

private:
    std::shared_ptr<Settings> _settings;
    std::map<std::string, std::weak_ptr<ILocalStore>, std::less<>> _open;
};

}  // namespace engine
