#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/IAnimatable.h"

namespace engine {
class DisplayObjectContainer;
class TextField;
}  // namespace engine

namespace vortalis {

// Scrolls a one-line text sideways in a loop inside the box of an existing text field, when the
// text is wider than the box. It moves only on the clock its owner adds it to, so the owner
// decides when it runs and tests step it.
class MarqueeTextfield : public engine::IAnimatable {
public:
    static constexpr double SPEED = 20;  // display units per second
    static constexpr double INITIAL_WIDTH = 1200;

    void initMarquee(const std::shared_ptr<engine::TextField>& textField, std::string_view text);
    void setText(std::string_view text);
    void advanceTime(double seconds) override;
    // Forgets the field and disposes of the strip; advancing afterwards does nothing.
    void clean();

    int WIDTH = static_cast<int>(INITIAL_WIDTH);
    bool animate() const { return _animate; }
    const std::shared_ptr<engine::DisplayObjectContainer>& strip() const { return _strip; }

private:
    void dropStrip();

    std::weak_ptr<engine::TextField> _field;
    std::shared_ptr<engine::DisplayObjectContainer> _strip;
    bool _animate = false;
};

}  // namespace vortalis
