/*
 * Posts one store receipt over HTTP and reports the outcome through one of two callbacks.
 * execute() stores the callbacks, fills the analytics record and sends the JSON body; the HTTP
 * handlers then go through notifySuccess() or notifyFail() into finish(), which runs the callback
 * and cleans up. _request holds the id of the request in flight and is 0 when there is none.
 */
#include "server/commands/IAPCommand.h"

#include "config/AppConstants.h"
#include "engine/core/Json.h"
#include "engine/net/Http.h"
#include "server/RemoteUserData.h"
#include "utils/Debug.h"

namespace vortalis {

using engine::Value;

IAPCommand::IAPCommand(std::string platform, std::string receipt, std::string signature, std::string productId,
                       std::string orderId, std::int32_t itemAmt)
    : _platform(std::move(platform)),
      _receipt(std::move(receipt)),
      _signature(std::move(signature)),
      _productId(std::move(productId)),
      _orderId(std::move(orderId)),
      _itemAmt(itemAmt) {}

IAPCommand::~IAPCommand() {
    if (_request) engine::Http::client().cancel(_request);
}

Value IAPCommand::requestBody(std::string_view platform, std::string_view receipt, std::string_view signature,
                              std::string_view productId) {
    // The match is exact: "google" gives the data and signature pair, while "Google" would give
    // the bare receipt and leave the signature out.
    const Value receiptValue = platform == "google"
                                   ? Value::object({{"data", std::string(receipt)}, {"signature", std::string(signature)}})
                                   : Value(std::string(receipt));
    return Value::object({{"userid", RemoteUserData::userId ? Value(*RemoteUserData::userId) : Value(nullptr)},
                          {"platform", std::string(platform)},
                          {"productId", std::string(productId)},
                          {"receipt", receiptValue}});
}

void IAPCommand::execute(Callback onSuccess, Callback onFail) {
    _onSuccess = std::move(onSuccess);
    _onFail = std::move(onFail);
    const std::string address = AppConstants::paymentUrl + std::string(VERIFY_PATH);
    Debug::log("IAPCommand.execute going to: " + address);
    // A missing user id is "" here but null in the request body.
    _analyticsData = Value::object({{"userid", RemoteUserData::userId.value_or("")},
                                    {"platform", _platform},
                                    {"productId", _productId},
                                    {"orderId", _orderId},
                                    {"transactorId", AppConstants::paymentUrl},
                                    {"receipt", _receipt},
                                    {"signature", _signature},
                                    {"rewardAmount", _itemAmt}});
    const Value body = requestBody(_platform, _receipt, _signature, _productId);
    Debug::log("RequestParams: " + body.get("userid").toText() + ", " + _platform + ", " + _productId);

    engine::HttpRequest request;
    request.method = engine::HttpMethod::Post;
    request.url = address;
    request.body = engine::Json::stringify(body);
    request.headers = {{"Content-type", "application/json"}};
    // The handlers hold no ownership, so a shared_ptr must own the command and the caller must
    // keep it until a callback runs; dropping it cancels the request.
    std::weak_ptr<IAPCommand> weak = weak_from_this();
    engine::HttpHandlers handlers;
    handlers.onComplete = [weak](const engine::HttpResponse& response) {
        auto self = weak.lock();
        if (!self) return;
        // The request is over, so clean() must not cancel it.
        self->_request = 0;
        Debug::log("IAPCommand.onRequestResponse(event)");
        const auto parsed = engine::Json::parse(response.body);
        if (!parsed.ok()) return self->notifyFail(Value::object({{"result", ERROR_SERVER_INCORRECT_RESPONSE}}));
        self->notifySuccess(parsed.value);
    };
    handlers.onError = [weak](const engine::HttpError& error) {
        auto self = weak.lock();
        if (!self) return;
        self->_request = 0;
        Debug::log("IAPCommand.onRequestError(event) " + error.message);
        // An HTTP status wins: 500 is reported as 500, while a status of 0 falls back to the
        // number of the error kind.
        const int id = error.status ? error.status : static_cast<int>(error.kind);
        self->notifyFail(Value::object({{"result", ERROR_SERVER_INCORRECT_RESPONSE}, {"message", id}}));
    };
    _request = engine::Http::client().send(std::move(request), std::move(handlers));
}

void IAPCommand::notifySuccess(const Value& data) { finish(data, true); }

void IAPCommand::notifyFail(const Value& data) { finish(data, false); }

void IAPCommand::finish(const Value& data, bool success) {
    // Kept alive through the callback, which may drop the caller's last reference.
    const auto self = weak_from_this().lock();
    // A copy, because the callback may call clean(), which empties the members while the function
    // is still running.
    const Callback callback = success ? _onSuccess : _onFail;
    if (callback) callback(data, *this);
    // Comes last so the callback can still read analyticsData(); an execute() started inside the
    // callback on this same command would be cancelled here.
    clean();
}

// Also works as a silent abort: called before an answer arrives, it drops both callbacks and
// cancels the request, so neither runs.
void IAPCommand::clean() {
    _onSuccess = nullptr;
    _onFail = nullptr;
    if (_request) engine::Http::client().cancel(_request);
    _request = 0;
    _analyticsData = Value();
}

}  // namespace vortalis
