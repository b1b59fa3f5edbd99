/*
 * Keeps one program-wide list of which object holds which touch. claim() looks the touch up
 * through claimer() and adds an entry only when it finds no holder, while the release calls and
 * reset() take entries out. The list has no lock, so calls must come from one thread.
 */
#include "engine/ui/controls/ExclusiveTouch.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct Claim {
    std::int64_t touchId;
    // Not owned and only compared here. A claimer that dies without releasing would leave an entry
    // that a later object at the same address could match.
    const DisplayObject* claimer;
};

// Few touches are ever down at once: a short list beats a map.
std::vector<Claim>& claims() {
    static std::vector<Claim> list;
    return list;
}

}  // namespace

bool ExclusiveTouch::claim(std::int64_t touchId, const DisplayObject* claimer) {
    const DisplayObject* holder = ExclusiveTouch::claimer(touchId);
    if (holder) return holder == claimer;
    claims().push_back({touchId, claimer});
    return true;
}

void ExclusiveTouch::release(std::int64_t touchId, const DisplayObject* claimer) {
    auto& list = claims();
    // Both parts must match, so a release from an object that does not hold the touch leaves the
    // holder's entry alone.
    std::erase_if(list, [&](const Claim& c) { return c.touchId == touchId && c.claimer == claimer; });
}

const DisplayObject* ExclusiveTouch::claimer(std::int64_t touchId) {
    for (const auto& c : claims()) {
        if (c.touchId == touchId) return c.claimer;
    }
    return nullptr;
}

bool ExclusiveTouch::isClaimedByOther(std::int64_t touchId, const DisplayObject* object) {
    const DisplayObject* holder = claimer(touchId);
    return holder && holder != object;
}

void ExclusiveTouch::releaseAll(const DisplayObject* claimer) {
    std::erase_if(claims(), [&](const Claim& c) { return c.claimer == claimer; });
}

void ExclusiveTouch::reset() { claims().clear(); }

}  // namespace engine
