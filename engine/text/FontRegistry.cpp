#include "engine/text/FontRegistry.h"

#include <map>

#include "engine/text/BitmapFont.h"

namespace engine {

namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<BitmapFont>, std::less<>> fonts;
    std::uint64_t revision = 1;
    std::string defaultName;
};

// Never destroyed: asset managers held by other statics unregister their fonts when they go at
// exit, which may be after this file's statics are gone.
Registry& registry() {
    static Registry* const instance = new Registry;
    return *instance;
}
}  // namespace

void FontRegistry::registerFont(std::string name, std::shared_ptr<BitmapFont> font) {
    Registry& r = registry();
    if (!font) {
        unregisterFont(name);
        return;
    }
    r.fonts[std::move(name)] = std::move(font);
    ++r.revision;
}

bool FontRegistry::unregisterFont(std::string_view name, const BitmapFont* onlyIf) {
    Registry& r = registry();
    const auto found = r.fonts.find(name);
    if (found == r.fonts.end() || (onlyIf && found->second.get() != onlyIf)) return false;
    r.fonts.erase(found);
    ++r.revision;
    return true;
}

std::shared_ptr<BitmapFont> FontRegistry::font(std::string_view name) {
    const Registry& r = registry();
    const auto found = r.fonts.find(name);
    return found == r.fonts.end() ? nullptr : found->second;
}

std::uint64_t FontRegistry::revision() { return registry().revision; }

void FontRegistry::setDefaultFontName(std::string name) {
    Registry& r = registry();
    if (r.defaultName == name) return;
    r.defaultName = std::move(name);
    ++r.revision;
}

const std::string& FontRegistry::defaultFontName() { return registry().defaultName; }

void FontRegistry::reset() {
    Registry& r = registry();
    r.fonts.clear();
    r.defaultName.clear();
    ++r.revision;
}

}  // namespace engine
