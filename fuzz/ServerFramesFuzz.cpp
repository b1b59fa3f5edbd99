// Any bytes as a server socket's stream, cut into reads where the first bytes say: every frame
// within the cap comes out whole and in order, a length above it stops the decoder for good,
// and every body either is a message or is refused with a reason; a body the record shortcut
// takes is the message the whole reading gives, with the same function and record, written on
// in the same text; nothing crashes or grows without bound.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/net/FrameCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::size_t cut = 1 + data[0] % 13;
    const std::uint32_t cap = 16u + static_cast<std::uint32_t>(data[1]) * 64u;
    std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::net::FrameDecoder decoder(cap);
    std::vector<std::string> bodies;
    while (!bytes.empty()) {
        const std::size_t take = std::min(cut, bytes.size());
        const bool sane = decoder.feed(bytes.substr(0, take), bodies);
        bytes.remove_prefix(take);
        if (!sane && (!decoder.failed() || decoder.refusedLength() <= cap)) __builtin_trap();
        if (decoder.pending() > cap + 4) __builtin_trap();
    }
    for (const auto& body : bodies) {
        if (body.size() > cap) __builtin_trap();
        const auto parsed = engine::net::parseMessage(body);
        if (parsed.ok() == !parsed.error.empty()) __builtin_trap();
        if (parsed.ok()) {
            if (parsed.message->function.empty()) __builtin_trap();
            (void)engine::Json::stringify(engine::net::maskedForLog(parsed.message->whole));
        }
        if (const auto record = engine::net::readRecordMessage(body)) {
            if (!parsed.ok() || parsed.message->function != record->function) __builtin_trap();
            const engine::Value* text = parsed.message->args.find(record->key);
            if (!text || !text->isString() || text->string().size() != record->textSize) __builtin_trap();
            if (engine::net::quotedRecordMessageText(record->function, record->key, record->quoted) !=
                engine::net::recordMessageText(record->function, record->key, text->string()))
                __builtin_trap();
        }
    }
    return 0;
}
