#pragma once

#include <optional>

#include "Storage.h"
#include "engine/net/FrameCodec.h"

namespace vortalis::server {

// The account a "Login" {email, password digest} or "LoginExternal" {service, serviceid} proves,
// or the result code that refuses it. Every role that signs a client in asks here, so each
// vouches for an account exactly as the master server does.
struct SignInCheck {
    std::optional<Account> account;
    int result = 0;
    // Set when the proof was wrong, for the log (never the secret itself).
    std::string failure;
};
SignInCheck checkSignIn(IStorage& storage, const engine::net::ServerMessage& message);

// Whether a text is the protocol's password digest: 32 lower-case hex digits.
bool isPasswordDigest(const std::string& digest);

// A request's text argument; empty when it is missing or no text.
std::string textArgument(const engine::Value& args, std::string_view key);

}  // namespace vortalis::server
