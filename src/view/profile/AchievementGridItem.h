#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "view/preparation/TemplateItemRenderer.h"

namespace engine {
class ColorMatrixFilter;
class DisplayObjectContainer;
class Quad;
}  // namespace engine

namespace vortalis {

// One badge of the quest log's grid, built once from the layout's tile and given one
// achievement record at a time: the badge at half scale on the layout's framed tile, greyed with a
// progress bar while the achievement is open, in colour without a bar once complete.
// Everything a record decides is set anew on each record, as the grid reuses its tiles.
class AchievementGridItem : public TemplateItemRenderer {
public:
    static constexpr double BACK_SIZE = 148;
    static constexpr double BAR_WIDTH = 125;
    static constexpr double BAR_HEIGHT = 15;
    static constexpr std::uint32_t BAR_COLOR = 0x7926B4;

    explicit AchievementGridItem(const engine::Value& itemTemplate);
    static std::shared_ptr<AchievementGridItem> create(const engine::Value& itemTemplate);

    bool showsProgress() const;
    bool isGrey() const;
    double barWidth() const;
    // The badge now shown (null for a record without one).
    const std::shared_ptr<engine::DisplayObject>& badge() const { return _badge; }

    void dispose() override;

protected:
    void commitData() override;

private:
    std::shared_ptr<engine::DisplayObjectContainer> _background;
    std::shared_ptr<engine::DisplayObjectContainer> _progress;
    std::shared_ptr<engine::Quad> _bar;
    std::shared_ptr<engine::DisplayObject> _tile;
    std::shared_ptr<engine::DisplayObject> _badge;
    std::shared_ptr<engine::ColorMatrixFilter> _grey;
};

}  // namespace vortalis
