// The master server's progression requests: aura purchases, trial reports and the quest list.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "AuraUpgrades.h"
#include "Connection.h"
#include "GameRole.h"
#include "Progression.h"
#include "Quests.h"
#include "ServerLog.h"
#include "Trials.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"

namespace vortalis::server {

using engine::Value;
using engine::net::ServerMessage;

namespace {

// Anything but a string comes back as the empty string, so a number sent as an id is handled like
// an id that was left out, and callers need test only for empty.
std::string textArg(const Value& args, std::string_view key) {
    const Value value = args.get(key);
    return value.isString() ? value.string() : std::string();
}

// A type id the client names, taken only when it looks like one: it goes back to that client in
// its own pushes, never into storage.
std::string plainTypeId(const std::string& text) {
    // Takes 1 to 64 letters, digits, dashes and underscores: "hero_01" passes unchanged, while "a
    // b" becomes the empty string. The cast matters because isalnum is undefined for a negative
    // char, which a byte above 127 can be.
    const bool plain = !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    return plain ? text : std::string();
}

}  // namespace

// The names here and the branches in request() go together: a name added here without a branch
// there would be answered as a ranking list.
bool Progression::serves(const std::string& function) {
    static const char* const SERVED[] = {"BuyItem", "CompleteBotMatch", "CompleteTrialLevel", "GetQuests", "ListRankings", "ListNearRankings",
                                         "ListFriendRankings", "TutorialCompletion", "SubmitScore", "GetScores"};
    return std::any_of(std::begin(SERVED), std::end(SERVED), [&](const char* name) { return function == name; });
}

void Progression::request(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::string& f = message.function;
    if (f == "BuyItem") return buyItem(connection, message);
    if (f == "CompleteTrialLevel") return completeTrialLevel(connection, message);
    if (f == "CompleteBotMatch") return completeBotMatch(connection, message);
    if (f == "GetQuests") return getQuests(connection, message);
    if (f == "TutorialCompletion") return tutorialCompletion(connection, message);
    if (f == "SubmitScore") return submitScore(connection, message);
    if (f == "GetScores") return getScores(connection, message);
    // The three ranking functions share this last branch, and listRankings gets the whole message,
    // so it can still tell them apart by name.
    listRankings(connection, message);
}

void Progression::getQuests(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    Value reply = Value::object();
    if (_tables) {
        // The quests as of today: those done before today start again, as the next grant stores them.
        const Value held = record(connection->userId);
        // The day is the count of whole UTC days since 1970: 172799999 ms is still day 1 and
        // 172800000 ms begins day 2. No store() follows, so asking for the list does not save the
        // new day.
        Quests(*_tables).startDay(held, static_cast<std::int64_t>(std::floor(now() / 86400000.0)));
        Quests(*_tables).addToLoginReply(held, reply);
        // The helper shared with the login reply deals with achievements too; this answer is for
        // the quests alone.
        reply.erase("achievements");
    } else {
        // Without tables the client still gets a "quests" object, with an empty list in it.
        reply.set("quests", Value::object({{"lastreroll", 0}, {"current", Value::array()}}));
    }
    connection->reply(message, reply);
}

void Progression::buyItem(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t uid = connection->userId;
    const std::string typeId = textArg(message.args, "id");
    // A missing amount counts as one, and an explicit 1 is accepted, while 2 is refused. A missing
    // currency counts as shards in the same way.
    const Value amount = message.args.get("amount");
    const std::string currency = textArg(message.args, "currency");
    // The price is the server's: the client names only what it wants, one at a time, for shards.
    if (typeId.empty() || (!amount.isUndefined() && amount.toNumber() != 1) || (!currency.empty() && currency != SHARDS_TYPE)) {
        connection->reply(message, Value::object(), AuraUpgrades::ITEM_NOT_FOUND);
        ServerLog::warning(connection->describe() + " BuyItem of " + typeId + " refused: one item for shards only");
        return;
    }
    // The purchase is worked out on this local ledger. Until store() succeeds nothing of it is
    // kept, so each early return below simply drops it.
    Ledger ledger(record(uid), _storage.items(uid), _counters);
    // Passed as a pointer, not a reference: no check for tables comes before this, so it is null
    // on a server that runs without them.
    const AuraUpgrades auras(_tables.get(), std::string(ConfigBehavior().defaultAura()));
    Value paid;
    std::string why;
    // Zero means bought, with the entries in paid. Any other value goes to the client as the
    // reply's code, while the reason in why goes to the log alone.
    const int result = auras.buy(ledger, typeId, paid, why);
    if (result != 0) {
        ServerLog::warning(connection->describe() + " account " + std::to_string(uid) + " BuyItem refused: " + why);
        connection->reply(message, Value::object(), result);
        return;
    }
    // The reply naming the rewards has to wait for this write; otherwise the client could show an
    // item the account does not hold.
    if (!store(uid, ledger, false)) {
        connection->reply(message, Value::object(), ResultCode::DB);
        return;
    }
    ServerLog::info("account " + std::to_string(uid) + " bought " + typeId);
    connection->reply(message, Value::object({{"rewards", paid}}));
}

std::vector<Push> Progression::unchanged(std::uint32_t uid, const std::string& hero, const std::string& aura) {
    const Value held = record(uid);
    const std::int64_t xp = integerOf(held, "xp");
    // The level is worked out from the total experience. With 150 the level is 2, which began at
    // 100, and the next begins at 300.
    const std::int32_t level = accountLevelOf(xp);
    std::vector<Push> pushes;
    pushes.push_back({uid, "PlayerLevelProgressI",
                      Value::object({{"level", level},
                                     {"xp", xp},
                                     {"xpforthislevel", accountLevelStart(level)},
                                     {"xpfornextlevel", accountLevelStart(level + 1)},
                                     {"didlevelup", false},
                                     {"levelrewards", Value::array()}})});
    // From here on the pushes say that nothing was gained: no level-up and empty reward lists,
    // beside the aura's present count of uses.
    pushes.push_back({uid, "HeroLevelProgressI", Value::object({{"heroid", hero}, {"didlevelup", false}})});
    pushes.push_back({uid, "AuraProgressI", Value::object({{"auraid", aura},
                                                           {"aurausage", integerOf(held.get("aurausage"), aura)},
                                                           {"didlevelup", false},
                                                           {"rewards", Value::array()}})});
    pushes.push_back({uid, "RewardMatchI", Value::object({{"rewards", Value::array()}})});
    return pushes;
}

void Progression::completeBotMatch(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    // A practice battle against the computer counts only as the server's replay of its records
    // decides it; a report it cannot replay grants nothing, and the client still hears the
    // counted pushes its result screen waits for.
    const std::uint32_t uid = connection->userId;
    const Value battleData = message.args.get("battleData");
    if (practiceCheck && battleData.isObject() && battleData.get("replay").isObject()) {
        // The check may answer after the player has left, so the callback holds the connection
        // weakly and does not keep it open. The message is captured by value because the caller's
        // reference may be gone by then.
        std::weak_ptr<Connection> weak = connection;
        // The flag is shared, so it outlives this object, whose destructor sets it to false. The
        // callback must read it before touching any member.
        const std::shared_ptr<bool> alive = _alive;
        practiceCheck(uid, battleData, [this, weak, message, uid, alive](const PracticeOutcome& outcome) {
            if (*alive) practiceChecked(weak, message, uid, outcome);
        });
        return;
    }
    // With no replay to run, the default outcome, which is undecided, takes the same path at once,
    // so the client gets its reply and pushes in the usual order.
    PracticeOutcome outcome;
    outcome.why = practiceCheck ? "the report carries no replay of its battle" : "no replay can check it";
    practiceChecked(connection, message, uid, outcome);
}

void Progression::practiceChecked(const std::weak_ptr<Connection>& weak, const ServerMessage& message, std::uint32_t uid,
                                  const PracticeOutcome& outcome) {
    std::vector<Push> pushes;
    std::string hero = plainTypeId(outcome.hero);
    std::string aura = outcome.aura ? plainTypeId(*outcome.aura) : std::string();
    if (outcome.decided) {
        // A player who gave the battle up lost it, whatever the replay would have gone on to.
        const bool won = outcome.won && !message.args.get("concede").toBoolean();
        // The computer is seat 0. A lost battle must name COMPUTER_SEAT as the winner, because a
        // match without a winner counts as undecided and would grant nothing.
        MatchResult result;
        result.players = {uid, 0};
        result.winner = won ? uid : MatchResult::COMPUTER_SEAT;
        result.heroes = {hero, ""};
        result.auras = {outcome.aura, std::nullopt};
        // Off the ranked ladder, whatever its battle type.
        pushes = matchEnded(result, 1);
        ServerLog::info("account " + std::to_string(uid) + (won ? " won" : " lost") + " a practice battle by the replay");
    }
    // Empty both when the replay decided nothing and when matchEnded gave no pushes for a decided
    // battle. The warning is for the first case; both fall back to the figures now held.
    if (pushes.empty()) {
        if (!outcome.decided) ServerLog::warning("account " + std::to_string(uid) + " practice battle not granted: " + outcome.why);
        // The client's own report serves here just to name the hero and aura in the fallback
        // pushes, where the outcome named none. Nothing is granted from it.
        const Value own = message.args.get("battleData").get("challenger");
        if (hero.empty()) hero = plainTypeId(textArg(own, "hero-used"));
        const Value auras = own.get("auras-used");
        if (aura.empty() && auras.isObject() && !auras.asObject().empty())
            aura = plainTypeId(auras.asObject().entries().front().first);
        // The aura push thus has an id to report uses for. The hero has no such default and may go
        // out empty.
        if (aura.empty()) aura = std::string(ConfigBehavior().defaultAura());
        pushes = unchanged(uid, hero, aura);
    }
    // Whatever was granted is already settled by now; a player who left just isn't told. The
    // account is compared as well, since the connection may have signed in as another one while
    // the replay ran.
    auto connection = weak.lock();
    if (!connection || !connection->isOpen() || connection->userId != uid) return;
    connection->reply(message);
    for (const auto& push : pushes) connection->send(push.function, push.args);
}

void Progression::completeTrialLevel(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t uid = connection->userId;
    const std::string trialId = textArg(message.args, "trialid");
    const std::string levelId = textArg(message.args, "levelid");
    const Value battleData = message.args.get("battleData");
    // An empty reason means the level may be played now. Refusing when there are no tables is also
    // what lets trialChecked use them without a check.
    std::string why = _tables ? Trials(*_tables).refusal(record(uid), trialId, levelId) : "there are no trials";
    if (why.empty() && !battleData.isObject()) why = "the report carries no battle record";
    if (!why.empty()) {
        ServerLog::warning(connection->describe() + " account " + std::to_string(uid) + " CompleteTrialLevel refused: " + why);
        connection->reply(message, Value::object(), ResultCode::FAILED);
        return;
    }
    const bool claimsWin = message.args.get("won").toBoolean();
    if (!claimsWin || !trialCheck) {
        if (claimsWin) ServerLog::warning("account " + std::to_string(uid) + " reports " + trialId + "/" + levelId +
                                          " won, but no replay can check it: taken as lost");
        // A reported loss needs no replay and passes an empty reason, so it is not logged as a
        // refused win.
        trialChecked(connection, message, uid, false, claimsWin ? "no replay" : "");
        return;
    }
    std::weak_ptr<Connection> weak = connection;
    const std::shared_ptr<bool> alive = _alive;
    trialCheck(uid, _tables->trial(trialId), levelId, battleData,
               [this, weak, message, uid, alive](bool won, const std::string& reason) {
                   if (*alive) trialChecked(weak, message, uid, won, reason);
               });
}

void Progression::trialChecked(const std::weak_ptr<Connection>& weak, const ServerMessage& message, std::uint32_t uid,
                               bool won, const std::string& why) {
    const std::string trialId = textArg(message.args, "trialid");
    const std::string levelId = textArg(message.args, "levelid");
    const Value trial = _tables->trial(trialId);
    const std::string hero = trial.get("heroid").toText();
    Value paid = Value::array();
    std::vector<Push> pushes;
    // Stays false unless matchEnded returns pushes, and it, not the replay's verdict, is what the
    // client is told as "won".
    bool granted = false;
    // Checked again: another report of the same level may have been taken meanwhile.
    const std::string late = Trials(*_tables).refusal(record(uid), trialId, levelId);
    if (won && late.empty()) {
        MatchResult result;
        result.players = {uid, 0};
        result.winner = uid;
        result.heroes = {hero, ""};
        // The callback adds the trial's progress and rewards to the ledger of the match grant, so
        // both are stored in one write. It fills paid before matchEnded returns, which is why
        // capturing by reference works.
        pushes = matchEnded(result, 1, [&](Ledger& ledger, std::vector<Push>&) { paid = Trials(*_tables).won(ledger, trialId, levelId); });
        // No pushes means the grant did not go through. The callback may have filled paid by then,
        // so it is emptied to keep the reply from listing rewards the account did not get.
        granted = !pushes.empty();
        if (!granted) paid = Value::array();
        ServerLog::info("account " + std::to_string(uid) + " won " + trialId + "/" + levelId + " by the replay");
    } else {
        if (!why.empty() || !late.empty())
            ServerLog::warning("account " + std::to_string(uid) + " " + trialId + "/" + levelId + " not won: " +
                               (late.empty() ? why : late));
        // The hero comes from the trial's table entry, not from the report.
        pushes = unchanged(uid, hero, std::string(ConfigBehavior().defaultAura()));
    }
    auto connection = weak.lock();
    if (!connection || !connection->isOpen() || connection->userId != uid) return;
    // "won" tells the client whether its chain moves on: only a win this server granted does.
    Value result = Value::object({{"won", granted}});
    // The key is left out when nothing was paid, as after a loss.
    if (paid.size() > 0) result.set("rewards", Value::object({{"trial", paid}}));
    connection->reply(message, Value::object({{"result", result}}));
    for (const auto& push : pushes) connection->send(push.function, push.args);
}

void Progression::tutorialCompletion(const std::shared_ptr<Connection>& connection, const ServerMessage& message) {
    const std::uint32_t uid = connection->userId;
    const std::string levelId = plainTypeId(textArg(message.args, "id"));
    // No tables, an unusable id and an unknown level all end as a value that is not an array, and
    // so share the refusal below.
    const Value rewards = _tables && !levelId.empty() ? _tables->tutorialRewards.get(levelId) : Value();
    if (!rewards.isArray()) {
        ServerLog::warning(connection->describe() + " account " + std::to_string(uid) +
                           " TutorialCompletion refused: no tutorial level \"" + textArg(message.args, "id") + "\"");
        connection->reply(message, Value::object(), ResultCode::FAILED);
        return;
    }
    // A battle against the computer leaves no records to check, so a report is taken at its
    // word, and each level pays once per account: reporting it again earns nothing.
    Ledger ledger(record(uid), _storage.items(uid), _counters);
    Value done = objectIn(ledger.record, "tutorials");
    Value paid = Value::array();
    // The flag and the payment go into the same ledger and are stored together, so a failed write
    // leaves the level unmarked and it can be reported again.
    if (!done.get(levelId).isBoolean()) {
        done.set(levelId, true);
        paid = ledger.pay(rewards);
        if (!store(uid, ledger, false)) {
            connection->reply(message, Value::object(), ResultCode::DB);
            return;
        }
        ServerLog::info("account " + std::to_string(uid) + " completed " + levelId);
    }
    // A repeated report gets the same successful reply and push as the first, with an empty reward
    // list.
    connection->reply(message, Value::object());
    connection->send("TutorialCompletionI", Value::object({{"rewards", paid}}));
}

}  // namespace vortalis::server
