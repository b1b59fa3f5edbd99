#pragma once

#include "engine/net/IHttpClient.h"

namespace vortalis {

// The limits the program's HTTP client runs every request under, from the settings
// "httpConnectTimeoutMs", "httpStallTimeoutMs" and "httpMaxResponseBytes" (AppSettings). A
// missing setting keeps the engine's default; a value that is not a whole number of at least 1
// is logged as an error and keeps the default too, so no setting can turn a limit off.
struct HttpSettings {
    static engine::HttpLimits limits();
};

}  // namespace vortalis
