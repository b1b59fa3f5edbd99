#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

#include "engine/animation/RecyclingAllocator.h"

namespace engine {

namespace {
// One run-wide sequence orders every registration and every removal, so a dispatch can tell
// what was registered (and what still was) when it began, across nested dispatches.
std::uint64_t s_sequence = 1;
}  // namespace

struct EventDispatcher::Record {
    ListenerId id = 0;
    ListenerKey key;
    bool keyed = false;
    bool removed = false;
    std::uint64_t removedAt = 0;
    EventListener listener;
};

// Records live on the heap and are erased only when no dispatch of this dispatcher runs, so
// the listener being called is never moved or destroyed under its own feet. Their memory, and
// the tables', is recycled: every gem a board destroys gets a listener of its own.
struct EventDispatcher::RecordDeleter {
    void operator()(Record* record) const noexcept {
        std::destroy_at(record);
        RecyclingAllocator<Record>().deallocate(record, 1);
    }
};

namespace {

template <class Record, class Deleter>
std::unique_ptr<Record, Deleter> makeRecord() {
    Record* memory = RecyclingAllocator<Record>().allocate(1);
    try {
        return std::unique_ptr<Record, Deleter>(std::construct_at(memory));
    } catch (...) {
        RecyclingAllocator<Record>().deallocate(memory, 1);
        throw;
    }
}

}  // namespace

struct EventDispatcher::TypeList {
    std::vector<std::unique_ptr<Record, RecordDeleter>> records;
    // Holds a record marked removed and not yet erased: a compaction visits only such lists.
    bool hasRemoved = false;
};

struct EventDispatcher::Table {
    // Most dispatchers hear a single type (a gem its "complete"): the first type lives here, any
    // other in the map. Both keep their lists in place while a dispatch reads them.
    std::string firstType;
    TypeList first;
    bool hasFirst = false;
    std::unordered_map<std::string, TypeList, TransparentHash, std::equal_to<>> others;
    int dispatchDepth = 0;
    bool dead = false;  // the dispatcher was destroyed while a dispatch still ran
    bool needsCompaction = false;
    bool callsRemoved = false;

    // Where a type's characters were last seen, and its list: types nearly always come from the
    // same few constants (a long event type is the one shared copy of its name), so most finds
    // compare one name instead of hashing it. The name is compared all the same, since a spot
    // that held one type may hold another later.
    struct Recent {
        const char* characters = nullptr;
        std::size_t size = 0;
        const std::string* name = nullptr;
        TypeList* list = nullptr;
    };
    // Each type is found through two spots, the constant its listeners are added with and the
    // characters its events carry: the board's engine dispatcher hears some sixteen types.
    static constexpr std::size_t RECENT = 16;
    std::array<Recent, RECENT> recent{};

    static std::size_t recentSlot(std::string_view type) {
        const auto spot = reinterpret_cast<std::uintptr_t>(type.data());
        return ((spot >> 3) ^ (spot >> 9) ^ type.size()) % RECENT;
    }

    TypeList* find(std::string_view type) {
        Recent& seen = recent[recentSlot(type)];
        if (seen.list && seen.characters == type.data() && seen.size == type.size() &&
            (seen.list != &first || hasFirst) && seen.name->size() == type.size() &&
            (type.empty() || std::memcmp(seen.name->data(), type.data(), type.size()) == 0))
            return seen.list;
        const std::string* name = nullptr;
        TypeList* list = nullptr;
        if (hasFirst && firstType == type) {
            name = &firstType;
            list = &first;
        } else if (!others.empty()) {
            auto it = others.find(type);
            if (it != others.end()) {
                name = &it->first;
                list = &it->second;
            }
        }
        if (list) seen = {type.data(), type.size(), name, list};
        return list;
    }
    const TypeList* find(std::string_view type) const { return const_cast<Table*>(this)->find(type); }
    TypeList& findOrAdd(std::string_view type) {
        if (TypeList* list = find(type)) return *list;
        // The first list is taken again only once compaction emptied it.
        if (!hasFirst) {
            firstType.assign(type);
            hasFirst = true;
            return first;
        }
        return others.try_emplace(std::string(type)).first->second;
    }
    template <class F>
    void forEach(F&& visit) {
        if (hasFirst) visit(first);
        for (auto& [type, list] : others) visit(list);
    }

    void markRemoved(TypeList& list, Record& record) {
        record.removed = true;
        record.removedAt = s_sequence++;
        list.hasRemoved = true;
        needsCompaction = true;
    }

    void compactIfIdle() {
        if (dispatchDepth > 0 || !needsCompaction) return;
        needsCompaction = false;
        // Only the marked lists: the board's engine dispatcher hears many types and cleans up
        // after every gem's and animation's end, which leaves removed records in one or two.
        const auto removed = [](const auto& r) { return r->removed; };
        if (hasFirst && first.hasRemoved) {
            first.hasRemoved = false;
            std::erase_if(first.records, removed);
            hasFirst = !first.records.empty();
        }
        bool erased = false;
        for (auto it = others.begin(); it != others.end();) {
            TypeList& list = it->second;
            if (!list.hasRemoved) {
                ++it;
                continue;
            }
            list.hasRemoved = false;
            std::erase_if(list.records, removed);
            const bool empty = list.records.empty();
            erased = erased || empty;
            it = empty ? others.erase(it) : std::next(it);
        }
        // The recent finds may name an erased list.
        if (erased) recent.fill({});
    }
};

EventDispatcher::~EventDispatcher() {
    if (_table) _table->dead = true;
}

EventDispatcher::Table& EventDispatcher::table() {
    if (!_table) _table = std::allocate_shared<Table>(RecyclingAllocator<Table>());
    return *_table;
}

ListenerId EventDispatcher::addRecord(std::string_view type, const ListenerKey* key, EventListener listener) {
    Table& t = table();
    auto& records = t.findOrAdd(type).records;
    if (key) {
        for (const auto& r : records) {
            if (r->keyed && !r->removed && r->key == *key) return r->id;
        }
    }
    auto record = makeRecord<Record, RecordDeleter>();
    record->id = s_sequence++;
    if (key) {
        record->key = *key;
        record->keyed = true;
    }
    record->listener = std::move(listener);
    records.push_back(std::move(record));
    return records.back()->id;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    if (!_table || id == 0) return false;
    bool found = false;
    _table->forEach([&](TypeList& list) {
        for (auto& r : list.records) {
            if (found) return;
            if (r->id == id && !r->removed) {
                _table->markRemoved(list, *r);
                found = true;
            }
        }
    });
    if (found) _table->compactIfIdle();
    return found;
}

bool EventDispatcher::removeEventListener(std::string_view type, const ListenerKey& key) {
    if (!_table) return false;
    TypeList* list = _table->find(type);
    if (!list) return false;
    for (auto& r : list->records) {
        if (r->keyed && !r->removed && r->key == key) {
            _table->markRemoved(*list, *r);
            _table->compactIfIdle();
            return true;
        }
    }
    return false;
}

std::size_t EventDispatcher::removeEventListenersOf(const void* owner) {
    if (!_table) return 0;
    std::size_t count = 0;
    _table->forEach([&](TypeList& list) {
        for (auto& r : list.records) {
            if (r->keyed && !r->removed && r->key.owner == owner) {
                _table->markRemoved(list, *r);
                ++count;
            }
        }
    });
    _table->compactIfIdle();
    return count;
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    if (!_table) return;
    TypeList* list = _table->find(type);
    if (!list) return;
    for (auto& r : list->records) {
        if (!r->removed) _table->markRemoved(*list, *r);
    }
    _table->compactIfIdle();
}

void EventDispatcher::removeEventListeners() {
    if (!_table) return;
    _table->forEach([&](TypeList& list) {
        for (auto& r : list.records) {
            if (!r->removed) _table->markRemoved(list, *r);
        }
    });
    _table->compactIfIdle();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    if (!_table) return false;
    const TypeList* list = _table->find(type);
    if (!list) return false;
    return std::any_of(list->records.begin(), list->records.end(), [](const auto& r) { return !r->removed; });
}

bool EventDispatcher::hasEventListener(std::string_view type, const ListenerKey& key) const {
    return keyedId(type, key) != 0;
}

ListenerId EventDispatcher::keyedId(std::string_view type, const ListenerKey& key) const {
    if (!_table) return 0;
    const TypeList* list = _table->find(type);
    if (!list) return 0;
    for (const auto& r : list->records)
        if (r->keyed && !r->removed && r->key == key) return r->id;
    return 0;
}

bool EventDispatcher::hasEventListener(ListenerId id) const {
    if (!_table || id == 0) return false;
    std::optional<bool> live;
    _table->forEach([&](TypeList& list) {
        for (const auto& r : list.records) {
            if (!live && r->id == id) live = !r->removed;
        }
    });
    return live.value_or(false);
}

void EventDispatcher::setCallsListenersRemovedDuringDispatch(bool calls) { table().callsRemoved = calls; }

bool EventDispatcher::callsListenersRemovedDuringDispatch() const noexcept { return _table && _table->callsRemoved; }

void EventDispatcher::invokeListeners(Event& event) {
    if (!_table) return;
    // Held for the whole dispatch: a listener may destroy this dispatcher.
    std::shared_ptr<Table> table = _table;
    TypeList* found = table->find(event.type());
    if (!found) return;
    TypeList& list = *found;
    const std::uint64_t began = s_sequence;
    ++table->dispatchDepth;
    struct Leave {
        Table& table;
        ~Leave() {
            --table.dispatchDepth;
            table.compactIfIdle();
        }
    } leave{*table};

    // Indexes stay valid: nothing is erased while the depth is above zero, and records added
    // meanwhile go to the end with later ids.
    for (std::size_t i = 0; i < list.records.size(); ++i) {
        Record& record = *list.records[i];
        if (record.id >= began) break;
        if (record.removed && !(table->callsRemoved && record.removedAt >= began)) continue;
        event._currentTarget = this;
        record.listener(event);
        if (table->dead || event._stopsImmediately) return;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    TargetScope scope(event, this);
    invokeListeners(event);
}

void EventDispatcher::dispatchEventWith(std::string_view type, bool bubbles, Value data) {
    Event event{type, bubbles, std::move(data)};
    dispatchEvent(event);
}

EventDispatcher::TargetScope::TargetScope(Event& event, EventDispatcher* target)
    : _event(event),
      _target(event._target),
      _currentTarget(event._currentTarget),
      _stopsPropagation(event._stopsPropagation),
      _stopsImmediately(event._stopsImmediately),
      _unwindNote(event.type()) {
    event._target = target;
    event._currentTarget = target;
    event._stopsPropagation = false;
    event._stopsImmediately = false;
}

EventDispatcher::TargetScope::~TargetScope() {
    _event._target = _target;
    _event._currentTarget = _currentTarget;
    _event._stopsPropagation = _stopsPropagation;
    _event._stopsImmediately = _stopsImmediately;
}

}  // namespace engine
