#pragma once

#include <memory>
#include <vector>

#include "engine/ui/controls/ILayoutOwner.h"
#include "engine/ui/controls/Scroller.h"

namespace engine {

// A scroller whose content is its children, laid out by a layout (none: they stay where they
// are put, and the content is the area they cover). The child operations below address the
// content, not the scroller's own parts; a child added straight through a plain container
// pointer joins the content at the next validation.
//
// The content is laid out again when a child is added or removed, resizes or changes its
// layout data, and when the layout's settings change.
class ScrollContainer : public Scroller, public ILayoutOwner {
public:
    static constexpr std::string_view STYLE_KIND = "ScrollContainer";

    ScrollContainer();
    ~ScrollContainer() override;
    static std::shared_ptr<ScrollContainer> create() { return std::make_shared<ScrollContainer>(); }

    std::span<const std::string_view> styleKinds() const override;

    const std::shared_ptr<ILayout>& layout() const override { return _layout; }
    void setLayout(std::shared_ptr<ILayout> layout) override;

    std::shared_ptr<DisplayObject> addChild(std::shared_ptr<DisplayObject> child);
    std::shared_ptr<DisplayObject> addChildAt(std::shared_ptr<DisplayObject> child, int index);
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);
    int numChildren() const;
    const std::shared_ptr<DisplayObject>& getChildAt(int index) const;
    std::shared_ptr<DisplayObject> getChildByName(std::string_view name) const;
    int getChildIndex(const DisplayObject* child) const;

    // Lays the content out now.
    void readjustLayout();

    void dispose() override;

protected:
    void layoutViewPort(const ViewPortBounds& bounds, LayoutBoundsResult& result) override;
    bool requiresLayoutOnScroll() const override { return _layout && _layout->requiresLayoutOnScroll(); }
    // Children of the scroller itself that are its own parts, not content (a panel's header).
    virtual bool isChrome(const DisplayObject* child) const;
    void adoptStrayChildren();

private:
    void onContentAddedHandler(Event& event);
    void onContentRemovedHandler(Event& event);
    void watch(DisplayObject& child);

    std::shared_ptr<ILayout> _layout;
    std::vector<DisplayObject*> _items;  // reused between passes
};

}  // namespace engine
