#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// The hosting web page's scripts, for an edition that runs inside a page: functions of the page
// the program calls, and callbacks the page calls back by name. A desktop program has no page.
class IPageScriptBridge {
public:
    using Callback = std::function<void(const std::vector<engine::Value>& args)>;

    virtual ~IPageScriptBridge() = default;
    virtual bool available() const = 0;
    virtual void call(std::string_view function, const std::vector<engine::Value>& args = {}) = 0;
    // A later registration under the same name replaces the earlier one.
    virtual void addCallback(std::string_view name, Callback callback) = 0;
};

}  // namespace vortalis
