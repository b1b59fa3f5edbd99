#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "tracking/TrackingOutbox.h"

namespace vortalis {

// The client of the event-collection service: every event is one JSON document POSTed to
// <endpoint>/collect/api/<environment key>/, one at a time in the order tracked. A document the
// service cannot be reached for (not up yet, as when the game starts its own server, or gone a
// while) waits and is sent again later, in order, in a bounded queue (see TrackingOutbox).
class TrackingDeltaDNA {
public:
    struct Param {
        std::optional<std::string> name;
        engine::Value value;
    };

    // `retryClock` times the sending again of documents the service did not take; without one
    // they go again with the next tracked event.
    TrackingDeltaDNA(bool isLive, std::int32_t userId, std::weak_ptr<engine::Juggler> retryClock = {});

    void track(std::string_view eventName, const Param& param1 = {}, const Param& param2 = {},
               const Param& param3 = {}, const Param& param4 = {});
    // recvdObj: {"name", "amount"}; spentObj: {"realCurrencyType", "realCurrencyAmount"}; either
    // may be undefined or null.
    void trackPurchase(std::string_view transactionName, std::string_view transactionID,
                       std::string_view transactorID, std::string_view productID,
                       std::string_view transactionReceipt, const engine::Value& recvdObj = {},
                       const engine::Value& spentObj = {});

    // "IOS", "ANDROID" or "WEB"; also sets the transaction-server name.
    static std::string GetOS();
    // "PC" on "WEB"; otherwise "TABLET" from a diagonal of 7 inches, else "MOBILE_PHONE".
    static std::string GetDeviceType();
    // Screen width over height, as the shortest decimal text.
    static std::string GetDeviceRatio();
    static const std::string& transactionServer() noexcept { return _transactionServer; }

    // The screen the device questions are answered for; the display start-up reports it.
    static void setScreen(double widthPixels, double heightPixels, double dotsPerInch);

    const std::string& requestAddress() const noexcept { return _requestAddress; }
    const std::string& userId() const noexcept { return _userId; }
    const std::string& sessionId() const noexcept { return _sessionId; }
    const std::string& platform() const noexcept { return _platform; }
    // Documents not yet taken by the service.
    std::size_t waitingDocuments() const noexcept { return _outbox ? _outbox->waiting() : 0; }

private:
    void send(const engine::Value& document);

    std::string _environmentKey;
    std::string _requestAddress;
    std::string _userId;
    std::string _sessionId;
    std::string _platform;
    std::shared_ptr<TrackingOutbox> _outbox;  // none without an endpoint

    static inline std::string _transactionServer;
    static inline double _screenWidth = 1024;
    static inline double _screenHeight = 768;
    static inline double _screenDpi = 96;
};

}  // namespace vortalis
