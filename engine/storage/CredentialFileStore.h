#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/storage/ICredentialStore.h"

namespace engine {

class ILocalStore;

// Secrets in one JSON file, <folder>/credentials.json, that only the owning user may read or
// write: the folder is kept at mode 0700 and the file at 0600. Writes go through
// FileLocalStorage, whose temporary file is created 0600 and renamed over the old copy, so the
// secrets never sit in a file others can read, nor in a half-written one.
//
// Before the file is read, a symbolic link in its place is removed unread, a file owned by
// another user makes the store refuse all use, and a file or folder that others could reach is
// tightened. A damaged file is set aside (still 0600) and the store starts empty.
class CredentialFileStore final : public ICredentialStore {
public:
    static constexpr std::string_view STORE_NAME = "credentials";

    explicit CredentialFileStore(std::filesystem::path folder);
    ~CredentialFileStore() override;

    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view secret) override;
    bool remove(std::string_view key) override;

    const std::filesystem::path& folder() const noexcept { return _folder; }
    std::filesystem::path file() const;
    // What went wrong or was mended since the last call (never holding a secret); for the log.
    std::vector<std::string> takeNotices();

    // <local storage folder>/credentials
    static std::filesystem::path defaultFolder();

private:
    ILocalStore* store();
    bool commit();

    std::filesystem::path _folder;
    std::shared_ptr<ILocalStore> _store;
    bool _opened = false;
    std::vector<std::string> _notices;
};

}  // namespace engine
