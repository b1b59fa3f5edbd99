/*
 * Turns the argument list into a CommandLine in one pass from left to right. Plain switches set a
 * flag, three options fill fields of their own, and the other named options are rewritten as
 * "--name=value" for the settings reader. The first bad argument stops the pass and leaves its
 * message in error, so a caller checks that before using the rest.
 */
#include "CommandLine.h"

#include <array>
#include <string_view>

namespace vortalis {

namespace {
// Options that take their value as the next argument too.
constexpr std::array<std::string_view, 6> VALUE_OPTIONS = {"platform",      "environment",        "settings",
                                                           "exit-on-scene", "exit-after-seconds", "screenshot"};

// Decides whether "--name" may be followed by its value as a separate argument; the "=" form does
// not ask this.
bool takesValue(std::string_view name) {
    for (auto option : VALUE_OPTIONS) {
        if (option == name) return true;
    }
    return false;
}
}  // namespace

// Starts at 1 because argv[0] is the program's name. Help does not end the pass, so "--help
// --bogus" yields both the help flag and an error.
CommandLine CommandLine::parse(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            line.help = true;
            continue;
        }
        if (argument == "--headless") {
            line.headless = true;
            continue;
        }
        if (argument == "--log-frame-rate") {
            line.logFrameRate = true;
            continue;
        }
        if (argument == "--log-input") {
            line.logInput = true;
            continue;
        }
        // Refuses single words, single-dash options and a bare "--". Something like "--=x" gets
        // past here and is caught by the empty-name check below.
        if (!argument.starts_with("--") || argument.size() == 2) {
            line.error = "Unknown argument \"" + std::string(argument) + "\".";
            return line;
        }
        std::string name, value;
        // Splits at the first "=": "--platform=web" has it at 10, so the name is the 8 characters
        // from 2 and the value is "web". A later "=" stays in the value.
        if (const auto equals = argument.find('='); equals != std::string_view::npos) {
            name = std::string(argument.substr(2, equals - 2));
            value = std::string(argument.substr(equals + 1));
        } else {
            name = std::string(argument.substr(2));
            // Names outside the list need the "=" form, since it is not known whether the next
            // argument belongs to them.
            if (!takesValue(name)) {
                line.error = "Unknown option \"" + std::string(argument) + "\".";
                return line;
            }
            if (i + 1 >= argc) {
                line.error = "The option \"" + std::string(argument) + "\" needs a value.";
                return line;
            }
            // Moves i past the value, which is taken as it stands, so the loop does not read it as
            // an option.
            value = argv[++i];
        }
        if (name.empty()) {
            line.error = "Unknown argument \"" + std::string(argument) + "\".";
            return line;
        }
        if (name == "screenshot") {
            line.screenshotPath = value;
        } else if (name == "exit-on-scene") {
            line.exitOnScene = value;
        } else if (name == "exit-after-seconds") {
            try {
                // Throws for text with no leading number, an empty value included, and for one out
                // of range for a double.
                line.exitAfterSeconds = std::stod(value);
            } catch (const std::exception&) {
                line.error = "The option \"--exit-after-seconds\" needs a number, not \"" + value + "\".";
                return line;
            }
        } else {
            // Both spellings end up alike: "--platform web" is stored as "--platform=web", in the
            // order given.
            line.settings.push_back("--" + name + "=" + value);
        }
    }
    return line;
}

// The 30 in the text is written by hand and has to follow the default of exitAfterSeconds.
std::string CommandLine::usage() {
    return "Usage: vortalis [options]\n"
           "\n"
           "  --platform NAME        the edition: mobile, tablet, web, steam, standalone (default), arcadion\n"
           "  --environment NAME     the servers and data files: local (default), dev, qa, staging,\n"
           "                         prod_na, prod_eu, prod_bd, prod_as\n"
           "  --settings FILE        a JSON file of settings (name to text), read after the command line\n"
           "  --NAME=VALUE           any other setting, e.g. --http-stall-timeout-ms=5000\n"
           "  --headless             run without a window (developers)\n"
           "  --exit-on-scene NAME   headless: stop with success once the scene is shown\n"
           "  --exit-after-seconds S headless: stop with failure after S seconds of game time (30)\n"
           "  --screenshot FILE      F12 saves the window's picture to FILE (PNG)\n"
           "  --log-frame-rate       every 5 s, print the frame rate and each frame's work time;\n"
           "                         and each frame over 50 ms with where its time went\n"
           "  --log-input            log every touch that begins (and what it lands on) and every key\n"
           "  --help                 this text\n"
           "\n"
           "Settings also come from environment variables VORTALIS_<NAME> (e.g. VORTALIS_PLATFORM).\n";
}

}  // namespace vortalis
