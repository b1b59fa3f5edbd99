#pragma once

#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// How a store controller reports back to the payments manager.
class IPaymentsReport {
public:
    virtual ~IPaymentsReport() = default;
    // A purchase failed or was cancelled; status and delay describe the case.
    virtual void transactionFail(std::string_view status, int hDelay = -1) = 0;
    // The payment server took a receipt; nothing is credited by it.
    virtual void transactionSuccess(std::string_view status, std::string_view offerId, int hDelay = -1) = 0;
    // The store said billing is (not) supported on this device.
    virtual void billingNotSupported(bool notSupported) = 0;
};

// One platform store: the phone stores or the game portal's page. It only buys; the credit of a
// purchase comes with the master server's purchase push, never from the controller.
class IPaymentsController {
public:
    virtual ~IPaymentsController() = default;
    // Starts the store link and loads the product details.
    virtual void init() = 0;
    // rewardAmount: the count of the pack's first reward.
    virtual void buyProduct(const std::string& productId, int rewardAmount) = 0;
    // {"offerPrice", "offerDescription"} once the store has reported the product; else undefined.
    virtual engine::Value getProductData(const std::string& productId) const = 0;
    virtual void refreshPaymentsData() = 0;
};

}  // namespace vortalis
