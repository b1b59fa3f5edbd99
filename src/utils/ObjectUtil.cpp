/*
 * Guarantees callers an object of their own, whatever kind the source is.
 */
#include "utils/ObjectUtil.h"

namespace vortalis {

engine::Value ObjectUtil::clone(const engine::Value& source) {
    if (!source.isObject()) return engine::Value::object();
    return source.shallowCopy();
}

}  // namespace vortalis
