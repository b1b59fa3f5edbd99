#pragma once

#include <string>

namespace vortalis::server {

// How the server keeps what proves an account. A password reaches it only as the client's MD5
// digest in hex; that digest is the secret, so it is stored as a salted scrypt hash of it
// ("scrypt$N$r$p$salt$hash", hex), never as sent.
std::string hashPasswordDigest(const std::string& digest);
bool verifyPasswordDigest(const std::string& digest, const std::string& stored);

// The lookup key of an external sign-in (service and its id): a SHA-256 digest, so a leaked
// database holds no guest credential.
std::string serviceKey(const std::string& service, const std::string& serviceId);

// A fresh guest credential: 128 random bits as hex.
std::string newGuestCredential();

// A fresh one-time seat ticket of a game room: 128 random bits as hex.
std::string newSeatTicket();

// A fresh identity of a result a master holds: 128 random bits as hex.
std::string newTakeId();

// What proves a link between server processes knows their shared secret: HMAC-SHA256 of the
// challenge the other side drew, in hex. The secret itself never travels.
std::string linkProof(const std::string& secret, const std::string& challenge);

// Whether a secret a peer sent equals the one kept, in a time that does not depend on where
// they differ.
bool sameSecret(const std::string& sent, const std::string& kept);

}  // namespace vortalis::server
