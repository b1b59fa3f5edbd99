/*
 * Keeps fonts by name in one map for the whole process, together with a default font name and a
 * revision counter. Calls that change the map or the default name raise the counter, so users can
 * hold on to a looked-up font and search again only when the number differs. Variants baked at
 * other sizes are plain entries whose names carry a size suffix, and the lookup by size chooses
 * among them.
 */
#include "engine/text/FontRegistry.h"

#include <cmath>
#include <map>

#include "engine/text/BitmapFont.h"

namespace engine {

namespace {
struct Registry {
    // std::less<> lets find() and lower_bound() take a string_view without building a string.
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
    // A null font removes the name, so the map holds no null entries from here.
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

std::shared_ptr<BitmapFont> FontRegistry::font(std::string_view name, double size) {
    const Registry& r = registry();
    const auto own = r.fonts.find(name);
    std::shared_ptr<BitmapFont> best = own == r.fonts.end() ? nullptr : own->second;
    // Written as a negation so that NaN also takes the name's own face.
    if (!(size > 0)) return best;
    // The logarithm makes distance a matter of ratio: for size 20, fonts of 10 and 40 are both a
    // factor of 2 away, and the tie goes to 40.
    const auto distance = [size](const BitmapFont& font) { return std::abs(std::log(font.size() / size)); };
    std::string prefix(name);
    prefix += SIZE_SEPARATOR;
    // The map is sorted, so all names with this prefix stand together and the walk ends at the
    // first without it.
    for (auto at = r.fonts.lower_bound(prefix); at != r.fonts.end() && at->first.starts_with(prefix); ++at) {
        const auto& candidate = at->second;
        if (!candidate || !(candidate->size() > 0)) continue;
        if (!best || !(best->size() > 0)) {
            best = candidate;
            continue;
        }
        const double mine = distance(*candidate), theirs = distance(*best);
        // The tolerance keeps rounding in the logarithms from deciding a tie.
        if (mine < theirs - 1e-9 || (std::abs(mine - theirs) <= 1e-9 && candidate->size() > best->size()))
            best = candidate;
    }
    return best;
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
