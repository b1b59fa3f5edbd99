#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vortalis::server {

struct MatchResult;

// One account as stored. Credentials are never kept as sent: a password digest only as its
// salted scrypt hash, an external service id only as a keyed digest of service and id.
struct Account {
    std::uint32_t uid = 0;
    std::string login;
    std::string email;
    std::string service;
    std::string passwordHash;
};

struct NewAccount {
    std::string login;
    std::string email;
    std::string service;
    // The digest of service and service id (for "email" accounts: empty).
    std::string serviceKey;
    std::string passwordHash;
    // The items the account starts with: item uid -> (type id, amount).
    std::map<std::string, std::pair<std::string, double>> items;
};

struct StoredItem {
    std::string typeId;
    double amount = 0;
};

// Everything the master and game servers keep. Every write is durable when the call returns:
// a reply sent after it never acknowledges what a crash could lose.
class IStorage {
public:
    virtual ~IStorage() = default;
    // The new account's uid, or nothing when its login, e-mail or service key is taken.
    virtual std::optional<std::uint32_t> createAccount(const NewAccount& account) = 0;
    virtual std::optional<Account> accountByEmail(const std::string& email) = 0;
    virtual std::optional<Account> accountByServiceKey(const std::string& serviceKey) = 0;
    virtual std::optional<Account> accountByUid(std::uint32_t uid) = 0;
    virtual bool loginTaken(const std::string& login) = 0;
    virtual bool emailTaken(const std::string& email) = 0;

    // item uid -> item.
    virtual std::map<std::string, StoredItem> items(std::uint32_t uid) = 0;
    virtual void setItem(std::uint32_t uid, const std::string& itemUid, const StoredItem& item) = 0;

    // The player-state object as JSON text; nothing when none was saved.
    virtual std::optional<std::string> playerState(std::uint32_t uid) = 0;
    virtual void setPlayerState(std::uint32_t uid, const std::string& json) = 0;

    // The account's progression record as JSON text; nothing before anything was granted.
    virtual std::optional<std::string> progress(std::uint32_t uid) = 0;
    // The record and the items a grant changed, in one transaction: both are stored or neither.
    virtual bool setProgress(std::uint32_t uid, const std::string& json, const std::map<std::string, StoredItem>& items) = 0;

    virtual void recordMatch(const MatchResult& result) = 0;
    virtual std::vector<MatchResult> matchesOf(std::uint32_t uid) = 0;
};

// The embedded default: one SQLite file, written with a write-ahead log and synced on commit.
// nullptr with the reason in `error` when the file cannot be opened or set up.
std::unique_ptr<IStorage> openSqliteStorage(const std::string& path, std::string& error);

// Where the database lives when no path is set: $XDG_DATA_HOME/vortalis-server/, else
// ~/.local/share/vortalis-server/ (the folder is made when missing).
std::string defaultDatabasePath(std::string& error);

}  // namespace vortalis::server
