/*
 * Turns changes of owned amounts into events on the dispatcher. The added and removed methods
 * build an entry and hand it to report(), which drops it, queues it or sends it at once. The
 * stored method goes round that path and dispatches directly.
 */
#include "socialTemplate/resources/events/DataEventsReporter.h"

#include <string>
#include <utility>

#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/events/ResourceEvent.h"

namespace vortalis {

namespace {
// Turns a size of 5 into -5; negating in 64 bits avoids signed overflow for the smallest 32-bit
// value.
std::int32_t negated(std::int32_t change) { return static_cast<std::int32_t>(-static_cast<std::int64_t>(change)); }
}  // namespace

DataEventsReporter::DataEventsReporter(engine::EventDispatcher* dispatcher) : _dispatcher(dispatcher) {}

void DataEventsReporter::resourceAdded(const ResourceItem& item, std::int32_t change, std::int32_t currentAmount) {
    report({item.uid(), item.typeId(), change, currentAmount});
}

void DataEventsReporter::resourceAddedByType(std::string_view typeId, std::int32_t change,
                                             std::int32_t currentAmount) {
    // An entry without a uid stands for a change of the type's amount, not of one item.
    report({std::nullopt, std::string(typeId), change, currentAmount});
}

void DataEventsReporter::resourceRemoved(const ResourceItem& item, std::int32_t change, std::int32_t currentAmount) {
    report({item.uid(), item.typeId(), negated(change), currentAmount});
}

void DataEventsReporter::resourceRemovedByType(std::string_view typeId, std::int32_t change,
                                               std::int32_t currentAmount) {
    report({std::nullopt, std::string(typeId), negated(change), currentAmount});
}

void DataEventsReporter::resourceStored(std::string_view typeId, std::int32_t change, std::int32_t currentAmount) {
    // Skips report(), so both of its checks are repeated here; storing 3 goes out as a change of
    // -3.
    if (!_enabled || !_dispatcher) return;
    ResourceEvent event(ResourceEvent::EXISTING_RESOURCE_STORED,
                        {{std::nullopt, std::string(typeId), negated(change), currentAmount}});
    _dispatcher->dispatchEvent(event);
}

void DataEventsReporter::queueReports(bool on) {
    if (on == _queueReports) return;
    _queueReports = on;
    if (on) {
        _pendingBatch.emplace();
        return;
    }
    // Entries gathered before reporting was disabled still go out here, since that flag is tested
    // on arrival in report().
    if (!_pendingBatch || _pendingBatch->empty()) return;
    // Taken out before the dispatch: a listener may report again, and those reports go out on
    // their own now that batching is off.
    ResourceEvent event(ResourceEvent::RESOURCE_AMOUNT_CHANGED, std::move(*_pendingBatch));
    _pendingBatch.reset();
    if (_dispatcher) _dispatcher->dispatchEvent(event);
}

void DataEventsReporter::report(ResourceEventEntry entry) {
    if (!_enabled) return;
    if (_queueReports) {
        // The batch exists whenever the flag is on: queueReports(true) creates it, and it is reset
        // only after the flag is off.
        _pendingBatch->push_back(std::move(entry));
        return;
    }
    if (!_dispatcher) return;
    ResourceEvent event(ResourceEvent::RESOURCE_AMOUNT_CHANGED, {std::move(entry)});
    _dispatcher->dispatchEvent(event);
}

}  // namespace vortalis
