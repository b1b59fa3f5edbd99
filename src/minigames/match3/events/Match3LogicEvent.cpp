/*
 * Keeps an event's parameters in one run of entries, searched linearly, that sits in either the
 * fixed array or the vector. The count alone decides which one is read, so the vector must hold
 * the moved entries before the count passes INLINE. The typed getters build on getParameter and
 * turn a missing key or another type into their fallback.
 */
#include "minigames/match3/events/Match3LogicEvent.h"

#include <limits>

namespace vortalis {

Match3LogicEvent::Match3LogicEvent(std::string_view type) : engine::Event(type) {}

void Match3LogicEvent::addParameter(ParameterKey key, Parameter value) {
    Entry* stored = entries();
    for (std::size_t index = 0; index < _count; ++index) {
        if (stored[index].first == key.name()) {
            stored[index].second = std::move(value);
            return;
        }
    }
    if (_count < INLINE) {
        _inline[_count++] = Entry(key.name(), std::move(value));
        return;
    }
    // With INLINE at 4, the fifth new key lands here: four entries move over, the fifth is
    // appended and the count becomes 5. Room for 8 spares keys six to eight a reallocation.
    if (_count == INLINE) {
        _more.reserve(2 * INLINE);
        for (Entry& entry : _inline) {
            _more.push_back(std::move(entry));
            entry = Entry();
        }
    }
    _more.emplace_back(key.name(), std::move(value));
    ++_count;
}

// The pointer goes stale once a later addParameter moves the entries.
const Match3LogicEvent::Parameter* Match3LogicEvent::getParameter(std::string_view key) const {
    const Entry* stored = entries();
    for (std::size_t index = 0; index < _count; ++index)
        if (stored[index].first == key) return &stored[index].second;
    return nullptr;
}

bool Match3LogicEvent::getFlag(std::string_view key) const {
    const Parameter* value = getParameter(key);
    const bool* flag = value ? std::get_if<bool>(value) : nullptr;
    return flag && *flag;
}

double Match3LogicEvent::getNumber(std::string_view key) const {
    const Parameter* value = getParameter(key);
    const double* number = value ? std::get_if<double>(value) : nullptr;
    // NaN equals nothing, itself included, so test the result with std::isnan.
    return number ? *number : std::numeric_limits<double>::quiet_NaN();
}

BlockPtr Match3LogicEvent::getBlock(std::string_view key) const {
    const Parameter* value = getParameter(key);
    const BlockPtr* block = value ? std::get_if<BlockPtr>(value) : nullptr;
    return block ? *block : nullptr;
}

std::shared_ptr<BlockList> Match3LogicEvent::getBlockList(std::string_view key) const {
    const Parameter* value = getParameter(key);
    const auto* list = value ? std::get_if<std::shared_ptr<BlockList>>(value) : nullptr;
    return list ? *list : nullptr;
}

std::shared_ptr<GroupList> Match3LogicEvent::getGroupList(std::string_view key) const {
    const Parameter* value = getParameter(key);
    const auto* list = value ? std::get_if<std::shared_ptr<GroupList>>(value) : nullptr;
    return list ? *list : nullptr;
}

}  // namespace vortalis
