#pragma once

namespace vortalis {

// A screen controller that may take a back step itself before back navigation picks a target
// (the shop while it lists the skins of one hero goes back to that hero's card).
class IBackNavigable {
public:
    virtual ~IBackNavigable() = default;
    // True when the controller has taken the step; false leaves it to back navigation.
    virtual bool goBack() = 0;
};

}  // namespace vortalis
