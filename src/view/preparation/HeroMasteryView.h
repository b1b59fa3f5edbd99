#pragma once

#include <cstdint>
#include <memory>

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Quad;
class TextField;
}  // namespace engine

namespace vortalis {

// The chosen hero's mastery under its name on the preparation screen: the mastery level as a
// number, the experience towards the next level as a bar, and a distinct backing once the hero
// has reached the highest level (the game setting "masteryMax", 30 without one). It works on
// the children the layout gives the group "heroDetail" ("masteryProgressBar", "progressFrame",
// "masteryLevel", "masteryLabel", "masteryBgNormal", "masteryBgMax"); a child the layout lacks is
// left out.
class HeroMasteryView {
public:
    explicit HeroMasteryView(const std::shared_ptr<engine::DisplayObjectContainer>& heroDetail);

    // The level and the share of the way to the next level (0 to 1).
    void updateValues(std::int32_t level, double progress);
    // Shows or hides the whole display; shown again, it takes the look of the last values.
    void setVisible(bool visible);

    bool visible() const { return _visible; }
    bool atHighestLevel() const { return _max; }
    double fillWidth() const;
    double fullWidth() const { return _fullWidth; }

private:
    void applyLook();

    std::shared_ptr<engine::DisplayObjectContainer> _bar;
    std::shared_ptr<engine::Quad> _fill;
    std::shared_ptr<engine::Quad> _shade;
    std::shared_ptr<engine::DisplayObject> _frame;
    std::shared_ptr<engine::TextField> _level;
    std::shared_ptr<engine::TextField> _label;
    std::shared_ptr<engine::DisplayObject> _backNormal;
    std::shared_ptr<engine::DisplayObject> _backMax;
    double _fullWidth = 0;
    bool _max = false;
    bool _visible = true;
};

}  // namespace vortalis
