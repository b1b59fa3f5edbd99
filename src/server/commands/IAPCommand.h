#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/net/IHttpClient.h"

namespace vortalis {

// Sends one store receipt to the payment server ("verifyreceipt" after the payment address,
// POSTed as JSON) and tells its caller whether the server took it. Taking it credits nothing:
// the credit comes later as the master server's purchase push.
//
// Body: {"userid": the signed-in user's id (null when none), "platform": "google" or "apple",
// "productId", "receipt"}; for "google" the receipt is {"data": the purchase data, "signature"},
// for any other platform the receipt text itself. The order id and the reward amount are not
// sent; they and the rest go to the analytics record the caller reads inside its callback.
//
// Exactly one callback runs per execution, later: onSuccess with the parsed answer (any JSON at
// all) or onFail with {"result": -3} (an answer that is no JSON) or {"result": -3, "message":
// the transport's error id or HTTP status} (no answer, or an error status). After it the
// command is cleaned: the callbacks and the analytics record are gone. Neither the receipt nor
// the signature is ever logged.
class IAPCommand : public std::enable_shared_from_this<IAPCommand> {
public:
    static constexpr std::string_view VERIFY_PATH = "verifyreceipt";
    static constexpr int ERROR_SERVER_INCORRECT_RESPONSE = -3;

    using Callback = std::function<void(const engine::Value& data, IAPCommand& command)>;

    IAPCommand(std::string platform = "", std::string receipt = "", std::string signature = "", std::string productId = "",
               std::string orderId = "", std::int32_t itemAmt = 0);
    ~IAPCommand();

    void execute(Callback onSuccess = {}, Callback onFail = {});
    void notifySuccess(const engine::Value& data);
    void notifyFail(const engine::Value& data);
    void clean();
    // None: the command has no server argument object.
    engine::Value args() const { return engine::Value(); }

    // Filled by execute; released once the callback has returned.
    const engine::Value& analyticsData() const { return _analyticsData; }
    // The request body as sent (tests).
    static engine::Value requestBody(std::string_view platform, std::string_view receipt, std::string_view signature,
                                     std::string_view productId);

private:
    void finish(const engine::Value& data, bool success);

    std::string _platform, _receipt, _signature, _productId, _orderId;
    std::int32_t _itemAmt = 0;
    Callback _onSuccess, _onFail;
    engine::Value _analyticsData;
    engine::HttpRequestId _request = 0;
};

}  // namespace vortalis
