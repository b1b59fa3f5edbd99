#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The program's one small persistent key-value store ("Vrt_Account"): the player cache, the
// analytics id, the mute table and the HD-support check live here and survive restarts.
// Opened once, by name, early in start-up; every write goes to disk at once. The storage
// itself is engine::LocalStorage::provider(), which tests replace by the in-memory double.
class FlashCookies {
public:
    FlashCookies() = delete;

    static constexpr std::int32_t DEFAULT_MINIMUM_DISK_SPACE = 1024;

    // The named store could not be opened; it stays closed for the run.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Opens the named store, on the first call only: later calls, whatever the name, do
    // nothing, even when the first failed. Throws Error when the store cannot be opened.
    static void init(std::string_view name, std::int32_t minimumDiskSpace = DEFAULT_MINIMUM_DISK_SPACE);
    // Stores a copy of the value under the key (undefined is stored as null) and writes the
    // whole store to disk. False when no store is open or the write is pending or failed; the
    // value then stays in memory only, so reads in this run still see it. A value that
    // contains itself is refused (false, logged) and nothing is stored.
    static bool setData(std::string_view key, const engine::Value& value,
                        std::int32_t minimumDiskSpace = DEFAULT_MINIMUM_DISK_SPACE);
    // Stores a copy of the value as setData does, and leaves the write to disk to a frame after
    // this one (nextFrame), or to the next setData or writePending, whichever comes first:
    // for values that a player's click must not wait on. A synced write took from 30 ms to over
    // a second on a busy disk, all of it inside the frame that took the click. False when no
    // store is open or the value contains itself (nothing is stored then). A value the same as
    // the one stored leaves nothing to write.
    static bool setDataSoon(std::string_view key, const engine::Value& value);
    // Called once a frame: a value set soon before the frame before this one is written now.
    static void nextFrame();
    // Writes the store if a value set soon is not on disk yet (at exit, say). True when nothing
    // was waiting or the write succeeded; a failed write is logged and not tried again.
    static bool writePending();
    static bool hasPendingWrite();
    // The value under the key, null when absent; with no store open a new empty object.
    static engine::Value data(std::string_view key);
    static bool isObjectRegistered();
    // Removes every key, on disk too; failures are ignored.
    static void clear();
    // The stored form's size in bytes; -1 with no store open.
    static std::int32_t size();

    // Back to the state at program start (closed, init not called); for tests.
    static void reset();
};

}  // namespace vortalis
