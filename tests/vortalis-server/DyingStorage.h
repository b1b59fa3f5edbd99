/*
 * Forwards the calls of one IStorage to another and cuts off the writes once a set number has gone
 * through. Each method that changes data asks write() once before forwarding, while reads go
 * straight to the store behind and keep showing what was saved before the cut. A lost write is
 * reported as that method's failure value, or not at all where it returns nothing. Until dieAt is
 * called, everything passes.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "Storage.h"

namespace vortalis::server::test {

// A store in front of another that stands for a process killed between two writes: once
// armed, the write numbered `diesAt` (0: the first) and every one after it never reach the
// store behind, as nothing more would from a process that is gone. Reads pass through.
class DyingStorage : public IStorage {
public:
    // Keeps a reference only, so the inner store must outlive this one. It can be inspected
    // directly after the cut.
    explicit DyingStorage(IStorage& inner) : _inner(inner) {}

    // Counts writes from now on.
    void dieAt(int write) {
        // With dieAt(2) the writes numbered 0 and 1 pass and the third is the first one lost.
        // Another call starts the count again from zero, so it also lets writes through again.
        _diesAt = write;
        _writes = 0;
    }
    // True only after a write was really lost, not when the last allowed one is used up. With
    // dieAt(1), one write makes the count 1 and this stays false; the second makes it 2. A false
    // result after a run means that the run made too few writes to reach the cut.
    bool died() const { return _diesAt && _writes > *_diesAt; }

    std::optional<std::uint32_t> createAccount(const NewAccount& account) override {
        // A lost creation looks to the caller like a refused one: both give an empty optional.
        return write() ? _inner.createAccount(account) : std::nullopt;
    }
    std::optional<Account> accountByEmail(const std::string& email) override { return _inner.accountByEmail(email); }
    std::optional<Account> accountByServiceKey(const std::string& key) override { return _inner.accountByServiceKey(key); }
    std::optional<Account> accountByUid(std::uint32_t uid) override { return _inner.accountByUid(uid); }
    bool loginTaken(const std::string& login) override { return _inner.loginTaken(login); }
    bool emailTaken(const std::string& email) override { return _inner.emailTaken(email); }
    bool linkEmail(std::uint32_t uid, const std::string& email, const std::string& hash) override {
        // write() has to stand first. The && then skips the inner call for a lost write; the other
        // way round the data would be saved and still be reported as failed.
        return write() && _inner.linkEmail(uid, email, hash);
    }
    bool linkService(std::uint32_t uid, const std::string& key) override { return write() && _inner.linkService(uid, key); }
    std::vector<std::string> serviceKeysOf(std::uint32_t uid) override { return _inner.serviceKeysOf(uid); }
    void claimExternalFriend(std::uint32_t uid, const std::string& key) override {
        // With no return value, the caller can't tell that the write was lost; only died() or a
        // later read shows it.
        if (write()) _inner.claimExternalFriend(uid, key);
    }
    bool claimsExternalFriend(std::uint32_t uid, const std::string& key) override { return _inner.claimsExternalFriend(uid, key); }
    std::map<std::string, StoredItem> items(std::uint32_t uid) override { return _inner.items(uid); }
    void setItem(std::uint32_t uid, const std::string& itemUid, const StoredItem& item) override {
        if (write()) _inner.setItem(uid, itemUid, item);
    }
    std::optional<std::string> playerState(std::uint32_t uid) override { return _inner.playerState(uid); }
    void setPlayerState(std::uint32_t uid, const std::string& json) override {
        if (write()) _inner.setPlayerState(uid, json);
    }
    std::optional<std::string> progress(std::uint32_t uid) override { return _inner.progress(uid); }
    bool setProgress(std::uint32_t uid, const std::string& json, const std::map<std::string, StoredItem>& items, std::int32_t season,
                     const std::optional<RankingRow>& standing) override {
        // The progress, the items and the standing go in as one call and count as one write, so
        // the cut never falls between them.
        return write() && _inner.setProgress(uid, json, items, season, standing);
    }
    std::vector<RankingRow> standings(std::int32_t season, std::int64_t offset, std::int64_t count) override {
        return _inner.standings(season, offset, count);
    }
    std::optional<std::int64_t> standingPlace(std::int32_t season, std::uint32_t uid) override {
        return _inner.standingPlace(season, uid);
    }
    std::vector<RankingRow> standingsOf(std::int32_t season, const std::vector<std::uint32_t>& uids) override {
        return _inner.standingsOf(season, uids);
    }
    bool setServiceScore(const std::string& board, std::uint32_t uid, std::int64_t score) override {
        return write() && _inner.setServiceScore(board, uid, score);
    }
    std::optional<std::int64_t> serviceScore(const std::string& board, std::uint32_t uid) override {
        return _inner.serviceScore(board, uid);
    }
    std::vector<ScoreRow> serviceScores(const std::string& board, std::int64_t offset, std::int64_t count) override {
        return _inner.serviceScores(board, offset, count);
    }
    Settled settleMatch(const MatchResult& result, const std::string& take, std::int32_t season,
                        const std::vector<ProgressGrant>& grants) override {
        // Also one write, however many grants it carries. Settled::Failed is what the caller sees
        // when it is lost.
        return write() ? _inner.settleMatch(result, take, season, grants) : Settled::Failed;
    }
    std::vector<MatchResult> matchesOf(std::uint32_t uid) override { return _inner.matchesOf(uid); }
    bool takeSettled(const std::string& take) override { return _inner.takeSettled(take); }
    void holdResult(const HeldResult& held) override {
        if (write()) _inner.holdResult(held);
    }
    void releaseResult(const std::string& holder, const std::string& gameServer, std::uint64_t remoteRoom) override {
        // When the cut falls between holdResult and this call, the held result stays in the store
        // behind, where heldResults can still find it.
        if (write()) _inner.releaseResult(holder, gameServer, remoteRoom);
    }
    std::vector<HeldResult> heldResults(const std::string& holder) override { return _inner.heldResults(holder); }
    std::map<std::string, std::int64_t> heldElsewhere(const std::string& holder) override { return _inner.heldElsewhere(holder); }
    std::unique_ptr<MasterNameLock> lockMasterName(const std::string& name, double takeoverWaitSeconds, std::string& error) override {
        // Taking the lock isn't counted as a write: it doesn't shift the numbers given to dieAt,
        // and it still works after the cut.
        return _inner.lockMasterName(name, takeoverWaitSeconds, error);
    }
    std::optional<Takeover> takeOverHeldResults(const std::string& gone, const std::string& holder) override {
        // The early return keeps a lost takeover from touching the held results; they stay under
        // the old holder's name.
        if (!write()) return std::nullopt;
        return _inner.takeOverHeldResults(gone, holder);
    }
    std::vector<FriendLink> friendsOf(std::uint32_t uid) override { return _inner.friendsOf(uid); }
    bool areFriends(std::uint32_t a, std::uint32_t b) override { return _inner.areFriends(a, b); }
    bool addFriendship(std::uint32_t a, std::uint32_t b) override { return write() && _inner.addFriendship(a, b); }
    void removeFriendship(std::uint32_t a, std::uint32_t b) override {
        if (write()) _inner.removeFriendship(a, b);
    }
    void setFriendNotify(std::uint32_t uid, std::uint32_t friendUid, bool notify) override {
        if (write()) _inner.setFriendNotify(uid, friendUid, notify);
    }
    void addFriendRequest(std::uint32_t from, std::uint32_t to) override {
        if (write()) _inner.addFriendRequest(from, to);
    }
    bool hasFriendRequest(std::uint32_t from, std::uint32_t to) override { return _inner.hasFriendRequest(from, to); }
    std::vector<std::uint32_t> pendingRequestsTo(std::uint32_t uid) override { return _inner.pendingRequestsTo(uid); }
    std::vector<std::uint32_t> ignoresOf(std::uint32_t uid) override { return _inner.ignoresOf(uid); }
    void setIgnore(std::uint32_t uid, std::uint32_t other, bool ignore) override {
        if (write()) _inner.setIgnore(uid, other, ignore);
    }
    bool requestable(std::uint32_t uid) override { return _inner.requestable(uid); }
    void setRequestable(std::uint32_t uid, bool requestable) override {
        if (write()) _inner.setRequestable(uid, requestable);
    }
    std::int64_t appendLobbyLine(std::int32_t lobby, std::uint32_t uid, const std::string& username,
                                 const std::string& message) override {
        // A lost line gives 0 in place of a position.
        return write() ? _inner.appendLobbyLine(lobby, uid, username, message) : 0;
    }
    std::int64_t lobbyPosition(std::int32_t lobby) override { return _inner.lobbyPosition(lobby); }
    std::vector<LobbyLine> lobbyLines(std::int32_t lobby, std::int64_t after, std::int64_t count) override {
        return _inner.lobbyLines(lobby, after, count);
    }

private:
    // Whether this write still reaches the store.
    bool write() {
        // Without a limit nothing is counted, so died() stays false however much is written.
        if (!_diesAt) return true;
        // Compares the old count, then raises it, also for a lost write. That is what lifts
        // _writes above the limit for died(): with dieAt(0) the first write tests 0 < 0, is lost,
        // and leaves the count at 1.
        return _writes++ < *_diesAt;
    }

    IStorage& _inner;
    // Empty means that no limit is set, which differs from 0, where already the first write is
    // lost.
    std::optional<int> _diesAt;
    // Writes attempted since dieAt, the lost ones included.
    int _writes = 0;
};

}  // namespace vortalis::server::test
