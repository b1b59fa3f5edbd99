#include "MasterRole.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <vector>

#include "Credentials.h"
#include "GameLinkRole.h"
#include "GameRole.h"
#include "MasterHub.h"
#include "PaymentRole.h"
#include "SavedState.h"
#include "ServerLog.h"
#include "SignInCheck.h"
#include "Storage.h"
#include "engine/core/Json.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

std::string text(const Value& args, std::string_view key) { return textArgument(args, key); }


bool plausibleEmail(const std::string& email) {
    const auto at = email.find('@');
    return email.size() <= 254 && at != std::string::npos && at > 0 && email.find('.', at) != std::string::npos &&
           email.find_first_of(" \t\r\n") == std::string::npos;
}

bool plausibleName(const std::string& name) { return !name.empty() && name.size() <= 64; }

}  // namespace

std::optional<Economy> Economy::fromDescriptions(const std::string& json, std::string& error) {
    const auto parsed = engine::Json::parse(json);
    if (!parsed.ok() || !parsed.value.isArray()) {
        error = "descriptions.json: " + (parsed.ok() ? std::string("not a list of descriptions") : parsed.error);
        return std::nullopt;
    }
    Economy economy;
    economy._table = Value::object();
    for (std::size_t i = 0; i < parsed.value.size(); ++i) {
        const Value entry = parsed.value.at(i);
        const std::string typeId = text(entry, "typeId");
        const Value behaviors = entry.get("behavior_list");
        if (typeId.empty() || !behaviors.isObject()) continue;
        const Value initial = entry.get("default_value");
        if (initial.isNumber() && initial.number() > 0 && !behaviors.get("Collectible").toBoolean()) {
            for (int k = 1; k <= static_cast<int>(std::min(initial.number(), 100.0)); ++k)
                economy._everyonesInstances.insert(typeId + "_" + std::to_string(k));
        }
        bool sold = false, currency = false;
        for (const char* kind : {"Hero", "Skin", "Aura", "Potion", "Currency"}) sold = sold || behaviors.has(kind);
        currency = behaviors.has("Currency");
        if (!sold) continue;
        if (currency) economy._counters.insert(typeId);
        Value row = Value::object();
        if (entry.get("name").isString()) row.set("nameid", entry.get("name"));
        if (entry.get("genericView").isString()) row.set("assetid", entry.get("genericView"));
        if (entry.get("description").isString()) row.set("descriptionid", entry.get("description"));
        if (entry.get("displayorder").isNumber()) row.set("displayorder", entry.get("displayorder"));
        const Value start = entry.get("default_value");
        if (start.isNumber()) row.set("initial", start);
        economy._table.set(typeId, row);
        if (!start.isNumber() || start.number() <= 0) continue;
        if (currency) {
            economy._startingItems[typeId] = {typeId, start.number()};
        } else {
            for (int k = 1; k <= static_cast<int>(std::min(start.number(), 100.0)); ++k)
                economy._startingItems[typeId + "_" + std::to_string(k)] = {typeId, 1};
        }
    }
    return economy;
}

void Economy::sellAuraUpgrades(const ProgressionTables& tables, const std::string& defaultAura) {
    if (!tables.auraPrices.isObject()) return;
    for (const auto& [aura, price] : tables.auraPrices.asObject()) {
        if (!price.isNumber()) continue;
        Value row = _table.get(aura);
        if (!row.isObject()) {
            row = Value::object();
            _table.set(aura, row);
        }
        row.set("costitem1", "shards");
        row.set("costamt1", price);
        row.set("allowedpurchasecount", 1);
        if (!tables.auraUpgrading.isObject()) continue;
        for (const auto& [member, entry] : tables.auraUpgrading.asObject()) {
            const Value next = entry.get("nextauraid");
            if (next.isString() && next.string() == aura && member != defaultAura) row.set("unlockitem", member);
        }
    }
}

MasterRole::MasterRole(IStorage& storage, GameRole& game, Economy economy, Options options)
    : MasterRole(storage, std::make_unique<LocalGameRooms>(game, options.gameHost, options.gamePort), nullptr, std::move(economy),
                 std::move(options)) {}

MasterRole::MasterRole(IStorage& storage, IGameRooms& rooms, Economy economy, Options options)
    : MasterRole(storage, nullptr, &rooms, std::move(economy), std::move(options)) {}

// The options come by reference so that nothing moves out of them before every argument of the
// delegating constructors, the local rooms' address among them, has been read.
MasterRole::MasterRole(IStorage& storage, std::unique_ptr<LocalGameRooms> ownRooms, IGameRooms* rooms, Economy economy,
                       Options&& options)
    : _storage(storage),
      _ownRooms(std::move(ownRooms)),
      _game(rooms ? *rooms : *_ownRooms),
      _economy(std::move(economy)),
      _options(std::move(options)),
      _progression(storage, _options.tables, _options.clockMs, _economy.counters()),
      _challenges(storage,
                  Challenges::Peers{[this](std::uint32_t uid) { return signedInConnection(uid); },
                                    [this](std::uint32_t uid) { return _game.playing(uid); },
                                    [this](std::uint32_t host, std::uint32_t guest, std::int32_t type, std::int32_t mode) {
                                        openMatch(signedInConnection(host), signedInConnection(guest), type, mode);
                                    },
                                    [this](std::uint32_t uid) { leaveQueues(uid); }},
                  Challenges::Options{}) {
    _game.checkChoices = [this](std::uint32_t uid, const Value& data) { return unheldChoice(uid, data); };
    _game.onMatchEnded = [this](const MatchResult& result) { matchEnded(result); };
    _game.onMatchLost = [this](const MatchResult& result) { matchLost(result); };
    _game.onRoomClosed = [this](std::uint64_t roomId) { roomClosed(roomId); };
    // Its players are free; its battle type stays for a result that may come.
    _game.onRoomReleased = [this](std::uint64_t roomId) { _toldRooms.erase(roomId); };
    _game.onAvailable = [this] { matchQueues(); };
    _game.onResultHeld = [this](const IGameRooms::HeldTake& take) { holdResult(take); };
    _game.onResultSettled = [this](const IGameRooms::HeldTake& take) { resultSettled(take); };
    if (!_options.after) {
        _options.after = [&io = _game.io()](double seconds, std::function<void()> call) -> std::function<void()> {
            auto timer = std::make_shared<asio::steady_timer>(io);
            timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
            timer->async_wait([timer, call = std::move(call)](const asio::error_code& error) {
                if (!error) call();
            });
            return [timer] { timer->cancel(); };
        };
    }
    if (!_options.botDraw) {
        auto generator = std::make_shared<std::mt19937_64>(std::random_device{}());
        _options.botDraw = [generator] { return std::uniform_real_distribution<double>(0, 1)(*generator); };
    }
    if (_options.tables) _economy.sellAuraUpgrades(*_options.tables, std::string(ConfigBehavior().defaultAura()));
    // Before any held row is read: a master that takes over this name's rows takes its lock first.
    std::string error;
    _nameLock = _storage.lockMasterName(_options.name, _options.takeoverWaitSeconds, error);
    if (!_nameLock) {
        _startError = error.empty() ? "another master runs under the name " + _options.name +
                                          " on this database (or takes over its held results this moment); "
                                          "give this one another --public-host or --master-port"
                                    : error;
        return;
    }
    scheduleNameCheck();
    takeHeldResults();
}

MasterRole::~MasterRole() {
    *_alive = false;
    for (auto& [uid, wait] : _botWaits) wait.cancel();
    if (_cancelNameCheck) _cancelNameCheck();
    _game.checkChoices = nullptr;
    _game.onMatchEnded = nullptr;
    _game.onMatchLost = nullptr;
    _game.onRoomClosed = nullptr;
    _game.onRoomReleased = nullptr;
    _game.onAvailable = nullptr;
    _game.onResultHeld = nullptr;
    _game.onResultSettled = nullptr;
}

std::string MasterRole::unheldChoice(std::uint32_t uid, const Value& data) { return unheldChoiceOf(_storage, uid, data); }

std::string unheldChoiceOf(IStorage& storage, std::uint32_t uid, const Value& data) {
    if (!data.isObject()) return "the game data is no object";
    const Value aura = data.get("aura");
    const Value potions = data.get("potions");
    if (!aura.isNullish() && !aura.isString()) return "its aura is no type id";
    if (!potions.isNullish() && !potions.isArray()) return "its potions are no list";
    // type id -> how many the account holds
    std::map<std::string, double> held;
    for (const auto& [itemUid, item] : storage.items(uid))
        if (item.amount > 0) held[item.typeId] += item.amount;
    const auto empty = [](const std::string& typeId) { return typeId.empty() || typeId == "none"; };
    if (aura.isString() && !empty(aura.string()) && aura.string() != ConfigBehavior().defaultAura() && !held.count(aura.string()))
        return "the account holds no aura " + aura.string();
    std::map<std::string, double> named;
    for (std::size_t k = 0; potions.isArray() && k < potions.size(); ++k) {
        const Value potion = potions.at(k);
        if (potion.isNullish() || (potion.isString() && empty(potion.string()))) continue;
        if (!potion.isString()) return "a potion slot holds no type id";
        if (++named[potion.string()] > held[potion.string()]) return "the account holds no more potion " + potion.string();
    }
    return {};
}

void MasterRole::onMessage(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string& f = message.function;
    if (f == "Register") return registerEmail(connection, message);
    if (f == "Login" || f == "LoginExternal") return login(connection, message);
    if (f == "RegisterExternal") return registerExternal(connection, message);
    if (Progression::serves(f)) {
        if (connection->userId == 0) return connection->refuse(message, ResultCode::FAILED, f + " before a login");
        return _progression.request(connection, message);
    }
    static const char* const SIGNED_IN[] = {"SetUserState", "WaitingAdd", "WaitingRemove", "GameAccept", "WaitingRefuse",
                                            "LinkService"};
    bool known = false;
    for (const char* name : SIGNED_IN) known = known || f == name;
    if (!known) {
        connection->refuse(message, ResultCode::FAILED, "the master server has no function \"" + f + "\"");
        return;
    }
    if (connection->userId == 0) {
        connection->refuse(message, ResultCode::FAILED, f + " before a login");
        return;
    }
    if (_hub && MasterHubRole::relays(f)) return _hub->forward(connection, message);
    if (f == "SetUserState") return setUserState(connection, message);
    if (f == "LinkService") return linkService(connection, message);
    if (f == "WaitingAdd") return waitingAdd(connection, message);
    if (f == "GameAccept") return _challenges.accept(connection, message);
    if (f == "WaitingRefuse") return _challenges.refuse(connection, message);
    leaveQueues(connection->userId);
    _challenges.withdraw(connection->userId);
    connection->reply(message);
}

void MasterRole::registerEmail(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string login = text(message.args, "username");
    const std::string email = text(message.args, "email");
    const std::string digest = text(message.args, "password");
    if (!plausibleName(login) || !isPasswordDigest(digest)) {
        connection->refuse(message, ResultCode::USER_INVALID, "Register needs a user name and the password digest");
        return;
    }
    if (!plausibleEmail(email)) {
        connection->reply(message, Value::object(), ResultCode::INVALID_EMAIL);
        return;
    }
    if (_storage.loginTaken(login)) {
        connection->reply(message, Value::object(), ResultCode::USEREXISTS);
        return;
    }
    if (_storage.emailTaken(email)) {
        connection->reply(message, Value::object(), ResultCode::EMAIL_EXISTS);
        return;
    }
    NewAccount account{login, email, "email", "", hashPasswordDigest(digest), _economy.startingItems()};
    const auto uid = _storage.createAccount(account);
    if (!uid) {
        connection->reply(message, Value::object(), ResultCode::DB);
        return;
    }
    ServerLog::info("account " + std::to_string(*uid) + " registered by e-mail");
    signedIn(connection, message, *uid);
}

void MasterRole::login(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const SignInCheck check = checkSignIn(_storage, message);
    if (!check.account) {
        if (!check.failure.empty()) ServerLog::warning(connection->describe() + " " + check.failure);
        connection->reply(message, Value::object(), check.result);
        return;
    }
    signedIn(connection, message, check.account->uid);
}

void MasterRole::registerExternal(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string service = text(message.args, "service");
    if (service.empty() || service.size() > 32) {
        connection->refuse(message, ResultCode::FAILED, "RegisterExternal needs a service");
        return;
    }
    // A guest's credential is made here and returned once; any other service names its own
    // id, which only the service's sign-in vouches for (the sign-in services are not served
    // here, so such an id is taken as sent).
    const bool guest = service == "guest";
    const std::string serviceId = guest ? newGuestCredential() : text(message.args, "serviceid");
    if (serviceId.empty() || serviceId.size() > 256) {
        connection->refuse(message, ResultCode::FAILED, "RegisterExternal needs the service's id");
        return;
    }
    std::string login = guest ? "guest-" + serviceId.substr(0, 8) : text(message.args, "username");
    if (!plausibleName(login) || _storage.loginTaken(login)) login = service + "-" + newGuestCredential().substr(0, 10);
    NewAccount account{login, "", service, serviceKey(service, serviceId), "", _economy.startingItems()};
    const auto uid = _storage.createAccount(account);
    if (!uid) {
        connection->reply(message, Value::object(), ResultCode::USEREXISTS);
        return;
    }
    ServerLog::info("account " + std::to_string(*uid) + " registered through " + service);
    signedIn(connection, message, *uid, guest ? serviceId : std::string());
}

void MasterRole::linkService(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t uid = connection->userId;
    const std::string service = text(message.args, "service");
    if (service.empty()) {
        // An e-mail login for an account that has none: the password only as its digest, kept
        // as its slow hash.
        const std::string email = text(message.args, "email");
        const std::string digest = text(message.args, "password");
        if (!isPasswordDigest(digest)) return connection->refuse(message, ResultCode::USER_INVALID, "LinkService needs the password digest");
        if (!plausibleEmail(email)) return connection->reply(message, Value::object(), ResultCode::INVALID_EMAIL);
        const auto account = _storage.accountByUid(uid);
        if (!account) return connection->reply(message, Value::object(), ResultCode::DB);
        if (!account->email.empty())
            return connection->refuse(message, ResultCode::FAILED, "account " + std::to_string(uid) + " has an e-mail login already");
        if (_storage.emailTaken(email)) return connection->reply(message, Value::object(), ResultCode::EMAIL_EXISTS);
        if (!_storage.linkEmail(uid, email, hashPasswordDigest(digest)))
            return connection->reply(message, Value::object(), ResultCode::DB);
        ServerLog::info("account " + std::to_string(uid) + " linked an e-mail login");
        return connection->reply(message, Value::object({{"reconnect", false}}));
    }
    const std::string serviceId = text(message.args, "serviceid");
    if (service == "guest" || service == "email" || service.size() > 32 || serviceId.empty() || serviceId.size() > 256)
        return connection->refuse(message, ResultCode::FAILED, "LinkService needs an outside service and its id");
    // The outside services' sign-ins are not reachable from here, so the id is taken as the
    // client's sign-in gave it, as "RegisterExternal" takes it.
    const std::string key = serviceKey(service, serviceId);
    if (const auto owner = _storage.accountByServiceKey(key)) {
        // Linked already: to this account nothing changes; to another, the player goes on as
        // that account (the client signs in again with the service).
        return connection->reply(message, Value::object({{"reconnect", owner->uid != uid}}));
    }
    if (!_storage.linkService(uid, key)) return connection->reply(message, Value::object(), ResultCode::DB);
    ServerLog::info("account " + std::to_string(uid) + " linked " + service);
    Value reply = Value::object({{"reconnect", false}});
    if (const auto paid = _progression.payServiceLink(uid, service)) reply.set("rewards", *paid);
    connection->reply(message, reply);
}

void MasterRole::signedIn(const std::shared_ptr<Connection>& connection, const ServerMessage& message, std::uint32_t uid,
                          const std::string& guestCredential) {
    const auto account = _storage.accountByUid(uid);
    if (!account) {
        connection->reply(message, Value::object(), ResultCode::DB);
        return;
    }
    if (connection->userId != 0 && connection->userId != uid) {
        leaveQueues(connection->userId);
        _challenges.signedOff(connection->userId);
        if (_hub) _hub->signedOff(connection->userId);
    }
    connection->userId = uid;
    _signedIn[uid] = connection;
    if (_hub) _hub->signedIn(uid);
    // Claimed and stored before the reply tells of it, and before the inventory is read.
    const Progression::Entry entry = _progression.signIn(uid);
    // The amounts are the server's own, whatever the saved state says.
    const auto items = _storage.items(uid);
    Value inventory = Value::object();
    for (const auto& [itemUid, item] : items) inventory.set(itemUid, Value::object({{"amt", item.amount}}));
    // The stored state is checked again against the items as they are now, so that nothing a
    // state kept from before (or written past this server) names is rebuilt unheld.
    Value state = Value::object();
    if (const auto saved = _storage.playerState(uid)) {
        const auto parsed = engine::Json::parse(*saved);
        const SavedState::Checked checked =
            SavedState::check(parsed.ok() ? parsed.value : Value(), items, _economy.everyonesInstances());
        if (checked.kept) {
            state = *checked.kept;
        } else {
            ServerLog::warning("account " + std::to_string(uid) + ": the stored state is not given back: " + checked.refusal);
        }
    }
    // The client applies the inventory only with a state to restore ("data" names one), so the
    // login that made the account sends one too, empty: what the account holds already (its
    // starting amounts, the calendar's first day) shows at once, not at the next sign-in. The
    // client tells a new player by its own marks (the registration, its cache), not by this.
    const double now = _progression.now();
    Value reply = Value::object({{"uid", uid},
                                 {"username", account->login},
                                 {"time", now},
                                 {"economy", _economy.table()},
                                 {"inventory", inventory},
                                 {"data", Value::array({Value("state")})},
                                 {"state", state},
                                 {"c", 0},
                                 {"build_version", _options.buildVersion},
                                 {"services", Value::object()},
                                 {"status", ""}});
    _progression.addToLoginReply(uid, reply, entry);
    if (!guestCredential.empty()) reply.set("serviceid", guestCredential);
    ServerLog::info(connection->describe() + " signed in as account " + std::to_string(uid));
    connection->reply(message, reply);
    for (const auto& push : entry.after) connection->send(push.function, push.args);
}

void MasterRole::setUserState(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string who = connection->describe() + " account " + std::to_string(connection->userId);
    const SavedState::Checked checked =
        SavedState::check(message.args.get("state"), _storage.items(connection->userId), _economy.everyonesInstances());
    if (!checked.kept) {
        // The copy stored before stays: a state the game cannot have written replaces nothing.
        connection->refuse(message, ResultCode::FAILED, "SetUserState refused for " + who + ": " + checked.refusal);
        return;
    }
    for (const std::string& dropped : checked.dropped)
        ServerLog::warning(who + " sent a state with " + dropped + "; left out");
    _storage.setPlayerState(connection->userId, engine::Json::stringify(*checked.kept));
    connection->reply(message);
}

void MasterRole::waitingAdd(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    if (!message.args.get("uid").isNullish()) return _challenges.challenge(connection, message);
    const std::int32_t type = message.args.get("type").toInt32();
    const std::int32_t mode = message.args.get("mode").toInt32();
    leaveQueues(connection->userId);
    connection->reply(message);
    auto& queue = _queues[{type, mode}];
    while (!queue.empty()) {
        auto other = queue.front().lock();
        queue.pop_front();
        if (!other || !other->isOpen() || other->userId == 0 || other->userId == connection->userId) continue;
        cancelBotWait(other->userId);
        openMatch(other, connection, type, mode, true);
        return;
    }
    queue.push_back(connection);
    awaitBot(connection, type, mode);
}

void MasterRole::awaitBot(const std::shared_ptr<Connection>& connection, std::int32_t type, std::int32_t mode) {
    if (!(_options.botWaitSeconds > 0) || !_options.bots || _options.bots->empty() || !offersBots(type)) return;
    const std::uint32_t uid = connection->userId;
    cancelBotWait(uid);
    BotWait& wait = _botWaits[uid];
    wait.id = ++_nextBotWait;
    wait.cancel = _options.after(_options.botWaitSeconds, [this, uid, id = wait.id, type, mode,
                                                          weak = std::weak_ptr<Connection>(connection),
                                                          alive = std::weak_ptr<bool>(_alive)] {
        if (alive.expired()) return;
        const auto found = _botWaits.find(uid);
        if (found == _botWaits.end() || found->second.id != id) return;
        _botWaits.erase(found);
        // Only a player still waiting alone in this queue, on this connection, gets the bot.
        auto waiting = weak.lock();
        auto& queue = _queues[{type, mode}];
        const auto entry = std::find_if(queue.begin(), queue.end(),
                                        [&](const std::weak_ptr<Connection>& queued) { return waiting && queued.lock() == waiting; });
        if (!waiting || entry == queue.end() || !waiting->isOpen() || waiting->userId != uid) return;
        queue.erase(entry);
        openBotMatch(waiting, type, mode);
    });
}

void MasterRole::cancelBotWait(std::uint32_t uid) {
    const auto found = _botWaits.find(uid);
    if (found == _botWaits.end()) return;
    found->second.cancel();
    _botWaits.erase(found);
}

void MasterRole::openBotMatch(const std::shared_ptr<Connection>& player, std::int32_t type, std::int32_t mode) {
    const auto bot = _options.bots->pick(_options.botDraw);
    if (!bot) return;
    _game.openBotRoom(player->userId, *bot, type,
                      [this, type, mode, uid = player->userId, search = searchOf(player->userId), heroId = bot->heroId,
                       weak = std::weak_ptr<Connection>(player), alive = std::weak_ptr<bool>(_alive)](const IGameRooms::Opened& room) {
                          if (alive.expired()) return;
                          if (!room.ok) {
                              ServerLog::error("no room for account " + std::to_string(uid) + " and its bot: " + room.failure);
                              // Its whole wait has run out and it has left the queue: only being
                              // told lets it leave the search and ask again.
                              searchFailed(weak, uid, search);
                              return;
                          }
                          const auto connection = stillSearching(weak, uid, search);
                          if (!connection) {
                              ServerLog::info("account " + std::to_string(uid) + " has left the search its bot's room " +
                                              std::to_string(room.roomId) + " was for; the room is closed");
                              _game.closeRoom(room.roomId);
                              return;
                          }
                          _roomTypes[room.roomId] = type;
                          _toldRooms[room.roomId] = {uid, 0};
                          tellRoom(*connection, room, type, mode, 0);
                          ServerLog::info("account " + std::to_string(uid) + " waited alone: matched with the bot " + heroId);
                      });
}

Value MasterRole::gameJoin(const IGameRooms::Opened& room, std::int32_t type, std::int32_t mode, int seat) {
    return Value::object({{"ip", room.ip}, {"port", room.port}, {"type", type}, {"mode", mode},
                          {"ticket", room.tickets[static_cast<std::size_t>(seat)]}, {"r", 0}});
}

void MasterRole::tellRoom(Connection& player, const IGameRooms::Opened& room, std::int32_t type, std::int32_t mode, int seat) {
    _latestToldRoom[player.userId] = room.roomId;
    player.send("GameJoin", gameJoin(room, type, mode, seat));
}

void MasterRole::openMatch(const std::shared_ptr<Connection>& host, const std::shared_ptr<Connection>& guest,
                           std::int32_t type, std::int32_t mode, bool queued) {
    if (!host || !guest) return;
    const std::array<std::uint32_t, 2> uids{host->userId, guest->userId};
    const std::array<std::weak_ptr<Connection>, 2> players{host, guest};
    const std::array<std::uint64_t, 2> searches{searchOf(uids[0]), searchOf(uids[1])};
    _game.openRoom(uids[0], uids[1], [this, uids, players, searches, type, mode, queued,
                                      alive = std::weak_ptr<bool>(_alive)](const IGameRooms::Opened& room) {
        if (alive.expired()) return;
        const std::string who = "accounts " + std::to_string(uids[0]) + " and " + std::to_string(uids[1]);
        if (room.ok) {
            std::array<std::shared_ptr<Connection>, 2> still;
            for (std::size_t seat = 0; seat < 2; ++seat) still[seat] = stillSearching(players[seat], uids[seat], searches[seat]);
            if (still[0] && still[1]) {
                _roomTypes[room.roomId] = type;
                _toldRooms[room.roomId] = uids;
                // Each player's "ticket" is its own: the game server seats only the connection
                // that brings it.
                for (std::size_t seat = 0; seat < 2; ++seat)
                    tellRoom(*still[seat], room, type, mode, static_cast<int>(seat));
                ServerLog::info("matched " + who);
                return;
            }
            // One has asked for something else since (or signed off): the room would take it out
            // of that, and the other would wait in it alone for the join time. Nobody is told of
            // it; the one still waiting goes on as after a room that could not be opened for a
            // reason that has passed: back to the queue's front, or told that its challenge
            // ended.
            for (std::size_t seat = 0; seat < 2; ++seat)
                if (!still[seat])
                    ServerLog::info("account " + std::to_string(uids[seat]) + " has left the search its room " +
                                    std::to_string(room.roomId) + " was for; the room is closed");
            _game.closeRoom(room.roomId);
            if (queued) return waitAgain(players, uids, searches, type, mode);
            for (std::size_t seat = 0; seat < 2; ++seat) searchFailed(players[seat], uids[seat], searches[seat]);
            return;
        }
        if (queued && room.retryable) {
            ServerLog::warning("no room for " + who + " yet (" + room.failure + "): they wait on");
            return waitAgain(players, uids, searches, type, mode);
        }
        ServerLog::error("no room for " + who + ": " + room.failure);
        // From the quick fight both have left the queue, and a challenge was answered and is
        // over: waiting on would be for ever. A challenge is not retried either: its two can
        // challenge again at once, and neither is kept waiting for a game server to come.
        for (std::size_t seat = 0; seat < 2; ++seat) searchFailed(players[seat], uids[seat], searches[seat]);
    });
}

void MasterRole::waitAgain(const std::array<std::weak_ptr<Connection>, 2>& players, const std::array<std::uint32_t, 2>& uids,
                           const std::array<std::uint64_t, 2>& searches, std::int32_t type, std::int32_t mode) {
    // The host first, as it was; a player who left, or asked for anything since, stays out.
    auto& queue = _queues[{type, mode}];
    std::array<std::shared_ptr<Connection>, 2> requeued;
    for (std::size_t seat : {1u, 0u}) {
        if (auto player = stillSearching(players[seat], uids[seat], searches[seat])) {
            queue.push_front(player);
            requeued[seat] = std::move(player);
        }
    }
    // Their waits for a bot ended at the pairing: each waits a whole wait again, from now. Two
    // who have found each other once meet again when a game server comes back within it rather
    // than both getting a bot; and without one (no game server may come back at all) neither
    // waits for ever.
    for (const auto& player : requeued)
        if (player) awaitBot(player, type, mode);
    // A game server may take them now (another than the one lost, or the one that opened the
    // room closed for the player who left); otherwise the next one to come does.
    if (_game.available())
        asio::post(_game.io(), [this, alive = std::weak_ptr<bool>(_alive)] {
            if (!alive.expired()) matchQueues();
        });
}

std::uint64_t MasterRole::searchOf(std::uint32_t uid) const {
    const auto found = _searches.find(uid);
    return found == _searches.end() ? 0 : found->second;
}

std::shared_ptr<Connection> MasterRole::stillSearching(const std::weak_ptr<Connection>& weak, std::uint32_t uid,
                                                       std::uint64_t search) const {
    auto player = weak.lock();
    return player && player->isOpen() && player->userId == uid && searchOf(uid) == search ? player : nullptr;
}

void MasterRole::searchFailed(const std::weak_ptr<Connection>& weak, std::uint32_t uid, std::uint64_t search) {
    if (const auto player = stillSearching(weak, uid, search)) player->send("MatchTimeout", Value::object({{"queued", 0}}));
}

void MasterRole::matchQueues() {
    for (auto& [key, queue] : _queues) {
        while (true) {
            std::array<std::shared_ptr<Connection>, 2> pair;
            std::size_t found = 0;
            while (found < 2 && !queue.empty()) {
                auto waiting = queue.front().lock();
                queue.pop_front();
                if (!waiting || !waiting->isOpen() || waiting->userId == 0 || (found == 1 && waiting->userId == pair[0]->userId)) continue;
                pair[found++] = std::move(waiting);
            }
            if (found < 2) {
                if (found == 1) queue.push_front(pair[0]);
                break;
            }
            for (const auto& player : pair) cancelBotWait(player->userId);
            openMatch(pair[0], pair[1], key.first, key.second, true);
        }
    }
}

std::shared_ptr<Connection> MasterRole::signedInConnection(std::uint32_t uid) const {
    const auto found = _signedIn.find(uid);
    auto connection = found == _signedIn.end() ? nullptr : found->second.lock();
    return connection && connection->isOpen() && connection->userId == uid ? connection : nullptr;
}

void MasterRole::leaveQueues(std::uint32_t uid) {
    _searches[uid] = ++_lastSearch;
    cancelBotWait(uid);
    // A room it was sent to and has not joined would keep the other there alone for the join
    // time. Whether it joined (its master connection may drop in the middle of a match), or the
    // match started, only the game server knows: it keeps such a room.
    std::vector<std::uint64_t> goneFrom;
    for (auto told = _toldRooms.begin(); told != _toldRooms.end();) {
        auto& players = told->second;
        const auto seat = std::find(players.begin(), players.end(), uid);
        if (seat == players.end()) {
            ++told;
            continue;
        }
        *seat = 0;
        goneFrom.push_back(told->first);
        told = players[0] == 0 && players[1] == 0 ? _toldRooms.erase(told) : std::next(told);
    }
    // Asked once the rooms are walked: the rooms of this process say at once that they closed.
    for (const std::uint64_t roomId : goneFrom) {
        ServerLog::info("account " + std::to_string(uid) + " has gone on from room " + std::to_string(roomId) +
                        "; it is closed unless joined or started");
        _game.closeRoomFor(roomId, uid);
    }
    for (auto& [key, queue] : _queues) {
        std::erase_if(queue, [uid](const std::weak_ptr<Connection>& weak) {
            auto waiting = weak.lock();
            return !waiting || waiting->userId == uid;
        });
    }
}

void MasterRole::onClosed(const std::shared_ptr<Connection>& connection) {
    if (connection->userId == 0) return;
    auto signedIn = _signedIn.find(connection->userId);
    if (auto current = signedIn == _signedIn.end() ? nullptr : signedIn->second.lock();
        current && current != connection && current->isOpen()) {
        // The account has another connection by now (signed in again, or relayed anew over its
        // master's new hub link, which may already have queued it again): that one keeps its place.
        for (auto& [key, queue] : _queues)
            std::erase_if(queue, [&](const std::weak_ptr<Connection>& weak) {
                auto waiting = weak.lock();
                return !waiting || waiting == connection;
            });
        return;
    }
    leaveQueues(connection->userId);
    if (signedIn != _signedIn.end() && signedIn->second.lock() == connection) {
        _signedIn.erase(signedIn);
        _searches.erase(connection->userId);
        _challenges.signedOff(connection->userId);
        if (_hub) _hub->signedOff(connection->userId);
    }
}

void MasterRole::signedInElsewhere(const std::shared_ptr<Connection>& relayed) {
    ServerLog::info(relayed->describe() + " account " + std::to_string(relayed->userId) + " signed in on another master");
    _signedIn[relayed->userId] = relayed;
}

std::optional<std::int32_t> MasterRole::decide(const MatchResult& result) {
    const std::string name = "room " + std::to_string(result.roomId);
    auto outcome = [](const MatchResult& match) {
        return "players " + std::to_string(match.players[0]) + " and " + std::to_string(match.players[1]) + ", winner " +
               std::to_string(match.winner) + ", forfeited " + std::to_string(match.forfeited);
    };
    if (const auto decided = _decided.find(result.roomId); decided != _decided.end()) {
        // The replay decides a room once: the same result again grants and stores nothing more,
        // and another one is not taken over it.
        const MatchResult& first = decided->second;
        if (outcome(first) == outcome(result) && first.reason == result.reason && first.turns == result.turns)
            ServerLog::info(name + " ended again with the result it had; taken once");
        else
            ServerLog::warning(name + " ended again with another result (" + outcome(result) + ") than the one decided (" +
                               outcome(first) + "); refused");
        return std::nullopt;
    }
    const auto room = _roomTypes.find(result.roomId);
    if (room == _roomTypes.end()) {
        ServerLog::warning(name + " ended, but the master opened no such room");
        return std::nullopt;
    }
    const std::int32_t type = room->second;
    _roomTypes.erase(room);
    _toldRooms.erase(result.roomId);
    // Room numbers only grow in a run; the oldest decided rooms are forgotten.
    constexpr std::size_t DECIDED_KEPT = 4096;
    _decided.emplace(result.roomId, result);
    if (_decided.size() > DECIDED_KEPT) _decided.erase(_decided.begin());
    return type;
}

bool MasterRole::settle(const MatchResult& result, const Progression::MatchGrants& grants) {
    const auto held = _takes.find(result.roomId);
    const std::string take = held == _takes.end() ? std::string() : held->second.id;
    const auto settled = _storage.settleMatch(result, take, grants.season, grants.writes);
    // Settled already under its take, by a master that took the held result over while this one's
    // name lock was lost: nothing more is stored or granted, and nothing of it stays held.
    if (settled == IStorage::Settled::Already) {
        ServerLog::info("room " + std::to_string(result.roomId) +
                        ": its match was settled already under its take, by a master that took it over; nothing is granted again");
        return false;
    }
    if (settled == IStorage::Settled::Failed) {
        ServerLog::error("room " + std::to_string(result.roomId) + ": the match and its grants were not stored" +
                         (take.empty() ? std::string() : "; its result stays held for the next start"));
        if (held != _takes.end()) held->second.unstored = true;
        return false;
    }
    if (held != _takes.end()) _takes.erase(held);
    for (const std::string& note : grants.notes) ServerLog::info(note);
    return true;
}

void MasterRole::holdResult(const IGameRooms::HeldTake& take) {
    const auto type = _roomTypes.find(take.result.roomId);
    const std::string id = newTakeId();
    _storage.holdResult(HeldResult{_options.name, take.gameServer, take.remoteRoom, type == _roomTypes.end() ? 0 : type->second,
                                   engine::Json::stringify(matchResultValue(take.result)), id});
    _takes[take.result.roomId] = Take{id};
}

void MasterRole::resultSettled(const IGameRooms::HeldTake& take) {
    const auto held = _takes.find(take.result.roomId);
    if (held == _takes.end()) return;
    const bool unstored = held->second.unstored;
    _takes.erase(held);
    // Decided without a match to store (a result refused): nothing holds it any more.
    if (!unstored) _storage.releaseResult(_options.name, take.gameServer, take.remoteRoom);
}

void MasterRole::takeHeldResults() {
    // Another name's rows are taken only when its lock is free: that name may be a live master's
    // on the same database. One left behind by a change of host or port, or by a master never
    // started again, has nobody holding its lock.
    const bool takesUp = _game.takesUpHeldResults();
    for (const auto& [holder, count] : _storage.heldElsewhere(_options.name)) {
        if (!takesUp) {
            ServerLog::info(std::to_string(count) + " taken match result(s) are held under the master name " + holder +
                            ", left for a master that asks game servers of them");
            continue;
        }
        const auto takeover = _storage.takeOverHeldResults(holder, _options.name);
        if (!takeover) continue;
        if (!takeover->taken) {
            ServerLog::info(std::to_string(count) + " taken match result(s) are held under the master name " + holder +
                            " of a live master, which settles them");
            continue;
        }
        if (takeover->moved > 0)
            ServerLog::info("took over " + std::to_string(takeover->moved) + " taken match result(s) held under the master name " +
                            holder + ", which no live master holds");
        if (takeover->left > 0)
            ServerLog::warning(std::to_string(takeover->left) + " taken match result(s) stay held under the master name " + holder +
                               ": this master holds one of the same room of the same game server; a later start takes them over");
    }
    for (const HeldResult& held : _storage.heldResults(_options.name)) {
        const auto parsed = engine::Json::parse(held.result);
        if (!parsed.ok()) {
            ServerLog::error("the result held of room " + std::to_string(held.remoteRoom) + " on game server " + held.gameServer +
                             " is unreadable (" + parsed.error + "); it stays as it is");
            continue;
        }
        MatchResult result = matchResultFrom(parsed.value);
        // Settled in a write whose answer was lost: stored with its grants, only not released.
        if (_storage.takeSettled(held.take)) {
            _storage.releaseResult(_options.name, held.gameServer, held.remoteRoom);
            continue;
        }
        const std::uint64_t roomId = _game.holdAgain(IGameRooms::HeldTake{held.gameServer, held.remoteRoom, result});
        if (roomId == 0) {
            ServerLog::warning("the result of room " + std::to_string(held.remoteRoom) + " on game server " + held.gameServer +
                               " stays held: this master asks no game server of it");
            continue;
        }
        ServerLog::info("room " + std::to_string(roomId) + " holds again the result taken of room " + std::to_string(held.remoteRoom) +
                        " on game server " + held.gameServer + " before this master started");
        _roomTypes[roomId] = held.battleType;
        _takes[roomId] = Take{held.take};
    }
}

void MasterRole::checkNameLock() {
    std::string error;
    const auto found = _nameLock->check(error);
    const std::string& name = _options.name;
    if (found != MasterNameLock::Check::Held && !_nameLockLost) {
        ServerLog::warning("the lock of the master name " + name +
                           " is lost (its database connection or lock file went): another master could take over its held "
                           "results meanwhile; this master settles them on, each once, and takes the lock again");
        _nameLockLost = true;
        _nameLockTrouble.clear();
    }
    if (found == MasterNameLock::Check::Lost) {
        const std::string trouble =
            error.empty() ? "the lock of the master name " + name +
                                " is held by another (a second master under this name, or one taking over its held results); "
                                "trying again"
                          : "the lock of the master name " + name + " is not held: " + error;
        if (trouble != _nameLockTrouble) ServerLog::error(trouble);
        _nameLockTrouble = trouble;
    } else if (_nameLockLost) {
        ServerLog::info("the lock of the master name " + name + " is held again");
        _nameLockLost = false;
    }
    scheduleNameCheck();
}

void MasterRole::scheduleNameCheck() {
    if (_options.nameLockCheckSeconds <= 0) return;
    _cancelNameCheck = _options.after(_options.nameLockCheckSeconds, [this, alive = std::weak_ptr<bool>(_alive)] {
        if (alive.lock()) checkNameLock();
    });
}

void MasterRole::roomClosed(std::uint64_t roomId) {
    // Gone without a result: nothing to store, grant or tell, and none can come for it.
    if (_roomTypes.erase(roomId) + _toldRooms.erase(roomId) > 0)
        ServerLog::info("room " + std::to_string(roomId) + " closed unplayed; forgotten");
}

std::size_t MasterRole::roomsHeld() const {
    std::size_t held = _roomTypes.size();
    for (const auto& [roomId, players] : _toldRooms) held += _roomTypes.count(roomId) == 0 ? 1 : 0;
    return held;
}

void MasterRole::matchEnded(const MatchResult& result) {
    const auto type = decide(result);
    if (!type) return;
    const auto grants = _progression.grantsOf(result, *type);
    if (!settle(result, grants)) return;
    for (const auto& push : grants.pushes) {
        const auto found = _signedIn.find(push.uid);
        auto connection = found == _signedIn.end() ? nullptr : found->second.lock();
        // A player who left hears it at the next sign-in, from the login reply.
        if (connection && connection->isOpen() && connection->userId == push.uid) connection->send(push.function, push.args);
    }
}

void MasterRole::matchLost(const MatchResult& result) {
    ServerLog::warning("room " + std::to_string(result.roomId) + " of accounts " + std::to_string(result.players[0]) + " and " +
                       std::to_string(result.players[1]) + " ends without a result: " + result.reason);
    if (!decide(result)) return;
    settle(result, {});
    // Nothing is granted or taken: nobody won. Each player hears it from here, since the lost
    // game server says nothing: a hung one leaves the client's link to it open, and the client
    // ends its battle and drops that link on this word ("noContest"), or, when the link broke
    // and the client ended the battle as lost by it, shows the match as nobody's. The word names
    // no room, so a player told of a room since (it went on from this one before the result
    // came) does not hear it: its device would end the battle it plays in that one, or take
    // back the counted result of the one it played there.
    for (const std::uint32_t uid : result.players)
        if (auto connection = uid == 0 || toldOfAnotherRoom(uid, result.roomId) ? nullptr : signedInConnection(uid))
            connection->send("GameEnd", Value::object({{"winner", 0}, {"noContest", true}, {"r", 0}}));
}

bool MasterRole::toldOfAnotherRoom(std::uint32_t uid, std::uint64_t roomId) const {
    const auto latest = _latestToldRoom.find(uid);
    return toldOfARoom(uid) || (latest != _latestToldRoom.end() && latest->second != roomId);
}

bool MasterRole::toldOfARoom(std::uint32_t uid) const {
    return std::any_of(_toldRooms.begin(), _toldRooms.end(), [uid](const auto& told) {
        return std::find(told.second.begin(), told.second.end(), uid) != told.second.end();
    });
}

int MasterRole::purchaseVerified(std::uint32_t uid, const std::string& orderId, const std::string& itemId,
                                 const engine::Value& rewards) {
    if (!_storage.accountByUid(uid)) return PaymentRole::NOT_FOUND;
    bool before = false;
    const auto paid = _progression.payPurchase(uid, orderId, rewards, before);
    if (before) return PaymentRole::CREDITED_BEFORE;
    if (!paid) return PaymentRole::NOT_FOUND;
    if (auto connection = signedInConnection(uid))
        connection->send("PurchaseCompleteI", engine::Value::object({{"r", 0},
                                                                     {"itemid", itemId},
                                                                     {"rewards", *paid},
                                                                     {"uid", static_cast<double>(uid)},
                                                                     {"orderid", orderId}}));
    return PaymentRole::CREDITED;
}

}  // namespace vortalis::server
