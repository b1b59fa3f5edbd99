// Any bytes as the body of a receipt request to the payment server: judged without a crash, and
// only a receipt the store's key signed is ever credited (none can be, here: the fuzzer holds no
// key). The request around the body is read by the shared HTTP parser, which has its own target.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "PaymentRole.h"
#include "engine/crypto/Base64.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

namespace {

vortalis::server::PaymentRole& role() {
    static asio::io_context io;
    static std::unique_ptr<vortalis::server::PaymentRole> made = [] {
        std::shared_ptr<EVP_PKEY> key(EVP_RSA_gen(1024), EVP_PKEY_free);
        unsigned char* der = nullptr;
        const int length = i2d_PUBKEY(key.get(), &der);
        vortalis::server::PaymentRole::Options options;
        options.storePublicKey = engine::Base64::encode(std::string(reinterpret_cast<char*>(der), static_cast<std::size_t>(length)));
        OPENSSL_free(der);
        std::string error;
        auto products = vortalis::server::StoreProducts::parse(
            R"({"products": {"pack_shards_small": {"itemid": "pack-shardsSmall", "rewards": [{"itemid": "shards", "amount": 100}]}}})",
            "store.json", error);
        return vortalis::server::PaymentRole::create(
            io, options, std::move(*products),
            [](std::uint32_t, const std::string&, const vortalis::server::StoreProduct&) -> int { __builtin_trap(); }, error);
    }();
    return *made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const auto verdict = role().verify(bytes);
    if (verdict.status == 200) __builtin_trap();
    return 0;
}
