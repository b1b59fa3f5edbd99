#include "engine/core/Json.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

using namespace engine;

TEST(Json, ParsesIntoValuesKeepingKeyOrder) {
    auto result = Json::parse(R"({"z": 1, "a": [true, null, "x", 2.5, -7], "m": {}})");
    ASSERT_TRUE(result.ok()) << result.error;
    const Value& v = result.value;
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
    EXPECT_EQ(result.value.asObject().entries()[0].first, "a");
    EXPECT_EQ(result.value.get("a").number(), 3);
}

struct BadJsonCase { const char* name; std::string text; };

TEST(Json, ReportsErrorsWithoutThrowing) {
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
        EXPECT_TRUE(result.value.isUndefined());
    }
}

TEST(Json, StringifiesLikeTheScriptRuntime) {
    Value v = Value::object({
        {"n", 1e-7}, {"i", 3}, {"big", 1e21}, {"nan", std::nan("")},
        {"skip", Value()}, {"fn", Value::function([](const std::vector<Value>&) { return Value(); })},
        {"s", "a\"b\\c\n\x01"}, {"list", Value::array({Value(), 1, "two"})}, {"empty", Value::object()},
    });
    EXPECT_EQ(Json::stringify(v),
              R"({"n":1e-7,"i":3,"big":1e+21,"nan":null,"s":"a\"b\\c\n\u0001","list":[null,1,"two"],"empty":{}})");
    EXPECT_EQ(Json::stringify(Value::object({{"a", Value::array({1})}}), 2), "{\n  \"a\": [\n    1\n  ]\n}");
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
        const auto back = Json::parse(c.written);
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value.string(), c.text);
    }
}

TEST(Json, RoundTripsNumbersExactly) {
    const double numbers[] = {0.1, 1.0 / 3, 123456789.125, -2.5e-300, 9007199254740993.0, 65.4};
    for (double n : numbers) {
        auto back = Json::parse(Json::stringify(Value::array({n})));
        ASSERT_TRUE(back.ok());
        EXPECT_EQ(back.value.at(0).number(), n);
    }
}

TEST(Json, RefusesCircularData) {
    Value o = Value::object();
    o.set("self", o);
    EXPECT_THROW(Json::stringify(o), std::invalid_argument);
    o.erase("self");  // break the cycle so the object can be freed
}
