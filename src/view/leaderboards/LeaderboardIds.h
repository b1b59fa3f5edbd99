#pragma once

#include <optional>
#include <string>

#include "engine/core/Value.h"

namespace vortalis {

// Whether a server row's user id names the signed-in user: ids are compared by value, so the
// number 42 and the text "42" are the same user; ids that are no user number at all are
// compared as texts. No id never matches.
bool isSameUser(const engine::Value& rowId, const std::optional<std::string>& userId);

}  // namespace vortalis
