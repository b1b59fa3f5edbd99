#pragma once

#include "engine/core/Value.h"

namespace vortalis {

// Operations on loose key-value objects.
class ObjectUtil {
public:
    ObjectUtil() = delete;

    // A new object with every key of the source, one level deep: nested arrays and objects are
    // shared with the source (gem parameters rely on that to stay cheap per gem). Anything that
    // is not an object (nothing included) gives an empty object.
    static engine::Value clone(const engine::Value& source);
};

}  // namespace vortalis
