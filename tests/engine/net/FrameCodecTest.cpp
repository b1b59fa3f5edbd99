/*
 * Checks the framing that cuts a byte stream into message bodies, and the JSON messages those
 * bodies carry. A frame is a length of four bytes, lowest byte first, followed by that many bytes
 * of body; FrameDecoder keeps an unfinished frame between calls to feed() and appends finished
 * bodies to the caller's list. parseMessage reads any valid body, while readRecordMessage is a
 * shortcut that declines whatever is not in one narrow form, and the tests hold both to the same
 * result. The last tests cover maskedForLog, which makes the copy of a message that may be logged.
 */
#include "engine/net/FrameCodec.h"

#include <gtest/gtest.h>

#include "engine/core/Json.h"

namespace engine::net {
namespace {

// The cuts are rising offsets into the bytes. The end of the bytes is added as the last cut, so an
// empty list feeds everything at once, and {1, 3} on 22 bytes feeds 0 to 1, 1 to 3 and 3 to 22.
// The list is taken by value because of that addition.
std::vector<std::string> feedInPieces(FrameDecoder& decoder, const std::string& bytes, std::vector<std::size_t> cuts) {
    std::vector<std::string> bodies;
    std::size_t from = 0;
    cuts.push_back(bytes.size());
    for (const std::size_t cut : cuts) {
        // The same list goes into each call, so the bodies of earlier pieces survive only because
        // feed() appends to it.
        EXPECT_TRUE(decoder.feed(std::string_view(bytes).substr(from, cut - from), bodies));
        from = cut;
    }
    return bodies;
}

TEST(FrameDecoder, ReassemblesFramesHoweverTheBytesArrive) {
    // The frames take up bytes 0 to 11, 11 to 15 and 15 to 22, four of each being the length. The
    // cuts below follow from this: 1 and 3 fall in the first length, 6 in the first body and 13 in
    // the length of the empty frame. Changing a body here moves those places.
    const std::string stream = encodeFrame("{\"a\":1}") + encodeFrame("") + encodeFrame("xyz");
    struct Case {
        const char* name;
        std::vector<std::size_t> cuts;
    };
    const Case cases[] = {
        {"all frames in one read", {}},
        {"split inside the first length header", {1, 3}},
        {"split inside the body", {6}},
        {"split inside the zero-length frame's header", {13}},
        {"one byte at a time", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FrameDecoder decoder;
        const auto bodies = feedInPieces(decoder, stream, c.cuts);
        ASSERT_EQ(bodies.size(), 3u);
        EXPECT_EQ(bodies[0], "{\"a\":1}");
        EXPECT_EQ(bodies[1], "");
        EXPECT_EQ(bodies[2], "xyz");
        // Nothing may be left over once the last frame is complete.
        EXPECT_EQ(decoder.pending(), 0u);
    }
}

TEST(FrameDecoder, LengthIsLittleEndian) {
    // 258 is 1 * 256 + 2, so the low byte 02 comes first and 01 second. The expected text is built
    // with an explicit size because it contains zero bytes, at which a plain literal would end.
    const std::string frame = encodeFrame(std::string(258, 'x'));
    EXPECT_EQ(frame.substr(0, 4), std::string("\x02\x01\x00\x00", 4));
}

TEST(FrameDecoder, RefusesALengthAboveTheCapForGood) {
    FrameDecoder decoder(16);
    std::vector<std::string> bodies;
    std::string bytes = encodeFrame("ok");
    // Read lowest byte first, this is the length 0x7fffffff, far above the cap of 16. It has to be
    // refused from the header alone, without waiting for a body of that size or setting memory
    // aside for it.
    bytes += std::string("\xff\xff\xff\x7f", 4);
    bytes += "tail";
    // The call reports failure although a good frame came first; that frame is still handed over,
    // so callers should look at the bodies even when feed() returns false.
    EXPECT_FALSE(decoder.feed(bytes, bodies));
    EXPECT_TRUE(decoder.failed());
    EXPECT_EQ(decoder.refusedLength(), 0x7fffffffu);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_EQ(bodies[0], "ok");
    // After a refused length there is no telling where the next frame begins, so the decoder stays
    // failed and turns away even a well-formed frame.
    EXPECT_FALSE(decoder.feed(encodeFrame("later"), bodies));
    EXPECT_EQ(bodies.size(), 1u);
    // The bytes that follow the refused length are not kept either.
    EXPECT_EQ(decoder.pending(), 0u);
}

// Truth is judged as in JavaScript: an empty list counts as true, while 0, an empty text, null and
// a missing value do not.
TEST(ServerMessageParse, AcceptsOnlyMessagesWithAFunctionAndTruthyArgs) {
    struct Case {
        const char* name;
        const char* body;
        bool valid;
    };
    const Case cases[] = {
        {"object args", R"({"f":"Login","args":{"email":"a"},"id":"cmd:3","s":7})", true},
        {"list args", R"({"f":"X","args":[]})", true},
        {"non-zero number args", R"({"f":"X","args":2})", true},
        {"true args", R"({"f":"X","args":true})", true},
        {"empty body", "", false},
        {"not JSON", "{\"f\":", false},
        {"a list, not an object", "[1,2]", false},
        {"empty function", R"({"f":"","args":{}})", false},
        {"function not a text", R"({"f":3,"args":{}})", false},
        {"no args", R"({"f":"X"})", false},
        {"zero args", R"({"f":"X","args":0})", false},
        {"empty text args", R"({"f":"X","args":""})", false},
        {"null args", R"({"f":"X","args":null})", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = parseMessage(c.body);
        EXPECT_EQ(parsed.ok(), c.valid) << parsed.error;
        // A refusal must give its reason, since callers have nothing else to log.
        if (!c.valid) {
            EXPECT_FALSE(parsed.error.empty());
        }
    }
    const auto login = parseMessage(R"({"f":"Login","args":{"email":"a"},"id":"cmd:3","s":7})");
    ASSERT_TRUE(login.ok());
    EXPECT_EQ(login.message->function, "Login");
    EXPECT_EQ(login.message->id, "cmd:3");
    EXPECT_EQ(login.message->stamp, 7.0);
    EXPECT_EQ(login.message->args.get("email").toText(), "a");
}

TEST(ServerMessageParse, MessageTextRoundTrips) {
    // The stamp goes in as a whole number and comes back as a floating-point one, which is why 5u
    // is compared with 5.0 below.
    const std::string text = messageText("Pong", Value::object({{"ts", 12}}), std::string("cmd:1"), 5u);
    const auto parsed = parseMessage(text);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.message->function, "Pong");
    EXPECT_EQ(parsed.message->args.get("ts").toNumber(), 12);
    EXPECT_EQ(parsed.message->id, "cmd:1");
    EXPECT_EQ(parsed.message->stamp, 5.0);
    // A message written without an id must read back as having none, which is not the same as an
    // empty one.
    EXPECT_EQ(parseMessage(messageText("X", Value::object())).message->id, std::nullopt);
}

// What a peer reads must not depend on which way the server wrote the record.
TEST(ServerMessageParse, RecordTextIsTheMessageTextOfItsValues) {
    // The record is a text and not a JSON value, even where it looks like JSON. It is written as a
    // quoted string, so its own quotes get escaped.
    struct RecordCase { const char* name; const char* function; const char* key; std::string record; };
    const RecordCase cases[] = {
        {"a move record", "MakeMove", "move", R"({"a":[3,4],"b":[3,5],"checksum":"0f3a","t":12.5})"},
        {"a cast record", "CastSpell", "spell", R"({"spell":"hero-sol-flare","cell":[2,6]})"},
        {"escapes and control bytes", "DoEmote", "emote", "back\\slash \"quote\"\n\t\x01\x1f"},
        {"text above ASCII", "DoEmote", "emote", "caf\xc3\xa9 \xf0\x9f\x98\x80"},
        {"an empty record", "MakeMove", "move", ""},
        {"a function and key that need escapes", "Make\"Move\\", "mo ve\n", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // recordMessageText writes the message straight from its parts. It has to match the
        // general writer byte for byte, including the member "r" with the value 0 that follows the
        // record.
        EXPECT_EQ(recordMessageText(c.function, c.key, c.record),
                  messageText(c.function, Value::object({{c.key, c.record}, {"r", 0}})));
    }
}

// The record shortcut takes only what the whole reading reads the same way, and passes the
// record on in the text the whole way would write.
TEST(ServerMessageParse, TheRecordShortcutTakesOnlyPlainRecordMessagesAndReadsThemAsTheWholeWayDoes) {
    const std::string record = R"({"dataType":"moveCoordinates","a":[3,4],"order":12})";
    struct TakenCase { const char* name; std::string body; };
    // These are forms in which the record's text is spelled just as the writer would spell it, so
    // it can be passed on without being decoded. The order of the keys does not matter.
    const TakenCase taken[] = {
        {"as a device sends it", messageText("MakeMove", Value::object({{"move", record}}), std::string("cmd:7"), 1234u)},
        {"without id or stamp", messageText("CastSpell", Value::object({{"spell", record}}))},
        {"keys in another order", R"({"s":5,"args":{"move":"x"},"id":"cmd:1","f":"MakeMove"})"},
        {"the escapes the writer makes", messageText("DoEmote", Value::object({{"emote", "a\\b \"q\"\n\t\r\b\f"}}))},
        {"an empty record", messageText("MakeMove", Value::object({{"move", ""}}))},
    };
    for (const auto& c : taken) {
        SCOPED_TRACE(c.name);
        const auto shortcut = readRecordMessage(c.body);
        const auto whole = parseMessage(c.body);
        // Both readings must have succeeded before either is dereferenced below.
        ASSERT_TRUE(shortcut && whole.ok());
        EXPECT_EQ(shortcut->function, whole.message->function);
        const std::string text = whole.message->args.get(std::string(shortcut->key)).toText();
        // textSize counts the decoded bytes, not the escaped ones. In the row with escapes the
        // text has 12 bytes, 8 of which need a backslash, so its escaped form is 20 long while
        // textSize has to be 12.
        EXPECT_EQ(shortcut->textSize, text.size());
        // Passing on the quoted text untouched must give the same bytes as decoding the record and
        // quoting it again.
        EXPECT_EQ(quotedRecordMessageText(shortcut->function, shortcut->key, shortcut->quoted),
                  recordMessageText(shortcut->function, shortcut->key, text));
    }
    struct LeftCase { const char* name; std::string body; };
    // Being left is no verdict on the message: several of these are valid and are simply read by
    // parseMessage instead. What matters is that the shortcut never passes on a spelling the
    // writer would not use. The hex escape for the letter A, for example, would be written back as
    // a plain A, so the two ways would send different bytes.
    const LeftCase left[] = {
        {"a control byte the writer spells in hex", messageText("MakeMove", Value::object({{"move", "\x01"}}))},
        {"an escaped slash", R"({"f":"MakeMove","args":{"move":"a\/b"}})"},
        {"a hex escape", R"({"f":"MakeMove","args":{"move":"\u0041"}})"},
        {"text above ASCII", messageText("MakeMove", Value::object({{"move", "caf\xc3\xa9"}}))},
        {"white space", R"({"f": "MakeMove","args":{"move":"x"}})"},
        {"a key twice", R"({"f":"MakeMove","f":"CastSpell","args":{"move":"x"}})"},
        {"a second argument", R"({"f":"MakeMove","args":{"move":"x","r":0}})"},
        {"a record that is no text", R"({"f":"MakeMove","args":{"move":{"order":1}}})"},
        {"no function", R"({"args":{"move":"x"}})"},
        {"an unknown key", R"({"f":"MakeMove","args":{"move":"x"},"more":1})"},
        {"an id that is no text", R"({"f":"MakeMove","args":{"move":"x"},"id":7})"},
        {"a stamp with a fraction", R"({"f":"MakeMove","args":{"move":"x"},"s":1.5})"},
        {"an unclosed record", R"({"f":"MakeMove","args":{"move":"x}})"},
        {"bytes after the object", R"({"f":"MakeMove","args":{"move":"x"}} )"},
    };
    for (const auto& c : left) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(readRecordMessage(c.body));
    }
}

TEST(ServerMessageParse, MaskHidesCredentialsAtAnyDepth) {
    // The secrets sit at three depths: directly in args, in an object inside a list, and as bare
    // texts in the list "tickets", where the items have no key of their own and must be hidden
    // because of the list's key.
    const Value message = Json::parse(R"({"f":"Login","args":{"email":"a@b","password":"5f4dcc3b",
        "nested":[{"serviceid":"guest-secret","token":"t0k","ticket":"seat-t1cket"}],
        "tickets":["host-t1cket","guest-t1cket"]}})").value;
    // The search runs over the whole written text, so a secret that survived in an unexpected
    // place is found as well.
    const std::string masked = Json::stringify(maskedForLog(message));
    for (const char* secret : {"5f4dcc3b", "guest-secret", "t0k", "seat-t1cket", "host-t1cket", "guest-t1cket"})
        EXPECT_EQ(masked.find(secret), std::string::npos) << secret;
    // The original is untouched.
    EXPECT_EQ(message.get("args").get("password").toText(), "5f4dcc3b");
}

// What names a thing of the game is no secret: a reader of the log must see which quest moved.
TEST(ServerMessageParse, MaskKeepsTheQuestPushReadable) {
    const Value push = Json::parse(R"({"f":"onQuestProgressI","args":{"key":"quest-winDuels","current":2}})").value;
    // Compares the full text, so a masked value, a dropped member or a changed order would fail.
    EXPECT_EQ(Json::stringify(maskedForLog(push)), Json::stringify(push));
}

TEST(ServerMessageParse, MaskKeepsOnlyTheFirstCharacterAndDomainOfAnAddress) {
    struct Case {
        Value email;
        Value logged;
    };
    const Case cases[] = {
        {Value("ann.smith@example.org"), Value("a***@example.org")},
        // A name of one character shows no more than a longer one.
        {Value("x@example.org"), Value("x***@example.org")},
        // The last "@" starts the domain; a first character of several bytes is kept whole.
        {Value("\xc3\xa9lo\"@\"di@mail.fr"), Value("\xc3\xa9***@mail.fr")},
        // What is typed but is no address is hidden whole.
        {Value("ann.smith"), Value("<hidden>")},
        {Value("@example.org"), Value("<hidden>")},
        // Nothing to hide.
        {Value(""), Value("")},
        {Value(nullptr), Value(nullptr)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.email.toText());
        // The same address is placed in args and in an object inside a list, since the rule has to
        // hold at any depth.
        const Value message = Value::object({{"f", "LinkService"}, {"args", Value::object({{"email", c.email}})},
                                             {"nested", Value::array({Value::object({{"email", c.email}})})}});
        const Value masked = maskedForLog(message);
        // Compared as JSON text, where null and an empty text look different.
        EXPECT_EQ(Json::stringify(masked.get("args").get("email")), Json::stringify(c.logged));
        EXPECT_EQ(Json::stringify(masked.get("nested").at(0).get("email")), Json::stringify(c.logged));
    }
}

}  // namespace
}  // namespace engine::net
