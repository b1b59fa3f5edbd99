#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "socialTemplate/resources/events/ResourceEventEntry.h"

namespace engine {
class EventDispatcher;
}

namespace vortalis {

class ResourceItem;

// Turns every change of an owned amount into a ResourceEventEntry on "RESOURCE_AMOUNT_CHANGED",
// one event per change, or one event for a whole batch while queueReports is on. Code that
// rebuilds data in bulk switches it off through enabled; reports made meanwhile are lost.
class DataEventsReporter {
public:
    // The dispatcher is the global bus, which lives for the whole run.
    explicit DataEventsReporter(engine::EventDispatcher* dispatcher);

    // The change is the size of the addition or removal; a removal is reported negated.
    void resourceAdded(const ResourceItem& item, std::int32_t change, std::int32_t currentAmount);
    void resourceAddedByType(std::string_view typeId, std::int32_t change, std::int32_t currentAmount);
    void resourceRemoved(const ResourceItem& item, std::int32_t change, std::int32_t currentAmount);
    void resourceRemovedByType(std::string_view typeId, std::int32_t change, std::int32_t currentAmount);
    // Sent at once as "EXISTING_RESOURCE_STORED", never batched.
    void resourceStored(std::string_view typeId, std::int32_t change, std::int32_t currentAmount);

    bool enabled() const noexcept { return _enabled; }
    void enabled(bool on) noexcept { _enabled = on; }

    // Batches do not nest: switching on while on changes nothing, and the first switch-off
    // sends what was gathered. An empty batch is never sent.
    bool queueReports() const noexcept { return _queueReports; }
    void queueReports(bool on);

private:
    void report(ResourceEventEntry entry);

    engine::EventDispatcher* _dispatcher;
    bool _enabled = true;
    bool _queueReports = false;
    std::optional<std::vector<ResourceEventEntry>> _pendingBatch;
};

}  // namespace vortalis
