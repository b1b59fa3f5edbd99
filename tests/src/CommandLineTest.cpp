/*
 * Checks that the command line parser turns arguments into settings and flags, and reports what it
 * cannot read as an error text. The table covers option values and refusals, and the test body
 * then covers the switches.
 */
#include "CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vortalis {
namespace {

CommandLine parse(std::vector<const char*> arguments) {
    // The first argument is the program name, as main receives it. The vector has no null at its
    // end, so the parser must go by the count.
    arguments.insert(arguments.begin(), "vortalis");
    return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data());
}

struct LineCase {
    const char* name;
    std::vector<const char*> arguments;
    std::vector<std::string> settings;
    const char* error;  // "" when the line is fine
};

// The spaced and the joined form both end up as --name=value. The joined form also lets through a
// setting such as the stall timeout, while a bare --fullscreen is refused.
const LineCase kLines[] = {
    {"spaced values", {"--platform", "mobile", "--environment", "dev", "--settings", "a.json"},
     {"--platform=mobile", "--environment=dev", "--settings=a.json"}, ""},
    {"joined values and any other setting", {"--platform=steam", "--http-stall-timeout-ms=500"},
     {"--platform=steam", "--http-stall-timeout-ms=500"}, ""},
    {"a value missing at the end", {"--settings"}, {}, "The option \"--settings\" needs a value."},
    {"an unknown bare option", {"--fullscreen"}, {}, "Unknown option \"--fullscreen\"."},
    {"a stray word", {"mobile"}, {}, "Unknown argument \"mobile\"."},
    {"a time that is no number", {"--exit-after-seconds", "soon"}, {},
     "The option \"--exit-after-seconds\" needs a number, not \"soon\"."},
};

TEST(CommandLine, ReadsOptionsAndRefusesWhatItDoesNotKnow) {
    for (const auto& c : kLines) {
        SCOPED_TRACE(c.name);
        const auto line = parse(c.arguments);
        EXPECT_EQ(line.error, c.error);
        if (line.error.empty()) {
            // Settings are compared for accepted lines alone, so what a refused line leaves behind
            // is not fixed here.
            EXPECT_EQ(line.settings, c.settings);
        }
    }
    // The scene option takes the word after it, which therefore must not be reported as a stray
    // argument.
    const auto help = parse({"--help", "--headless", "--exit-on-scene", "mainMenuScene"});
    EXPECT_TRUE(help.help);
    EXPECT_TRUE(help.headless);
    EXPECT_EQ(help.exitOnScene, "mainMenuScene");
    EXPECT_FALSE(help.logFrameRate);
    EXPECT_TRUE(parse({"--log-frame-rate"}).logFrameRate);
    EXPECT_FALSE(help.logInput);
    const auto input = parse({"--log-input"});
    EXPECT_TRUE(input.logInput);
    EXPECT_FALSE(input.logFrameRate);
    EXPECT_NE(CommandLine::usage().find("--environment NAME"), std::string::npos);
}

}  // namespace
}  // namespace vortalis
