#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Value.h"
#include "socialTemplate/resources/common/SingleTypeValue.h"

namespace vortalis {

// A cost or reward list of (type id, amount) entries, in data order; a type id may repeat.
// Entries are shared with whoever reads them from the list; clone() gives independent ones.
class TypeValueList {
public:
    using Entries = std::vector<std::shared_ptr<SingleTypeValue>>;

    TypeValueList() = default;
    // Builds the list from an array of entry objects (anything else gives an empty list). Bad
    // entries are logged and left out; "name*" variable addresses take ownerUid as machine.
    explicit TypeValueList(const engine::Value& data, std::string_view ownerUid = {});
    virtual ~TypeValueList() = default;

    Entries& list() noexcept { return _list; }
    const Entries& list() const noexcept { return _list; }
    void list(Entries entries) { _list = std::move(entries); }

    // Set when an entry read from data names a transition ("condName") for a time skip.
    bool isDynamicTimeCost() const noexcept { return _isDynamicTimeCost; }

    // The type ids in list order joined by "|".
    std::string findTypeIds() const;
    // The position of the first entry with the type id, or -1.
    int indexOf(std::string_view typeId) const;

    TypeValueList clone() const;
    // Adds each entry of the other list to the first entry of the same target, or appends a
    // copy of it.
    void append(const TypeValueList* other);
    // Copies of this list's entries whose target is not / is in the other list.
    TypeValueList exclude(const TypeValueList& other) const;
    TypeValueList includeOnly(const TypeValueList& other) const;
    // Merges every entry into the first earlier entry of the same target.
    void simplify();

    // "[TypeValueList]: " and the entries' texts joined by ",".
    std::string toString() const;
    void clean() { _list.clear(); }

protected:
    // Reads one entry object; nullptr for an entry that was rejected (already logged).
    static std::shared_ptr<SingleTypeValue> parseEntry(const engine::Value& entry, std::string_view ownerUid,
                                                      bool& namesCondition);

    Entries _list;
    bool _isDynamicTimeCost = false;
};

}  // namespace vortalis
