#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Value.h"
#include "view/preparation/TemplateItemRenderer.h"

namespace engine {
class ColorMatrixFilter;
class DisplayObjectContainer;
class Quad;
}  // namespace engine

namespace vortalis {

// What the quest log's badge tile and card share in showing one achievement record: greyed
// with a progress bar while the achievement is open, in colour without one once complete.
// Both set every value on every record, as their lists reuse them.
class AchievementRenderer : public TemplateItemRenderer {
public:
    AchievementRenderer(const engine::Value& itemTemplate, double width, double height);

    bool showsProgress() const;
    bool isGrey() const;
    double barWidth() const;
    // The badge now shown (null for a record without one).
    const std::shared_ptr<engine::DisplayObject>& badge() const { return _badge; }

    void dispose() override;

protected:
    // The record's completion: the grey filter on `greyed` while open, the progress group shown
    // while open, the bar at its share of `barMax`, and the badge of "badgeID" made anew (not
    // yet placed). Gives whether the achievement is complete.
    bool showCompletion(const engine::Value& record, double barMax);
    // The bar of `width` x `height` in the group "bar" of `bars`, over a black track in its "barBg".
    void buildBar(const std::shared_ptr<engine::DisplayObjectContainer>& bars, double width, double height,
                  std::uint32_t color);

    std::shared_ptr<engine::DisplayObjectContainer> _greyed;
    std::shared_ptr<engine::DisplayObjectContainer> _progress;
    std::shared_ptr<engine::Quad> _bar;
    std::shared_ptr<engine::DisplayObject> _badge;

private:
    std::shared_ptr<engine::ColorMatrixFilter> _grey;
};

}  // namespace vortalis
