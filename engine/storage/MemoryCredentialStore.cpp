#include "engine/storage/MemoryCredentialStore.h"

namespace engine {

bool MemoryCredentialStore::takeFailure() {
    if (_vault->failingWrites <= 0) return false;
    --_vault->failingWrites;
    return true;
}

std::optional<std::string> MemoryCredentialStore::read(std::string_view key) {
    auto found = _vault->entries.find(key);
    if (found == _vault->entries.end()) return std::nullopt;
    return found->second;
}

bool MemoryCredentialStore::write(std::string_view key, std::string_view secret) {
    if (takeFailure()) return false;
    _vault->entries.insert_or_assign(std::string(key), std::string(secret));
    return true;
}

bool MemoryCredentialStore::remove(std::string_view key) {
    if (takeFailure()) return false;
    if (auto found = _vault->entries.find(key); found != _vault->entries.end()) _vault->entries.erase(found);
    return true;
}

}  // namespace engine
