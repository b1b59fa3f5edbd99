#pragma once

#include <memory>

#include "engine/events/EventDispatcher.h"

namespace engine {

// Per-item settings a layout reads (anchors for the anchor layout). Raises "change" when a
// setting changes, so the group that lays the item out can lay out again.
class ILayoutData : public EventDispatcher {
public:
    ~ILayoutData() override = default;
};

// The two properties that let a display object take part in a layout group's layout. Controls
// implement them; plain display objects get them through LayoutItem (images, sprites). A layout
// looks items up with dynamic_cast: an object without this interface is laid out with no
// layout data and always included.
class ILayoutItem {
public:
    virtual ~ILayoutItem() = default;
    virtual const std::shared_ptr<ILayoutData>& layoutData() const = 0;
    virtual void setLayoutData(std::shared_ptr<ILayoutData> data) = 0;
    // Whether the parent's layout positions the item (true at first).
    virtual bool includeInLayout() const = 0;
    virtual void setIncludeInLayout(bool include) = 0;
};

// Plain storage of the two properties, without side effects: for display classes that only
// need to be placed by a layout.
class LayoutItem : public ILayoutItem {
public:
    const std::shared_ptr<ILayoutData>& layoutData() const override { return _layoutData; }
    void setLayoutData(std::shared_ptr<ILayoutData> data) override { _layoutData = std::move(data); }
    bool includeInLayout() const override { return _includeInLayout; }
    void setIncludeInLayout(bool include) override { _includeInLayout = include; }

private:
    std::shared_ptr<ILayoutData> _layoutData;
    bool _includeInLayout = true;
};

}  // namespace engine
