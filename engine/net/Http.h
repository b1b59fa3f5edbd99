#pragma once

#include <memory>

#include "engine/net/IHttpClient.h"

namespace engine::Http {

// The client the program uses; a CurlHttpClient reading local paths from the current folder
// until replaced.
IHttpClient& client();
// Replaces it (tests install a ScriptedHttpClient); nullptr restores the default.
void setClient(std::shared_ptr<IHttpClient> client);

}  // namespace engine::Http
