#pragma once

#include <string>
#include <vector>

#include "platform/IDeviceServices.h"
#include "platform/IGameService.h"
#include "platform/IPaymentsController.h"
#include "platform/IPushService.h"

namespace vortalis::test {

// A phone's device services the test drives: the network type it reports, and a reachability
// change sent by change().
class DeviceServicesDouble : public IDeviceServices {
public:
    bool supported() const override { return isSupported; }
    bool start(ReachabilityHandler onChange) override {
        ++starts;
        handler = std::move(onChange);
        return startSucceeds;
    }
    int networkType() const override {
        ++typeReads;
        return type;
    }
    // The device reports a new network type.
    void change(int newType, bool reachable = true) {
        type = newType;
        if (handler) handler(reachable, newType);
    }

    bool isSupported = true;
    bool startSucceeds = true;
    int type = NETWORK_WIFI;
    int starts = 0;
    mutable int typeReads = 0;
    ReachabilityHandler handler;
};

// A phone's push service: its three tests, what set-up and the tags were given, and the
// handlers to deliver notifications through.
class PushServiceDouble : public IPushService {
public:
    bool supported() const override { return isSupported; }
    bool available() const override { return isAvailable; }
    bool enabled() const override { return isEnabled; }
    void setup(const std::string& appId, const std::string& senderNumber, bool option, Handlers given) override {
        setups.push_back(appId + " " + senderNumber + (option ? " true" : " false"));
        handlers = std::move(given);
    }
    void sendTags(const Tags& given) override { tags = given; }

    bool isSupported = true, isAvailable = true, isEnabled = true;
    std::vector<std::string> setups;
    Tags tags;
    Handlers handlers;
};

// A platform's game service that records each score reported, as "winsLeaderBoard 3".
class GameServiceDouble : public IGameService {
public:
    bool supported() const override { return isSupported; }
    bool signedIn() const override { return isSignedIn; }
    void submitScore(const std::string& leaderboard, std::int32_t value) override {
        scores.push_back(leaderboard + " " + std::to_string(value));
    }

    bool isSupported = true, isSignedIn = true;
    std::vector<std::string> scores;
};

// A store controller that records what it is asked, as "init", "buy pack_shards_small 100".
class StoreControllerDouble : public IPaymentsController {
public:
    void init() override { calls.push_back("init"); }
    void buyProduct(const std::string& productId, int rewardAmount) override {
        calls.push_back("buy " + productId + " " + std::to_string(rewardAmount));
    }
    engine::Value getProductData(const std::string& productId) const override {
        return engine::Value::object({{"offerPrice", "$ 0.99"}, {"offerDescription", productId}});
    }
    void refreshPaymentsData() override { calls.push_back("refresh"); }

    std::vector<std::string> calls;
};

}  // namespace vortalis::test
