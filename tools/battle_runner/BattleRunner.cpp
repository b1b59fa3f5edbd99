/*
 * Runs whole battles and turns each into an outcome that is printed and counted towards the
 * process's exit code. A single-device battle is stepped in this process. A PvP battle forks one
 * child per device and drives both in lockstep: each round the runner hands over the peer's due
 * records, asks for a few frames and reads answer lines up to a lone dot. The records in those
 * answers pass through the relay, which decides what reaches the other device and when. Once both
 * children have stopped, the collected reports are compared entry by entry, and the first
 * difference is kept as the mismatch.
 */
#include "BattleRunner.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <ostream>
#include <string_view>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Relay.h"
#include "engine/core/Json.h"
#include "utils/Debug.h"
#include "socialTemplate/resources/behaviors/LevelBehavior.h"

namespace vortalis::runner {

namespace {

// Game seconds of the clock per round trip with the device processes.
constexpr double PVP_ROUND = 0.1;

// Derives one number stream per index from the battle's seed; unsigned arithmetic wraps, so any
// seed, negative ones included, is valid. Indices in use are 0 for the cosmetic draws, 1 and 2 for
// the computer players, 3 for the first-move toss and 7 for the relay; a new stream needs an index
// of its own. Seed 1 with index 0 gives 8. With index 3 it gives 0xE6EA9F55, whose top bit is 1,
// so the toss makes player 2 the first mover.
std::uint32_t streamSeedOf(std::int32_t seed, std::uint32_t device) {
    return static_cast<std::uint32_t>(seed) * 2654435761u ^ (0x9e3779b9u * (device + 1));
}

// The text travels as the body of one "F" message, so it has to stay on a single line. "won" is
// set to null first and overwritten only when there is a result, which lets runPvp tell "no
// result" from false by asking isBoolean().
std::string resultText(const BattleDevice::Result& result) {
    engine::Value record = engine::Value::object();
    record.set("failed", result.failed);
    record.set("problem", result.problem);
    record.set("won", nullptr);
    if (result.won) record.set("won", *result.won);
    record.set("winner", result.winner);
    record.set("turnLimit", result.turnLimit);
    record.set("turns", result.turns);
    record.set("checksum", result.checksum);
    return engine::Json::stringify(record);
}

// Searching backwards from position 0 can match only at the very start, so this is a prefix test
// that does not scan the rest of the line.
bool isErrorLine(std::string_view line) { return line.rfind("ERROR", 0) == 0; }

// Without a line break find() gives npos and the whole text is returned. Cutting here keeps a
// multi-line log entry from breaking the one-line messages and lets equal errors share one key
// when counted.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// What a device process reports about its battle.
struct DeviceReport {
    // This list, states and settleStates are filled in the order the device reports them, because
    // runPvp compares the two devices by position.
    std::vector<std::string> settles;
    std::vector<std::string> states;
    std::vector<std::string> settleStates;
    // How often each error line came, keyed by its first line.
    std::map<std::string, int> errors;
    // Stays empty until the device's "F" line arrives, so its presence is what marks the battle as
    // ended on that device.
    std::optional<engine::Value> result;
    // Counts the hostile refusals and the desync lines too; hostileRefused is a part of it, not a
    // separate sum.
    int refused = 0;
    int hostileRefused = 0;
    // The device reports a running total, so each "U" line replaces this value instead of adding
    // to it.
    int hostileUnapplied = 0;
    // The first refusal of a record the relay did not make hostile (or desync line), and the
    // first report of the peer as gone: none may happen between honest devices.
    std::string honestRefusal;
    std::string peerGone;
    // Set when the child's output ended before the closing dot of an answer. A battle that could
    // not be built fills error instead.
    bool lost = false;
    std::string error;
};

// Runs one device of a PvP battle in a child process and talks to it over two pipes, one
// line a message:
//   to the child:   "D <record>" a record of the peer; "G <charge>" a scripted charge of the
//                   peer's, to expect; "S <n>" step n frames; "Q" stop
//   from the child: "R <frame> <record>" a record for the peer; "K <charge>" a scripted
//                   charge of its user's spell; "C <checksum>" a settle;
//                   "T <line>" a turn line; "H <line>" the players at the end of a turn;
//                   "B <line>" both players at a settled board; "E <line>" an error the
//                   battle logged;
//                   "P <line>" a refused record, a desync or the peer counted as gone;
//                   "F <result>" the end of its battle, then "U <n>" after every step the
//                   relay's hostile records it never judged; "X <message>" the battle could
//                   not be built; "."
//                   the end of the answer to a step. A rendering device follows "F" with
//                   "V <frames>", "M <times> <line>" a missing asset, "W <path>" a picture and
//                   "Y <line>" a line of what its frames cost.
class DeviceProcess {
public:
    // Covers the early returns of runPvp, such as the second launch failing. After an explicit
    // stop() it finds nothing left to do.
    ~DeviceProcess() { stop(); }

    bool launch(const BattleDevice::Setup& setup, std::string& error) {
        int toChild[2], fromChild[2];
        // In each pair index 0 is the reading end and index 1 the writing end.
        if (pipe(toChild) != 0 || pipe(fromChild) != 0) {
            error = "cannot open the pipes to a device";
            return false;
        }
        // Output still buffered at the fork would be copied into the child, and a flush there
        // would write the same text a second time.
        std::fflush(nullptr);
        _pid = fork();
        if (_pid < 0) {
            error = "cannot start a device process";
            return false;
        }
        // The child keeps only its own two ends of these pipes and never comes back from serve(),
        // so the code below runs in the parent alone.
        if (_pid == 0) {
            close(toChild[1]);
            close(fromChild[0]);
            serve(setup, fdopen(toChild[0], "r"), fdopen(fromChild[1], "w"));
        }
        // The parent has to let go of the child's ends. As long as it held the writing end of
        // fromChild, getline() in step() would see no end of file after the child died and would
        // wait forever.
        close(toChild[0]);
        close(fromChild[1]);
        _to = fdopen(toChild[1], "w");
        _from = fdopen(fromChild[0], "r");
        return _to && _from;
    }

    // Only buffered here; the flush in step() sends it. The child therefore reads every record
    // given before a step ahead of that step's "S" line and applies it before running the frames.
    // The JSON must hold no line break, since a line is a message.
    void deliver(const std::string& json) {
        if (_to) std::fprintf(_to, "D %s\n", json.c_str());
    }
    // A scripted charge of the peer's, told beside the records.
    void expectCharge(const std::string& json) {
        if (_to) std::fprintf(_to, "G %s\n", json.c_str());
    }

    // The child's answer lines to n frames; false when the child has gone.
    bool step(int frames, std::vector<std::string>& lines) {
        // One request, one answer: the flush is needed because the child starts work only when it
        // reads the "S" line, and the parent then blocks until the dot. "D" and "G" lines get no
        // answer, so neither side waits on the other while they are written. If the child goes
        // away midway, the lines read so far stay in the vector and the result is false.
        if (!_to || !_from) return false;
        std::fprintf(_to, "S %d\n", frames);
        std::fflush(_to);
        char* buffer = nullptr;
        std::size_t capacity = 0;
        bool complete = false;
        while (getline(&buffer, &capacity, _from) > 0) {
            std::string line(buffer);
            if (!line.empty() && line.back() == '\n') line.pop_back();
            if (line == ".") {
                complete = true;
                break;
            }
            lines.push_back(std::move(line));
        }
        // getline() allocates and grows this buffer itself, so it is released once after the loop,
        // whichever way the loop ended.
        std::free(buffer);
        return complete;
    }

    // Can be called repeatedly, as each handle is cleared once it is dealt with. The explicit "Q"
    // matters: the second child is forked while the parent holds the first one's pipe and so
    // inherits a copy of its writing end. Closing the parent's end alone would give the first
    // child no end of file, and waitpid() would not return.
    void stop() {
        if (_to) {
            std::fprintf(_to, "Q\n");
            std::fclose(_to);
            _to = nullptr;
        }
        if (_from) {
            std::fclose(_from);
            _from = nullptr;
        }
        if (_pid > 0) {
            int status = 0;
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }

private:
    // The child's whole life: build the device, answer commands until something other than "D",
    // "G" or "S" comes or the input ends, then exit. The inner block makes the device and its
    // entered instances end before _exit(), which runs no destructors.
    [[noreturn]] static void serve(const BattleDevice::Setup& setup, FILE* in, FILE* out) {
        {
            std::string error;
            auto device = BattleDevice::create(setup, error);
            if (!device) {
                // Sent without waiting for a command. The dot completes the answer to the first
                // step the runner asks for, so the runner reads the reason for the failure and
                // does not count the device as lost.
                std::fprintf(out, "X %s\n.\n", error.c_str());
            } else {
                // Nothing else runs in this process: the device's instances stay in place.
                const auto entered = device->enter();
                device->start();
                // settleChecksums() and problems() return the full lists each time, so these two
                // counters mark how far they have been sent. The take... calls need no such mark.
                std::size_t settlesSent = 0, problemsSeen = 0;
                bool reported = false;
                char* buffer = nullptr;
                std::size_t capacity = 0;
                while (getline(&buffer, &capacity, in) > 0) {
                    std::string command(buffer);
                    if (!command.empty() && command.back() == '\n') command.pop_back();
                    // Records and charges are applied as they are read and answered with nothing;
                    // a dot written here would be taken as the end of the next step's answer and
                    // put the two processes out of step.
                    if (command.rfind("D ", 0) == 0) {
                        device->deliver(command.substr(2));
                        continue;
                    }
                    if (command.rfind("G ", 0) == 0) {
                        device->expectScriptedCharge(command.substr(2));
                        continue;
                    }
                    if (command.rfind("S ", 0) != 0) break;
                    const int frames = std::atoi(command.c_str() + 2);
                    for (int i = 0; i < frames; ++i) device->step();
                    // Charges go out before the records. The runner passes a "K" line straight to
                    // the peer's pipe but holds "R" lines in the relay until a later round, so the
                    // peer knows a scripted charge before a record of the same answer reaches it.
                    for (const auto& charge : device->takeScriptedCharges()) std::fprintf(out, "K %s\n", charge.c_str());
                    for (const auto& record : device->takeOutbox())
                        std::fprintf(out, "R %lld %s\n", static_cast<long long>(record.frame), record.json.c_str());
                    const auto& settles = device->settleChecksums();
                    for (; settlesSent < settles.size(); ++settlesSent)
                        std::fprintf(out, "C %s\n", settles[settlesSent].c_str());
                    for (const auto& line : device->takeTurnLines()) std::fprintf(out, "T %s\n", line.c_str());
                    for (const auto& line : device->takeStateLines()) std::fprintf(out, "H %s\n", line.c_str());
                    for (const auto& line : device->takeSettleStates()) std::fprintf(out, "B %s\n", line.c_str());
                    const auto& problems = device->problems();
                    // One problem can produce both an "E" and a "P" line. The choice rests on the
                    // wording of the log text: if one of these phrases is changed where the battle
                    // logs it, the runner no longer counts that refusal, desync or lost peer.
                    for (; problemsSeen < problems.size(); ++problemsSeen) {
                        const std::string& problem = problems[problemsSeen];
                        if (isErrorLine(problem)) std::fprintf(out, "E %s\n", firstLine(problem).c_str());
                        if (problem.find("refused") != std::string::npos || problem.find("DESYNC") != std::string::npos ||
                            problem.find("no JSON") != std::string::npos || problem.find("counts as gone") != std::string::npos)
                            std::fprintf(out, "P %s\n", problem.substr(0, problem.find('\n')).c_str());
                    }
                    // The result and the render figures are sent a single time, although the
                    // runner may go on stepping this device while the other one finishes.
                    if (device->finished() && !reported) {
                        reported = true;
                        std::fprintf(out, "F %s\n", resultText(device->result()).c_str());
                        if (const BattleView* view = device->view()) {
                            std::fprintf(out, "V %lld\n", static_cast<long long>(view->framesDrawn()));
                            for (const auto& [line, times] : view->missing())
                                std::fprintf(out, "M %d %s\n", times, line.c_str());
                            for (const auto& picture : view->pictures()) std::fprintf(out, "W %s\n", picture.c_str());
                            for (const auto& line : view->frameCostLines()) std::fprintf(out, "Y %s\n", line.c_str());
                        }
                    }
                    // Repeated after each step because hostile records can still arrive once the
                    // battle has ended, which raises the number after "F" has gone out.
                    if (reported) std::fprintf(out, "U %d\n", device->hostileUnapplied());
                    std::fprintf(out, ".\n");
                    // Without this flush the dot could stay in the buffer while the child waits
                    // for the next command and the runner waits for the dot.
                    std::fflush(out);
                }
                std::free(buffer);
            }
        }
        std::fflush(out);
        // Leaves without exit handlers or a flush of stdio buffers inherited from the parent,
        // which is why the output is flushed by hand just before.
        _exit(0);
    }

    // -1 means there is no child to wait for.
    pid_t _pid = -1;
    FILE* _to = nullptr;
    FILE* _from = nullptr;
};

// Settles in order, each board once: a board that settles again unchanged is the same settle
// on a device that reported it twice.
std::vector<std::string> distinctRuns(const std::vector<std::string>& settles) {
    // Only neighbours are merged, so a board that returns after another one counts again: A, A, B,
    // A becomes A, B, A.
    std::vector<std::string> runs;
    for (const auto& checksum : settles)
        if (runs.empty() || runs.back() != checksum) runs.push_back(checksum);
    return runs;
}

}  // namespace

BattleRunner::BattleRunner(RunnerOptions options, std::ostream& out, std::ostream& err)
    : _options(std::move(options)), _out(out), _err(err) {}

// Heroes, level and equipment are looked up in turn, and the first failure returns nothing with
// its message in error. The setup keeps a pointer to the content, which must outlive both the
// setup and any device made from it.
std::optional<BattleDevice::Setup> BattleRunner::setupFor(const BattleContent& content, std::int32_t seed,
                                                          BattleDevice::Role role, std::string& error) const {
    BattleDevice::Setup setup;
    setup.role = role;
    setup.content = &content;
    setup.options = _options;
    auto hero1 = content.hero(_options.hero1, 0, error);
    if (!hero1) return std::nullopt;
    auto hero2 = content.hero(_options.hero2, 1, error);
    if (!hero2) return std::nullopt;
    auto level = content.level(_options.level, error);
    if (!level) return std::nullopt;
    if (!content.equip(*hero1, _options.aura1, _options.potions1, error)) return std::nullopt;
    if (!content.equip(*hero2, _options.aura2, _options.potions2, error)) return std::nullopt;
    setup.hero1 = std::move(*hero1);
    setup.hero2 = std::move(*hero2);
    setup.level = std::move(*level);
    // A level can fix the board's seed, with -1 meaning it does not. The streams below still come
    // from the seed passed in, so a series of battles on such a level shares one battle seed while
    // the computer's draws and the toss can differ.
    setup.seed = setup.level.behavior->predefinedSeed() != -1 ? setup.level.behavior->predefinedSeed() : seed;
    setup.cosmeticSeed = streamSeedOf(seed, 0);
    // No stream depends on the role, so the host and guest setups that runPvp makes from one seed
    // agree on all of them.
    setup.aiSeeds = {streamSeedOf(seed, 1), streamSeedOf(seed, 2)};
    // Against the computer the battle scene tosses a coin; the toss is the seed's, so that a
    // battle repeats for its seed and draws nothing from the devices' own streams.
    setup.firstMover = _options.firstMover ? _options.firstMover : (streamSeedOf(seed, 3) >> 31) + 1;
    return setup;
}

void BattleRunner::printTurnLines(const std::vector<std::string>& lines) {
    if (!_options.turnLines) return;
    for (const auto& line : lines) _out << line << '\n';
}

// The loop relies on the device alone to end: step() has to mark a hang or the turn limit as
// finished, as there is no limit here. A battle stopped by the turn limit still counts as ok; only
// a failed result does not.
BattleOutcome BattleRunner::runBattle(const BattleContent& content, std::int32_t seed) {
    BattleOutcome outcome;
    outcome.seed = seed;
    std::string error;
    auto setup = setupFor(content, seed, BattleDevice::Role::Local, error);
    // A battle on one device prints its board only in its turn lines.
    if (setup) setup->boardReports = _options.turnLines;
    auto device = setup ? BattleDevice::create(*setup, error) : nullptr;
    if (!device) {
        outcome.problem = error;
        return outcome;
    }
    // In place for the whole battle, not exchanged at every frame.
    const auto entered = device->enter();
    device->start();
    while (!device->finished()) {
        device->step();
        printTurnLines(device->takeTurnLines());
    }
    // If start() already ended the battle the loop body never ran, and this prints whatever lines
    // it left.
    printTurnLines(device->takeTurnLines());
    if (const BattleView* view = device->view()) {
        outcome.framesDrawn = view->framesDrawn();
        outcome.missing = view->missing();
        outcome.pictures = view->pictures();
        outcome.frameCosts = view->frameCostLines();
    }
    const auto& result = device->result();
    if (result.failed)
        for (const auto& problem : device->problems())
            if (isErrorLine(problem)) ++outcome.errorLines[firstLine(problem)];
    outcome.ok = !result.failed;
    outcome.winner = result.winner;
    outcome.turnLimit = result.turnLimit;
    outcome.turns = result.turns;
    outcome.checksum = result.checksum;
    outcome.problem = result.problem;
    return outcome;
}

// Steps both children by the same number of frames per round until both have ended, one is lost or
// could not be built, or one lags too long behind the other's end. The outcome is then judged from
// the reports alone.
BattleOutcome BattleRunner::runPvp(const BattleContent& content, std::int32_t seed) {
    BattleOutcome outcome;
    outcome.seed = seed;
    std::string error;
    auto host = setupFor(content, seed, BattleDevice::Role::Host, error);
    auto guest = host ? setupFor(content, seed, BattleDevice::Role::Guest, error) : std::nullopt;
    if (!guest) {
        outcome.problem = error;
        return outcome;
    }
    // A device that dies must not take the runner with it through a write to its pipe.
    auto previous = std::signal(SIGPIPE, SIG_IGN);
    DeviceProcess devices[2];
    if (!devices[0].launch(*host, error) || !devices[1].launch(*guest, error)) {
        std::signal(SIGPIPE, previous);
        outcome.problem = error;
        return outcome;
    }
    Relay relay(streamSeedOf(seed, 7), _options.relayMaxDelay, _options.relayDuplicateChance, _options.frame);
    if (_options.relayHostileChance > 0)
        relay.setHostile(_options.relayHostileChance, {"player-1-battleId", "player-2-battleId"},
                         _options.moves ? *_options.moves != 0 : host->level.behavior->movesLimit() != 0);
    // The number of frames nearest to the round's length, but at least one so that the clock
    // moves. Frames of 1/60 second give 6 a round; frames of 0.25 second give 0.9, cut to 0 and
    // raised to 1.
    const int round = std::max(1, static_cast<int>(PVP_ROUND / _options.frame + 0.5));
    DeviceReport reports[2];
    std::int64_t frame = 0;
    double afterFirstEnd = 0;
    while (true) {
        // Both devices get their due records before either is stepped. What the host sends in a
        // round therefore waits for a later one, just as the guest's records do, and being stepped
        // first gives no advantage.
        for (int d = 0; d < 2; ++d)
            for (const auto& json : relay.due(d, frame)) devices[d].deliver(json);
        for (int d = 0; d < 2; ++d) {
            std::vector<std::string> lines;
            // The lines that came before a device was lost are still handled below, so its last
            // errors and refusals are not dropped.
            if (!devices[d].step(round, lines)) reports[d].lost = true;
            for (const auto& line : lines) {
                // Drops the letter and the space after it. The minimum keeps substr() from
                // throwing on a shorter line, and an empty line reads as a null character and
                // falls to the default case. The body only views the line, so whatever is kept has
                // to be copied.
                const std::string_view body = std::string_view(line).substr(std::min<std::size_t>(2, line.size()));
                switch (line[0]) {
                    case 'K': devices[1 - d].expectCharge(std::string(body)); break;
                    case 'R': {
                        // Splits at the first space only, as the JSON may hold spaces: "120 {...}"
                        // was sent at frame 120 and the record is all that follows.
                        const auto space = body.find(' ');
                        const std::int64_t sentAt = std::atoll(std::string(body.substr(0, space)).c_str());
                        // Filled together with sentFrames, so the same index in both belongs to
                        // one record.
                        outcome.sentRecords[d].emplace_back(body.substr(space + 1));
                        outcome.sentFrames[d].push_back(sentAt);
                        relay.send(d, sentAt, std::string(body.substr(space + 1)));
                        break;
                    }
                    case 'C': reports[d].settles.emplace_back(body); break;
                    case 'H': reports[d].states.emplace_back(body); break;
                    case 'B': reports[d].settleStates.emplace_back(body); break;
                    case 'E': ++reports[d].errors[std::string(body)]; break;
                    case 'T':
                        // Only the host's lines are printed; the guest's would show the same
                        // battle a second time.
                        if (d == 0) printTurnLines({std::string(body)});
                        break;
                    case 'P': {
                        DeviceReport& report = reports[d];
                        const bool hostile = body.find(Relay::HOSTILE_MARK) != std::string_view::npos;
                        if (body.find("counts as gone") != std::string_view::npos) {
                            if (report.peerGone.empty()) report.peerGone = std::string(body);
                        } else {
                            // A desync line counts as well: only the hostile records may be refused.
                            ++report.refused;
                            if (hostile) ++report.hostileRefused;
                            else if (report.honestRefusal.empty()) report.honestRefusal = std::string(body);
                        }
                        // With hostile records switched on, refusals are expected and would flood
                        // the error stream; they are counted and checked against the relay's total
                        // afterwards.
                        if (!_options.relayHostileChance) _err << (d == 0 ? "host: " : "guest: ") << body << '\n';
                        break;
                    }
                    case 'U': reports[d].hostileUnapplied = std::atoi(std::string(body).c_str()); break;
                    case 'F': reports[d].result = engine::Json::parse(body).value; break;
                    case 'X': reports[d].error = std::string(body); break;
                    case 'V': outcome.framesDrawn += std::atoll(std::string(body).c_str()); break;
                    case 'M': {
                        const auto space = body.find(' ');
                        if (space == std::string_view::npos) break;
                        const std::string side = d == 0 ? "host: " : "guest: ";
                        // The prefix keeps the two devices' missing assets apart, while repeats on
                        // one device add up.
                        outcome.missing[side + std::string(body.substr(space + 1))] +=
                            std::atoi(std::string(body.substr(0, space)).c_str());
                        break;
                    }
                    case 'W': outcome.pictures.emplace_back(body); break;
                    case 'Y': outcome.frameCosts.push_back((d == 0 ? "host: " : "guest: ") + std::string(body)); break;
                    default: break;
                }
            }
        }
        // Advanced after both devices have run, so the frame given to relay.due() is the one both
        // have reached.
        frame += round;
        const bool lost = reports[0].lost || reports[1].lost || !reports[0].error.empty() || !reports[1].error.empty();
        const bool bothEnded = reports[0].result && reports[1].result;
        if (lost || bothEnded) break;
        if (reports[0].result || reports[1].result) {
            // The peer of a finished device hears of the end through the relay.
            afterFirstEnd += round * _options.frame;
            // The time allowed to the slower device, in game seconds: with a settle limit of 30
            // and a relay delay of 2, the runner gives up once more than 42 have passed since the
            // first end.
            if (afterFirstEnd > _options.settleLimit + _options.relayMaxDelay + 10) {
                outcome.problem = "hang: one device ended its battle and the other did not";
                break;
            }
        }
    }
    // Stopping writes to the pipes of children that may be dead, so SIGPIPE must stay ignored
    // until both calls are done.
    devices[0].stop();
    devices[1].stop();
    std::signal(SIGPIPE, previous);

    outcome.relayedRecords = relay.sent();
    outcome.duplicatedRecords = relay.duplicated();
    outcome.hostileRecords = relay.hostile();
    outcome.refusedRecords = reports[0].refused + reports[1].refused;
    outcome.hostileRefused = reports[0].hostileRefused + reports[1].hostileRefused;
    // Hostile records still held by the relay reached no device, so they belong with those the
    // devices never judged.
    outcome.hostileUnapplied = reports[0].hostileUnapplied + reports[1].hostileUnapplied + relay.hostilePending();
    // Sets which cause is named. A device that could not be built replaces any earlier problem;
    // the other causes only fill an empty one, so a hang found in the loop stays.
    for (int d = 0; d < 2; ++d) {
        const std::string side = d == 0 ? "host: " : "guest: ";
        if (!reports[d].error.empty()) outcome.problem = reports[d].error;
        else if (reports[d].lost && outcome.problem.empty()) outcome.problem = "a device process ended unexpectedly";
        else if (!reports[d].honestRefusal.empty() && outcome.problem.empty())
            outcome.problem = side + "an honest record was refused, or a desync reported: " + reports[d].honestRefusal;
        else if (!reports[d].peerGone.empty() && outcome.problem.empty())
            outcome.problem = side + "an honest peer was counted as gone: " + reports[d].peerGone;
    }
    // Every hostile record has to be accounted for: 12 sent with 9 refused and 3 never judged
    // passes, while 8 refused and 3 never judged leaves one that a device let through without
    // refusing it.
    if (outcome.problem.empty() && outcome.hostileRefused + outcome.hostileUnapplied != outcome.hostileRecords)
        outcome.problem = "hostile records: " + std::to_string(outcome.hostileRecords) + " sent, " +
                          std::to_string(outcome.hostileRefused) + " refused, " + std::to_string(outcome.hostileUnapplied) +
                          " never judged";
    const auto runs0 = distinctRuns(reports[0].settles);
    const auto runs1 = distinctRuns(reports[1].settles);
    // Only the part both devices reported is compared: 41 boards against 40 gives 40 comparisons,
    // and the extra one is no mismatch.
    const std::size_t common = std::min(runs0.size(), runs1.size());
    outcome.settlesCompared = static_cast<std::int32_t>(common);
    for (std::size_t i = 0; i < common; ++i) {
        if (runs0[i] != runs1[i]) {
            outcome.mismatch = "settle " + std::to_string(i + 1) + ": host " + runs0[i] + " guest " + runs1[i];
            break;
        }
    }
    // The boards can agree while the players part (a charge applied on one device only).
    const std::size_t turns = std::min(reports[0].states.size(), reports[1].states.size());
    // Runs only while no mismatch is known, so a difference between the boards, found first, is
    // not overwritten by the players' states that differ because of it.
    for (std::size_t i = 0; i < turns && !outcome.mismatch; ++i)
        if (reports[0].states[i] != reports[1].states[i])
            outcome.mismatch = "the players' state, host " + reports[0].states[i] + " guest " + reports[1].states[i];
    // And at every settled board both devices closed (a device that hung left its last open).
    const std::size_t boards = std::min(reports[0].settleStates.size(), reports[1].settleStates.size());
    for (std::size_t i = 0; i < boards && !outcome.mismatch; ++i)
        if (reports[0].settleStates[i] != reports[1].settleStates[i])
            outcome.mismatch = "settled board " + std::to_string(i + 1) + ", the players' state, host " +
                               reports[0].settleStates[i] + " guest " + reports[1].settleStates[i];
    auto keepErrors = [&] {
        for (int d = 0; d < 2; ++d)
            for (const auto& [line, times] : reports[d].errors) outcome.errorLines[(d == 0 ? "host: " : "guest: ") + line] += times;
    };
    // Everything after this point reads both results, so a battle without them leaves here. The
    // comparisons above are already in the outcome.
    if (!reports[0].result || !reports[1].result) {
        if (outcome.problem.empty()) outcome.problem = "the battle did not end on both devices";
        keepErrors();
        return outcome;
    }
    // A device that gave up on its battle (a hang it saw itself) ended nothing.
    outcome.endedOnBoth = true;
    for (const engine::Value* result : {&*reports[0].result, &*reports[1].result}) {
        if (!result->get("failed").toBoolean()) continue;
        outcome.endedOnBoth = false;
        if (outcome.problem.empty()) outcome.problem = result->get("problem").toText();
    }
    // The figures shown are the host's. Of the guest's, only the failure, the result and the
    // winner are weighed.
    const engine::Value& hostResult = *reports[0].result;
    const engine::Value& guestResult = *reports[1].result;
    outcome.winner = hostResult.get("winner").toText();
    outcome.turnLimit = hostResult.get("turnLimit").toBoolean();
    outcome.turns = hostResult.get("turns").toInt32();
    outcome.checksum = hostResult.get("checksum").toText();
    const engine::Value hostWon = hostResult.get("won");
    const engine::Value guestWon = guestResult.get("won");
    // Each device reports "won" for its own side, so a decided battle needs one true, one false
    // and the same winner id from both. Two trues, or a missing value on either side, fail. At the
    // turn limit there is no winner to compare, and the host's word for it is enough.
    outcome.oppositeResults = outcome.endedOnBoth &&
                              (outcome.turnLimit || (hostWon.isBoolean() && guestWon.isBoolean() &&
                                                     hostWon.boolean() != guestWon.boolean() &&
                                                     outcome.winner == guestResult.get("winner").toText()));
    outcome.ok = outcome.problem.empty() && !outcome.mismatch && outcome.oppositeResults;
    if (!outcome.problem.empty()) keepErrors();
    return outcome;
}

void BattleRunner::printOutcome(const BattleOutcome& outcome, bool withSeed) {
    const std::string prefix = withSeed ? "seed " + std::to_string(outcome.seed) + ": " : "";
    if (!outcome.problem.empty()) _out << prefix << outcome.problem << " after " << outcome.turns << " turns\n";
    for (const auto& [line, times] : outcome.errorLines)
        _out << prefix << "battle error: " << line << (times > 1 ? " (" + std::to_string(times) + "x)" : "") << '\n';
    // A failed battle that got through at least one turn still shows how far it came.
    if (outcome.ok || outcome.turns > 0) {
        _out << prefix << "winner " << outcome.winner << (outcome.turnLimit ? " (turn limit)" : "") << " turns "
             << outcome.turns << " checksum " << outcome.checksum << '\n';
    }
    // Counts occurrences, not distinct assets: one picture missing 3 times and another missing 2
    // times print as 5 missing.
    if (_options.render) {
        int missing = 0;
        for (const auto& [line, times] : outcome.missing) missing += times;
        _out << prefix << "render: " << outcome.framesDrawn << " frames drawn, " << missing << " missing\n";
        for (const auto& [line, times] : outcome.missing) _out << prefix << "render: missing " << line << " (" << times << "x)\n";
        for (const auto& picture : outcome.pictures) _out << prefix << "render: picture " << picture << '\n';
        for (const auto& line : outcome.frameCosts) _out << prefix << "render: cost " << line << '\n';
    }
    if (!_options.pvp) return;
    if (outcome.mismatch) {
        _out << prefix << "devices: first checksum mismatch at " << *outcome.mismatch << '\n';
    } else {
        _out << prefix << "devices: " << outcome.settlesCompared << " settles agree, "
             << (!outcome.endedOnBoth           ? "the battle did not end on both devices"
                 : outcome.oppositeResults ? "results opposite"
                                           : "results NOT opposite")
             << "; relay " << outcome.relayedRecords
             << " records, " << outcome.duplicatedRecords << " duplicated, " << outcome.hostileRecords << " hostile; "
             << outcome.refusedRecords << " refused";
        if (outcome.hostileRecords > 0)
            _out << " (" << outcome.hostileRefused << " hostile, " << outcome.hostileUnapplied
                 << " hostile never judged: the battle had ended)";
        _out << '\n';
    }
}

// Returns 2 when the content cannot be loaded or set up, 1 when a battle failed or a rendered one
// missed an asset, and 0 otherwise. A failed battle does not stop the ones after it.
int BattleRunner::run() {
    // The store's own progress lines are not the runner's output; warnings and errors are.
    Debug::logLevel(Debug::LOG_LEVEL_IMPORTANT | Debug::LOG_LEVEL_CRITICAL);
    std::string error;
    const std::string directory = _options.contentDir.empty() ? BattleContent::defaultDirectory() : _options.contentDir;
    auto content = BattleContent::load(directory, error);
    if (!content) {
        _err << "battle_runner: " << error << '\n';
        return 2;
    }
    content->install();
    // Unusable heroes or levels are the content's fault, not a battle's: say so once.
    if (!setupFor(*content, _options.seed, BattleDevice::Role::Local, error)) {
        _err << "battle_runner: " << error << '\n';
        return 2;
    }
    std::vector<BattleOutcome> outcomes;
    for (std::int32_t i = 0; i < _options.battles; ++i) {
        // Consecutive seeds, so that a battle out of a series can be run again alone: with a first
        // seed of 7, the third battle uses 9.
        const std::int32_t seed = _options.seed + i;
        outcomes.push_back(_options.pvp ? runPvp(*content, seed) : runBattle(*content, seed));
        printOutcome(outcomes.back(), _options.battles > 1);
    }
    int failed = 0;
    bool missing = false;
    for (const auto& outcome : outcomes) {
        failed += !outcome.ok;
        missing = missing || !outcome.missing.empty();
    }
    if (_options.battles > 1) {
        std::map<std::string, int> wins;
        long long turns = 0;
        for (const auto& outcome : outcomes) {
            // Wins are counted for successful battles only, with the turn limit under "none". The
            // turns of failed battles still go into the average, which divides by all battles.
            if (outcome.ok) ++wins[outcome.turnLimit ? "none" : outcome.winner];
            turns += outcome.turns;
        }
        _out << "battles " << outcomes.size() << ":";
        for (const auto& [winner, count] : wins) _out << " " << winner << " " << count << ",";
        _out << " failed " << failed << "; average turns "
             << static_cast<double>(turns) / static_cast<double>(outcomes.size()) << '\n';
    }
    return failed || missing ? 1 : 0;
}

}  // namespace vortalis::runner
