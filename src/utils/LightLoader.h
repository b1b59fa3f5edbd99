#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vortalis {

// A static pool of keyed downloads: queue files under keys, start them all at once, follow
// the byte totals and whether all have ended, and later take a file's data out by its key.
// Downloads go through engine::Http::client(); their notices arrive during its poll().
class LightLoader {
public:
    LightLoader() = delete;

    // The data of a completed download, held by the pool for the rest of the run.
    struct PooledData {
        std::string data;     // text, or raw bytes for the "binary" format
        bool binary = false;
    };

    static constexpr std::string_view DATA_FORMAT_TEXT = "text";
    static constexpr std::string_view DATA_FORMAT_BINARY = "binary";

    // Queues a download without starting it. `dataFormat` "binary" receives raw bytes; any
    // other, or none, text. A key already queued is refused with a warning (its first
    // download stands).
    static void ququeLoad(const std::string& key, const std::string& url, std::int32_t expectedSize = 0,
                          std::string_view dataFormat = {});
    // Starts every queued download not started yet.
    static void load();
    // Per download its announced total; but while none is announced, or once more than it has
    // arrived, the larger of its loaded bytes and its expected size. Wraps at 32 bits.
    static std::uint32_t countTotalBytes();
    static std::uint32_t countLoadedBytes();
    // True when every queued download has completed or failed.
    static bool isComplete();
    // The data of that key's completed download; nullptr when none was queued, it is still
    // loading or it failed.
    static const PooledData* poolData(std::string_view key);

    // Back to the empty pool; notices of downloads still running are dropped. For tests.
    static void reset();
};

}  // namespace vortalis
