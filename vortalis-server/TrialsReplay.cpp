#include "TrialsReplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "BattleContent.h"
#include "BattleDevice.h"
#include "ReplayService.h"
#include "ServerLog.h"
#include "engine/core/Json.h"
#include "manager/TrialReplayLog.h"
#include "config/GameConfig.h"
#include "controller/JugglerController.h"
#include "minigames/BattleManager.h"
#include "minigames/interfaces/IHud.h"
#include "minigames/interfaces/ITurnTimer.h"
#include "minigames/players/Player.h"
#include "minigames/players/PlayerManager.h"
#include "minigames/players/RemoteDataType.h"
#include "minigames/players/TurnMoment.h"
#include "socialTemplate/resources/behaviors/ConfigBehavior.h"
#include "socialTemplate/resources/behaviors/HeroBehavior.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"

namespace vortalis::server {

using engine::Value;
using runner::BattleContent;
using runner::BattleDevice;

namespace {

// A bound on the frames of one replay whatever the log says; the device's own hang checks end
// a stuck battle long before.
constexpr std::int64_t MAX_FRAMES = 2'000'000;
// A log is one battle of a few hundred moves at most.
constexpr std::size_t MAX_RECORDS = 20'000;

std::optional<std::string> plainText(const Value& value) {
    if (!value.isString() || value.string().size() > 128) return std::nullopt;
    return value.string();
}

ReplayVerdict refused(std::string reason) {
    ReplayVerdict verdict;
    verdict.decided = true;
    verdict.offender = 0;
    verdict.winner = 1;
    verdict.reason = std::move(reason);
    return verdict;
}

}  // namespace

std::optional<TrialLog> trialLogOf(const Value& battleData, std::string& error) {
    const Value replay = battleData.get(TrialReplayLog::KEY);
    if (!replay.isObject()) {
        error = "the report carries no replay of its battle";
        return std::nullopt;
    }
    TrialLog log;
    const Value seed = replay.get(TrialReplayLog::SEED);
    if (!seed.isNumber() || !std::isfinite(seed.number()) || seed.number() != std::floor(seed.number()) ||
        seed.number() < std::numeric_limits<std::int32_t>::min() || seed.number() > std::numeric_limits<std::int32_t>::max()) {
        error = "the replay's seed is no whole number";
        return std::nullopt;
    }
    log.seed = static_cast<std::int32_t>(seed.number());
    const auto level = plainText(replay.get(TrialReplayLog::LEVEL));
    const auto hero = plainText(replay.get(TrialReplayLog::HERO));
    const auto opponent = plainText(replay.get(TrialReplayLog::OPPONENT));
    if (!level || !hero || !opponent) {
        error = "the replay names no level, hero or opponent";
        return std::nullopt;
    }
    log.level = *level;
    log.hero = *hero;
    log.opponent = *opponent;
    const Value aura = replay.get(TrialReplayLog::AURA);
    if (!aura.isNullish()) {
        if (!plainText(aura)) {
            error = "the replay's aura is no type id";
            return std::nullopt;
        }
        log.aura = aura.string();
    }
    const Value opponentAura = replay.get(TrialReplayLog::OPPONENT_AURA);
    if (!opponentAura.isNullish() && !plainText(opponentAura)) {
        error = "the replay's opponent aura is no type id";
        return std::nullopt;
    }
    if (opponentAura.isString()) log.opponentAura = opponentAura.string();
    const Value potions = replay.get(TrialReplayLog::POTIONS);
    if (!potions.isNullish() && (!potions.isArray() || potions.size() > BattleContent::POTION_SLOTS)) {
        error = "the replay's potions are no list of slots";
        return std::nullopt;
    }
    for (std::size_t i = 0; potions.isArray() && i < potions.size(); ++i) {
        const auto potion = plainText(potions.at(i));
        if (!potion) {
            error = "the replay's potion " + std::to_string(i) + " is no type id";
            return std::nullopt;
        }
        log.potions.push_back(*potion);
    }
    const Value records = replay.get(TrialReplayLog::RECORDS);
    if (!records.isArray() || records.size() > MAX_RECORDS) {
        error = "the replay's records are no list";
        return std::nullopt;
    }
    for (std::size_t i = 0; i < records.size(); ++i) log.records.push_back(engine::Json::stringify(records.at(i)));
    // None at all is a log that lacks the computer's moves, which its replay refuses.
    const Value computerRecords = replay.get(TrialReplayLog::COMPUTER_RECORDS);
    if (!computerRecords.isNullish() && (!computerRecords.isArray() || computerRecords.size() > MAX_RECORDS)) {
        error = "the replay's computer records are no list";
        return std::nullopt;
    }
    for (std::size_t i = 0; computerRecords.isArray() && i < computerRecords.size(); ++i)
        log.computerRecords.push_back(engine::Json::stringify(computerRecords.at(i)));
    return log;
}

std::optional<BattleDevice::Setup> trialBattle(const BattleContent& content, const TrialLog& log, std::string& error) {
    auto refuse = [&](std::string why) -> std::optional<BattleDevice::Setup> {
        error = std::move(why);
        return std::nullopt;
    };
    std::string problem;
    auto hero1 = content.hero(log.hero, 0, problem);
    auto hero2 = hero1 ? content.hero(log.opponent, 1, problem) : std::nullopt;
    auto level = hero2 ? content.level(log.level, problem) : std::nullopt;
    if (!level) return refuse("the battle cannot be built: " + problem);
    const Value auras = hero2->behavior->auras();
    const std::size_t count = auras.isArray() ? auras.size() : 0;
    const auto config = ResourceManager::config();
    const std::string moves = config ? config->multiplayerLevelTypeId_movesMode() : std::string();
    const std::string time = config ? config->multiplayerLevelTypeId_timeMode() : std::string();
    const std::string movesLevel = moves.empty() ? "level-multiplayer-moves" : moves;
    const std::string timeLevel = time.empty() ? "level-multiplayer-time" : time;
    if (log.serverBot) {
        if (log.level != (log.battleType == 1 ? movesLevel : timeLevel))
            return refuse("the level " + log.level + " is not the duel level of battle type " + std::to_string(log.battleType));
        const HeroBehavior& computer = *hero2->behavior;
        if (computer.critter() || !computer.isAI()) return refuse("the opponent " + log.opponent + " is no bot");
    } else if (log.practice) {
        // The client draws the board, the easy computer hero and its aura: each must be one a
        // practice battle can have.
        if (log.level != movesLevel && log.level != timeLevel)
            return refuse("the level " + log.level + " is not a practice battle's");
        const HeroBehavior& computer = *hero2->behavior;
        if (computer.critter() || !computer.isAI() || computer.difficulty() != std::string(GameConfig::DIFFICULTY_EASY))
            return refuse("the opponent " + log.opponent + " is no easy computer hero");
        bool own = count == 0 && (log.opponentAura.empty() || log.opponentAura == "none");
        for (std::size_t i = 0; i < count; ++i) own = own || auras.at(i).toText() == log.opponentAura;
        if (!own) return refuse("the opponent " + log.opponent + " has no aura " + log.opponentAura);
    } else {
        const std::int32_t seed = TrialReplayLog::battleSeed(level->behavior->predefinedSeed(), log.trialId, log.trialLevelId);
        if (seed != log.seed) return refuse("the seed " + std::to_string(log.seed) + " is not the trial battle's");
        // The computer takes the one of its own auras that the seed picks, or none.
        const std::string aura = count > 0 ? auras.at(TrialReplayLog::opponentAuraIndex(seed, count)).toText() : std::string();
        if (log.opponentAura != aura)
            return refuse("the opponent " + log.opponent + " takes " + (aura.empty() ? std::string("no aura") : "the aura " + aura) +
                          " into this battle, not " + (log.opponentAura.empty() ? std::string("none") : log.opponentAura));
    }
    const std::string userAura = log.aura.value_or("");
    if (!content.equip(*hero1, userAura.empty() ? std::string("none") : userAura, log.potions, problem) ||
        !content.equip(*hero2, log.opponentAura.empty() ? std::string("none") : log.opponentAura, std::vector<std::string>{},
                       problem))
        return refuse("the battle cannot be built: " + problem);
    BattleDevice::Setup setup;
    setup.role = BattleDevice::Role::Local;
    setup.boardReports = false;
    setup.recordPlayer1 = true;
    setup.content = &content;
    setup.hero1 = std::move(*hero1);
    setup.hero2 = std::move(*hero2);
    setup.level = std::move(*level);
    setup.seed = log.seed;
    setup.aiSeeds = {1, static_cast<std::uint32_t>(TrialReplayLog::computerSeed(log.seed))};
    setup.firstMover = TrialReplayLog::userMovesFirst(log.seed) ? 1 : 2;
    setup.cosmeticSeed = static_cast<std::uint32_t>(log.seed);
    // The game's battles against the computer give both heroes the duel health.
    if (const auto config = ResourceManager::config()) setup.health = config->pvpMaxHP();
    return setup;
}

namespace {

// How one player's records are named in a verdict.
struct RecordsOf {
    const char* record;
    const char* player;
};
constexpr RecordsOf USER_RECORDS{"record ", "the user's"};
constexpr RecordsOf COMPUTER_RECORDS{"the computer's record ", "the computer's"};

std::string nameOf(const RecordsOf& whose, std::size_t index) { return whose.record + std::to_string(index); }

// One player's records as JSON objects, numbered as they were made, each a move of that
// player's (swap, cast, pointed cell, turn end); why not, when they are not. A computer's
// record must say when in its turn it was made: the replay makes the move then.
std::optional<std::string> readRecords(const std::vector<std::string>& texts, const RecordsOf& whose, bool momentRequired,
                                       std::vector<Value>& records) {
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const auto parsed = engine::Json::parse(texts[i]);
        if (!parsed.ok() || !parsed.value.isObject()) return nameOf(whose, i) + " is not a JSON object";
        const Value order = parsed.value.get(RemoteDataType::KEY_ORDER);
        if (!order.isNumber() || order.number() != static_cast<double>(i))
            return nameOf(whose, i) + " carries the order " + order.toText();
        if (!scriptLineOf(parsed.value)) return nameOf(whose, i) + " is no move of " + whose.player;
        const TurnMoment::Reading moment = TurnMoment::read(parsed.value).reading();
        if (moment == TurnMoment::Reading::NoTime || (momentRequired && moment == TurnMoment::Reading::Absent))
            return nameOf(whose, i) + " carries no moment of its turn";
        records.push_back(parsed.value);
    }
    return std::nullopt;
}

// The moment of each record of the computer's, its turn ends included, is the one the replay's
// computer made it at: the device and the replay step the battle's clocks alike.
bool madeAtItsMoment(const Value& logged, const Value& made) {
    const auto at = TurnMoment::read(logged).seconds();
    const auto madeAt = TurnMoment::read(made).seconds();
    // The same steps summed in the same order give the same moment; a margin far below a step
    // only spares the last bits.
    constexpr double SAME_MOMENT = 1e-6;
    return at.has_value() == madeAt.has_value() && (!at || std::abs(*madeAt - *at) <= SAME_MOMENT);
}

}  // namespace

ReplayVerdict replayTrial(const BattleContent& content, const TrialLog& log) {
    // The user's records and the computer's, each numbered as they were made.
    std::vector<Value> own;
    std::vector<Value> computer;
    if (auto why = readRecords(log.records, USER_RECORDS, false, own)) return refused(*why);
    if (auto why = readRecords(log.computerRecords, COMPUTER_RECORDS, true, computer)) return refused(*why);

    // The script: each move in its turn, a turn's end where the user's turn ended, in the
    // records' order. A cell that went out ahead of its cast was chosen with it (by a computer
    // deciding for the user, whose pointer takes its choice inside the cast), and the script's
    // cast hands it to its pointer there; one that went out after it was tapped under the
    // pointer. Put after its cast, a cell chosen with it would wait for a later frame, which a
    // cast that ends the battle never gives, while the turn's time ran on.
    std::string script;
    std::vector<std::optional<double>> madeAt;
    // A concession's turn, by its record's index: the battle ends there, in that turn at its moment.
    std::map<std::size_t, std::int32_t> concededIn;
    auto isConcession = [](const Value& record) {
        return record.get(RemoteDataType::KEY_DATA_TYPE).toText() == RemoteDataType::CONCEDE;
    };
    for (std::size_t i = 0; i < own.size(); ++i) {
        const TurnMoment moment = TurnMoment::read(own[i]);
        if (moment.reading() == TurnMoment::Reading::NoTime)
            return refused("record " + std::to_string(i) + " carries no moment of its turn");
        if (isConcession(own[i])) {
            const Value turn = own[i].get(TrialReplayLog::TURN);
            if (!moment.seconds() || !turn.isNumber() || turn.number() < 0 || turn.number() != std::floor(turn.number()) ||
                turn.number() > static_cast<double>(std::numeric_limits<std::int32_t>::max()))
                return refused("record " + std::to_string(i) + " concedes at no moment of a turn");
            concededIn[i] = static_cast<std::int32_t>(turn.number());
        }
        script += *scriptLineOf(own[i]) + "\n";
        madeAt.push_back(moment.seconds());
    }

    std::string error;
    auto built = trialBattle(content, log, error);
    if (!built) return refused(error);
    BattleDevice::Setup setup = std::move(*built);
    setup.options.script1 = script;
    setup.recordPlayer2 = true;
    // One battle step a frame: the user's moves come between any two steps, as a person's
    // touches do between the frames of a device.
    setup.options.frame = JugglerController::BATTLE_STEP;
    BattleDevice* running = nullptr;
    // The same frames summed from another start differ in the last bits.
    constexpr double SAME_MOMENT = 1e-6;
    setup.scriptStepReady = [&](std::size_t step, BattleDevice::Setup::ScriptMoment moment) {
        if (step >= madeAt.size() || !running || !madeAt[step]) return true;
        if (const auto conceded = concededIn.find(step); conceded != concededIn.end()) {
            // The user gave up between two frames, after the clocks' steps of the one before: the
            // computer's moves of those steps came first.
            if (moment != BattleDevice::Setup::ScriptMoment::AfterClocks) return false;
            const std::int32_t played = running->battle().playedTurns();
            if (played != conceded->second) return played > conceded->second;
        }
        return running->battle().secondsIntoTurn() + SAME_MOMENT >= *madeAt[step];
    };
    std::size_t computerMade = 0;
    // The computer decides and moves by its own delays, as on the device: the battle's clocks move
    // in the same fixed steps on the device and here, so its moves fall on the same steps of the
    // same turns, and the log's moments only check them. Nothing the log says changes its play.
    auto device = BattleDevice::create(setup, error);
    if (!device) return refused("the battle cannot be built: " + error);
    running = device.get();
    // The replay reads the battle between the device's steps (its turn, its time into it).
    const auto entered = device->enter();

    ReplayVerdict verdict;
    // The cells a targeted spell struck are held to the cells the replay points at in turn,
    // everything else to the rest in turn: a cell goes out where the cast's pointer takes it,
    // which the battle's own order decides around the cast's record.
    auto isPoint = [](const Value& record) {
        return record.get(RemoteDataType::KEY_DATA_TYPE).toText() == RemoteDataType::POINTED_NODE;
    };
    std::vector<std::size_t> ownPoints, ownRest;
    // A concession is no record the battle sends: the script plays it, or the battle ended first.
    for (std::size_t i = 0; i < own.size(); ++i)
        if (!concededIn.contains(i)) (isPoint(own[i]) ? ownPoints : ownRest).push_back(i);
    std::size_t pointsMade = 0, restMade = 0;
    std::size_t problemsSeen = 0;
    auto offend = [&](std::string reason) {
        if (verdict.offender < 0) {
            verdict.offender = 0;
            verdict.reason = std::move(reason);
        }
    };
    device->start();
    for (std::int64_t frame = 0; frame < MAX_FRAMES && !device->finished() && verdict.offender < 0; ++frame) {
        device->step();
        const auto& problems = device->problems();
        for (; problemsSeen < problems.size(); ++problemsSeen)
            if (problems[problemsSeen].rfind("script:", 0) == 0) offend(problems[problemsSeen].substr(0, problems[problemsSeen].find('\n')));
        for (const auto& sent : device->takeOutbox()) {
            const Value made = engine::Json::parse(sent.json).value;
            if (sent.player == TrialReplayLog::COMPUTER_PLAYER) {
                const std::size_t k = computerMade++;
                if (k >= computer.size())
                    offend(nameOf(COMPUTER_RECORDS, k) + " is missing from the log: the computer made " + sent.json);
                else if (!sameRecord(computer[k], made, false) || !madeAtItsMoment(computer[k], made))
                    offend(nameOf(COMPUTER_RECORDS, k) + " is not what the computer made: " + engine::Json::stringify(computer[k]) +
                           " instead of " + sent.json);
                continue;
            }
            const auto& expected = isPoint(made) ? ownPoints : ownRest;
            const std::size_t k = isPoint(made) ? pointsMade++ : restMade++;
            if (k >= expected.size()) {
                // The user's turns ran out in the replay where the log has no more: a log that
                // stops early cannot win, and the battle goes on to tell who did.
                continue;
            }
            const std::size_t index = expected[k];
            if (!sameRecord(own[index], made, false))
                offend("record " + std::to_string(index) + " is not what the battle made: " + engine::Json::stringify(own[index]) +
                       " instead of " + sent.json);
        }
    }
    const auto& result = device->result();
    verdict.turns = result.turns;
    if (verdict.offender >= 0) {
        verdict.decided = true;
        verdict.winner = 1;
        return verdict;
    }
    if (!result.finished || result.failed || result.turnLimit) {
        verdict.reason = result.problem.empty() ? "the replay did not come to an end" : result.problem;
        return verdict;
    }
    verdict.decided = true;
    verdict.winner = result.winner == TrialReplayLog::USER_PLAYER ? 0 : result.winner == TrialReplayLog::COMPUTER_PLAYER ? 1 : -1;
    // Moves the log holds after the battle's end were never played: not the battle it claims.
    std::vector<std::size_t> unplayed(ownRest.begin() + static_cast<std::ptrdiff_t>(std::min(restMade, ownRest.size())), ownRest.end());
    unplayed.insert(unplayed.end(), ownPoints.begin() + static_cast<std::ptrdiff_t>(std::min(pointsMade, ownPoints.size())),
                    ownPoints.end());
    for (const auto& conceded : concededIn)
        if (device->userScriptStepsPlayed() <= conceded.first) unplayed.push_back(conceded.first);
    std::sort(unplayed.begin(), unplayed.end());
    auto unplayedMove = [&](const std::vector<Value>& records, const std::vector<std::size_t>& indices, const RecordsOf& whose) {
        for (const std::size_t i : indices) {
            if (*scriptLineOf(records[i]) == "turnend") continue;
            verdict.offender = 0;
            verdict.winner = 1;
            verdict.reason = nameOf(whose, i) + " comes after the battle's end";
            return true;
        }
        return false;
    };
    if (unplayedMove(own, unplayed, USER_RECORDS)) return verdict;
    std::vector<std::size_t> computerUnplayed;
    for (std::size_t i = computerMade; i < computer.size(); ++i) computerUnplayed.push_back(i);
    unplayedMove(computer, computerUnplayed, COMPUTER_RECORDS);
    return verdict;
}

Progression::TrialCheck trialReplayCheck(ReplayService& replays,
                                         std::function<std::string(std::uint32_t uid, const Value& choices)> unheld) {
    return [&replays, unheld = std::move(unheld)](std::uint32_t uid, const Value& trial, const std::string& levelId,
                                                  const Value& battleData, Progression::TrialDone done) {
        std::string why;
        auto log = trialLogOf(battleData, why);
        if (log) {
            log->trialId = trial.get("id").toText();
            log->trialLevelId = levelId;
        }
        if (log && log->level != trial.get("level").toText()) why = "the battle was not on the trial's level";
        else if (log && log->hero != trial.get("heroid").toText()) why = "the battle was not fought with the trial's hero";
        else if (log && log->opponent != trial.get("levels").get(levelId).get("opponentid").toText())
            why = "the battle was not against the level's opponent";
        if (log && why.empty() && unheld) {
            Value potions = Value::array();
            for (const auto& potion : log->potions) potions.push(potion);
            why = unheld(uid, Value::object({{"aura", log->aura ? Value(*log->aura) : Value(nullptr)}, {"potions", potions}}));
        }
        if (!why.empty()) {
            done(false, why);
            return;
        }
        replays.run([log = std::move(*log)](const BattleContent& content) { return replayTrial(content, log); },
                    [done = std::move(done)](const ReplayVerdict& verdict) {
                        const bool won = verdict.decided && verdict.offender < 0 && verdict.winner == 0;
                        done(won, won ? std::string() : verdict.reason.empty() ? "the replay lost it" : verdict.reason);
                    });
    };
}

Progression::PracticeCheck practiceReplayCheck(ReplayService& replays,
                                               std::function<std::string(std::uint32_t uid, const Value& choices)> unheld) {
    return [&replays, unheld = std::move(unheld)](std::uint32_t uid, const Value& battleData, Progression::PracticeDone done) {
        Progression::PracticeOutcome outcome;
        auto log = trialLogOf(battleData, outcome.why);
        if (!log) {
            done(outcome);
            return;
        }
        log->practice = true;
        outcome.hero = log->hero;
        outcome.aura = log->aura;
        if (unheld) {
            Value potions = Value::array();
            for (const auto& potion : log->potions) potions.push(potion);
            outcome.why = unheld(uid, Value::object({{"aura", log->aura ? Value(*log->aura) : Value(nullptr)}, {"potions", potions}}));
        }
        if (!outcome.why.empty()) {
            done(outcome);
            return;
        }
        replays.run([log = std::move(*log)](const BattleContent& content) { return replayTrial(content, log); },
                    [outcome, done = std::move(done)](const ReplayVerdict& verdict) mutable {
                        outcome.decided = verdict.decided && verdict.offender < 0 && verdict.winner >= 0;
                        outcome.won = outcome.decided && verdict.winner == 0;
                        if (!outcome.decided) outcome.why = verdict.reason.empty() ? "the replay did not decide it" : verdict.reason;
                        done(outcome);
                    });
    };
}

}  // namespace vortalis::server
