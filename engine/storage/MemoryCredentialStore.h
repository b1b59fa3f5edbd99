#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/storage/ICredentialStore.h"

namespace engine {

// The test double of the credential store. The entries live in a shared Vault, so a new
// MemoryCredentialStore over the same vault reads back what was written, as after a restart.
class MemoryCredentialStore final : public ICredentialStore {
public:
    struct Vault {
        std::map<std::string, std::string, std::less<>> entries;
        int failingWrites = 0;  // the next writes and removals fail and change nothing
    };

    explicit MemoryCredentialStore(std::shared_ptr<Vault> vault = std::make_shared<Vault>())
        : _vault(std::move(vault)) {}

    std::optional<std::string> read(std::string_view key) override;
    bool write(std::string_view key, std::string_view secret) override;
    bool remove(std::string_view key) override;

    const std::shared_ptr<Vault>& vault() const noexcept { return _vault; }

private:
    bool takeFailure();

    std::shared_ptr<Vault> _vault;
};

}  // namespace engine
