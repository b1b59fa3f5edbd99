/*
 * Turns a sign-in request into the account it proves or a result code that refuses it. The
 * request's fields are read through textArgument, so a missing or non-text one comes out empty,
 * and an empty identifier is refused before storage is asked. On success the result keeps its
 * default 0 and the account is set.
 */
#include "SignInCheck.h"

#include "Connection.h"
#include "Credentials.h"

namespace vortalis::server {

std::string textArgument(const engine::Value& args, std::string_view key) {
    const engine::Value* value = args.find(key);
    return value && value->isString() ? value->string() : std::string();
}

bool isPasswordDigest(const std::string& digest) {
    // Upper-case digits fail too: "AB" repeated 16 times has the right length but is refused.
    return digest.size() == 32 && digest.find_first_not_of("0123456789abcdef") == std::string::npos;
}

SignInCheck checkSignIn(IStorage& storage, const engine::net::ServerMessage& message) {
    SignInCheck check;
    if (message.function == "Login") {
        const std::string email = textArgument(message.args, "email");
        const std::string digest = textArgument(message.args, "password");
        const auto account = email.empty() ? std::nullopt : storage.accountByEmail(email);
        if (!account) {
            check.result = ResultCode::USER_NOTFOUND;
        } else if (!isPasswordDigest(digest) || !verifyPasswordDigest(digest, account->passwordHash)) {
            // A malformed digest is refused like a wrong one, so verifyPasswordDigest is called
            // just for well-formed ones.
            check.result = ResultCode::WRONGPASSWORD;
            check.failure = "wrong password for account " + std::to_string(account->uid);
        } else {
            check.account = account;
        }
    } else if (message.function == "LoginExternal") {
        const std::string service = textArgument(message.args, "service");
        const std::string serviceId = textArgument(message.args, "serviceid");
        check.account = service.empty() || serviceId.empty() ? std::nullopt : storage.accountByServiceKey(serviceKey(service, serviceId));
        if (!check.account) check.result = ResultCode::USER_NOTFOUND;
    } else {
        check.result = ResultCode::USER_INVALID;
    }
    return check;
}

}  // namespace vortalis::server
