#pragma once

namespace vortalis {

// Anything that releases what it holds (listeners, children, data) on request.
class ICleanable {
public:
    virtual ~ICleanable() = default;
    virtual void clean() = 0;
};

}  // namespace vortalis
