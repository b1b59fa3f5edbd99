#pragma once

#include <functional>
#include <memory>

#include "engine/core/Value.h"

namespace vortalis {

class ResourceDescription;

// The real-money purchase of the store and payments subsystem.
class IBillingService {
public:
    using SuccessHandler = std::function<void(const std::shared_ptr<ResourceDescription>& description)>;
    // {"result": -1 a transaction already runs, -2 cancelled, 0 payment failed or cancelled}
    using FailHandler = std::function<void(const engine::Value& result)>;

    virtual ~IBillingService() = default;
    virtual void startBillingTransaction(const std::shared_ptr<ResourceDescription>& description,
                                         SuccessHandler onSuccess, FailHandler onFail) = 0;
};

}  // namespace vortalis
