/*
 * Pins the exact text that ObjectTracer produces for engine values, and the way it hides secrets.
 * toStringObject numbers its arguments and descends into lists and objects, while traceObject puts
 * its arguments into one list and writes that to the log. Values under a key that isSecretKey
 * accepts are replaced by ***, both in the printed text and in the copy that redactSecrets
 * returns. Both ways of output also have to end on data that contains itself.
 */
#include "utils/ObjectTracer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Json.h"
#include "support/LogCapture.h"

namespace vortalis {
namespace {

using engine::Value;

TEST(ObjectTracer, WorkedExampleByteForByte) {
    const Value data = Value::object({{"a", 1}, {"b", Value::array({true, "x"})}});
    // Lists and objects have two blanks before the type name and one after the opening bracket;
    // both belong to the format.
    EXPECT_EQ(ObjectTracer::toStringObject(data),
              "0:  (Object) { \n"
              "    a => 1 (int)\n"
              "    b =>  (Array) [ \n"
              "        0: true (Boolean)\n"
              "        1: x (String)\n"
              "    ]\n"
              "}\n");
}

TEST(ObjectTracer, ScalarsPrintTextAndTypeName) {
    struct ScalarCase { const char* name; Value value; const char* text; };
    // A number prints as int when it is whole and fits 32 signed bits, whatever type it was
    // written with. 2147483647 is therefore int, while 2147483648, one more, is Number. Negative
    // zero counts as whole and loses its sign.
    const ScalarCase cases[] = {
        {"string unchanged, no quotes", "abc", "0: abc (String)\n"},
        {"whole number is int", 42, "0: 42 (int)\n"},
        {"negative whole number is int", -7, "0: -7 (int)\n"},
        {"largest int32", 2147483647, "0: 2147483647 (int)\n"},
        {"smallest int32", -2147483648.0, "0: -2147483648 (int)\n"},
        {"whole number beyond int32 is Number", 2147483648.0, "0: 2147483648 (Number)\n"},
        {"fraction is Number", 1.5, "0: 1.5 (Number)\n"},
        {"NaN is Number", std::nan(""), "0: NaN (Number)\n"},
        {"infinity is Number", std::numeric_limits<double>::infinity(), "0: Infinity (Number)\n"},
        {"negative zero prints as int zero", -0.0, "0: 0 (int)\n"},
        {"boolean", false, "0: false (Boolean)\n"},
        {"null", nullptr, "0: null (null)\n"},
        {"undefined", Value(), "0: undefined (void)\n"},
        {"empty list", Value::array(), "0:  (Array) [ \n]\n"},
        {"empty object", Value::object(), "0:  (Object) { \n}\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ObjectTracer::toStringObject(c.value), c.text);
    }
}

TEST(ObjectTracer, ArgumentsAreNumberedAndNestingIndentsFourBlanks) {
    // The key k lies two levels below the second argument, so it is indented by eight blanks. An
    // empty list still takes two lines, with its closing bracket at the indentation of its own
    // entry.
    const Value nested = Value::array({Value::object({{"k", Value::array({})}})});
    EXPECT_EQ(ObjectTracer::toStringObject("first", nested),
              "0: first (String)\n"
              "1:  (Array) [ \n"
              "    0:  (Object) { \n"
              "        k =>  (Array) [ \n"
              "        ]\n"
              "    }\n"
              "]\n");
    // No arguments give an empty text, without even a line break.
    EXPECT_EQ(ObjectTracer::toStringObject(), "");
}

TEST(ObjectTracer, KeysKeepTheObjectsOrder) {
    // The keys are deliberately out of alphabetical order, so sorting them anywhere between
    // parsing and printing would fail here.
    const Value data = engine::Json::parse(R"({"z":1,"a":2,"m":3})").value;
    EXPECT_EQ(ObjectTracer::toStringObject(data), "0:  (Object) { \n    z => 1 (int)\n    a => 2 (int)\n    m => 3 (int)\n}\n");
}

TEST(ObjectTracer, TraceObjectWritesAllArgumentsAsOneList) {
    test::LogCapture capture;
    ObjectTracer::traceObject("a", 2);
    // Both arguments form a single log entry under the number 0, where toStringObject would number
    // them 0 and 1 at the top level.
    ASSERT_EQ(capture.output().size(), 1u);
    EXPECT_EQ(capture.output()[0],
              "0:  (Array) [ \n"
              "    0: a (String)\n"
              "    1: 2 (int)\n"
              "]\n");
}

TEST(ObjectTracer, CircularDataPrintsOnceInsteadOfRecursing) {
    Value node = Value::object({{"name", "root"}});
    // set shares the object, so node now contains itself. A container met again inside itself
    // prints a marker and its type name instead of its content.
    node.set("self", node);
    Value list = Value::array({1});
    list.push(list);
    EXPECT_EQ(ObjectTracer::toStringObject(node),
              "0:  (Object) { \n"
              "    name => root (String)\n"
              "    self => [circular reference] (Object)\n"
              "}\n");
    EXPECT_EQ(ObjectTracer::toStringObject(list), "0:  (Array) [ \n    0: 1 (int)\n    1: [circular reference] (Array)\n]\n");
    node.erase("self");  // break the cycles so the test frees them
    list.asArray().entries.pop_back();
}

TEST(ObjectTracer, SharedButNotCircularDataPrintsEachTime) {
    // The same list appears twice side by side, which is no cycle. Only containers that enclose
    // the current one may count as circular; remembering each container ever visited would wrongly
    // mark the second.
    const Value shared = Value::array({1});
    EXPECT_EQ(ObjectTracer::toStringObject(Value::array({shared, shared})),
              "0:  (Array) [ \n"
              "    0:  (Array) [ \n        0: 1 (int)\n    ]\n"
              "    1:  (Array) [ \n        0: 1 (int)\n    ]\n"
              "]\n");
}

TEST(ObjectTracer, SecretKeyRule) {
    struct KeyCase { const char* key; bool secret; };
    // Letter case and the separators _ and - make no difference. Whole words matter, not mere
    // substrings: passive contains pass but is harmless. The word key is secret only in certain
    // combinations, so apiKey is hidden while nameKey, keyDown and key alone are shown.
    const KeyCase cases[] = {
        {"password", true},      {"Password", true},        {"newPassword", true},   {"user_passwd", true},
        {"pass", true},          {"guestPass", true},       {"pwd", true},           {"accessToken", true},
        {"access_token", true},  {"refresh-token", true},   {"TOKEN", true},         {"clientSecret", true},
        {"apiKey", true},        {"api_key", true},         {"remoteKey", true},     {"privateKey", true},
        {"sessionKey", true},    {"serviceid", true},       {"serviceId", true},     {"signature", true},
        {"receipt", true},       {"authorization", true},   {"credentials", true},   {"cookie", true},
        {"key", false},          {"nameKey", false},        {"descriptionKey", false}, {"keyDown", false},
        {"passive", false},      {"passiveid", false},      {"sessionID", false},    {"userID", false},
        {"email", false},        {"username", false},       {"typeId", false},       {"previousSession", false},
        {"turnSignalAnimationEnd", false}, {"author", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(ObjectTracer::isSecretKey(c.key), c.secret);
    }
}

TEST(ObjectTracer, SecretValuesAreRedactedAtAnyDepth) {
    // The value under token is an object, and it must be replaced as a whole without descending
    // into it. Secrets inside a list inside an object must be found too.
    const Value request = engine::Json::parse(R"({
        "f": "Login",
        "args": {"email": "a@b.c", "password": "5f4dcc3b", "nested": [{"token": {"deep": "t0k"}}]},
        "guest": {"pass": "guest-secret"}
    })").value;
    const std::string text = ObjectTracer::toStringObject(request);
    // A hidden value prints without a type name, so its line does not even tell whether it was a
    // string or an object.
    EXPECT_EQ(text,
              "0:  (Object) { \n"
              "    f => Login (String)\n"
              "    args =>  (Object) { \n"
              "        email => a@b.c (String)\n"
              "        password => ***\n"
              "        nested =>  (Array) [ \n"
              "            0:  (Object) { \n"
              "                token => ***\n"
              "            }\n"
              "        ]\n"
              "    }\n"
              "    guest =>  (Object) { \n"
              "        pass => ***\n"
              "    }\n"
              "}\n");
}

TEST(ObjectTracer, RedactSecretsCopiesAndLeavesTheOriginal) {
    const Value reply = engine::Json::parse(R"({"user":"tom","serviceid":"fb-1","list":[{"apiKey":"k"},2]})").value;
    const Value redacted = ObjectTracer::redactSecrets(reply);
    EXPECT_EQ(engine::Json::stringify(redacted), R"({"user":"tom","serviceid":"***","list":[{"apiKey":"***"},2]})");
    // The values are read from the original again, at the top and inside the list, because a
    // shallow copy would share the nested object and change it as well.
    EXPECT_EQ(reply.get("serviceid").string(), "fb-1");
    EXPECT_EQ(reply.get("list").at(0).get("apiKey").string(), "k");

    Value loop = Value::object({{"password", "x"}});
    loop.set("again", loop);
    // The inner reference to loop becomes null in the copy, so the result has no cycle and can be
    // turned into JSON.
    EXPECT_EQ(engine::Json::stringify(ObjectTracer::redactSecrets(loop)), R"({"password":"***","again":null})");
    loop.erase("again");
}

}  // namespace
}  // namespace vortalis
