/*
 * Bundles several amount changes into one bus event, so that a listener can handle them together.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/events/Event.h"
#include "socialTemplate/resources/events/ResourceEventEntry.h"

namespace vortalis {

// A batch of amount-change reports, in the order the changes happened.
class ResourceEvent : public engine::Event {
public:
    static constexpr std::string_view RESOURCE_AMOUNT_CHANGED = "RESOURCE_AMOUNT_CHANGED";
    // GameActionDispatcher does not listen for this type, only for the other one.
    static constexpr std::string_view EXISTING_RESOURCE_STORED = "EXISTING_RESOURCE_STORED";

    ResourceEvent(std::string_view type, std::vector<ResourceEventEntry> reports, bool bubbles = false)
        : engine::Event(type, bubbles), reports(std::move(reports)) {}

    // Copies by the concrete type, so the reports go along.
    std::unique_ptr<engine::Event> clone() const override { return std::make_unique<ResourceEvent>(*this); }

    std::vector<ResourceEventEntry> reports;
};

}  // namespace vortalis
