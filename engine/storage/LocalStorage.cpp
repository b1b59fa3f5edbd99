#include "engine/storage/LocalStorage.h"

#include "engine/core/Json.h"
#include "engine/storage/FileLocalStorage.h"

namespace engine::LocalStorage {

namespace {
constexpr std::size_t MAX_NAME_LENGTH = 128;

std::shared_ptr<ILocalStorage>& current() {
    static std::shared_ptr<ILocalStorage> provider;
    return provider;
}
}  // namespace

ILocalStorage& provider() {
    auto& held = current();
    if (!held) held = std::make_shared<FileLocalStorage>(FileLocalStorage::defaultFolder());
    return *held;
}

void setProvider(std::shared_ptr<ILocalStorage> provider) { current() = std::move(provider); }

std::string checkStoreName(std::string_view name) {
    if (name.empty()) return "store name is empty";
    if (name.size() > MAX_NAME_LENGTH) return "store name is longer than " + std::to_string(MAX_NAME_LENGTH) + " bytes";
    if (name == "." || name.find("..") != std::string_view::npos) return "store name may not hold \"..\" or be \".\"";
    for (char c : name) {
        if (c == '/' || c == '\\') return "store name may not hold a path separator";
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "store name may not hold control characters";
    }
    return {};
}

std::string serialize(const Value& data) { return Json::stringify(data); }

std::optional<Value> deserialize(std::string_view text, std::string& error) {
    JsonParseResult parsed = Json::parse(text);
    if (!parsed.ok()) {
        error = "not JSON: " + parsed.error;
        return std::nullopt;
    }
    if (!parsed.value.isObject()) {
        error = "not a key-value object";
        return std::nullopt;
    }
    return std::move(parsed.value);
}

}  // namespace engine::LocalStorage
