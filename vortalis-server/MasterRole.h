#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <unordered_map>
#include <memory>
#include <optional>
#include <set>
#include <functional>
#include <string>
#include <utility>

#include "Challenges.h"
#include "GameRole.h"
#include "GameRooms.h"
#include "Connection.h"
#include "Progression.h"
#include "ServerBots.h"
#include "Storage.h"
#include "engine/core/Value.h"

namespace vortalis::server {

class GameRole;
class IStorage;
class MasterNameLock;
class MasterHubLink;
struct MatchResult;

// Empty when the account holds the aura and potions the game data names, else why not (see
// MasterRole::unheldChoice): a game server in a process of its own checks its players with it on
// the shared database.
std::string unheldChoiceOf(IStorage& storage, std::uint32_t uid, const engine::Value& data);

// What the master server tells every client of the game's economy, from the game's own
// descriptions: a row per hero, skin, aura, potion and currency with its name, picture,
// description, display order and starting amount, and the items a new account starts with.
// The descriptions hold no prices, so no row carries one.
class Economy {
public:
    static std::optional<Economy> fromDescriptions(const std::string& json, std::string& error);
    const engine::Value& table() const { return _table; }
    // item uid -> (type id, amount): a currency's counter under its type id, every other type
    // with a starting amount as that many instances "typeId_1", "typeId_2", ...
    const std::map<std::string, std::pair<std::string, double>>& startingItems() const { return _startingItems; }
    // The currencies: held as one counter each, under the type id.
    const std::set<std::string>& counters() const { return _counters; }
    // The uids of the instances the client makes for every player of every type that is no
    // collectible and has a starting amount ("typeId_1", ...), whether the server sells it or not.
    const std::set<std::string>& everyonesInstances() const { return _everyonesInstances; }
    // The auras the tables sell ahead of their uses get their price in shards, one each, and,
    // after the chain's second member, the aura before them as the item that unlocks them:
    // the client's purchase screens then offer what "BuyItem" sells, at its price.
    void sellAuraUpgrades(const ProgressionTables& tables, const std::string& defaultAura);

private:
    engine::Value _table;
    std::map<std::string, std::pair<std::string, double>> _startingItems;
    std::set<std::string> _counters;
    std::set<std::string> _everyonesInstances;
};

// The master server: accounts ("Register", "Login", "LoginExternal", "RegisterExternal"), the
// login reply with the economy table, the player's items and saved state ("SetUserState"; a
// state cannot name items the account does not hold), the quick-fight queue, which puts
// two waiting players of one battle type and mode into a game-server room and tells both
// "GameJoin" with its address and each one's seat ticket, and direct challenges of a named
// signed-in player (Challenges), which end in such a room when accepted. A player who has waited
// alone in the queue for `botWaitSeconds` gets a server bot instead: a room of its own against a
// bot drawn from the roster, told by the same "GameJoin". It also checks, for the game server,
// that the aura and potions a player joins with are the account's.
class MasterRole : public IConnectionHandler {
public:
    struct Options {
        std::string gameHost = "127.0.0.1";
        std::uint16_t gamePort = 5226;
        std::int32_t buildVersion = 7;
        // The quests, calendar, aura chains, trials and seasons; none: only experience,
        // rating, aura uses and match shards are granted.
        std::shared_ptr<const ProgressionTables> tables;
        // The server's clock in milliseconds since 1970-01-01 UTC; by default the system's.
        std::function<double()> clockMs;
        // How long a player waits alone in the quick-fight queue before a bot is its opponent;
        // 0: never. Without a roster, or with an empty one, no bot is ever given.
        double botWaitSeconds = DEFAULT_BOT_WAIT_SECONDS;
        std::shared_ptr<const BotRoster> bots;
        // Uniform in [0, 1): picks each bot and its name and look; by default the system's
        // entropy seeds it. No battle's seed stream is drawn from.
        std::function<double()> botDraw;
        // The clock of the waits for a bot: runs `call` on the loop once `seconds` have gone
        // by, unless the function it gives back is called first (then never). By default a timer
        // of the game role's loop; tests step one of their own.
        std::function<std::function<void()>(double seconds, std::function<void()> call)> after;
        // How this master names itself in the database it may share with other masters: the
        // results it holds for their game servers' word (IGameRooms::onResultHeld) are its own,
        // taken again when it starts.
        std::string name = "master";
        // How often the master looks that it still holds its name's lock (on the `after`
        // clock), and takes it again when it went; 0: never.
        double nameLockCheckSeconds = DEFAULT_NAME_LOCK_CHECK_SECONDS;
        // How long the start waits for take-overs of this name's results underway, which hold
        // its lock for their one transaction each.
        double takeoverWaitSeconds = DEFAULT_TAKEOVER_WAIT_SECONDS;
    };

    // Rooms in the game role of this process, at `gameHost`:`gamePort`. Also makes itself the
    // game role's check of what a player joins a room with, and the taker of its results.
    MasterRole(IStorage& storage, GameRole& game, Economy economy, Options options);
    // Rooms wherever `rooms` puts them (`gameHost` and `gamePort` unused); the same check and
    // results, through `rooms`.
    MasterRole(IStorage& storage, IGameRooms& rooms, Economy economy, Options options);
    ~MasterRole() override;
    MasterRole(const MasterRole&) = delete;
    MasterRole& operator=(const MasterRole&) = delete;

    // Empty when the account holds the aura and potions the game data names, else why not.
    // The game's default aura, which a player without a choice plays with, needs no item; an
    // empty potion slot ("" or "none") and an aura of "none" name nothing.
    std::string unheldChoice(std::uint32_t uid, const engine::Value& data);

    // A match the game server decided: it is stored, what it earns both players is granted, and
    // each player still signed in here hears it. A room is decided once: a result for a room
    // already decided, or for one this master never opened, is logged and changes nothing.
    void matchEnded(const MatchResult& result);
    // A match whose game server was lost before it decided it: stored as it is (nobody won or
    // forfeited), nothing granted or taken, and each player signed in here hears "GameEnd"
    // {winner: 0}. The room counts as decided, so no later result is taken for it.
    void matchLost(const MatchResult& result);
    // A room that closed unplayed (IGameRooms::onRoomClosed) is forgotten: a later result for
    // it is taken no more than one for a room never opened.
    void roomClosed(std::uint64_t roomId);
    // The rooms opened for matches made here that are neither decided nor closed.
    std::size_t roomsHeld() const;
    // Why this master must not serve (empty when it may): another master runs under its name
    // on the database, and the two would settle the same held results, or the name's lock could
    // not be taken. Such a master has taken up no held result.
    const std::string& startError() const { return _startError; }

    // A store purchase the payment server verified: paid once per order and stored, then told
    // by "PurchaseCompleteI" {itemid, rewards, uid, orderid} when the account is signed in here
    // (otherwise by the next login reply). PaymentRole's result codes.
    int purchaseVerified(std::uint32_t uid, const std::string& orderId, const std::string& itemId, const engine::Value& rewards);

    Progression& progression() { return _progression; }

    // Matchmaking elsewhere: the players' quick-fight, challenge and answer calls go to the hub
    // master over `hub`, which hears who signs in and off here. Call before serving anyone.
    void matchmakeAt(MasterHubLink& hub) { _hub = &hub; }
    // The hub's part: a player signed in on another master, served through the relayed
    // connection as if signed in here (its queue, challenges and pushes).
    void signedInElsewhere(const std::shared_ptr<Connection>& relayed);
    // The open connection an account is signed in on here (or relayed from another master), or null.
    std::shared_ptr<Connection> signedInConnection(std::uint32_t uid) const;

    void onMessage(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message) override;
    void onClosed(const std::shared_ptr<Connection>& connection) override;

private:
    MasterRole(IStorage& storage, std::unique_ptr<LocalGameRooms> ownRooms, IGameRooms* rooms, Economy economy, Options&& options);
    void registerEmail(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    // "Login" and "LoginExternal".
    void login(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void registerExternal(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    // "LinkService": an e-mail login, or an outside service, for the signed-in account.
    void linkService(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void signedIn(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message,
                  std::uint32_t uid, const std::string& guestCredential = {});
    void setUserState(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    void waitingAdd(const std::shared_ptr<Connection>& connection, const engine::net::ServerMessage& message);
    // The player's search so far is over, for a new one (a quick fight asked for, a challenge
    // made or accepted), a withdrawal or a sign-off: out of every queue and its wait for a bot,
    // and a room still being opened for that search is closed as it opens, told to nobody. A room
    // it was told of and has not joined closes too, and the other player there hears
    // "OpponentLeft".
    void leaveQueues(std::uint32_t uid);
    // A bot for the player once it has waited alone that long in this queue.
    void awaitBot(const std::shared_ptr<Connection>& connection, std::int32_t type, std::int32_t mode);
    void cancelBotWait(std::uint32_t uid);
    void openBotMatch(const std::shared_ptr<Connection>& player, std::int32_t type, std::int32_t mode);
    static engine::Value gameJoin(const IGameRooms::Opened& room, std::int32_t type, std::int32_t mode, int seat);
    // A game-server room for both and each one's "GameJoin"; the host moves first. Players
    // `queued` from the quick fight go back to its front when the room could not be opened for a
    // reason that may pass, and are matched again when a game server can take them; each waits
    // for a bot again, a whole wait from then. For a reason that will not pass, and for a
    // challenge's room that could not be opened at all, each is told no duel could start.
    // A room that opens once either player has left the search it was for is closed at once
    // and told to nobody: the other goes on as after a failure that has passed (back to the
    // queue, or, from a challenge, told no duel could start).
    void openMatch(const std::shared_ptr<Connection>& host, const std::shared_ptr<Connection>& guest, std::int32_t type,
                   std::int32_t mode, bool queued = false);
    // The players of a quick-fight pair still on those searches back at the front of its queue,
    // the host first, each waiting a whole wait for a bot again.
    void waitAgain(const std::array<std::weak_ptr<Connection>, 2>& players, const std::array<std::uint32_t, 2>& uids,
                   const std::array<std::uint64_t, 2>& searches, std::int32_t type, std::int32_t mode);
    // The number of the player's latest search (0 before any): a room asked for one search is
    // nothing to a player on another.
    std::uint64_t searchOf(std::uint32_t uid) const;
    // The player's connection while it is still on that search, else null.
    std::shared_ptr<Connection> stillSearching(const std::weak_ptr<Connection>& player, std::uint32_t uid, std::uint64_t search) const;
    // The quick-fight search or the answered challenge of `uid` on that connection is over
    // without a match: the client's "MatchTimeout" with "queued" 0 takes it out of its wait (the
    // search, or its challenge's request) with a message, to ask again. One who has asked for
    // anything since `search` (queued, challenged, accepted, withdrawn) hears nothing.
    void searchFailed(const std::weak_ptr<Connection>& player, std::uint32_t uid, std::uint64_t search);
    // The player holds a seat of a room it was told of that is not decided yet (at most one:
    // going on from a room gives up its seat there).
    bool toldOfARoom(std::uint32_t uid) const;
    // The player was told of a room after `roomId`, or holds a seat of another undecided one:
    // a word naming no room would reach the battle or result of that one.
    bool toldOfAnotherRoom(std::uint32_t uid, std::uint64_t roomId) const;
    // Sends "GameJoin" for its seat of the room and remembers it as the player's latest room.
    void tellRoom(Connection& player, const IGameRooms::Opened& room, std::int32_t type, std::int32_t mode, int seat);
    // Pairs the players waiting in every queue, oldest first.
    void matchQueues();
    // The room's battle type when this result is the first for a room this master opened; it
    // then counts as decided, to be stored by `settle`. Nothing, logged, otherwise.
    std::optional<std::int32_t> decide(const MatchResult& result);
    // Stores a decided match with its grants and, when it was held, the release of its take, in
    // one write; false, logged, when that write failed.
    bool settle(const MatchResult& result, const Progression::MatchGrants& grants);
    // A take its rooms await a word of (IGameRooms::onResultHeld): kept in storage with its
    // room's battle type and an identity of its own.
    void holdResult(const IGameRooms::HeldTake& take);
    // A held take decided (IGameRooms::onResultSettled): released, unless the match's own write
    // did, or failed (then the next start settles it).
    void resultSettled(const IGameRooms::HeldTake& take);
    // Those kept by this master's last process, and those of every other name no live master
    // holds (this master's own before a change of host or port, or a master gone for good),
    // handed back to its rooms; one whose match is stored under its identity already is held
    // no more.
    void takeHeldResults();
    // The name's lock still stands, or is taken again: each loss and each retaking is logged
    // once, and so is who or what keeps it from this master meanwhile. Its held results are
    // settled on meanwhile as ever: each settles once, under its take's identity, wherever it
    // went, and stays stored until then.
    void checkNameLock();
    void scheduleNameCheck();

    IStorage& _storage;
    // Held for this master's life: no other master runs under its name, nor takes its results.
    std::unique_ptr<MasterNameLock> _nameLock;
    std::string _startError;
    std::function<void()> _cancelNameCheck;
    // Since the last check found the lock gone: why it is not held again, as last logged.
    bool _nameLockLost = false;
    std::string _nameLockTrouble;
    std::unique_ptr<LocalGameRooms> _ownRooms;
    IGameRooms& _game;
    Economy _economy;
    Options _options;
    // (battle type, battle mode) -> the players waiting, oldest first.
    std::map<std::pair<std::int32_t, std::int32_t>, std::deque<std::weak_ptr<Connection>>> _queues;
    Progression _progression;
    // The battle type of every room opened and not yet decided.
    std::map<std::uint64_t, std::int32_t> _roomTypes;
    // The players told of each room by "GameJoin", while it is not decided, each until it goes
    // on to something else (a bot's seat is 0): the room is then closed for it, unless the game
    // server finds it started or that player in it.
    std::map<std::uint64_t, std::array<std::uint32_t, 2>> _toldRooms;
    // The room each player was told of last, decided or not.
    std::unordered_map<std::uint32_t, std::uint64_t> _latestToldRoom;
    // The latest rooms decided, with how: a room is decided once, by its replay.
    std::map<std::uint64_t, MatchResult> _decided;
    // The identity of each held take, by room, until it is settled; `unstored` once its
    // match's write failed, so that the take stays held.
    struct Take {
        std::string id;
        bool unstored = false;
    };
    std::map<std::uint64_t, Take> _takes;
    // The master connection of each signed-in account, for its pushes.
    std::map<std::uint32_t, std::weak_ptr<Connection>> _signedIn;
    Challenges _challenges;
    MasterHubLink* _hub = nullptr;
    struct BotWait {
        std::uint64_t id = 0;
        std::function<void()> cancel;
    };
    // uid -> the bot its queued player waits for
    std::map<std::uint32_t, BotWait> _botWaits;
    std::uint64_t _nextBotWait = 0;
    // uid -> its latest search, numbered in the order they were asked for
    std::map<std::uint32_t, std::uint64_t> _searches;
    std::uint64_t _lastSearch = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace vortalis::server
