#pragma once

#include <memory>
#include <vector>

#include "engine/ui/core/Control.h"
#include "engine/ui/layout/ILayout.h"

namespace engine {

// A control that lays its children out with a layout (none: children stay where they are put,
// and the group measures the area they cover). Children are laid out again whenever one is
// added or removed, resizes, or changes its layout data, and whenever the layout's settings
// or the group's size change.
//
// The optional background skin lies behind the children, stretched over the group's box, and
// takes no part in the layout. `clipContent` clips children to the box.
class LayoutGroup : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "LayoutGroup";

    LayoutGroup();
    ~LayoutGroup() override;
    static std::shared_ptr<LayoutGroup> create() { return std::make_shared<LayoutGroup>(); }

    std::span<const std::string_view> styleKinds() const override;

    const std::shared_ptr<ILayout>& layout() const { return _layout; }
    void setLayout(std::shared_ptr<ILayout> layout);

    const std::shared_ptr<DisplayObject>& backgroundSkin() const { return _backgroundSkin; }
    void setBackgroundSkin(std::shared_ptr<DisplayObject> skin);

    bool clipContent() const { return _clipContent; }
    void setClipContent(bool clip);

    // Lays the children out now (a view that reads a child's place right after building).
    void readjustLayout();

    // The result of the last layout pass: the area the items cover.
    const LayoutBoundsResult& lastLayoutResult() const { return _result; }

    void dispose() override;

protected:
    void draw() override;
    // The children that the layout places: all but the background skin.
    void collectItems(std::vector<DisplayObject*>& items) const;

private:
    void onChildAddedHandler(Event& event);
    void onChildRemovedHandler(Event& event);
    void watchChild(DisplayObject& child);
    void unwatchChild(DisplayObject& child);

    std::shared_ptr<ILayout> _layout;
    std::shared_ptr<DisplayObject> _backgroundSkin;
    bool _clipContent = false;
    LayoutBoundsResult _result;
    std::vector<DisplayObject*> _items;  // reused between passes
};

}  // namespace engine
