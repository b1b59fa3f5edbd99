#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/storage/ILocalStorage.h"

namespace engine {

namespace LocalStorage {
// The storage the program uses; by default the files in FileLocalStorage::defaultFolder().
ILocalStorage& provider();
// Replaces it (tests, or a folder from the settings); nullptr restores the default.
void setProvider(std::shared_ptr<ILocalStorage> provider);

// Store names become file names, so a name may never reach outside the storage folder:
// empty, ".", "..", anything holding "/", "\", ".." or a control character (NUL included),
// and names over 128 bytes are refused. Gives the reason, or empty when the name is fine.
std::string checkStoreName(std::string_view name);

// The stored form of a store's data, and back. Reading gives nothing for text that is not a
// JSON object, with the reason in `error`.
std::string serialize(const Value& data);
std::optional<Value> deserialize(std::string_view text, std::string& error);
}  // namespace LocalStorage

// What every store shares: its name and its in-memory object.
class BasicLocalStore : public ILocalStore {
public:
    BasicLocalStore(std::string name, Value data) : _name(std::move(name)), _data(std::move(data)) {}
    const std::string& name() const override { return _name; }
    const Value& data() const override { return _data; }
    std::size_t size() const override { return LocalStorage::serialize(_data).size(); }

protected:
    void clearData() { _data.asObject().clear(); }

private:
    std::string _name;
    Value _data;
};

}  // namespace engine
