/*
 * Sifts a saved game state down to the parts the server keeps. `check` first looks for faults that
 * refuse the whole state: a wrong shape or too much JSON. Past that point nothing refuses it any
 * more; each part is copied into a new object if it fits its rule, or else left out, mostly with a
 * line in `dropped` saying what went. Items are matched against what the account holds and what
 * everyone has, and within an item only component records survive.
 */
#include "SavedState.h"

#include <string_view>

#include "engine/core/Json.h"

namespace vortalis::server {

using engine::Value;

namespace {

constexpr std::string_view COMPONENT_PREFIX = "c::";

SavedState::Checked refused(std::string why) {
    SavedState::Checked checked;
    checked.refusal = std::move(why);
    return checked;
}

// A stored item with an amount of 0 does not count as held, unless its uid is among those everyone
// has.
bool isHeld(const std::map<std::string, StoredItem>& held, const std::set<std::string>& everyones, const std::string& uid) {
    const auto found = held.find(uid);
    return (found != held.end() && found->second.amount > 0) || everyones.count(uid) > 0;
}

// The item's component records only: nothing else of a record reaches an item.
Value componentsOf(const Value& record, const std::string& uid, std::vector<std::string>& dropped) {
    Value kept = Value::object();
    for (const auto& [key, component] : record.asObject()) {
        // Both the prefix and the type must fit: "c::x" with an object is kept, while "c::x" with
        // a number or "level" with an object is dropped and noted. A key shorter than the prefix
        // simply compares unequal.
        if (key.compare(0, COMPONENT_PREFIX.size(), COMPONENT_PREFIX) == 0 && component.isObject()) {
            kept.set(key, component);
        } else {
            dropped.push_back("the entry \"" + key + "\" of the item " + uid);
        }
    }
    return kept;
}

Value volumeOf(const Value& volume, std::vector<std::string>& dropped) {
    Value kept = Value::object();
    // Only these three names are looked up, so any other setting is left out without a note in
    // `dropped`. An absent setting stays absent rather than getting a default.
    for (const char* setting : {"sounds", "music", "vo"}) {
        const Value* level = volume.find(setting);
        if (!level) continue;
        // Both ends are allowed: 0 and 1 are kept, 1.5 and -0.1 are dropped, and the other
        // settings are kept regardless.
        if (level->isNumber() && level->number() >= 0 && level->number() <= 1) {
            kept.set(setting, *level);
        } else {
            dropped.push_back(std::string("the volume \"") + setting + "\"");
        }
    }
    return kept;
}

}  // namespace

SavedState::Checked SavedState::check(const Value& state, const std::map<std::string, StoredItem>& held,
                                      const std::set<std::string>& everyones) {
    if (!state.isObject()) return refused("the state is no object");
    // Measured on the whole state before anything is dropped, so parts that would not be kept
    // count too. A state of exactly MAX_JSON bytes still passes.
    const std::size_t size = engine::Json::stringify(state).size();
    if (size > MAX_JSON)
        return refused("the state is " + std::to_string(size) + " bytes of JSON, above " + std::to_string(MAX_JSON));
    const Value* resources = state.find("resources");
    if (resources && !resources->isObject()) return refused("its resources are no object");
    // One item record that is no object refuses the whole state, even for an item the account does
    // not hold. The loop further down relies on this when it walks each record's entries.
    if (resources) {
        for (const auto& [uid, record] : resources->asObject())
            if (!record.isObject()) return refused("the record of the item " + uid + " is no object");
    }

    Checked checked;
    // Built from nothing instead of deleting from `state`, so a part gets in only through a branch
    // below, and a part the state lacks is also absent from the result.
    Value kept = Value::object();
    for (const auto& [key, part] : state.asObject()) {
        if (key == "resources") {
            Value items = Value::object();
            for (const auto& [uid, record] : part.asObject()) {
                if (isHeld(held, everyones, uid)) {
                    // A held item stays listed even if all its entries were dropped; it then has
                    // an empty object.
                    items.set(uid, componentsOf(record, uid, checked.dropped));
                } else {
                    checked.dropped.push_back("an item it does not own: " + uid);
                }
            }
            kept.set(key, items);
        } else if (key == "tutorial" || key == "userInteraction") {
            // These two are taken whole: only their type is looked at, and the size limit above is
            // what bounds them.
            if (part.isObject()) kept.set(key, part);
            else checked.dropped.push_back("the " + key + " record, which is no object");
        } else if (key == "volume") {
            if (part.isObject()) kept.set(key, volumeOf(part, checked.dropped));
            else checked.dropped.push_back("the volume, which is no object");
        } else if (key == "badgeID") {
            // Null is a valid value here and is kept as null. Text is measured in bytes, not
            // characters, and exactly MAX_BADGE bytes still fit.
            if (part.isNull() || (part.isString() && part.string().size() <= MAX_BADGE)) kept.set(key, part);
            else checked.dropped.push_back("the badge, which is no short text");
        } else if (key == "oneClickCast") {
            if (part.isBoolean()) kept.set(key, part);
            else checked.dropped.push_back("oneClickCast, which is no boolean");
        } else {
            // An unknown part costs only itself: it is noted, and the rest of the state is still
            // kept.
            checked.dropped.push_back("the part \"" + key + "\", which the game does not save");
        }
    }
    checked.kept = kept;
    return checked;
}

}  // namespace vortalis::server
