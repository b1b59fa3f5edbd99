#include "engine/events/EventDispatcher.h"

#include <algorithm>

namespace engine {

namespace {
// One run-wide sequence orders every registration and every removal, so a dispatch can tell
// what was registered (and what still was) when it began, across nested dispatches.
std::uint64_t s_sequence = 1;
}  // namespace

Event::Event(std::string type, bool bubbles, Value data) : _type(std::move(type)), _bubbles(bubbles), _data(std::move(data)) {}

struct EventDispatcher::Record {
    ListenerId id = 0;
    ListenerKey key;
    bool keyed = false;
    bool removed = false;
    std::uint64_t removedAt = 0;
    EventListener listener;
};

// Records live on the heap and are erased only when no dispatch of this dispatcher runs, so
// the listener being called is never moved or destroyed under its own feet.
struct EventDispatcher::TypeList {
    std::vector<std::unique_ptr<Record>> records;
};

struct EventDispatcher::Table {
    std::unordered_map<std::string, TypeList, TransparentHash, std::equal_to<>> types;
    int dispatchDepth = 0;
    bool dead = false;  // the dispatcher was destroyed while a dispatch still ran
    bool needsCompaction = false;
    bool callsRemoved = false;

    void compactIfIdle() {
        if (dispatchDepth > 0 || !needsCompaction) return;
        needsCompaction = false;
        for (auto it = types.begin(); it != types.end();) {
            auto& records = it->second.records;
            std::erase_if(records, [](const std::unique_ptr<Record>& r) { return r->removed; });
            it = records.empty() ? types.erase(it) : std::next(it);
        }
    }
};

EventDispatcher::~EventDispatcher() {
    if (_table) _table->dead = true;
}

EventDispatcher::Table& EventDispatcher::table() {
    if (!_table) _table = std::make_shared<Table>();
    return *_table;
}

ListenerId EventDispatcher::addRecord(std::string_view type, const ListenerKey* key, EventListener listener) {
    Table& t = table();
    auto it = t.types.find(type);
    if (it == t.types.end()) it = t.types.try_emplace(std::string(type)).first;
    auto& records = it->second.records;
    if (key) {
        for (const auto& r : records) {
            if (r->keyed && !r->removed && r->key == *key) return r->id;
        }
    }
    auto record = std::make_unique<Record>();
    record->id = s_sequence++;
    if (key) {
        record->key = *key;
        record->keyed = true;
    }
    record->listener = std::move(listener);
    records.push_back(std::move(record));
    return records.back()->id;
}

void EventDispatcher::markRemoved(Table& t, Record& record) {
    record.removed = true;
    record.removedAt = s_sequence++;
    t.needsCompaction = true;
}

bool EventDispatcher::removeEventListener(ListenerId id) {
    if (!_table || id == 0) return false;
    for (auto& [type, list] : _table->types) {
        for (auto& r : list.records) {
            if (r->id == id && !r->removed) {
                markRemoved(*_table, *r);
                _table->compactIfIdle();
                return true;
            }
        }
    }
    return false;
}

bool EventDispatcher::removeEventListener(std::string_view type, const ListenerKey& key) {
    if (!_table) return false;
    auto it = _table->types.find(type);
    if (it == _table->types.end()) return false;
    for (auto& r : it->second.records) {
        if (r->keyed && !r->removed && r->key == key) {
            markRemoved(*_table, *r);
            _table->compactIfIdle();
            return true;
        }
    }
    return false;
}

std::size_t EventDispatcher::removeEventListenersOf(const void* owner) {
    if (!_table) return 0;
    std::size_t count = 0;
    for (auto& [type, list] : _table->types) {
        for (auto& r : list.records) {
            if (r->keyed && !r->removed && r->key.owner == owner) {
                markRemoved(*_table, *r);
                ++count;
            }
        }
    }
    _table->compactIfIdle();
    return count;
}

void EventDispatcher::removeEventListeners(std::string_view type) {
    if (!_table) return;
    auto it = _table->types.find(type);
    if (it == _table->types.end()) return;
    for (auto& r : it->second.records) {
        if (!r->removed) markRemoved(*_table, *r);
    }
    _table->compactIfIdle();
}

void EventDispatcher::removeEventListeners() {
    if (!_table) return;
    for (auto& [type, list] : _table->types) {
        for (auto& r : list.records) {
            if (!r->removed) markRemoved(*_table, *r);
        }
    }
    _table->compactIfIdle();
}

bool EventDispatcher::hasEventListener(std::string_view type) const {
    if (!_table) return false;
    auto it = _table->types.find(type);
    if (it == _table->types.end()) return false;
    return std::any_of(it->second.records.begin(), it->second.records.end(),
                       [](const std::unique_ptr<Record>& r) { return !r->removed; });
}

bool EventDispatcher::hasEventListener(std::string_view type, const ListenerKey& key) const {
    if (!_table) return false;
    auto it = _table->types.find(type);
    if (it == _table->types.end()) return false;
    return std::any_of(it->second.records.begin(), it->second.records.end(),
                       [&](const std::unique_ptr<Record>& r) { return r->keyed && !r->removed && r->key == key; });
}

bool EventDispatcher::hasEventListener(ListenerId id) const {
    if (!_table || id == 0) return false;
    for (const auto& [type, list] : _table->types) {
        for (const auto& r : list.records) {
            if (r->id == id) return !r->removed;
        }
    }
    return false;
}

void EventDispatcher::setCallsListenersRemovedDuringDispatch(bool calls) { table().callsRemoved = calls; }

bool EventDispatcher::callsListenersRemovedDuringDispatch() const noexcept { return _table && _table->callsRemoved; }

void EventDispatcher::invokeListeners(Event& event) {
    if (!_table) return;
    // Held for the whole dispatch: a listener may destroy this dispatcher.
    std::shared_ptr<Table> table = _table;
    auto it = table->types.find(event.type());
    if (it == table->types.end()) return;
    TypeList& list = it->second;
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
    Event event{std::string(type), bubbles, std::move(data)};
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
