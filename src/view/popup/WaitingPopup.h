#pragma once

#include "view/popup/BasePopup.h"

namespace engine {
class Image;
class Tween;
}  // namespace engine

namespace vortalis {

// A modal spinner with nothing else, shown while a store purchase runs: no texts, no buttons,
// no back event; only its owner closes it (`closePopup`). The spinner ("loader_0001", grey)
// turns 15 times in SPIN_TIME seconds on the menu clock, SPIN_REPEATS times, then stops.
class WaitingPopup : public BasePopup {
public:
    static constexpr double SPIN_DEGREES = 5400;
    static constexpr double SPIN_TIME = 10.5;
    static constexpr int SPIN_REPEATS = 100;
    static constexpr std::uint32_t SPINNER_TINT = 0xAAAAAA;

    WaitingPopup() : BasePopup(nullptr) {}

    const std::shared_ptr<engine::Image>& spinner() const { return _spinner; }
    const std::shared_ptr<engine::Tween>& spinnerTween() const { return _tween; }
    void clean() override;

protected:
    void initializeHandler() override;
    void layoutChildren() override;

private:
    std::shared_ptr<engine::Image> _spinner;
    std::shared_ptr<engine::Tween> _tween;
};

}  // namespace vortalis
