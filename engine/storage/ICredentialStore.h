#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Protected storage for login secrets, kept apart from the ordinary local store: only the
// user the program runs as can read it, and nothing else of the program's data lives there.
// Implementations never log a secret, not even in an error text.
class ICredentialStore {
public:
    virtual ~ICredentialStore() = default;
    // The secret stored under the key, or none.
    virtual std::optional<std::string> read(std::string_view key) = 0;
    // Stores the secret durably; false when it could not be, and then nothing changed.
    virtual bool write(std::string_view key, std::string_view secret) = 0;
    // Forgets the key (true also when it was not there); false when that could not be made durable.
    virtual bool remove(std::string_view key) = 0;
};

namespace CredentialStorage {
// The store the program uses; by default a CredentialFileStore in the local storage's folder.
ICredentialStore& provider();
// Replaces it (tests); nullptr restores the default.
void setProvider(std::shared_ptr<ICredentialStore> provider);
}  // namespace CredentialStorage

}  // namespace engine
