#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "view/profile/AchievementRenderer.h"

namespace engine {
class ColorMatrixFilter;
class DisplayObjectContainer;
class Quad;
}  // namespace engine

namespace vortalis {

// One badge of the quest log's grid, built once from the layout's tile and given one
// achievement record at a time: the badge at half scale on the layout's framed tile, greyed with a
// progress bar under it while open, in colour once complete.
class AchievementGridItem : public AchievementRenderer {
public:
    static constexpr double BACK_SIZE = 148;
    static constexpr double BAR_WIDTH = 125;
    static constexpr double BAR_HEIGHT = 15;
    static constexpr std::uint32_t BAR_COLOR = 0x7926B4;

    explicit AchievementGridItem(const engine::Value& itemTemplate);
    static std::shared_ptr<AchievementGridItem> create(const engine::Value& itemTemplate);

protected:
    void commitData() override;

private:
    std::shared_ptr<engine::DisplayObjectContainer> _background;
    std::shared_ptr<engine::DisplayObject> _tile;
};

}  // namespace vortalis
