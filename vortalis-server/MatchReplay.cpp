#include "MatchReplay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "BattleContent.h"
#include "BattleDevice.h"
#include "engine/core/Json.h"
#include "minigames/BattleManager.h"
#include "minigames/MinigameManager.h"
#include "minigames/players/RemoteReplay.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/TurnMoment.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis::server {

namespace {

std::string textOf(const engine::Value& record, std::string_view key) {
    const engine::Value* value = record.find(key);
    return value && value->isString() ? value->string() : std::string();
}

}  // namespace

// One own record as a script line, or nothing for what the battle makes by itself (charges,
// ticks, time limits), which is checked against what the replay sends instead.
std::optional<std::string> scriptLineOf(const engine::Value& record) {
    const std::string dataType = textOf(record, RemoteDataType::KEY_DATA_TYPE);
    if (dataType == RemoteDataType::MOVE_COORDINATES) {
        if (textOf(record, RemoteDataType::KEY_TYPE) == RemoteDataType::TIME_UP) return "turnend";
        return "swap #" + record.get(RemoteDataType::KEY_NODE_A).toText() + " #" +
               record.get(RemoteDataType::KEY_NODE_B).toText();
    }
    if (dataType == RemoteDataType::SKILL_USE_PARAMETERS) {
        const std::string slot = textOf(record, RemoteDataType::KEY_TYPE);
        // A slot id the script would read as a slot number, or one with blanks, names no spell.
        if (slot.empty() || slot.find_first_of(" \t\r\n#") != std::string::npos ||
            slot.find_first_not_of("0123456789") == std::string::npos)
            return "cast -";
        return "cast " + slot;
    }
    if (dataType == RemoteDataType::POINTED_NODE) return "point " + record.get(RemoteDataType::KEY_NODE_ID).toText();
    if (dataType == RemoteDataType::CONCEDE) return "concede";
    return std::nullopt;
}

namespace {

// Whether two values are written out as the same JSON text, without writing the usual ones:
// a string's text is the string escaped (so two texts are alike only for alike strings), and a
// number's the shortest one that reads back as the same bits. Anything else is written out.
bool sameText(const engine::Value& a, const engine::Value& b) {
    if (a.isString() && b.isString()) return a.string() == b.string();
    if (a.isNumber() && b.isNumber() && std::bit_cast<std::uint64_t>(a.number()) == std::bit_cast<std::uint64_t>(b.number()))
        return true;
    return engine::Json::stringify(a) == engine::Json::stringify(b);
}

}  // namespace

// The same record but for the swap's animation time, which a device may take from the touch,
// the moment in its turn, which the replay's frames meet only to within a frame, and, unless
// `withOrder`, for its place in the stream.
bool sameRecord(const engine::Value& sent, const engine::Value& replayed, bool withOrder) {
    if (!sent.isObject() || !replayed.isObject()) return false;
    auto matches = [withOrder](const engine::Value& a, const engine::Value& b) {
        for (const auto& [key, value] : a.asObject()) {
            if (key == RemoteDataType::KEY_SWAP_TIME || key == RemoteDataType::KEY_TIME_INTO_TURN ||
                (!withOrder && key == RemoteDataType::KEY_ORDER))
                continue;
            const engine::Value* other = b.find(key);
            if (!other || !sameText(*other, value)) return false;
        }
        return true;
    };
    return matches(sent, replayed) && matches(replayed, sent);
}

namespace {

using runner::BattleContent;
using runner::BattleDevice;

constexpr const char* PLAYER_IDS[2] = {"player-1-battleId", "player-2-battleId"};
// A bound on the frames of one replay whatever the records say; the device's own hang checks
// end a stuck battle long before.
constexpr std::int64_t MAX_FRAMES = 4'000'000;

struct Problem {
    std::int32_t turn = 0;
    // The side the problem speaks against.
    int side = -1;
    std::string line;
};

struct SideReplay {
    std::optional<Problem> problem;
    bool finished = false;
    bool failed = false;
    int winner = -1;
    std::int32_t turns = 0;
};

// How one run of a side's replay departs from the records' own timing, each within what an
// honest device could have done: a move of its user taken at the other moment of its frame or a
// frame off its stamp (by script step), a record of the peer handed over some frames later than
// it reached this server (by the peer's record).
struct Timing {
    std::map<std::size_t, BattleDevice::Setup::ScriptMoment> moments;
    std::map<std::size_t, int> stepFrames;
    std::map<std::size_t, int> peerFrames;
    // Stops at the first problem: the run only tells how far the records hold.
    bool searching = false;
};

struct Attempt {
    SideReplay replay;
    // The own records the battle made alike before the first problem; past them all, one more
    // for a battle that ended by the rules.
    std::size_t matched = 0;
    // At the first problem: the script steps played, the peer's records handed over.
    std::size_t stepsPlayed = 0;
    std::size_t peerDelivered = 0;
    std::int64_t frames = 0;
};

// The runs one side's replay may make in all, whatever its records say.
constexpr int MAX_ATTEMPTS = 60;
// How much later than it reached this server the peer's record may have reached the device.
constexpr int PEER_LATE_FRAMES[] = {2, 8, 16, 32};
constexpr std::size_t PEER_RECORDS_BACK = 4;

bool endsTurn(const engine::Value& record) {
    return textOf(record, RemoteDataType::KEY_DATA_TYPE) == RemoteDataType::MOVE_COORDINATES &&
           textOf(record, RemoteDataType::KEY_TYPE) == RemoteDataType::TIME_UP;
}

bool isTick(const engine::Value& record) {
    return textOf(record, RemoteDataType::KEY_DATA_TYPE) == RemoteDataType::DAMAGE_OVER_TIME;
}

// How far from the moment its record gives the replay may make an over-time tick or a turn's
// end: the replay makes each move within a frame or two of its own moment, and what follows on
// the clock keeps that offset, but a record moved to another moment of its turn is no record of
// the battle.
constexpr double MADE_AT_TOLERANCE = 0.25;

// A tick or a turn end of the own side was made at the moment of its turn its record gives. A
// record of an older device gives none.
bool madeWhenRecorded(const engine::Value& sent, const engine::Value& replayed) {
    const TurnMoment at = TurnMoment::read(sent);
    if (at.reading() == TurnMoment::Reading::Absent) return true;
    const std::optional<double> made = TurnMoment::read(replayed).seconds();
    return at.seconds() && made && std::abs(*at.seconds() - *made) <= MADE_AT_TOLERANCE;
}

bool isConcede(const engine::Value& record) {
    return textOf(record, RemoteDataType::KEY_DATA_TYPE) == RemoteDataType::CONCEDE;
}

struct ParsedStream {
    std::vector<engine::Value> records;
    std::optional<std::string> problem;
};

// A side's records must be JSON objects numbered 0, 1, 2, ... in the order they were sent: a
// device's one counter stamps them as it sends, and the game server keeps them as they come.
ParsedStream parseStream(const std::vector<std::string>& texts) {
    ParsedStream stream;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto parsed = engine::Json::parse(texts[i]);
        if (!parsed.ok() || !parsed.value.isObject()) {
            stream.problem = "record " + std::to_string(i) + " is not a JSON object";
            return stream;
        }
        const engine::Value order = parsed.value.get(RemoteDataType::KEY_ORDER);
        if (!order.isNumber() || order.number() != static_cast<double>(i)) {
            stream.problem = "record " + std::to_string(i) + " carries the order " + order.toText();
            return stream;
        }
        stream.records.push_back(parsed.value);
    }
    return stream;
}

SideReplay replaySide(const BattleContent& content, const MatchLog& match, int side,
                      const std::array<ParsedStream, 2>& streams) {
    SideReplay replay;
    const int peer = 1 - side;
    const auto& own = streams[side].records;
    const auto& peerRecords = streams[peer].records;
    auto arrivalOf = [&](int of, std::size_t index) {
        const auto& times = match.arrivals[of];
        return index < times.size() ? times[index] : 0.0;
    };
    const bool timed = match.arrivals[0].size() >= match.records[0].size() && match.arrivals[1].size() >= match.records[1].size();

    // The own side's moves become the script of its device, each played once the device has
    // sent as many records of the battle's own making as its sender had before it: those made
    // on the battle's clocks (mana charges, over-time ticks) then fall before or after each move
    // as they did for the player, however long the player took over it. The cells a targeted
    // spell struck may go out ahead of its cast (chosen by a computer playing the user) or
    // after it (tapped under the cast's pointer): the script casts and then points.
    //
    // A move is also held until as much of its turn has gone by as when the user made it: an
    // over-time effect it sets off ticks on the clock until the turn ends, so a cast made
    // earlier in the replay's turn than in play ticks more often. The user's device says when
    // on its gameplay clock, whose pace this server cannot check against its own: a moment past
    // the turn's end leaves the move out of its turn, where the battle makes the time-up instead.
    //
    // The script keeps the records' order: a cell that went out ahead of its cast was chosen
    // with it (by a computer playing the user), and the cast's pointer takes it at once, before
    // the cast goes on; one that went out after it was tapped under the pointer, which held the
    // board and let the turn's time run meanwhile.
    std::string script;
    std::vector<std::size_t> madeBefore;
    std::vector<std::optional<double>> madeAt;
    std::size_t madeByBattle = 0;
    std::size_t ownTurn = 0;
    for (std::size_t i = 0; i < own.size(); ++i) {
        const engine::Value& record = own[i];
        const auto line = scriptLineOf(record);
        const TurnMoment moment = TurnMoment::read(record);
        const std::optional<double> at = moment.seconds();
        if (moment.reading() == TurnMoment::Reading::NoTime && !replay.problem)
            replay.problem = Problem{static_cast<std::int32_t>(2 * ownTurn + (side == 0 ? 1 : 2)), side,
                                     "record " + std::to_string(i) + " carries no moment of its turn"};
        if (endsTurn(record)) ++ownTurn;
        if (!line) {
            ++madeByBattle;
            continue;
        }
        script += *line + "\n";
        madeBefore.push_back(madeByBattle);
        madeAt.push_back(at);
    }

    // The peer's records by its turns: each of its turns ends with its "timeUp" record. Each
    // carries how long into its turn it reached the server: a turn of the peer begins when the
    // last record of the own side's turn before it arrived.
    std::vector<double> ownTurnEnds;
    for (std::size_t i = 0; i < own.size(); ++i)
        if (endsTurn(own[i])) ownTurnEnds.push_back(arrivalOf(side, i));
    struct Timed {
        const engine::Value* record;
        double secondsIntoTurn;
    };
    std::vector<std::vector<Timed>> chunks(1);
    auto turnBegan = [&](std::size_t chunk) {
        // The host's first turn begins with the match; the guest's k-th after the host's k-th.
        const std::size_t ownEnds = peer == 0 ? chunk : chunk + 1;
        if (ownEnds == 0) return 0.0;
        return ownEnds <= ownTurnEnds.size() ? ownTurnEnds[ownEnds - 1] : 0.0;
    };
    for (std::size_t i = 0; i < peerRecords.size(); ++i) {
        const std::size_t chunk = chunks.size() - 1;
        const double offset = arrivalOf(peer, i) - turnBegan(chunk);
        // Its side cannot have acted before the turn that the record belongs to reached it
        // through this server; only a concession may come at any time.
        if (timed && offset < 0 && !isConcede(peerRecords[i]) && !replay.problem)
            replay.problem = Problem{static_cast<std::int32_t>(2 * chunk + (peer == 0 ? 1 : 2)), peer,
                                     "record " + std::to_string(i) + " came before its side's turn"};
        const double into = std::max(0.0, offset) / 1000;
        chunks.back().push_back({&peerRecords[i], into});
        if (endsTurn(peerRecords[i])) chunks.emplace_back();
    }
    // A concession alone after the peer's last turn was made during the other side's turn; one
    // after moves of the peer's turn was made in that turn, and waits for it with them.
    const bool lastChunkConcedes = chunks.back().size() == 1 && isConcede(*chunks.back().front().record);

    // Anything the records themselves break is settled before a battle is run.
    if (replay.problem) return replay;

    std::string error;
    BattleDevice::Setup base;
    base.role = side == 0 ? BattleDevice::Role::Host : BattleDevice::Role::Guest;
    base.scriptOnGameplayClock = true;
    base.boardReports = false;
    base.content = &content;
    auto hero1 = content.hero(match.heroes[0], 0, error);
    auto hero2 = hero1 ? content.hero(match.heroes[1], 1, error) : std::nullopt;
    auto level = hero2 ? content.level(match.level, error) : std::nullopt;
    if (level && (!content.equip(*hero1, match.auras[0], match.potions[0], error) ||
                  !content.equip(*hero2, match.auras[1], match.potions[1], error)))
        level.reset();
    if (!level) {
        replay.problem = Problem{0, -1, "the match cannot be built: " + error};
        replay.failed = true;
        return replay;
    }
    base.hero1 = std::move(*hero1);
    base.hero2 = std::move(*hero2);
    base.level = std::move(*level);
    base.seed = base.level.behavior->predefinedSeed() != -1 ? base.level.behavior->predefinedSeed() : match.seed;
    base.cosmeticSeed = static_cast<std::uint32_t>(match.seed) * 2654435761u + static_cast<std::uint32_t>(side);
    // Both devices of a match give both heroes the game's PvP health.
    if (const auto config = ResourceManager::config()) base.health = config->pvpMaxHP();
    if (side == 0) {
        base.options.script1 = script;
    } else {
        base.options.script2 = script;
    }
    const double frameSeconds = base.options.frame;

    // The own records, the pointed cells apart: those are compared in their own order, the
    // others by their place among each other. Between two moves the records the battle made
    // by itself are compared as a group, in whatever order its clocks (and their cosmetic
    // draws) put them.
    auto isPoint = [](const engine::Value& record) {
        return textOf(record, RemoteDataType::KEY_DATA_TYPE) == RemoteDataType::POINTED_NODE;
    };
    std::vector<const engine::Value*> ownPoints, ownRest;
    for (const auto& record : own) (isPoint(record) ? ownPoints : ownRest).push_back(&record);
    std::vector<bool> restIsMove(ownRest.size());
    for (std::size_t i = 0; i < ownRest.size(); ++i) restIsMove[i] = scriptLineOf(*ownRest[i]).has_value();

    auto attempt = [&](const Timing& timing) {
        Attempt outcome;
        SideReplay& run = outcome.replay;
        BattleDevice::Setup setup = base;
        // The records of the battle's own making that the replay has taken from its device.
        std::size_t replayedMadeByBattle = 0;
        BattleDevice* running = nullptr;
        setup.scriptStepReady = [&](std::size_t step, BattleDevice::Setup::ScriptMoment moment) {
            if (step >= madeBefore.size() || !running) return true;
            const auto momentOf = timing.moments.find(step);
            const auto wanted = momentOf == timing.moments.end() ? BattleDevice::Setup::ScriptMoment::OnGameplayClock : momentOf->second;
            if (moment != wanted) return false;
            // The same frames summed from another start differ in the last bits.
            constexpr double SAME_MOMENT = 1e-6;
            if (madeAt[step]) {
                const auto shift = timing.stepFrames.find(step);
                const double at = *madeAt[step] + (shift == timing.stepFrames.end() ? 0 : shift->second * frameSeconds);
                if (running->battle().secondsIntoTurn() + SAME_MOMENT < at) return false;
            }
            std::size_t made = replayedMadeByBattle;
            for (const auto& pending : running->pendingOutbox())
                if (!scriptLineOf(engine::Json::parse(pending.json).value)) ++made;
            return made >= madeBefore[step];
        };
        auto device = BattleDevice::create(setup, error);
        running = device.get();
        if (!device) {
            run.problem = Problem{0, -1, "the match cannot be built: " + error};
            run.failed = true;
            return outcome;
        }
        // The replay reads the battle between the device's steps (its turn's time, its queue).
        const auto entered = device->enter();

        std::size_t nextChunk = 0;
        // The chunk being handed over, how much of it has been, and when its turn began.
        std::optional<std::size_t> openChunk;
        std::size_t delivered = 0;
        std::size_t peerDelivered = 0;
        double openedAt = 0;
        std::int32_t openedOnTurn = -1;
        std::size_t problemsSeen = 0;
        std::vector<engine::Value> replayedRest;
        std::size_t replayedPoints = 0;
        auto open = [&](double now) {
            openChunk = nextChunk++;
            delivered = 0;
            openedAt = now;
        };
        // The peer acted on a settled board with every record before applied; its next record
        // waits for the same here.
        auto quiet = [&] {
            const RemoteReplay* queue = device->battle().remoteReplay();
            return !device->minigame().anyActionsInProgress() && (!queue || queue->queue().empty());
        };
        auto deliverDue = [&](double now, bool all) {
            if (!openChunk) return;
            const auto& chunk = chunks[*openChunk];
            // A record held back holds back the ones after it in its turn.
            auto dueAt = [&](std::size_t index) {
                const std::size_t first = peerDelivered - delivered;
                int late = 0;
                for (auto it = timing.peerFrames.lower_bound(first); it != timing.peerFrames.end() && it->first <= peerDelivered + (index - delivered); ++it)
                    late += it->second;
                return chunk[index].secondsIntoTurn + late * frameSeconds;
            };
            // Nor is a record handed over before this device has had as much of the turn as the
            // record says its sender had (up to where the turn's time and the grace end): when it
            // reached this server says less, as the other side's records may have come late.
            // A record that gives no moment, or one that is no time, goes at once: the device
            // refuses the latter as the player's device did.
            auto reached = [&](std::size_t index) {
                const TurnMoment moment =
                    TurnMoment::read(*chunk[index].record, BattleManager::TIME, BattleManager::PEER_TURN_GRACE);
                if (!moment.seconds()) return true;
                return device->battle().secondsIntoTurn() + 1e-6 >= std::min(*moment.seconds(), moment.latest());
            };
            while (delivered < chunk.size() && (all || (now - openedAt >= dueAt(delivered) && quiet() && reached(delivered)))) {
                device->deliver(*chunk[delivered++].record);
                ++peerDelivered;
            }
            if (delivered == chunk.size()) openChunk.reset();
        };
        auto note = [&](int against, std::string line) {
            if (run.problem) return;
            run.problem = Problem{device->battle().playedTurns() + 1, against, std::move(line)};
            outcome.matched = replayedRest.size() + replayedPoints;
            outcome.stepsPlayed = device->userScriptStepsPlayed();
            outcome.peerDelivered = peerDelivered;
        };

        device->start();
        for (std::int64_t frame = 0; frame < MAX_FRAMES && !device->finished(); ++frame) {
            const auto current = device->battle().playerManager()->currentPlayer();
            const std::int32_t turn = device->battle().playedTurns();
            const double now = static_cast<double>(frame) * frameSeconds;
            if (current && current->id() == PLAYER_IDS[peer] && turn != openedOnTurn && nextChunk < chunks.size()) {
                // What is left of the turn before is handed over at once: its turn is over.
                deliverDue(now, true);
                openedOnTurn = turn;
                open(now);
            } else if (!openChunk && nextChunk + 1 == chunks.size() && lastChunkConcedes && current &&
                       current->id() == PLAYER_IDS[side]) {
                // A concession made during the other side's turn travels outside the turn order.
                open(now);
                deliverDue(now, true);
            }
            deliverDue(now, false);
            device->step();
            ++outcome.frames;

            const auto& problems = device->problems();
            for (; problemsSeen < problems.size(); ++problemsSeen) {
                const std::string& line = problems[problemsSeen];
                const std::string first = line.substr(0, line.find('\n'));
                if (line.find("refused") != std::string::npos || line.find("DESYNC") != std::string::npos ||
                    line.find("no JSON") != std::string::npos || line.find("Can't get blocks") != std::string::npos) {
                    note(peer, first);
                } else if (line.rfind("script:", 0) == 0) {
                    note(side, first);
                }
            }
            for (const auto& sent : device->takeOutbox()) {
                const engine::Value replayed = engine::Json::parse(sent.json).value;
                if (!scriptLineOf(replayed)) ++replayedMadeByBattle;
                const std::string made = "record " + replayed.get(RemoteDataType::KEY_ORDER).toText() + " is not what the battle made: ";
                if (isPoint(replayed)) {
                    const std::size_t index = replayedPoints++;
                    if (index < ownPoints.size() && !sameRecord(*ownPoints[index], replayed, false))
                        note(side, made + engine::Json::stringify(*ownPoints[index]) + " instead of " + sent.json);
                    continue;
                }
                const std::size_t index = replayedRest.size();
                if (index >= ownRest.size()) continue;
                replayedRest.push_back(replayed);
                const engine::Value& expected = *ownRest[index];
                if (restIsMove[index] || scriptLineOf(replayed)) {
                    if (!sameRecord(expected, replayed, false) || (endsTurn(expected) && !madeWhenRecorded(expected, replayed)))
                        note(side, made + engine::Json::stringify(expected) + " instead of " + sent.json);
                } else if (index + 1 == ownRest.size() || restIsMove[index + 1]) {
                    std::size_t begin = index;
                    while (begin > 0 && !restIsMove[begin - 1]) --begin;
                    std::vector<bool> used(index + 1 - begin, false);
                    for (std::size_t i = begin; i <= index; ++i) {
                        std::size_t k = 0;
                        auto same = [&](const engine::Value& replayedOne) {
                            return sameRecord(*ownRest[i], replayedOne, false) &&
                                   (!isTick(*ownRest[i]) || madeWhenRecorded(*ownRest[i], replayedOne));
                        };
                        while (k < used.size() && (used[k] || !same(replayedRest[begin + k]))) ++k;
                        if (k == used.size()) {
                            note(side, "record " + ownRest[i]->get(RemoteDataType::KEY_ORDER).toText() +
                                           " is not what the battle made: " + engine::Json::stringify(*ownRest[i]) +
                                           " is not among the " + std::to_string(used.size()) + " it made there");
                            break;
                        }
                        used[k] = true;
                    }
                }
            }
            // Past its first problem the replay only tells how far the records held.
            if (run.problem && timing.searching) break;
        }
        const auto& result = device->result();
        run.finished = result.finished && !result.failed && !result.turnLimit;
        run.failed = result.failed || !result.finished;
        run.turns = result.turns;
        if (result.winner == PLAYER_IDS[0]) run.winner = 0;
        if (result.winner == PLAYER_IDS[1]) run.winner = 1;
        if (!run.problem) outcome.matched = own.size() + (run.finished ? 1 : 0);
        return outcome;
    };

    // A move and a clock event (the turn timer running out, an over-time tick, the tick due at
    // the turn's start) may fall on one frame, and which came first on the player's device
    // depends on where in the frame its input came and on when the peer's records reached it,
    // later than they reached this server. Where the battle here makes other records than the
    // player's, the replay so tries the few orderings an honest device could have had around
    // that point: the move before at the other moment of its frame or a frame off, the next move
    // likewise, the peer's last record handed over a few frames later. It keeps the first
    // ordering that holds the records further and goes on from there. A record no honest device
    // made fails every ordering, and the search is bounded whatever the records say.
    Timing timing;
    timing.searching = true;
    Attempt best = attempt(timing);
    const auto ownProblem = [&](const Attempt& tried) { return tried.replay.problem && tried.replay.problem->side == side; };
    int attempts = 1;
    while (ownProblem(best) && attempts < MAX_ATTEMPTS) {
        std::vector<Timing> candidates;
        for (std::size_t step : {best.stepsPlayed, best.stepsPlayed - 1}) {
            if (step >= madeBefore.size()) continue;
            for (const auto moment : {BattleDevice::Setup::ScriptMoment::AfterClocks, BattleDevice::Setup::ScriptMoment::OnGameplayClock})
                for (const int frames : {0, -1, 1}) {
                    Timing candidate = timing;
                    if (moment == BattleDevice::Setup::ScriptMoment::OnGameplayClock && frames == 0) continue;
                    candidate.moments[step] = moment;
                    candidate.stepFrames[step] = frames;
                    candidates.push_back(std::move(candidate));
                }
        }
        for (std::size_t back = 1; back <= PEER_RECORDS_BACK && back <= best.peerDelivered; ++back)
            for (const int frames : PEER_LATE_FRAMES) {
                Timing candidate = timing;
                candidate.peerFrames[best.peerDelivered - back] += frames;
                candidates.push_back(std::move(candidate));
            }
        bool improved = false;
        for (const Timing& candidate : candidates) {
            if (attempts >= MAX_ATTEMPTS) break;
            ++attempts;
            Attempt tried = attempt(candidate);
            // An ordering that only moves the blame to the peer explains nothing.
            if (tried.replay.problem && tried.replay.problem->side != side) continue;
            if (tried.matched > best.matched) {
                best = std::move(tried);
                timing = candidate;
                improved = true;
                break;
            }
        }
        if (!improved) break;
    }
    if (!best.replay.problem) return best.replay;
    // The ordering kept, run to the battle's end, tells where the battle would have gone.
    timing.searching = false;
    Attempt last = attempt(timing);
    return last.replay;
}

}  // namespace

ReplayVerdict replayMatch(const BattleContent& content, const MatchLog& match) {
    ReplayVerdict verdict;
    std::array<ParsedStream, 2> streams = {parseStream(match.records[0]), parseStream(match.records[1])};
    for (int side = 0; side < 2; ++side) {
        if (!streams[side].problem) continue;
        verdict.decided = true;
        verdict.offender = side;
        verdict.winner = 1 - side;
        verdict.reason = *streams[side].problem;
        return verdict;
    }
    SideReplay replays[2] = {replaySide(content, match, 0, streams), replaySide(content, match, 1, streams)};
    // The earliest problem tells who broke the rules: once a replay has refused a record, what
    // it sees afterwards follows from a board the other device never had.
    const Problem* first = nullptr;
    for (const auto& replay : replays)
        if (replay.problem && replay.problem->side >= 0 && (!first || replay.problem->turn < first->turn))
            first = &*replay.problem;
    verdict.turns = std::max(replays[0].turns, replays[1].turns);
    if (first) {
        verdict.decided = true;
        verdict.offender = first->side;
        verdict.winner = 1 - first->side;
        verdict.reason = first->line;
        return verdict;
    }
    for (const auto& replay : replays)
        if (replay.problem && replay.problem->side < 0) verdict.reason = replay.problem->line;
    if (replays[0].finished && replays[1].finished && replays[0].winner == replays[1].winner && replays[0].winner >= 0) {
        verdict.decided = true;
        verdict.winner = replays[0].winner;
    } else if (verdict.reason.empty()) {
        verdict.reason = replays[0].winner != replays[1].winner && replays[0].finished && replays[1].finished
                             ? "the two replays disagree on the winner"
                             : "the records end before the battle does";
    }
    return verdict;
}

std::string verdictText(const ReplayVerdict& verdict) {
    return engine::Json::stringify(engine::Value::object({{"decided", verdict.decided},
                                                         {"winner", verdict.winner},
                                                         {"offender", verdict.offender},
                                                         {"reason", verdict.reason},
                                                         {"turns", verdict.turns}}));
}

ReplayVerdict verdictFromText(const std::string& text) {
    ReplayVerdict verdict;
    const auto parsed = engine::Json::parse(text);
    if (!parsed.ok() || !parsed.value.isObject()) {
        verdict.reason = "the replay gave no verdict";
        return verdict;
    }
    const engine::Value& value = parsed.value;
    verdict.decided = value.get("decided").toBoolean();
    verdict.winner = std::clamp(value.get("winner").toInt32(), -1, 1);
    verdict.offender = std::clamp(value.get("offender").toInt32(), -1, 1);
    verdict.reason = value.get("reason").toText();
    verdict.turns = value.get("turns").toInt32();
    if (!verdict.decided) verdict.winner = -1;
    return verdict;
}

}  // namespace vortalis::server
