#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/events/EventDispatcher.h"
#include "engine/net/IHttpClient.h"

namespace vortalis {

// The downloadable assets of the mobile edition: files the version map lists by names that carry
// the MD5 digest of their content (an underscore and 32 lower-case hexadecimal digits before the
// extension). Each is looked for in the application folder, then in the application's storage;
// the missing ones are downloaded from the asset bundle into the storage once startDownload()
// is called, and "downloadComplete" is dispatched when every expected file is present.
//
// A download is used only when its content has the MD5 its name carries; it is written under
// "tmp/" in the storage, synced and then moved into place, so a file under its final name is
// always whole. A failed or refused download is logged ("Download Fail ...") and not counted,
// so "downloadComplete" waits for the next start, which tries it again. A version-map path that
// could leave the storage folder (absolute, "..", a backslash) is refused and never counted.
// Every line is logged on the channel "BUNDLE".
class DynamicLoader : public engine::EventDispatcher {
public:
    static constexpr std::string_view DOWNLOAD_COMPLETE = "downloadComplete";
    static constexpr std::string_view LOG_CHANNEL = "BUNDLE";
    static constexpr std::string_view STORAGE_ASSET_FOLDER = "assets/";
    static constexpr std::string_view TEMPORARY_FOLDER = "tmp";

    // Packaged files are looked for in `applicationFolder` (where the HTTP client reads plain
    // paths from); downloads go to `storageFolder`.
    DynamicLoader(std::filesystem::path applicationFolder, std::filesystem::path storageFolder);
    ~DynamicLoader() override;
    DynamicLoader(const DynamicLoader&) = delete;
    DynamicLoader& operator=(const DynamicLoader&) = delete;

    // The program's own folder and the local storage's folder.
    static std::unique_ptr<DynamicLoader> createDefault();

    void setFolders(std::filesystem::path applicationFolder, std::filesystem::path storageFolder);
    const std::filesystem::path& applicationFolder() const { return _applicationFolder; }
    const std::filesystem::path& storageFolder() const { return _storageFolder; }

    void setFilesNum(std::int32_t expected);
    // Records the version-map path and tells whether its file is present (counting it); a
    // missing file's download is prepared when asked.
    bool checkIfFileIsUpToDate(const std::string& platformPrefix, const std::string& versionMapPath,
                               bool download = false);
    // Where to load an asset-list entry (asset folder in front) from: the packaged file when
    // there is one, else the downloadable copy the version map names (packaged or in storage,
    // present yet or not), else the entry itself.
    std::string getDownloadedFileUrl(const std::string& entry) const;
    void startDownload();
    // Stops open downloads and forgets the prepared ones.
    void clean();

    // Whether a location names a file on this device: an absolute path, or one relative to the
    // application folder ("?query" ignored).
    bool localFileExists(std::string_view location) const;

    std::int32_t doneCount() const { return _doneCount; }
    std::int32_t expectedCount() const { return _expectedCount; }
    std::size_t pendingDownloads() const { return _prepared.size() + _running.size(); }

    // "assets/" + the version-map path.
    static std::string localPathOf(std::string_view versionMapPath);
    // The asset-list entry a version-map path stands for: AppConstants::assetPath + the path
    // without its first version hash.
    static std::string versionKeyOf(std::string_view versionMapPath);
    // For log lines: the part after the last "assets" up to the last underscore, and the extension.
    static std::string shortName(std::string_view path);
    static bool isSafeRelativePath(std::string_view path);

private:
    struct Download {
        std::string localPath;
        engine::HttpRequestId request = 0;
        engine::IHttpClient* client = nullptr;
    };
    void count();
    void completionTest();
    void downloadArrived(const std::string& location, const std::string& body);
    void downloadFailed(const std::string& location, std::string_view why);
    bool store(const std::string& localPath, const std::string& body, std::string& error) const;

    std::filesystem::path _applicationFolder;
    std::filesystem::path _storageFolder;
    std::int32_t _doneCount = 0;
    std::int32_t _expectedCount = 0;
    std::map<std::string, std::string, std::less<>> _versionTable;
    std::map<std::string, Download> _prepared;  // by download location
    std::map<std::string, Download> _running;
    // Handlers hold it weakly: a request a client still runs after this loader went is ignored.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis
