/*
 * Checks the JSON reader and writer against each other and against fixed texts. Parsing returns a
 * result holding either a value or an error with its offset, while stringify throws on circular
 * data. Json::parse has a quick path of its own, so a long table runs each text through
 * parseThroughLibrary as well and demands the same outcome. Further tests pin down escaping,
 * number text and the round trip from value to text and back.
 */
#include "engine/core/Json.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace engine;

TEST(Json, ParsesIntoValuesKeepingKeyOrder) {
    auto result = Json::parse(R"({"z": 1, "a": [true, null, "x", 2.5, -7], "m": {}})");
    ASSERT_TRUE(result.ok()) << result.error;
    const Value& v = result.value;
    // Entries are read by position here because lookup by key would not show a lost order.
    const auto& entries = v.asObject().entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].first, "z");
    EXPECT_EQ(entries[1].first, "a");
    EXPECT_TRUE(v.get("a").at(1).isNull());
    EXPECT_EQ(v.get("a").at(3).number(), 2.5);
    EXPECT_EQ(v.get("a").at(4).number(), -7);
    EXPECT_TRUE(v.get("m").isObject());
}

TEST(Json, DuplicateKeyTakesLastValueAtFirstPlace) {
    auto result = Json::parse(R"({"a": 1, "b": 2, "a": 3})");
    ASSERT_TRUE(result.ok());
    // The second "a" overwrites the value 1 with 3 but does not move the key behind "b".
    EXPECT_EQ(result.value.asObject().entries()[0].first, "a");
    EXPECT_EQ(result.value.get("a").number(), 3);
}

struct BadJsonCase { const char* name; std::string text; };

TEST(Json, ReportsErrorsWithoutThrowing) {
    // Texts with a NUL are built with an explicit length, since a plain C string would end at the
    // NUL and hide the bytes behind it. "{}", the NUL and the ten bytes after it make 13.
    const BadJsonCase cases[] = {
        {"empty", ""},
        {"truncated", R"({"a": [1, 2)"},
        {"trailing comma", R"([1, 2,])"},
        {"garbage after", R"({} x)"},
        {"bad escape", R"("\q")"},
        {"invalid utf-8", std::string("\"\xff\"")},
        {"nested too deep", std::string(100000, '[') + std::string(100000, ']')},
        {"a number then a NUL", std::string("123\0", 4)},
        {"bytes hidden behind a NUL", std::string("{}\0{\"more\":1}", 13)},
        {"a NUL inside a string", std::string("\"a\0b\"", 5)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = Json::parse(c.text);
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.empty());
        // A failed parse must not hand out the part it had already read, such as the open array of
        // the truncated case.
        EXPECT_TRUE(result.value.isUndefined());
    }
}

// The quick reader takes the common text and leaves the rest to the library's parser: on every
// text, on either side of each line it draws, both give the same value (zeros keep their sign)
// or the same error at the same place.
struct AgreeCase { const char* name; std::string text; };

// Walks both values in step. Plain == treats 0.0 and -0.0 as equal, so the sign bit is compared
// too.
bool sameNumbersAndSigns(const Value& a, const Value& b) {
    if (a.kind() != b.kind()) return false;
    if (a.isNumber()) return a.number() == b.number() && std::signbit(a.number()) == std::signbit(b.number());
    if (a.isArray()) {
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!sameNumbersAndSigns(a.at(i), b.at(i))) return false;
        return a.size() == b.size();
    }
    if (a.isObject()) {
        // Objects are compared entry by entry, so a different key order counts as a difference.
        const auto& left = a.asObject().entries();
        const auto& right = b.asObject().entries();
        if (left.size() != right.size()) return false;
        for (std::size_t i = 0; i < left.size(); ++i)
            if (left[i].first != right[i].first || !sameNumbersAndSigns(left[i].second, right[i].second)) return false;
    }
    // Strings, booleans and null match here by kind alone; their content is covered by the
    // stringify comparison in the test below.
    return true;
}

TEST(Json, QuickReadingAgreesWithTheLibrary) {
    // The cases sit on both sides of the points where readers tend to differ: 18 and 19 digit
    // integers, numbers too large or too small for a double, zeros with a sign, and nesting of 512
    // against 513.
    const AgreeCase cases[] = {
        {"a relayed record", R"({"f":"MakeMove","args":{"move":"{\"a\":[3,4],\"b\":[3,5],\"t\":12.25}","r":0},"id":"cmd:7"})"},
        {"space of every kind", " \t\r\n{ \"a\" :\n[ 1 , 2 ]\t} \n"},
        {"every short escape", R"("\" \\ \/ \b \f \n \r \t")"},
        {"a Unicode escape", R"("caf\u00e9 \ud83d\ude00")"},
        {"text above ASCII", "\"caf\xc3\xa9\""},
        {"DEL is plain text", "\"\x7f\""},
        {"a tab inside a string", "\"a\tb\""},
        {"negative zero as an integer", "[-0, 0, -0.0, 0.0, -0e0]"},
        {"the longest quick integer", "[999999999999999999, -999999999999999999]"},
        {"integers past it", "[1234567890123456789, -9223372036854775808, 18446744073709551616, 123456789012345678901234]"},
        {"fractions and exponents", "[1.5, -2.25e-3, 1E5, 1e+2, 6.02214076e23, 0.1, 2.2250738585072014e-308]"},
        {"overflow", "1e400"},
        {"underflow", "[1e-400, -4.9e-330]"},
        {"a leading zero", "01"},
        {"a bare point", "[1.]"},
        {"a point first", "[.5]"},
        {"a sign alone", "-"},
        {"a plus sign", "+1"},
        {"an exponent without digits", "1e"},
        {"literals", "[true, false, null]"},
        {"a misspelt literal", "[tru]"},
        {"a duplicate key holding a container", R"({"a": {"x": 1}, "b": 2, "a": [3]})"},
        {"empty containers", R"({"a": {}, "b": [], "c": [[]]})"},
        {"a trailing comma in an object", R"({"a": 1,})"},
        {"a missing colon", R"({"a" 1})"},
        {"a key that is no string", "{1: 2}"},
        {"text after the value", "[1] [2]"},
        {"an unterminated string", "\"abc"},
        {"a lone backslash at the end", "\"abc\\"},
        {"nothing but space", "  "},
        {"a byte order mark", "\xef\xbb\xbf{}"},
        {"nesting the quick reader leaves", std::string(300, '[') + std::string(300, ']')},
        {"nesting at the limit", std::string(512, '[') + std::string(512, ']')},
        {"nesting past the limit", std::string(513, '[') + std::string(513, ']')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const JsonParseResult quick = Json::parse(c.text);
        // Expected results are not written down: the library's answer is the reference, for bad
        // texts as well as good ones.
        const JsonParseResult library = Json::parseThroughLibrary(c.text);
        EXPECT_EQ(quick.ok(), library.ok());
        EXPECT_EQ(quick.error, library.error);
        // The offset is checked along with the message, so an error found by the quick path must
        // also point to the same byte.
        EXPECT_EQ(quick.offset, library.offset);
        EXPECT_EQ(Json::stringify(quick.value), Json::stringify(library.value));
        EXPECT_TRUE(sameNumbersAndSigns(quick.value, library.value));
    }
}

TEST(Json, StringifiesLikeTheScriptRuntime) {
    // Undefined and function members vanish from an object, yet an undefined array element becomes
    // null, because dropping it would shift the elements after it. NaN has no JSON form and is
    // written as null too.
    Value v = Value::object({
        {"n", 1e-7}, {"i", 3}, {"big", 1e21}, {"nan", std::nan("")},
        {"skip", Value()}, {"fn", Value::function([](const std::vector<Value>&) { return Value(); })},
        {"s", "a\"b\\c\n\x01"}, {"list", Value::array({Value(), 1, "two"})}, {"empty", Value::object()},
    });
    EXPECT_EQ(Json::stringify(v),
              R"({"n":1e-7,"i":3,"big":1e+21,"nan":null,"s":"a\"b\\c\n\u0001","list":[null,1,"two"],"empty":{}})");
    // The second argument is the number of spaces per nesting level; without it the text has no
    // whitespace between tokens.
    EXPECT_EQ(Json::stringify(Value::object({{"a", Value::array({1})}}), 2), "{\n  \"a\": [\n    1\n  ]\n}");
    // Undefined at the top level has no JSON text at all, so the result is empty rather than
    // "null".
    EXPECT_EQ(Json::stringify(Value()), "");
}

TEST(Json, EscapesWhereverTheCharacterFallsInTheText) {
    struct Case {
        std::string text;
        std::string written;
    };
    const Case cases[] = {
        {"", R"("")"},
        {"\"", R"("\"")"},
        {"\"ab", R"("\"ab")"},
        {"ab\\", R"("ab\\")"},
        {"a\"\"\\b", R"("a\"\"\\b")"},
        {"\b\f\n\r\t", R"("\b\f\n\r\t")"},
        {std::string("x\x1f \x7f", 4), "\"x\\u001f \x7f\""},
        {"h\xc3\xa9llo", "\"h\xc3\xa9llo\""},
        {R"({"dataType":"moveCoordinates","nodeA":101})", R"("{\"dataType\":\"moveCoordinates\",\"nodeA\":101}")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(Json::stringify(Value(c.text)), c.written);
        // Reading the text back shows that the escapes mean the original characters, not just that
        // they look as expected.
        const auto back = Json::parse(c.written);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value.string(), c.text);
    }
}

TEST(Json, RoundTripsNumbersExactly) {
    // 9007199254740993 is 2^53 + 1, which a double can't hold: the literal itself is already
    // rounded to 9007199254740992, and that is the value that must survive.
    const double numbers[] = {0.1, 1.0 / 3, 123456789.125, -2.5e-300, 9007199254740993.0, 65.4};
    for (double n : numbers) {
        auto back = Json::parse(Json::stringify(Value::array({n})));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value.at(0).number(), n);
    }
}

TEST(Json, RefusesCircularData) {
    Value o = Value::object();
    // The object now holds a reference to itself, so a writer without a cycle check would recurse
    // without end.
    o.set("self", o);
    EXPECT_THROW(Json::stringify(o), std::invalid_argument);
    o.erase("self");  // break the cycle so the object can be freed
}
