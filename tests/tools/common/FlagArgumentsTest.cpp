/*
 * Checks that a reader of flag and value pairs fills typed targets, and that a bad line is refused
 * with one problem line followed by the usage line. Command ties the two tests together: its
 * read() puts the program name in front, binds three flags to its members, and keeps what the
 * reader wrote to stderr in problem.
 */
#include "tools/common/FlagArguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs a command line through the reader with one text, one repeatable and one number flag.
struct Command {
    std::string out;
    std::vector<std::string> art;
    int jobs = 4;

    bool read(std::vector<std::string> words) {
        words.insert(words.begin(), "tool");
        std::vector<char*> argv;
        // The pointers reach into the strings of this by-value copy, so words must not grow or
        // change once argv is being filled.
        for (std::string& word : words) argv.push_back(word.data());
        const tools::FlagArguments arguments("tool", "--out DIR [--art FILE ...] [--jobs N]");
        testing::internal::CaptureStderr();
        const bool read = arguments.read(int(argv.size()), argv.data(),
                                         {{"--out", tools::into(out)},
                                          {"--art", tools::appendTo(art)},
                                          {"--jobs", tools::integerInto(jobs, "--jobs", 1, 64)}});
        problem = testing::internal::GetCapturedStderr();
        return read;
    }
    std::string problem;
};

TEST(FlagArguments, ReadsEveryPairInOrderAndKeepsRepeatedFlags) {
    Command command;
    ASSERT_TRUE(command.read({"--art", "a.json", "--out", "dir", "--jobs", "12", "--art", "b.json"}));
    EXPECT_EQ(command.out, "dir");
    EXPECT_EQ(command.art, (std::vector<std::string>{"a.json", "b.json"}));
    EXPECT_EQ(command.jobs, 12);
    EXPECT_TRUE(command.problem.empty());
}

TEST(FlagArguments, RefusesABadCommandLineNamingTheProblemAndTheUsage) {
    // The numbers 0 and 65 lie just outside the accepted 1 to 64. A lone "dir" is reported as
    // lacking a value, not as unknown, so completeness of the pair is judged before its name.
    const struct {
        std::vector<std::string> words;
        std::string problem;
    } cases[] = {
        {{"--out"}, "missing value after --out"},
        {{"--out", "dir", "--jobs"}, "missing value after --jobs"},
        {{"--outt", "dir"}, "unknown option --outt"},
        {{"dir"}, "missing value after dir"},
        {{"--jobs", "0"}, "bad --jobs \"0\""},
        {{"--jobs", "65"}, "bad --jobs \"65\""},
        {{"--jobs", "4x"}, "bad --jobs \"4x\""},
        {{"--jobs", ""}, "bad --jobs \"\""},
    };
    for (const auto& row : cases) {
        // A fresh Command per row keeps jobs at its default of 4, which the last check relies on.
        Command command;
        EXPECT_FALSE(command.read(row.words)) << row.problem;
        EXPECT_EQ(command.problem, "tool: " + row.problem + "\nusage: tool --out DIR [--art FILE ...] [--jobs N]\n");
        EXPECT_EQ(command.jobs, 4) << "a refused number leaves the default";
    }
}

}  // namespace
