#pragma once

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>
#include <string>

#include "engine/crypto/Base64.h"

namespace vortalis::test {

// An RSA key pair made for one test, standing in for a store's signing key: the test's store
// signs its purchase data with it (RSA with SHA-1, as the phone store does), and the payment
// server is given its public half as the store's key. Whoever includes this links OpenSSL.
class StoreSigningKey {
public:
    StoreSigningKey() : _key(EVP_RSA_gen(2048), EVP_PKEY_free) {}

    // base64 of the public key's DER form, as the store hands its key out.
    std::string publicBase64() const {
        unsigned char* der = nullptr;
        const int length = i2d_PUBKEY(_key.get(), &der);
        std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(length));
        OPENSSL_free(der);
        return engine::Base64::encode(bytes);
    }

    // The base64 signature of the data.
    std::string sign(const std::string& data) const {
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        std::size_t length = 0;
        EVP_DigestSignInit(context, nullptr, EVP_sha1(), nullptr, _key.get());
        EVP_DigestSign(context, nullptr, &length, reinterpret_cast<const unsigned char*>(data.data()), data.size());
        std::string signature(length, '\0');
        EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                       reinterpret_cast<const unsigned char*>(data.data()), data.size());
        EVP_MD_CTX_free(context);
        signature.resize(length);
        return engine::Base64::encode(signature);
    }

private:
    std::shared_ptr<EVP_PKEY> _key;
};

}  // namespace vortalis::test
