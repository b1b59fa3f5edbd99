/*
 * Shows one record's completion on parts that a subclass supplies: `_greyed` and `_progress` are
 * never assigned here, and `_bar` exists only after buildBar() has found its group. Each part is
 * tested before use, so a layout may lack some of them. showCompletion() can run again for every
 * new record, and dispose() undoes the filter.
 */
#include "view/profile/AchievementRenderer.h"

#include "engine/display/Mesh.h"
#include "engine/display/filters/ColorMatrixFilter.h"
#include "utils/DataUtils.h"
#include "view/profile/AchievementParts.h"

namespace vortalis {

AchievementRenderer::AchievementRenderer(const engine::Value& itemTemplate, double width, double height)
    : TemplateItemRenderer(itemTemplate, width, height, AchievementParts::LAYOUT_ID) {}

bool AchievementRenderer::showsProgress() const { return _progress && _progress->visible(); }
bool AchievementRenderer::isGrey() const { return _greyed && _greyed->filter() != nullptr; }
// A hidden bar keeps its last width, so visibility is asked first and 0 given for it.
double AchievementRenderer::barWidth() const { return _bar && _bar->visible() ? _bar->width() : 0; }

void AchievementRenderer::buildBar(const std::shared_ptr<engine::DisplayObjectContainer>& bars, double width,
                                   double height, std::uint32_t color) {
    if (auto bar = AchievementParts::group(bars, "bar")) {
        _bar = engine::Quad::create(width, height, color);
        bar->addChild(_bar);
    }
    if (auto track = AchievementParts::group(bars, "barBg")) track->addChild(engine::Quad::create(width, height, 0x000000));
}

bool AchievementRenderer::showCompletion(const engine::Value& record, double barMax) {
    const bool complete = DataUtils::booleanValue(record, "isComplete");
    // Made on first use and then kept, so later records share one filter.
    if (!_grey) _grey = AchievementParts::greyFilter();
    if (_greyed) _greyed->setFilter(complete ? nullptr : _grey);
    if (_progress) _progress->setVisible(!complete);
    if (_bar) {
        // With barMax 200, 3 of 4 gives a width of 150. At 0 the bar is hidden and its width left
        // alone.
        const double width = barMax * AchievementParts::progressOf(record).ratio();
        _bar->setVisible(width > 0);
        if (width > 0) _bar->setWidth(width);
    }
    _badge = AchievementParts::badge(DataUtils::safeValue(record, "badgeID", "").toTextOrNull().value_or(""));
    return complete;
}

void AchievementRenderer::dispose() {
    // The filter is taken off the group before this object's own hold on it is dropped.
    if (_greyed) _greyed->setFilter(nullptr);
    _grey.reset();
    TemplateItemRenderer::dispose();
}

}  // namespace vortalis
