#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"

namespace vortalis {

// The indented multi-line text of nested loose values that log lines embed (server requests
// and replies, command arguments, PvP records). Each argument prints as its index, ": " and its
// structure: containers open with " (Array) [ " or " (Object) { " on a line of their own, items
// and keys indented by four blanks; scalars print "text (type)"; every structure ends with a
// line break.
//
// Log lines must never carry credentials, so the value under a secret key (isSecretKey) prints
// as "***", whatever it holds. A container met again inside itself prints as
// "[circular reference]" instead of recursing forever.
class ObjectTracer {
public:
    ObjectTracer() = delete;

    static constexpr std::string_view REDACTED = "***";

    template <class... Values>
    static std::string toStringObject(const Values&... values) {
        return argumentsText(std::vector<engine::Value>{engine::Value(values)...});
    }

    // Writes the text of all arguments as one list to the debug output.
    template <class... Values>
    static void traceObject(const Values&... values) {
        traceText(argumentsText({engine::Value::array(std::vector<engine::Value>{engine::Value(values)...})}));
    }

    // Whether a key's value is a credential that no log may show. The name is compared in lower
    // case with the separators '_', '-', '.' and blanks removed. It is secret when it
    //  - contains "password", "passwd", "passphrase", "secret", "token", "credential",
    //    "signature", "receipt", or a key word that only credentials use: "apikey", "privatekey",
    //    "accesskey", "sessionkey", "authkey", "remotekey", "encryptionkey", "cipherkey";
    //  - ends in "pass" or "pwd" ("pass", "guestPass");
    //  - is "auth", "authorization", "cookie", "sig" or "serviceid" (the social-network id
    //    that signs an account in).
    // A bare "key" and names such as "nameKey" stay readable: the game data and the server's
    // pushes use them for type ids and text keys. "passive" stays readable too.
    static bool isSecretKey(std::string_view key);

    // A deep copy of value with every value under a secret key replaced by "***", for callers
    // that log loose data in another form (JSON text); functions and natives are shared.
    static engine::Value redactSecrets(const engine::Value& value);

private:
    static std::string argumentsText(const std::vector<engine::Value>& values);
    static void traceText(const std::string& text);
};

}  // namespace vortalis
