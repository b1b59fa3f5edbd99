/*
 * Speaks the lines of a recipe document into WAV files by running espeak-ng and sox as child
 * processes. readDocument checks speakers and lines and stops at the first mistake. bakeVoices
 * then gives each line a key made from its text, its speaker's recipe, the settings and the tool
 * versions, and keeps a line whose file exists and whose stored key still matches. The others go
 * through a loop that runs a limited number of children, waits for whichever ends and moves its
 * line from the speaking step to the finishing step. A new key is written only once its WAV is in
 * place.
 */
#include "tools/sound_baker/VoiceBaker.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "tools/sound_baker/SoundBaker.h"

namespace engine::soundbaker {

namespace {

namespace fs = std::filesystem;

// Raised to the format's version when the way a line is made changes, so old files go.
constexpr int VOICE_FORMAT = 1;
constexpr double DEFAULT_PEAK = 0.7;

// The sox effects a speaker may use: filters, room and colour. None of them reads or writes a
// file of its own, so a recipe cannot reach outside the output folder.
const std::set<std::string> ALLOWED_EFFECTS = {"bass",   "treble", "highpass", "lowpass",   "equalizer", "reverb",
                                               "echo",   "chorus", "pitch",    "overdrive", "tempo",     "gain",
                                               "flanger", "phaser"};

// A checked speaker, ready to become command arguments.
struct Speaker {
    std::string voice;
    int pitch = 50;
    int speed = 160;
    // One inner list per effect, the name first and then its values, each a separate argument for
    // sox.
    std::vector<std::vector<std::string>> effects;
    // The recipe as it was read. It goes into the key of every line of this speaker, so any change
    // to it has those lines spoken again.
    nlohmann::json recipe;
};

// Returns false so that a check can set its message and leave in one statement.
bool fail(std::string& error, const std::string& message) {
    error = message;
    return false;
}

// Fills the speaker as it goes, so after a false it may be half filled and must not be used.
bool readSpeaker(const std::string& name, const nlohmann::json& recipe, Speaker& speaker, std::string& error) {
    const std::string where = "speaker \"" + name + "\": ";
    if (!recipe.is_object()) return fail(error, where + "is not an object");
    if (!recipe.contains("voice") || !recipe["voice"].is_string() || recipe["voice"].get<std::string>().empty())
        return fail(error, where + "\"voice\" is missing or not a text");
    speaker.voice = recipe["voice"].get<std::string>();
    // Otherwise the name could be taken for an option on the espeak-ng command line. The check
    // above has made sure there is a first character.
    if (speaker.voice.front() == '-') return fail(error, where + "\"voice\" may not start with \"-\"");
    // Reads an optional whole number into `out`, with both limits allowed. A number written with a
    // fraction, even 50.0, is refused.
    auto whole = [&](const char* key, int fallback, int low, int high, int& out) {
        if (!recipe.contains(key)) {
            out = fallback;
            return true;
        }
        if (!recipe[key].is_number_integer() || recipe[key].get<int>() < low || recipe[key].get<int>() > high)
            return fail(error, where + "\"" + key + "\" must be a whole number from " + std::to_string(low) + " to " +
                                   std::to_string(high));
        out = recipe[key].get<int>();
        return true;
    };
    if (!whole("pitch", 50, 0, 99, speaker.pitch) || !whole("speed", 160, 80, 450, speaker.speed)) return false;
    // Without the key this is an empty list, and the speaker has no effects of its own.
    const nlohmann::json effects = recipe.value("effects", nlohmann::json::array());
    if (!effects.is_array()) return fail(error, where + "\"effects\" is not a list");
    for (const nlohmann::json& effect : effects) {
        // An empty list is refused here because its first word is looked up below.
        if (!effect.is_array() || effect.empty()) return fail(error, where + "each effect is a list: a name, then its values");
        std::vector<std::string> words;
        for (const nlohmann::json& word : effect) {
            if (!word.is_string()) return fail(error, where + "effect values are texts");
            words.push_back(word.get<std::string>());
        }
        if (!ALLOWED_EFFECTS.count(words.front())) return fail(error, where + "unknown effect \"" + words.front() + "\"");
        speaker.effects.push_back(std::move(words));
    }
    speaker.recipe = recipe;
    return true;
}

// Reads the speakers before the lines, as each line's speaker is looked up among them. On a
// mistake the outputs keep what was read so far.
bool readDocument(const nlohmann::json& recipes, std::map<std::string, Speaker>& speakers, std::vector<VoiceLine>& lines,
                  std::string& error) {
    if (!recipes.is_object() || !recipes.contains("speakers") || !recipes["speakers"].is_object())
        return fail(error, "\"speakers\" is missing or not an object");
    if (!recipes.contains("lines") || !recipes["lines"].is_object() || recipes["lines"].empty())
        return fail(error, "\"lines\" is missing or empty");
    // The entry is created in the map and filled in place.
    for (const auto& [name, recipe] : recipes["speakers"].items())
        if (!readSpeaker(name, recipe, speakers[name], error)) return false;
    for (const auto& [name, recipe] : recipes["lines"].items()) {
        const std::string where = "line \"" + name + "\": ";
        // The name becomes part of several file names in the output folder.
        if (!isPlainSoundName(name)) return fail(error, where + "the name may hold only letters, digits, \"_\" and \"-\"");
        if (!recipe.is_object()) return fail(error, where + "is not an object");
        const std::string speaker = recipe.value("speaker", std::string());
        if (!speakers.count(speaker)) return fail(error, where + "unknown speaker \"" + speaker + "\"");
        // An absent text comes back as null and fails the same test as one of the wrong type. A
        // text of only spaces, tabs and line breaks counts as empty.
        const nlohmann::json text = recipe.value("text", nlohmann::json());
        if (!text.is_string() || text.get<std::string>().find_first_not_of(" \t\n") == std::string::npos)
            return fail(error, where + "\"text\" is missing or empty");
        lines.push_back({name, speaker, text.get<std::string>()});
    }
    return true;
}

// Starts a program with its arguments (no shell: texts go through as they are), its standard
// output on that descriptor (-1: none, so the tools' chatter stays out of the build log);
// -1 when it could not be started.
pid_t spawn(const std::vector<std::string>& arguments, int output) {
    const pid_t child = fork();
    // The parent leaves here with the child's id, or with -1 when fork failed. Everything below
    // runs in the child.
    if (child != 0) return child;
    if (output < 0) output = open("/dev/null", O_WRONLY);
    // Only standard output is redirected; error messages of the tools still reach the terminal or
    // log.
    if (output >= 0) dup2(output, STDOUT_FILENO);
    std::vector<char*> argv;
    // The pointers lead into `arguments`, which stays alive until the program is replaced. execvp
    // finds the end of the list by the null pointer.
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Reached only when execvp failed. _exit skips the parent's exit handlers and copied stream
    // buffers, which a plain exit would run and flush a second time. A missing program thus shows
    // up as exit status 127, not as a failed spawn.
    _exit(127);
}

// Runs a program to its end and gives its exit status (-1 when it could not be started or did
// not exit), its standard output in `output`.
int runProgram(const std::vector<std::string>& arguments, std::string& output) {
    int pipeEnds[2] = {-1, -1};
    if (pipe(pipeEnds) != 0) return -1;
    const pid_t child = spawn(arguments, pipeEnds[1]);
    // The parent must give up its write end, or the read below would never see the end of the
    // output.
    close(pipeEnds[1]);
    if (child < 0) {
        close(pipeEnds[0]);
        return -1;
    }
    // The output is read to its end before waiting: a child blocked on a full pipe would never
    // exit.
    char buffer[512];
    ssize_t got;
    while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0) output.append(buffer, static_cast<std::size_t>(got));
    close(pipeEnds[0]);
    int status = 0;
    // A signal can interrupt the wait, which is then simply repeated.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal has no exit status and counts as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Without a line break, find gives npos and the whole text is returned.
std::string firstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// A 64-bit hash as 16 hex digits, used only to notice that a line's inputs have changed. The
// buffer has one more place for the terminating zero.
std::string fnv1a(const std::string& text) {
    std::uint64_t hash = 14695981039346656037ull;
    for (const unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return hex;
}

// A file that cannot be opened reads as an empty text, which never equals a 16-digit key.
std::string readText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool writeText(const fs::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    // Flushed before the state is read, so that an error in writing the buffered text is seen too.
    return static_cast<bool>(out.flush());
}

// The two steps of one line: espeak-ng speaks it into a raw file, sox finishes it.
std::vector<std::string> speakCommand(const VoiceTools& tools, const Speaker& speaker, const VoiceLine& line,
                                      const fs::path& raw) {
    // The "--" ends the options, so a text that begins with "-" is spoken and not parsed.
    return {tools.espeak, "-v", speaker.voice, "-p", std::to_string(speaker.pitch), "-s", std::to_string(speaker.speed),
            "-w", raw.string(), "--", line.text};
}

std::vector<std::string> finishCommand(const VoiceTools& tools, const Speaker& speaker, const fs::path& raw,
                                       const fs::path& finished, int sampleRate, double peak) {
    // Repeatable mode and no dither: the same input gives the same bytes.
    std::vector<std::string> command = {tools.sox, "-R", "-D", raw.string(), "-b", "16", "-c", "1", finished.string(),
                                        // The silence espeak leaves at both ends goes; a short lead-in and
                                        // room for the reverb's tail come back.
                                        "silence", "1", "0.01", "0.2%", "reverse", "silence", "1", "0.01", "0.2%",
                                        "reverse", "pad", "0.03", "0.3",
                                        // Headroom, so that boosts and reverb never clip before the
                                        // final level is set.
                                        "gain", "-10"};
    // The speaker's effects run after the trimming and the headroom cut, but before the final
    // level, so they cannot disturb it.
    for (const auto& effect : speaker.effects) command.insert(command.end(), effect.begin(), effect.end());
    char gain[32];
    // The peak as decibels below full scale: 0.7 gives -3.098 and 1 gives 0.000.
    std::snprintf(gain, sizeof gain, "%.3f", 20 * std::log10(peak));
    // The normalising gain comes last, after the rate change, so nothing alters the level it sets.
    // It also makes up for the headroom taken before.
    command.insert(command.end(), {"rate", std::to_string(sampleRate), "gain", "-n", gain});
    return command;
}

}  // namespace

// Checks the document without running any tool. The list is either complete or empty.
bool readVoiceLines(const nlohmann::json& recipes, std::vector<VoiceLine>& lines, std::string& error) {
    std::map<std::string, Speaker> speakers;
    lines.clear();
    const bool ok = readDocument(recipes, speakers, lines, error);
    if (!ok) lines.clear();
    return ok;
}

// A document with a mistake gives no names, and the reason is dropped; readVoiceLines reports it.
std::vector<std::string> voiceLineNames(const nlohmann::json& recipes) {
    std::vector<VoiceLine> lines;
    std::string error;
    std::vector<std::string> names;
    if (readVoiceLines(recipes, lines, error))
        for (const VoiceLine& line : lines) names.push_back(line.name);
    return names;
}

VoiceBakeResult bakeVoices(const nlohmann::json& recipes, const VoiceTools& tools, const std::string& directory) {
    VoiceBakeResult result;
    std::map<std::string, Speaker> speakers;
    std::vector<VoiceLine> lines;
    if (!readDocument(recipes, speakers, lines, result.error)) return result;
    const int sampleRate = sampleRateOf(recipes);
    const double peak = recipes.contains("peak") && recipes["peak"].is_number() ? recipes["peak"].get<double>() : DEFAULT_PEAK;
    // Checked before any tool runs. The logarithm in finishCommand needs a peak above 0.
    if (peak <= 0.05 || peak > 1) {
        result.error = "\"peak\" must be above 0.05 and at most 1";
        return result;
    }
    std::string espeakVersion, soxVersion;
    // Serves two purposes: it shows that the tool can be run, and its version goes into the keys,
    // so a changed version line has every line spoken again.
    if (runProgram({tools.espeak, "--version"}, espeakVersion) != 0) {
        result.error = "cannot run " + tools.espeak + " (install espeak-ng: scripts/install-deps.sh)";
        return result;
    }
    if (runProgram({tools.sox, "--version"}, soxVersion) != 0) {
        result.error = "cannot run " + tools.sox + " (install sox: scripts/install-deps.sh)";
        return result;
    }
    const fs::path out(directory);
    const fs::path keys = out / ".voice-keys";
    std::error_code made;
    // Creates the output folder on the way. Folders that already exist are no error.
    fs::create_directories(keys, made);
    if (made) {
        result.error = "cannot create " + keys.string() + ": " + made.message();
        return result;
    }

    struct Job {
        // Points into `lines`, which must not change from here on.
        const VoiceLine* line;
        std::string key;
    };
    // Complete before the first child starts, because `running` holds pointers to its elements and
    // a later push_back could move them.
    std::vector<Job> pending;
    for (const VoiceLine& line : lines) {
        // Holds all that the two commands are built from, apart from the tools' paths. dump()
        // writes the keys in a fixed order, so the same inputs give the same hash.
        const nlohmann::json keyDocument = {{"format", VOICE_FORMAT},      {"text", line.text},
                                            {"speaker", speakers[line.speaker].recipe},
                                            {"sampleRate", sampleRate},     {"peak", peak},
                                            {"espeak", firstLine(espeakVersion)}, {"sox", firstLine(soxVersion)}};
        const std::string key = fnv1a(keyDocument.dump());
        // Both the WAV and a matching key are needed, so deleting either is enough to have a line
        // spoken again.
        if (fs::exists(out / (line.name + ".wav")) && readText(keys / line.name) == key)
            result.kept.push_back(line.name);
        else
            pending.push_back({&line, key});
    }

    // A few lines at a time, each its two steps in turn; a child's exit moves its line on.
    struct Running {
        const Job* job;
        int step;
    };
    std::map<pid_t, Running> running;
    std::size_t next = 0;
    // Starts step 0 (speak) or step 1 (finish) of a job and records the child, so the loop can
    // tell whose exit it sees.
    auto start = [&](const Job& job, int step) -> bool {
        const VoiceLine& line = *job.line;
        const Speaker& speaker = speakers[line.speaker];
        const fs::path raw = out / (".raw-" + line.name + ".wav");
        const fs::path finished = out / (".new-" + line.name + ".wav");
        const std::vector<std::string> command =
            step == 0 ? speakCommand(tools, speaker, line, raw) : finishCommand(tools, speaker, raw, finished, sampleRate, peak);
        const pid_t child = spawn(command, -1);
        if (child < 0) return false;
        running[child] = {&job, step};
        return true;
    };
    // Zero or a negative number of jobs means one at a time; with 0 the loop would start nothing.
    const int jobs = std::max(1, tools.jobs);
    while (result.error.empty() && (next < pending.size() || !running.empty())) {
        // Fills the free places. With two jobs and three lines, the third starts only when one of
        // the first two has passed both steps.
        while (result.error.empty() && next < pending.size() && static_cast<int>(running.size()) < jobs)
            if (!start(pending[next++], 0)) result.error = "cannot start " + tools.espeak;
        // Nothing runs when the very first start failed, so there is no child to wait for.
        if (running.empty()) break;
        int status = 0;
        // Waits for any child of the process, in whatever order they end; one that is not in
        // `running` is passed over below.
        const pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            result.error = std::string("waiting for the voice tools: ") + std::strerror(errno);
            break;
        }
        auto found = running.find(done);
        if (found == running.end()) continue;
        // Copied, because erasing the entry ends the life of what `found` points to.
        const Running finishedStep = found->second;
        running.erase(found);
        const VoiceLine& line = *finishedStep.job->line;
        const fs::path raw = out / (".raw-" + line.name + ".wav");
        const fs::path finished = out / (".new-" + line.name + ".wav");
        // Includes status 127 from a program that could not be run. The error set here also ends
        // the loop.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            result.error = "line \"" + line.name + "\": " + (finishedStep.step == 0 ? tools.espeak : tools.sox) + " failed";
            continue;
        }
        if (finishedStep.step == 0) {
            // The second step takes the place just freed, ahead of lines not yet begun, so few raw
            // files wait at a time.
            if (!start(*finishedStep.job, 1)) result.error = "cannot start " + tools.sox;
            continue;
        }
        std::error_code moved, removed;
        // The finished file has a name of its own until it is complete. Both names are in one
        // folder, so the rename replaces the old WAV in one go.
        fs::rename(finished, out / (line.name + ".wav"), moved);
        fs::remove(raw, removed);
        if (moved) {
            result.error = "line \"" + line.name + "\": cannot write its file: " + moved.message();
            continue;
        }
        // Last on purpose: if this step is not reached, the changed line still has no matching key
        // and is spoken again.
        if (!writeText(keys / line.name, finishedStep.job->key)) {
            result.error = "cannot write the key of line \"" + line.name + "\"";
            continue;
        }
        result.spoken.push_back(line.name);
    }
    // On a failure the other running steps end before the result is given.
    for (const auto& [child, step] : running) {
        // The status goes unread: these lines get neither a final file nor a key in this run.
        int status = 0;
        waitpid(child, &status, 0);
    }
    // True as well when every line was kept. After a failure, `spoken` and `kept` still name the
    // lines that are in order.
    result.ok = result.error.empty();
    return result;
}

}  // namespace engine::soundbaker
