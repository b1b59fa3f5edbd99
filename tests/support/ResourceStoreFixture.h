#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Value.h"
#include "engine/events/EventDispatcher.h"
#include "socialTemplate/resources/components/ResourceItem.h"
#include "socialTemplate/resources/dataBank/IResourceServerLink.h"
#include "socialTemplate/resources/dataBank/ITrackingService.h"
#include "socialTemplate/resources/dataBank/ResourceManager.h"
#include "socialTemplate/resources/events/DataEventsReporter.h"
#include "socialTemplate/resources/events/InterfaceEvent.h"
#include "socialTemplate/resources/events/ResourceEvent.h"
#include "socialTemplate/resources/events/UpdateResourceInterfaceEvent.h"
#include "socialTemplate/stateMachine/interfaces/IStateMachineRetriever.h"

namespace vortalis::test {

inline std::string signedNumber(double value) {
    auto text = engine::Value(value).toText();
    return value >= 0 ? "+" + text : text;
}

// Stands in for the global bus: records every event dispatched on it, in order, as a short
// line, then delivers it to its listeners.
//   "shards_UPDATE +2"                               a type's display update (its change)
//   "REWARDS_ADDED shards|sword"                     an interface event and its parameter
//   "RESOURCE_AMOUNT_CHANGED {shards +2 =12} ..."    reports: uid (or type id), change, amount
class RecordingDispatcher : public engine::EventDispatcher {
public:
    void dispatchEvent(engine::Event& event) override {
        journal.push_back(describe(event));
        engine::EventDispatcher::dispatchEvent(event);
    }

    static std::string describe(const engine::Event& event) {
        if (auto* update = dynamic_cast<const UpdateResourceInterfaceEvent*>(&event))
            return update->type() + " " + signedNumber(update->value);
        if (auto* interfaceEvent = dynamic_cast<const InterfaceEvent*>(&event))
            return interfaceEvent->type() + " " + interfaceEvent->parameter;
        if (auto* resource = dynamic_cast<const ResourceEvent*>(&event)) {
            std::string line = resource->type();
            for (const auto& entry : resource->reports)
                line += " {" + entry.resourceUid.value_or(entry.resourceTypeId) + " " + signedNumber(entry.amount) +
                        " =" + std::to_string(entry.currentAmount) + "}";
            return line;
        }
        return event.type();
    }

    std::vector<std::string> journal;
};

// The analytics double: "additem shards 10", "purchase itemid=sword amount=3", "revenue purchase 10".
class RecordingTracking : public ITrackingService {
public:
    void trackEvent(std::string_view eventName, const std::vector<Subtype>& subtypes,
                    std::optional<double> value) override {
        std::string line(eventName);
        if (subtypes.size() == 1 && subtypes.front().first == "itemid" && value) {
            line += " " + subtypes.front().second + " " + engine::Value(*value).toText();
        } else {
            for (const auto& [name, text] : subtypes) line += " " + name + "=" + text;
            if (value) line += " value=" + engine::Value(*value).toText();
        }
        lines.push_back(line);
    }
    void trackAdjustFakeRevenue(std::string_view eventName, double revenue) override {
        lines.push_back("revenue " + std::string(eventName) + " " + engine::Value(revenue).toText());
    }

    std::vector<std::string> lines;
};

// The master server as the store and the flows see it: requests are recorded as lines
// ("BuyItem sword 3", "CraftItem sword", "ExchangeItem scroll 1 default") and each "BuyItem"
// waits until the test answers it.
class RecordingServerLink : public IResourceServerLink {
public:
    struct PendingReply {
        ReplyHandler onSuccess;
        ReplyHandler onFail;
    };

    void buyItem(std::string_view typeId, std::int32_t amount, ReplyHandler onSuccess, ReplyHandler onFail) override {
        requests.push_back("BuyItem " + std::string(typeId) + " " + std::to_string(amount));
        pending.push_back({std::move(onSuccess), std::move(onFail)});
    }
    void craftItem(std::string_view typeId) override { requests.push_back("CraftItem " + std::string(typeId)); }
    void exchangeItem(std::string_view typeId, std::int32_t amount, std::string_view to) override {
        requests.push_back("ExchangeItem " + std::string(typeId) + " " + std::to_string(amount) + " " +
                           std::string(to));
    }

    // Answers the oldest waiting "BuyItem".
    void succeed(const engine::Value& arguments = engine::Value::object()) { takeOldest().onSuccess(arguments); }
    void failWith(const engine::Value& arguments) { takeOldest().onFail(arguments); }

    std::vector<std::string> requests;
    std::vector<PendingReply> pending;

private:
    PendingReply takeOldest() {
        auto reply = std::move(pending.front());
        pending.erase(pending.begin());
        return reply;
    }
};

// State machines seen through their variables only, for the store's variable entries.
class FakeMachines : public IStateMachineRetriever {
public:
    class Machine : public IStateMachineVariables {
    public:
        explicit Machine(std::string uid) : _uid(std::move(uid)) {}
        const std::string& uid() const override { return _uid; }
        engine::Value getData(std::string_view name, const engine::Value& defaultValue) const override {
            const auto* held = data.find(name);
            return held ? *held : defaultValue;
        }
        void setData(std::string_view name, engine::Value value) override { data.set(std::string(name), value); }

        engine::Value data = engine::Value::object();

    private:
        std::string _uid;
    };

    std::shared_ptr<Machine> add(std::string uid) {
        machines.push_back(std::make_shared<Machine>(std::move(uid)));
        return machines.back();
    }
    std::shared_ptr<StateMachine> getStateMachineByUid(std::string_view) const override { return nullptr; }
    std::shared_ptr<IStateMachineVariables> getStateMachineVariablesByUid(std::string_view uid) const override {
        for (const auto& machine : machines)
            if (machine->uid() == uid) return machine;
        return nullptr;
    }

    std::vector<std::shared_ptr<Machine>> machines;
};

// A store on a recording dispatcher with analytics, wired as the start-up wires it, with the
// descriptions given as JSON text.
class StoreFixture {
public:
    explicit StoreFixture(std::string_view descriptions = "[]")
        : reporter(std::make_shared<DataEventsReporter>(&bus)),
          tracking(std::make_shared<RecordingTracking>()),
          serverLink(std::make_shared<RecordingServerLink>()),
          store(std::make_unique<ResourceManager>(reporter)) {
        store->eventDispatcher(&bus);
        store->tracking(tracking);
        store->serverLink(serverLink);
        store->initWithData(descriptions);
    }

    // Forgets what was recorded so far, so a test sees only the events of the step it checks.
    void clearRecords() {
        bus.journal.clear();
        tracking->lines.clear();
        serverLink->requests.clear();
    }

    // Sets the player's amount of a collectible type, unclamped, and forgets the records.
    void hold(std::string_view typeId, std::int32_t amount) {
        auto counter = store->getResourceItemByTypeId(typeId);
        store->addResourceItem(counter, amount - counter->value(), true);
        clearRecords();
    }
    std::int32_t count(std::string_view typeId) const { return store->getResourceCountByTypeId(typeId); }

    RecordingDispatcher bus;
    std::shared_ptr<DataEventsReporter> reporter;
    std::shared_ptr<RecordingTracking> tracking;
    std::shared_ptr<RecordingServerLink> serverLink;
    std::unique_ptr<ResourceManager> store;
};

// A value list built from its data form, e.g. R"([{"typeId": "shards", "value": 30}])".
inline TypeValueList valueList(std::string_view json) { return TypeValueList(engine::Json::parse(json).value); }

}  // namespace vortalis::test
