/*
 * Keeps secrets as string values in a local store backed by one file, and writes that file on each
 * change. Reading, writing and removing all go through store(), which checks the folder and file
 * once, on first use, and opens the store. A change is made in memory, committed, and undone if
 * the commit fails. Problems collect as notices until the caller takes them. The namespace at the
 * end holds the process-wide provider.
 */
#include "engine/storage/CredentialFileStore.h"

#include <cerrno>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "engine/storage/FileLocalStorage.h"
#include "engine/storage/LocalStorage.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

constexpr mode_t FILE_MODE = S_IRUSR | S_IWUSR;
constexpr mode_t FOLDER_MODE = S_IRWXU;
// Any bit in this mask means access beyond the owner: mode 0644 leaves 0044, while 0600 leaves
// nothing.
constexpr mode_t OTHERS = S_IRWXG | S_IRWXO;

std::string systemError(const std::string& what) { return what + ": " + std::strerror(errno); }

std::shared_ptr<ICredentialStore>& current() {
    static std::shared_ptr<ICredentialStore> provider;
    return provider;
}

}  // namespace

CredentialFileStore::CredentialFileStore(fs::path folder) : _folder(std::move(folder)) {}

CredentialFileStore::~CredentialFileStore() = default;

fs::path CredentialFileStore::defaultFolder() { return FileLocalStorage::defaultFolder() / "credentials"; }

fs::path CredentialFileStore::file() const { return _folder / (std::string(STORE_NAME) + ".json"); }

std::vector<std::string> CredentialFileStore::takeNotices() {
    std::vector<std::string> notices;
    // The swap empties the member, so each notice is handed out once.
    notices.swap(_notices);
    return notices;
}

ILocalStore* CredentialFileStore::store() {
    // The outcome of the first attempt is final for this object: after a failure _store stays
    // null, and every later call returns null without trying again.
    if (_opened) return _store.get();
    _opened = true;

    std::error_code ec;
    if (!fs::exists(_folder, ec)) {
        fs::create_directories(_folder, ec);
        if (ec) {
            _notices.push_back("cannot create the credential folder " + _folder.string() + ": " + ec.message());
            return nullptr;
        }
    }
    struct stat info {};
    // This also covers a folder just created, whose mode depends on the umask: 0755 has group and
    // other bits, so it becomes 0700. A failure here is only noted, and opening goes on.
    if (::stat(_folder.c_str(), &info) == 0 && (info.st_mode & OTHERS) != 0 && ::chmod(_folder.c_str(), FOLDER_MODE) != 0)
        _notices.push_back(systemError("credential folder " + _folder.string() + " cannot be closed to other users"));

    const fs::path path = file();
    // lstat describes a link itself, where stat would describe its target. If nothing is there
    // yet, the checks are skipped.
    if (::lstat(path.c_str(), &info) == 0) {
        if (S_ISLNK(info.st_mode)) {
            // Whatever it points at is not ours to read; the next write puts our own file here.
            ::unlink(path.c_str());
            _notices.push_back("credential file " + path.string() + " was a symbolic link; removed unread");
        } else if (info.st_uid != ::geteuid()) {
            _notices.push_back("credential file " + path.string() + " belongs to another user; not used");
            return nullptr;
        } else if ((info.st_mode & OTHERS) != 0) {
            if (::chmod(path.c_str(), FILE_MODE) != 0) {
                _notices.push_back(systemError("credential file " + path.string() + " is open to other users and"
                                               " cannot be tightened"));
                return nullptr;
            }
            _notices.push_back("credential file " + path.string() + " was open to other users; now 0600");
        }
    }

    FileLocalStorage storage(_folder);
    StoreOpenResult opened = storage.open(STORE_NAME);
    // Notices are taken over before the result is tested, so they survive a failed open.
    for (auto& notice : opened.notices) _notices.push_back(std::move(notice));
    if (!opened.ok()) {
        _notices.push_back(opened.error);
        return nullptr;
    }
    _store = std::move(opened.store);
    return _store.get();
}

// Needs a store that has opened; callers check store() for null first.
bool CredentialFileStore::commit() {
    StoreWriteResult result = _store->flush(0);
    if (!result.written()) _notices.push_back("credential file " + file().string() + " not written: " + result.error);
    return result.written();
}

std::optional<std::string> CredentialFileStore::read(std::string_view key) {
    ILocalStore* held = store();
    const Value* found = held ? held->data().find(key) : nullptr;
    // A value that is not a string reads as absent, just like a missing key or a store that did
    // not open.
    if (!found || !found->isString()) return std::nullopt;
    return found->string();
}

bool CredentialFileStore::write(std::string_view key, std::string_view secret) {
    ILocalStore* held = store();
    if (!held) return false;
    const Value* previous = held->data().find(key);
    // The old value is copied because setting the key may overwrite what the pointer refers to.
    std::optional<Value> kept = previous ? std::optional<Value>(*previous) : std::nullopt;
    held->data().set(std::string(key), std::string(secret));
    if (commit()) return true;
    // Memory keeps agreeing with the disk: the caller is told nothing changed.
    if (kept)
        held->data().set(std::string(key), *kept);
    else
        held->data().erase(key);
    return false;
}

bool CredentialFileStore::remove(std::string_view key) {
    ILocalStore* held = store();
    if (!held) return false;
    const Value* previous = held->data().find(key);
    // Removing an absent key succeeds without touching the disk.
    if (!previous) return true;
    const Value kept = *previous;
    held->data().erase(key);
    if (commit()) return true;
    held->data().set(std::string(key), kept);
    return false;
}

namespace CredentialStorage {

ICredentialStore& provider() {
    auto& held = current();
    // The default is created on first use, and again after setProvider is given null.
    if (!held) held = std::make_shared<CredentialFileStore>(CredentialFileStore::defaultFolder());
    return *held;
}

// A reference obtained earlier from provider() outlives this call only if something else still
// owns that object.
void setProvider(std::shared_ptr<ICredentialStore> provider) { current() = std::move(provider); }

}  // namespace CredentialStorage

}  // namespace engine
