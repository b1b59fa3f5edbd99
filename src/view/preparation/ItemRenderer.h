#pragma once

#include <memory>

#include "engine/core/Value.h"
#include "view/preparation/TemplateItemRenderer.h"

namespace engine {
class DisplayObject;
class DisplayObjectContainer;
class Image;
}  // namespace engine

namespace vortalis {

// One aura of the aura strip, drawn from the layout's aura item: the icon in the backing of its
// level ("level1" to "level3"), a small lock ("tinyLock") in place of the backing for an aura the
// player cannot take, and a gold ring while selected. Rows with an odd "cnt" draw lower by the
// item's height and 10, so that the overlapping strip becomes two staggered rows.
//
// Row keys: "iconId", "cnt" (0), "locked" (false), "level" (0).
class ItemRenderer : public TemplateItemRenderer {
public:
    static constexpr double ICON_SCALE = 1.0;

    explicit ItemRenderer(const engine::Value& itemTemplate);
    static std::shared_ptr<ItemRenderer> create(const engine::Value& itemTemplate);

    // The level whose backing shows (0: the lock shows instead).
    int shownLevel() const { return _shownLevel; }
    bool showsLock() const;
    bool showsIcon() const;
    bool showsSelection() const;
    double contentOffset() const;

    engine::DisplayObject* hitTest(const engine::Point& localPoint) override;
    engine::Rectangle getBounds(const engine::DisplayObject* targetSpace) const override;

protected:
    void commitData() override;
    void draw() override;

private:
    void applySelection();

    std::shared_ptr<engine::DisplayObjectContainer> _icon;
    std::shared_ptr<engine::DisplayObject> _levels[3];
    std::shared_ptr<engine::DisplayObject> _tinyLock;
    std::shared_ptr<engine::Image> _overlay;
    int _shownLevel = 0;
    bool _selectionShown = false;
    bool _selectionApplied = false;
};

}  // namespace vortalis
