#pragma once

namespace vortalis {

// The battle tutorial as the board instance sees it.
class ITutorialController {
public:
    virtual ~ITutorialController() = default;

    // Whether a step is current (false once the steps are exhausted).
    virtual bool hasCurrentStep() const = 0;
    virtual void clean() = 0;
};

}  // namespace vortalis
