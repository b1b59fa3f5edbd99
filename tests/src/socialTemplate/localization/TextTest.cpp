/*
 * Pins down how Text turns a key into display text: parameters are filled in, line marks become
 * line breaks, one reference to another text is expanded, and a failed lookup gives a fallback.
 * The table, the locale and the logging switch are static state, so the fixture resets Text around
 * each test, and tests that look up stored texts call Text::init first, often with the shared
 * table kStrings. Log output is read through LogCapture, and gibberish texts are made predictable
 * by scripted random draws.
 */
#include "socialTemplate/localization/Text.h"

#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/crypto/Deflate.h"
#include "support/LogCapture.h"
#include "support/ScriptedRandom.h"

using engine::Value;
using vortalis::Text;
using vortalis::TextInitError;
using vortalis::test::LogCapture;

namespace {

// What was logged: the bare debug-output lines, which must also be exactly the plain lines on
// the console's "strings" channel (after their run-time stamp).
std::vector<std::string> stringsLog(const LogCapture& log) {
    std::vector<std::string> onChannel;
    // Goes through the whole console, so a line on any other channel during the capture fails the
    // test too.
    for (const auto& line : LogCapture::console().lines()) {
        EXPECT_EQ(line.channel, "strings");
        EXPECT_FALSE(line.html);
        // Drops the stamp up to the first blank. A line without a blank is kept whole, since npos
        // + 1 wraps to 0.
        onChannel.push_back(line.text.substr(line.text.find(' ') + 1));
    }
    EXPECT_EQ(onChannel, log.output());
    return onChannel;
}

using Lines = std::vector<std::string>;

// JSON source of a strings file; a doubled backslash before n is the two-character line mark.
constexpr const char* kStrings = R"({
    "HELLO": "Hello ${name}!",
    "TWICE": "${n} and ${n}",
    "BR": "a<br>b",
    "SLASH-N": "a\\nb",
    "B": "mid",
    "A": "x$${B}y",
    "TWO-REFS": "$${B} $${B}",
    "T": "$${CHAIN-A}",
    "CHAIN-A": "$${CHAIN-B}",
    "CHAIN-B": "$${CHAIN-C}",
    "CHAIN-C": "$${CHAIN-D}",
    "CHAIN-D": "end",
    "BRACE-BEFORE": "${x} $${B}",
    "REF-TO-PLACEHOLDER": "<$${HELLO}>",
    "REF-TO-BREAK": "1 $${BR}",
    "REF-TO-MISSING": "[$${NOPE}]",
    "REF-TO-EMPTY-KEY": "[$${}]",
    "UNCLOSED": "$${B",
    "EMPTY": "",
    "NULL-TEXT": null,
    "NUMBER": 5,
    "FOUR": "abcd"
})";

// Resets on both sides, so no table or locale comes in from an earlier test in the process or
// stays behind for a later one.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { Text::reset(); }
    void TearDown() override { Text::reset(); }
};

}  // namespace

TEST_F(TextTest, LookupBeforeInitIsAMissingKey) {
    LogCapture log;
    EXPECT_EQ(Text::byKey("BUTTON-OK"), "KEY#BUTTON-OK");
    EXPECT_EQ(stringsLog(log), Lines{"Missing String: BUTTON-OK"});
}

struct LookupCase {
    const char* name;
    const char* key;
    // A default Value() means that no parameters are given.
    Value parameters;
    const char* expected;
};

TEST_F(TextTest, ByKeyFillsParametersBreaksLinesAndFollowsOneReference) {
    Text::init(kStrings);
    // Parameters go in first: with name set to "$${B}<br>", the filled text still has its
    // reference expanded to "mid" and its mark turned into a line break. References nest three
    // deep: T expands CHAIN-A, CHAIN-B and CHAIN-C, and the text of CHAIN-C, "$${CHAIN-D}", then
    // stays as written.
    const LookupCase cases[] = {
        {"parameter filled", "HELLO", Value::object({{"name", "Ann"}}), "Hello Ann!"},
        {"no parameters keeps placeholder", "HELLO", Value(), "Hello ${name}!"},
        {"unknown parameter changes nothing", "HELLO", Value::object({{"other", 1}}), "Hello ${name}!"},
        {"only the first occurrence is filled", "TWICE", Value::object({{"n", 1}}), "1 and ${n}"},
        {"number in shortest form", "TWICE", Value::object({{"n", 2.5}}), "2.5 and ${n}"},
        {"value goes through the later steps", "HELLO", Value::object({{"name", "$${B}<br>"}}), "Hello mid\n!"},
        {"br mark", "BR", Value(), "a\nb"},
        {"backslash n mark", "SLASH-N", Value(), "a\nb"},
        {"reference expanded", "A", Value(), "xmidy"},
        {"only the first reference", "TWO-REFS", Value(), "mid $${B}"},
        {"three levels deep, the fourth stays", "T", Value(), "$${CHAIN-D}"},
        {"a brace before the reference does not stop it", "BRACE-BEFORE", Value(), "${x} mid"},
        {"referenced text keeps its own placeholders", "REF-TO-PLACEHOLDER", Value::object({{"name", "Ann"}}), "<Hello ${name}!>"},
        {"referenced text gets its own line breaks", "REF-TO-BREAK", Value(), "1 a\nb"},
        {"reference without text stays as written", "REF-TO-MISSING", Value(), "[$${NOPE}]"},
        {"reference to the empty key stays as written", "REF-TO-EMPTY-KEY", Value(), "[$${}]"},
        {"unclosed reference stays", "UNCLOSED", Value(), "$${B"},
        {"empty text is no failure", "EMPTY", Value(), ""},
        {"number member read as text", "NUMBER", Value(), "5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text::byKey(c.key, c.parameters), c.expected);
    }
    // The last argument is the number of reference levels still allowed: 0 leaves the reference as
    // written, 1 expands it once.
    EXPECT_EQ(Text::byKey("CHAIN-A", Value(), false, 0), "$${CHAIN-B}");
    EXPECT_EQ(Text::byKey("A", Value(), false, 1), "xmidy");
}

TEST_F(TextTest, FailedLookupsGiveTheFallbackAndLogOnlyAMissingKey) {
    Text::init(kStrings);
    LogCapture log;
    // With true as the third argument a failed lookup gives nullopt in place of "KEY#" plus the
    // key, and even a missing key is then not logged.
    EXPECT_EQ(Text::byKey("NOPE", Value(), true), std::nullopt);
    EXPECT_EQ(Text::byKey("NULL-TEXT", Value(), true), std::nullopt);
    EXPECT_EQ(Text::byKey("", Value(), true), std::nullopt);
    EXPECT_EQ(Text::byKey(""), "KEY#");
    EXPECT_EQ(Text::byKey("NULL-TEXT"), "KEY#NULL-TEXT");
    EXPECT_EQ(Text::byKey("REF-TO-MISSING"), "[$${NOPE}]");  // the nested lookup is silent
    EXPECT_TRUE(stringsLog(log).empty());

    // The same missing key as above, now without the nullopt flag, so it is logged this time.
    EXPECT_EQ(Text::byKey("NOPE"), "KEY#NOPE");
    EXPECT_EQ(stringsLog(log), Lines{"Missing String: NOPE"});
}

TEST_F(TextTest, LookupLoggingWritesEverySuccessfulLookupNestedFirst) {
    Text::init(kStrings);
    LogCapture log;
    Text::byKey("A");
    EXPECT_TRUE(stringsLog(log).empty());

    Text::logStrings(true);
    Text::byKey("A");
    Text::byKey("NULL-TEXT");
    // B is looked up while A is still being built, so its line comes first. NULL-TEXT has no text
    // and leaves no line.
    EXPECT_EQ(stringsLog(log), (Lines{"String: B [mid]", "String: A [xmidy]"}));

    Text::logStrings(false);
    Text::byKey("A");
    // The capture adds up over the test, so a count still at 2 means that the last lookup wrote
    // nothing.
    EXPECT_EQ(stringsLog(log).size(), 2u);
}

// parse() works on the text it is handed, so no init is needed. Line marks and references stay as
// written, true and null are filled in as words, and without parameters the placeholder remains.
TEST_F(TextTest, ParseFillsParametersOnly) {
    EXPECT_EQ(Text::parse("${a}<br>$${B} ${b}", Value::object({{"a", true}, {"b", nullptr}})), "true<br>$${B} null");
    EXPECT_EQ(Text::parse("", Value::object({{"a", 1}})), "");
    EXPECT_EQ(Text::parse("${a}", Value()), "${a}");
}

TEST_F(TextTest, GibberishReplacesEveryTextByRandomCharactersOfItsLength) {
    Text::init(kStrings, Text::gibberish);
    EXPECT_EQ(Text::locale(), "gibberish");
    {
        // A draw below 0.2 gives a blank; otherwise the next draw picks a code from 32 to 124.
        ScriptedRandom random({0.1, 0.5, 0.0, 0.5, 0.999, 0.9, 0.5});
        // Traced: 0.1 gives a blank; 0.5 then 0.0 gives code 32, also a blank; 0.5 then 0.999
        // gives 32 + 92 = 124, a bar; 0.9 then 0.5 gives 32 + 46 = 78, an N. That is one draw for
        // the first character and two for each of the others, seven in all.
        EXPECT_EQ(Text::byKey("FOUR"), "  |N");
        EXPECT_EQ(random.draws(), 7);
    }
    {
        ScriptedRandom random({0.5, 0.36});
        // The second draw picks the code: 0.36 of 93 codes is 33 whole steps, and 32 + 33 = 65 is
        // A.
        EXPECT_EQ(Text::byKey("EMPTY"), "A");  // at least one character
    }
    {
        ScriptedRandom random({0.1, 0.1});
        // AB is not in the table. Its two characters become two blanks, while the "KEY#" mark
        // stays readable.
        EXPECT_EQ(Text::byKey("AB"), "KEY#  ");  // only the key part of the fallback
    }
}

// The two accented characters take five bytes in UTF-8 but one 16-bit unit each, so two blanks.
// The emoji is a surrogate pair, which makes three units with the x. The five scripted draws cover
// exactly these five.
TEST_F(TextTest, GibberishCountsLengthInSixteenBitUnits) {
    Text::init(R"({"ACCENTS": "é€", "EMOJI": "😀x"})", Text::gibberish);
    ScriptedRandom random({0.1, 0.1, 0.1, 0.1, 0.1});
    EXPECT_EQ(Text::byKey("ACCENTS"), "  ");
    EXPECT_EQ(Text::byKey("EMOJI"), "   ");
}

TEST_F(TextTest, CompressedStringsFileGivesTheSameTexts) {
    const char* keys[] = {"HELLO", "BR", "SLASH-N", "A", "T", "REF-TO-MISSING", "EMPTY", "NULL-TEXT", "NUMBER", "FOUR"};
    Text::init(kStrings);
    std::vector<std::string> plain;
    for (const char* key : keys) plain.push_back(Text::byKey(key, Value::object({{"name", "Ann"}})));

    // Without this reset the second round could pass by reading the table left by the first.
    Text::reset();
    const std::string compressed = engine::Deflate::deflateRaw(kStrings);
    ASSERT_NE(compressed, kStrings);
    // The Bytes wrapper selects the overload that inflates its input; a plain string is read as
    // JSON text.
    Text::init(Text::Bytes{compressed});
    for (std::size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(Text::byKey(keys[i], Value::object({{"name", "Ann"}})), plain[i]);
    }
}

TEST_F(TextTest, UnreadableStringsFileFailsAndKeepsTheOldTable) {
    Text::init(R"({"B": "mid"})");
    // A row with text goes through the string overload, one without through the Bytes overload.
    // Several rows carry "other" for B, so a table wrongly taken over would show in the lookup.
    struct Case { const char* name; std::optional<std::string> text; std::string bytes; };
    const Case cases[] = {
        {"broken JSON text", R"({"B": )", {}},
        {"JSON that is no object", "[1, 2]", {}},
        {"empty text", "", {}},
        {"bytes that do not inflate", std::nullopt, "\xFF\xFF\xFF\xFF"},
        {"no bytes", std::nullopt, ""},
        {"plain JSON sent as bytes", std::nullopt, R"({"B": "other"})"},
        {"compressed JSON cut short", std::nullopt, engine::Deflate::deflateRaw(R"({"B": "other"})").substr(0, 6)},
        {"compressed text that is no JSON", std::nullopt, engine::Deflate::deflateRaw("not json")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each row, so that "xx-XX" below has to come from this row's init and not
        // from the row before.
        Text::changeLocale(Text::en_US);
        if (c.text) {
            EXPECT_THROW(Text::init(*c.text, "xx-XX"), TextInitError);
        } else {
            EXPECT_THROW(Text::init(Text::Bytes{c.bytes}, "xx-XX"), TextInitError);
        }
        EXPECT_EQ(Text::locale(), "xx-XX");  // the locale is taken before the data is read
        EXPECT_EQ(Text::byKey("B"), "mid");
    }
}

TEST_F(TextTest, LocaleChangesNothingButTheLocale) {
    Text::init(R"({"B": "mid"})");
    EXPECT_EQ(Text::locale(), "en-US");  // no locale given keeps the current one
    Text::changeLocale("de-DE");
    EXPECT_EQ(Text::locale(), "de-DE");
    EXPECT_EQ(Text::byKey("B"), "mid");
    Text::init(R"({"C": "new"})", "");
    EXPECT_EQ(Text::locale(), "de-DE");
    EXPECT_EQ(Text::byKey("B", Value(), true), std::nullopt);  // the table is replaced as a whole
}
