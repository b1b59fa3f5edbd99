#include "utils/FlashCookies.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/core/Json.h"
#include "engine/storage/LocalStorage.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

struct State {
    std::shared_ptr<engine::ILocalStore> store;
    std::string storeName;
    std::int32_t minimumDiskSpace = -1;  // -1: not set
    bool initCalled = false;
    // A value set soon that is not on disk yet: the key named in a failed write's warning, and
    // how many frames have begun since.
    std::optional<std::string> pendingKey;
    int pendingFrames = 0;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

void FlashCookies::init(std::string_view name, std::int32_t minimumDiskSpace) {
    State& s = state();
    if (s.initCalled) return;
    s.initCalled = true;
    engine::StoreOpenResult opened = engine::LocalStorage::provider().open(name);
    for (const std::string& notice : opened.notices) Debug::warning(notice);
    if (!opened.ok()) throw Error(opened.error);
    s.store = std::move(opened.store);
    s.storeName = std::string(name);
    s.minimumDiskSpace = minimumDiskSpace;
}

namespace {

// Stores a copy of the value, so what was written is what is read back, in this run as after a
// restart. A value that contains itself has neither a copy nor a stored form: it is refused,
// and the key keeps what it held.
bool storeInMemory(State& s, std::string_view key, const engine::Value& value) {
    engine::Value copy;
    try {
        copy = value.isUndefined() ? engine::Value(nullptr) : value.clone();
    } catch (const std::invalid_argument&) {
        Debug::warning("Local store \"" + s.storeName + "\" refuses the value for \"" + std::string(key) +
                       "\": it contains itself");
        return false;
    }
    s.store->data().set(std::string(key), std::move(copy));
    return true;
}

// The whole store goes to disk, values set soon with it.
bool writeStore(State& s, std::string_view key, std::int32_t minimumDiskSpace) {
    s.pendingKey.reset();
    const std::int32_t reserve = s.minimumDiskSpace != -1 ? s.minimumDiskSpace : minimumDiskSpace;
    const engine::StoreWriteResult written = s.store->flush(static_cast<std::size_t>(std::max(reserve, 0)));
    if (written.written()) return true;
    // The key, never the value: stored values include login data.
    Debug::warning("Local store \"" + s.storeName + "\" not written after setting \"" + std::string(key) +
                   "\": " + written.error);
    return false;
}

}  // namespace

bool FlashCookies::setData(std::string_view key, const engine::Value& value, std::int32_t minimumDiskSpace) {
    State& s = state();
    if (!s.store || !storeInMemory(s, key, value)) return false;
    return writeStore(s, key, minimumDiskSpace);
}

bool FlashCookies::setDataSoon(std::string_view key, const engine::Value& value) {
    State& s = state();
    if (!s.store) return false;
    // The same choices as last time, say: nothing new to write.
    const engine::Value* stored = s.store->data().find(key);
    const std::string before = stored ? engine::Json::stringify(*stored) : std::string();
    if (!storeInMemory(s, key, value)) return false;
    if (stored && engine::Json::stringify(*s.store->data().find(key)) == before) return true;
    if (!s.pendingKey) s.pendingFrames = 0;
    s.pendingKey = std::string(key);
    return true;
}

void FlashCookies::nextFrame() {
    State& s = state();
    if (!s.pendingKey) return;
    // The frame that set the value may still be running when the first call comes.
    if (++s.pendingFrames >= 2) writePending();
}

bool FlashCookies::writePending() {
    State& s = state();
    if (!s.store || !s.pendingKey) return true;
    const std::string key = *s.pendingKey;
    return writeStore(s, key, DEFAULT_MINIMUM_DISK_SPACE);
}

bool FlashCookies::hasPendingWrite() { return state().pendingKey.has_value(); }

engine::Value FlashCookies::data(std::string_view key) {
    const State& s = state();
    if (!s.store) return engine::Value::object();
    const engine::Value* found = s.store->data().find(key);
    return found ? *found : engine::Value(nullptr);
}

bool FlashCookies::isObjectRegistered() { return state().store != nullptr; }

void FlashCookies::clear() {
    State& s = state();
    s.pendingKey.reset();
    if (s.store) s.store->clear();
}

std::int32_t FlashCookies::size() {
    const State& s = state();
    if (!s.store) return -1;
    return static_cast<std::int32_t>(
        std::min<std::size_t>(s.store->size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

void FlashCookies::reset() { state() = State{}; }

}  // namespace vortalis
