#pragma once

#include <memory>

#include "engine/ui/controls/Slider.h"

namespace vortalis {

// A slider whose value follows the finger along the track: a touch that begins on the track
// puts the thumb's centre under it and then the value tracks the touch's current place while it
// moves (with the thumb shown or not, in either track mode). A disabled slider drops the touch.
class StickySlider : public engine::Slider {
public:
    static std::shared_ptr<StickySlider> create() { return std::make_shared<StickySlider>(); }

protected:
    void onTrackTouch(const engine::Touch& touch) override;

private:
    double valueUnder(const engine::Point& location) const;
};

}  // namespace vortalis
