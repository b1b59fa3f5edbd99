/*
 * Decides for each version-map path whether its file is present, and fetches the ones that are
 * not. checkIfFileIsUpToDate() records the path in the version table, counts a file it finds and
 * can prepare a download; startDownload() turns prepared entries into running requests. An arrived
 * body must pass the digest check and store() before it is counted, and the completion event goes
 * out once the count reaches the number given to setFilesNum(). getDownloadedFileUrl() answers
 * from the same version table, so a path has to be checked before it can be looked up.
 */
#include "utils/assets/DynamicLoader.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

#include "config/AppConstants.h"
#include "engine/assets/AssetNaming.h"
#include "engine/crypto/Md5.h"
#include "engine/net/Http.h"
#include "engine/storage/DurableWrite.h"
#include "engine/storage/FileLocalStorage.h"
#include "utils/Debug.h"

namespace vortalis {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t HASH_LENGTH = 33;  // the underscore and 32 digits

void log(std::string_view text) { Debug::log(text, DynamicLoader::LOG_CHANNEL); }

void logError(std::string_view text) {
    log(text);
    Debug::error(text, Debug::LOG_LEVEL_CRITICAL, false);
}

// Without a '?' find() gives npos and substr() keeps the whole text; "a.png?v=2" becomes "a.png".
std::string_view withoutQuery(std::string_view location) { return location.substr(0, location.find('?')); }

std::string fileNameOf(std::string_view path) {
    const std::size_t slash = path.find_last_of('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The 32 digits a file name carries, or nothing.
std::string nameDigest(std::string_view path) {
    // Only the file name is searched, so a hash in a folder name cannot pass for the file's
    // digest.
    const std::string name = fileNameOf(path);
    const std::size_t at = engine::AssetNaming::findVersionHash(name);
    return at == std::string::npos ? std::string() : name.substr(at + 1, HASH_LENGTH - 1);
}

using engine::DurableWrite::syncFolder;
using engine::DurableWrite::writeAll;

}  // namespace

DynamicLoader::DynamicLoader(fs::path applicationFolder, fs::path storageFolder)
    : _applicationFolder(std::move(applicationFolder)), _storageFolder(std::move(storageFolder)) {}

DynamicLoader::~DynamicLoader() { clean(); }

std::unique_ptr<DynamicLoader> DynamicLoader::createDefault() {
    return std::make_unique<DynamicLoader>(".", engine::FileLocalStorage::defaultFolder());
}

void DynamicLoader::setFolders(fs::path applicationFolder, fs::path storageFolder) {
    _applicationFolder = std::move(applicationFolder);
    _storageFolder = std::move(storageFolder);
}

std::string DynamicLoader::localPathOf(std::string_view versionMapPath) {
    return std::string(STORAGE_ASSET_FOLDER) + std::string(versionMapPath);
}

std::string DynamicLoader::versionKeyOf(std::string_view versionMapPath) {
    std::string path(versionMapPath);
    // The hash is searched in the whole path, folders included. The position found is that of the
    // underscore, so erasing 33 characters from there joins the base name to its extension.
    const std::size_t hash = engine::AssetNaming::findVersionHash(path);
    if (hash != std::string::npos) path.erase(hash, HASH_LENGTH);
    return AppConstants::assetPath + path;
}

std::string DynamicLoader::shortName(std::string_view path) {
    std::string text(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    const std::size_t assets = text.rfind("assets");
    // 6 is the length of "assets", so the slash behind it stays: "assets/ui/hero_1f.png" is logged
    // as "/ui/hero.png".
    const std::size_t start = assets == std::string::npos ? 0 : assets + 6;
    const std::size_t underscore = text.rfind('_');
    const std::size_t dot = text.rfind('.');
    const std::size_t end = underscore == std::string::npos || underscore < start ? text.size() : underscore;
    std::string name = text.substr(start, end - start);
    if (dot != std::string::npos && dot >= start) name += text.substr(dot);
    return name;
}

bool DynamicLoader::isSafeRelativePath(std::string_view path) {
    // A NUL would end the name early where store() hands it to the system calls as a C string.
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos ||
        path.find('\0') != std::string_view::npos)
        return false;
    std::size_t at = 0;
    // The bound includes size() so that a trailing slash is seen: "a/b/" gives "a", "b" and then
    // an empty segment at position 4, which is refused. For "a/b" the position moves to 4, past
    // the size of 3, and the loop ends.
    while (at <= path.size()) {
        const std::size_t slash = std::min(path.find('/', at), path.size());
        const std::string_view segment = path.substr(at, slash - at);
        if (segment.empty() || segment == "." || segment == "..") return false;
        at = slash + 1;
    }
    return true;
}

bool DynamicLoader::localFileExists(std::string_view location) const {
    const fs::path path(std::string(withoutQuery(location)));
    // With an error code the test answers false for a path that cannot be examined, instead of
    // throwing.
    std::error_code ec;
    return fs::is_regular_file(path.is_absolute() ? path : _applicationFolder / path, ec);
}

// With nothing expected no count() may ever come, so zero runs the test here. Any other number is
// compared only when a file is counted, so it has to be set before the first check: while it is
// still 0, one counted file already completes the set.
void DynamicLoader::setFilesNum(std::int32_t expected) {
    _expectedCount = expected;
    if (expected == 0) completionTest();
}

bool DynamicLoader::checkIfFileIsUpToDate(const std::string& platformPrefix, const std::string& versionMapPath,
                                          bool download) {
    if (!isSafeRelativePath(versionMapPath)) {
        logError("The version map names an unsafe path, refused: \"" + versionMapPath + "\"");
        return false;
    }
    const std::string localPath = localPathOf(versionMapPath);
    // Recorded before the presence tests, so getDownloadedFileUrl() can name the file even when it
    // is missing and no download was asked for.
    _versionTable[versionKeyOf(versionMapPath)] = localPath;
    const std::string location = platformPrefix + versionMapPath;
    std::error_code ec;
    if (fs::is_regular_file(_applicationFolder / localPath, ec)) {
        count();
        return true;
    }
    if (fs::is_regular_file(_storageFolder / localPath, ec)) {
        log(shortName(localPath) + " is in app storage");
        count();
        return true;
    }
    log(shortName(localPath) + " need to be downloaded");
    if (download) {
        log(shortName(localPath) + " download from: " + location);
        // Keyed by location, so preparing the same file twice leaves one request.
        _prepared[location] = Download{localPath};
    }
    return false;
}

std::string DynamicLoader::getDownloadedFileUrl(const std::string& entry) const {
    if (localFileExists(entry)) return entry;
    const auto row = _versionTable.find(std::string(withoutQuery(entry)));
    if (row == _versionTable.end()) {
        log(" CANT't update: " + entry);
        return entry;
    }
    // A downloadable file may also ship inside the application under its hashed name.
    std::error_code ec;
    if (fs::is_regular_file(_applicationFolder / row->second, ec)) return row->second;
    return (_storageFolder / row->second).string();
}

void DynamicLoader::startDownload() {
    // The prepared entries are taken out first, and the clear() gives the moved-from map a certain
    // state. Whatever is prepared from here on waits for the next start.
    std::map<std::string, Download> prepared = std::move(_prepared);
    _prepared.clear();
    engine::IHttpClient& client = engine::Http::client();
    for (auto& [preparedLocation, download] : prepared) {
        const std::string location = preparedLocation;
        const std::weak_ptr<bool> alive = _alive;
        engine::HttpHandlers handlers;
        handlers.onComplete = [this, alive, location](const engine::HttpResponse& response) {
            if (alive.lock()) downloadArrived(location, response.body);
        };
        handlers.onError = [this, alive, location](const engine::HttpError& error) {
            if (alive.lock()) downloadFailed(location, error.message);
        };
        download.client = &client;
        auto& running = _running[location] = download;
        running.request = client.send(engine::HttpRequest::getBytes(location), std::move(handlers));
    }
}

void DynamicLoader::downloadArrived(const std::string& location, const std::string& body) {
    const auto found = _running.find(location);
    // A location that is no longer listed was stopped by clean(); its late answer is dropped.
    if (found == _running.end()) return;
    // Copied, because the erase destroys the entry that owns the string.
    const std::string localPath = found->second.localPath;
    _running.erase(found);
    log("Download Complete " + location);
    // The name carries the digest of the content: anything else (a cut transfer, an error page,
    // a tampered file) is never put where the game would load it.
    const std::string expected = nameDigest(localPath);
    const std::string actual = engine::Md5::hexDigest(body);
    if (expected.empty() || actual != expected) {
        logError("Download Fail " + location + ": the content's MD5 " + actual +
                 (expected.empty() ? " cannot be checked, the name carries none" : " is not the " + expected + " of its name"));
        return;
    }
    log(shortName(localPath) + " write to file begin.");
    std::string error;
    if (!store(localPath, body, error)) {
        logError("Download Fail " + location + ": " + error);
        return;
    }
    log(shortName(localPath) + " write to file complete.");
    count();
}

void DynamicLoader::downloadFailed(const std::string& location, std::string_view why) {
    _running.erase(location);
    logError("Download Fail " + location + ": " + std::string(why));
}

// The order matters: write, fsync, close, rename, then sync the folder. rename() replaces the
// final name in one step, so the content has to be on disk before it; the folder sync afterwards
// is for the new name itself.
bool DynamicLoader::store(const std::string& localPath, const std::string& body, std::string& error) const {
    const fs::path temporary = _storageFolder / TEMPORARY_FOLDER / localPath;
    const fs::path final = _storageFolder / localPath;
    std::error_code ec;
    // Errors of both calls are left to surface below: without its folder, open() or rename() fails
    // and fills in the error text.
    fs::create_directories(temporary.parent_path(), ec);
    fs::create_directories(final.parent_path(), ec);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = writeAll(fd, body) && ::fsync(fd) == 0;
    // close() stands first in the condition so that it also runs after a failed write; the other
    // way round the descriptor would leak.
    if (::close(fd) != 0 || !written) {
        error = "cannot write " + temporary.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    if (::rename(temporary.c_str(), final.c_str()) != 0) {
        error = "cannot move " + temporary.string() + " to " + final.string() + ": " + std::strerror(errno);
        ::unlink(temporary.c_str());
        return false;
    }
    syncFolder(final.parent_path());
    return true;
}

void DynamicLoader::count() {
    ++_doneCount;
    completionTest();
}

void DynamicLoader::completionTest() {
    if (_doneCount < _expectedCount) return;
    std::error_code ec;
    // Leftovers of broken-off writes go with the folder; store() creates it again when needed.
    fs::remove_all(_storageFolder / TEMPORARY_FOLDER, ec);
    log("All files ready.");
    dispatchEventWith(DOWNLOAD_COMPLETE);
}

// The version table and both counts stay as they are.
void DynamicLoader::clean() {
    _prepared.clear();
    // With nothing running, the HTTP client is not even asked for, which matters as the destructor
    // comes through here too.
    if (_running.empty()) return;
    // A request id means something only to the client that issued it. If the current client is
    // another one by now, the stored pointer is just compared, never followed, and the entry is
    // dropped without a cancel.
    engine::IHttpClient* current = &engine::Http::client();
    for (const auto& [location, download] : _running)
        if (download.client == current && download.request != 0) current->cancel(download.request);
    _running.clear();
}

}  // namespace vortalis
