#include "engine/storage/FileLocalStorage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/DurableWrite.h"
#include "engine/storage/LocalStorage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr const char* FILE_EXTENSION = ".json";
constexpr const char* TEMPORARY_MARK = ".tmp-";
constexpr const char* CORRUPT_MARK = ".corrupt-";

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

using DurableWrite::syncFolder;
using DurableWrite::writeAll;

std::optional<std::string> readWhole(const fs::path& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = systemError("cannot be opened");
        return std::nullopt;
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        error = "cannot be read";
        return std::nullopt;
    }
    return std::move(content).str();
}

class FileLocalStore final : public BasicLocalStore {
public:
    FileLocalStore(std::string name, Value data, std::shared_ptr<FileLocalStorage::Settings> settings)
        : BasicLocalStore(std::move(name), std::move(data)), _settings(std::move(settings)) {}

    fs::path path() const { return _settings->folder / (name() + FILE_EXTENSION); }

    StoreWriteResult flush(std::size_t minimumDiskSpace) override {
        const std::string content = LocalStorage::serialize(data());
        const fs::path folder = _settings->folder;
        std::error_code ec;
        const fs::space_info space = fs::space(folder, ec);
        if (!ec && space.available < content.size() + minimumDiskSpace)
            return failed("not enough free disk space in " + folder.string());

        std::string temporary = (folder / (name() + FILE_EXTENSION + TEMPORARY_MARK + "XXXXXX")).string();
        const int fd = ::mkstemp(temporary.data());
        if (fd < 0) return failed(systemError("cannot create a temporary file in " + folder.string()));
        if (!writeAll(fd, content) || ::fsync(fd) != 0) {
            const std::string error = systemError("cannot write " + temporary);
            ::close(fd);
            ::unlink(temporary.c_str());
            return failed(error);
        }
        // A write stopped here leaves the temporary file behind, as a crash would.
        if (stoppedAt(FileLocalStorage::WriteStep::TemporaryWritten)) {
            ::close(fd);
            return failed("write stopped after the temporary file was written");
        }
        if (::close(fd) != 0) {
            const std::string error = systemError("cannot write " + temporary);
            ::unlink(temporary.c_str());
            return failed(error);
        }
        if (stoppedAt(FileLocalStorage::WriteStep::BeforeRename))
            return failed("write stopped before the temporary file replaced the store");
        if (::rename(temporary.c_str(), path().c_str()) != 0) {
            const std::string error = systemError("cannot replace " + path().string());
            ::unlink(temporary.c_str());
            return failed(error);
        }
        syncFolder(folder);
        return {};
    }

    bool clear() override {
        clearData();
        std::error_code ec;
        fs::remove(path(), ec);
        if (ec) return false;
        syncFolder(_settings->folder);
        return true;
    }

private:
    static StoreWriteResult failed(std::string error) { return {StoreWriteStatus::Failed, std::move(error)}; }
    bool stoppedAt(FileLocalStorage::WriteStep step) const { return _settings->fault && _settings->fault(step); }

    std::shared_ptr<FileLocalStorage::Settings> _settings;
};

// Removes what interrupted writes of this store left behind; says how many.
int removeLeftovers(const fs::path& folder, const std::string& fileName) {
    const std::string prefix = fileName + TEMPORARY_MARK;
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string entryName = entry.path().filename().string();
        if (entryName.size() > prefix.size() && entryName.compare(0, prefix.size(), prefix) == 0) {
            std::error_code removeError;
            if (fs::remove(entry.path(), removeError)) ++removed;
        }
    }
    return removed;
}

// Moves a damaged file out of the way under the first free ".corrupt-<n>" name.
std::optional<fs::path> setAside(const fs::path& file, std::string& error) {
    for (int n = 1; n < 10000; ++n) {
        fs::path target = file;
        target += CORRUPT_MARK + std::to_string(n);
        std::error_code ec;
        if (fs::exists(target, ec) || ec) continue;
        fs::rename(file, target, ec);
        if (ec) {
            error = ec.message();
            return std::nullopt;
        }
        return target;
    }
    error = "no free name to set it aside under";
    return std::nullopt;
}

}  // namespace

FileLocalStorage::FileLocalStorage(fs::path folder)
    : _settings(std::make_shared<Settings>(Settings{std::move(folder), {}})) {}

StoreOpenResult FileLocalStorage::open(std::string_view name) {
    StoreOpenResult result;
    if (std::string problem = LocalStorage::checkStoreName(name); !problem.empty()) {
        result.error = "cannot open local store \"" + std::string(name) + "\": " + problem;
        return result;
    }
    if (auto found = _open.find(name); found != _open.end()) {
        if (auto store = found->second.lock()) {
            result.store = std::move(store);
            return result;
        }
    }

    const fs::path& folder = _settings->folder;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        result.error = "cannot create the storage folder " + folder.string() + ": " + ec.message();
        return result;
    }
    const std::string fileName = std::string(name) + FILE_EXTENSION;
    const fs::path file = folder / fileName;
    if (int removed = removeLeftovers(folder, fileName); removed > 0)
        result.notices.push_back("local store \"" + std::string(name) + "\": removed " + std::to_string(removed) +
                                 " unfinished write(s); the last complete copy is kept");

    Value data = Value::object();
    if (fs::exists(file, ec)) {
        std::string problem;
        std::optional<Value> read;
        if (auto text = readWhole(file, problem)) read = LocalStorage::deserialize(*text, problem);
        if (read) {
            data = std::move(*read);
        } else {
            std::string moveError;
            auto aside = setAside(file, moveError);
            if (!aside) {
                // Leave the damaged file untouched rather than overwrite it with an empty store.
                result.error = "local store file " + file.string() + " is damaged (" + problem +
                               ") and cannot be set aside: " + moveError;
                return result;
            }
            result.notices.push_back("local store file " + file.string() + " is damaged (" + problem +
                                     "); kept as " + aside->string() + ", starting empty");
        }
    } else if (ec) {
        result.error = "cannot look for the local store file " + file.string() + ": " + ec.message();
        return result;
    }

    auto store = std::make_shared<FileLocalStore>(std::string(name), std::move(data), _settings);
    _open[std::string(name)] = store;
    result.store = std::move(store);
    return result;
}

fs::path FileLocalStorage::defaultFolder() {
    if (const char* dir = std::getenv("VORTALIS_DATA_DIR"); dir && *dir) return fs::path(dir);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "vortalis";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* user = ::getpwuid(::getuid())) home = user->pw_dir;
    }
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "vortalis";
}

}  // namespace engine
