#include "engine/events/Event.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <unordered_set>

namespace engine {

namespace {

struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

struct SharedNames {
    std::mutex lock;
    // Node-based: a name's copy never moves when the set grows.
    std::unordered_set<std::string, NameHash, std::equal_to<>> names;
};

// Never destroyed: events are still made by other statics' clean-up at exit.
SharedNames& sharedNames() {
    static auto* names = new SharedNames();
    return *names;
}

const std::string* lookUp(std::string_view name) {
    SharedNames& table = sharedNames();
    std::lock_guard<std::mutex> held(table.lock);
    if (auto found = table.names.find(name); found != table.names.end()) return &*found;
    if (table.names.size() >= EventType::MOST_SHARED) return nullptr;
    return &*table.names.emplace(name).first;
}

// Names nearly always come from the same few constants, so each thread remembers where it last
// saw a name's characters; the content is compared all the same, since a spot that held one
// name may hold another later.
struct RecentName {
    const char* characters = nullptr;
    std::size_t size = 0;
    const std::string* shared = nullptr;
};
constexpr std::size_t RECENT = 64;

}  // namespace

const std::string* EventType::shared(std::string_view name) {
    thread_local std::array<RecentName, RECENT> recent{};
    const auto spot = reinterpret_cast<std::uintptr_t>(name.data());
    RecentName& slot = recent[((spot >> 3) ^ (spot >> 9) ^ name.size()) % RECENT];
    if (slot.shared && slot.characters == name.data() && slot.size == name.size() &&
        (name.empty() || std::memcmp(slot.shared->data(), name.data(), name.size()) == 0))
        return slot.shared;
    const std::string* found = lookUp(name);
    if (found) slot = {name.data(), name.size(), found};
    return found;
}

Event::Event(std::string_view type, bool bubbles, Value data) : _bubbles(bubbles), _data(std::move(data)) {
    // A name a string holds without allocating is not worth a shared copy, and so never costs
    // an allocation, not even at its first event.
    if (type.size() > std::string().capacity()) _sharedType = EventType::shared(type);
    if (!_sharedType) _ownType.assign(type);
}

}  // namespace engine
