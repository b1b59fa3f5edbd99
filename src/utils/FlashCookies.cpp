#include "utils/FlashCookies.h"

#include <algorithm>
#include <limits>

#include "engine/storage/LocalStorage.h"
#include "utils/Debug.h"

namespace vortalis {

namespace {

struct State {
    std::shared_ptr<engine::ILocalStore> store;
    std::string storeName;
    std::int32_t minimumDiskSpace = -1;  // -1: not set
    bool initCalled = false;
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

bool FlashCookies::setData(std::string_view key, const engine::Value& value, std::int32_t minimumDiskSpace) {
    State& s = state();
    if (!s.store) return false;
    // A copy, so what was written is what is read back, in this run as after a restart. A value
    // that contains itself has neither a copy nor a stored form: it is refused, and the key
    // keeps what it held.
    engine::Value copy;
    try {
        copy = value.isUndefined() ? engine::Value(nullptr) : value.clone();
    } catch (const std::invalid_argument&) {
        Debug::warning("Local store \"" + s.storeName + "\" refuses the value for \"" + std::string(key) +
                       "\": it contains itself");
        return false;
    }
    s.store->data().set(std::string(key), std::move(copy));
    const std::int32_t reserve = s.minimumDiskSpace != -1 ? s.minimumDiskSpace : minimumDiskSpace;
    const engine::StoreWriteResult written = s.store->flush(static_cast<std::size_t>(std::max(reserve, 0)));
    if (written.written()) return true;
    // The key, never the value: stored values include login data.
    Debug::warning("Local store \"" + s.storeName + "\" not written after setting \"" + std::string(key) +
                   "\": " + written.error);
    return false;
}

engine::Value FlashCookies::data(std::string_view key) {
    const State& s = state();
    if (!s.store) return engine::Value::object();
    const engine::Value* found = s.store->data().find(key);
    return found ? *found : engine::Value(nullptr);
}

bool FlashCookies::isObjectRegistered() { return state().store != nullptr; }

void FlashCookies::clear() {
    if (const auto& store = state().store) store->clear();
}

std::int32_t FlashCookies::size() {
    const State& s = state();
    if (!s.store) return -1;
    return static_cast<std::int32_t>(
        std::min<std::size_t>(s.store->size(), static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())));
}

void FlashCookies::reset() { state() = State{}; }

}  // namespace vortalis
