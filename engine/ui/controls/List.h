#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ui/controls/IListItemRenderer.h"
#include "engine/ui/controls/ILayoutOwner.h"
#include "engine/ui/controls/Scroller.h"
#include "engine/ui/data/ListCollection.h"

namespace engine {

// Rows of a data collection drawn by reusable item renderers inside a scroller.
//
// Renderers: made by the renderer factory (a control that is an IListItemRenderer; the
// DefaultListItemRenderer without one). With a virtual layout only the rows in view have a
// renderer; rows scrolled out give theirs back to a pool, and rows scrolled in take one from it
// and commit their record. Without one every row keeps its own renderer.
//
// Selection: one row at a time (or none, -1). Selecting by code (setSelectedIndex,
// setSelectedItem) raises "change" exactly as a tap on a row does. The selection follows its
// row when rows are added or removed before it; removing the selected row, or all rows, clears
// it. Replacing or updating a row makes the renderer that shows it commit the record again.
class List : public Scroller, public ILayoutOwner {
public:
    static constexpr std::string_view STYLE_KIND = "List";
    using RendererFactory = std::function<std::shared_ptr<Control>()>;

    List();
    ~List() override;
    static std::shared_ptr<List> create() { return std::make_shared<List>(); }

    std::span<const std::string_view> styleKinds() const override;

    const std::shared_ptr<ListCollection>& dataProvider() const { return _data; }
    void setDataProvider(std::shared_ptr<ListCollection> data);

    // The list lays its rows out vertically until given another layout.
    const std::shared_ptr<ILayout>& layout() const override { return _layout; }
    void setLayout(std::shared_ptr<ILayout> layout) override;

    // Renderers made earlier are thrown away and made anew.
    void setItemRendererFactory(RendererFactory factory);
    // Called with every new renderer, after the factory (set its style name, sizes, ...).
    void setItemRendererInitializer(std::function<void(Control&)> initializer);

    bool isSelectable() const { return _isSelectable; }
    void setIsSelectable(bool selectable);
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    Value selectedItem() const;
    void setSelectedItem(const Value& item);

    // Scrolls so that the row stands at the start of the view (as far as the content allows).
    // Before the list has been laid out the scroll waits for the first layout.
    void scrollToDisplayIndex(int index, double duration = 0);

    // The renderer that shows the row now, or null (not in view or not laid out yet).
    Control* rendererAt(int index) const;
    // Renderers showing rows now (the pool not counted).
    int activeRendererCount() const { return static_cast<int>(_active.size()); }
    // Renderers made since the list was created.
    int createdRendererCount() const { return _createdRenderers; }

    void dispose() override;

protected:
    void layoutViewPort(const ViewPortBounds& bounds, LayoutBoundsResult& result) override;
    bool requiresLayoutOnScroll() const override { return _layout && _layout->requiresLayoutOnScroll(); }

private:
    struct Row {
        std::shared_ptr<Control> control;
        IListItemRenderer* renderer = nullptr;
    };
    void onDataAddHandler(Event& event);
    void onDataRemoveHandler(Event& event);
    void onDataReplaceHandler(Event& event);
    void onDataResetHandler();
    void onDataUpdateAllHandler();
    void onRendererChangeHandler(Event& event);
    Row makeRenderer();
    Row takeRenderer();
    void release(int index);
    void releaseAll(bool destroy);
    void commit(Row& row, int index);
    void measureTypicalItem();
    // Renderers' selected looks follow the selected index.
    void refreshSelection();
    void shiftRows(int fromIndex, int delta);

    std::shared_ptr<ListCollection> _data;
    std::shared_ptr<ILayout> _layout;
    RendererFactory _factory;
    std::function<void(Control&)> _initializer;
    std::unordered_map<int, Row> _active;
    std::vector<Row> _pool;
    std::vector<int> _visible;
    std::vector<DisplayObject*> _items;
    int _createdRenderers = 0;
    bool _typicalMeasured = false;
    bool _isSelectable = true;
    int _selectedIndex = -1;
    int _pendingScrollIndex = -1;
    double _pendingScrollDuration = 0;
    bool _refreshingSelection = false;
};

}  // namespace engine
