/*
 * Shows the records of a ListCollection as rows, with renderers made only for the rows in view
 * when the layout is virtual. _active maps a row index to its renderer, and _pool holds hidden
 * renderers waiting for reuse. Collection events keep _active and the selected index in step with
 * the data, then invalidate. The next layoutViewPort() releases rows that left, commits rows that
 * came in, and hands everything to the layout. The list owns the selection; rows only mirror it.
 */
#include "engine/ui/controls/List.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/ui/controls/DefaultListItemRenderer.h"
#include "engine/ui/layout/LinearLayout.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 3> KINDS{List::STYLE_KIND, Scroller::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

List::List() {
    auto vertical = std::make_shared<VerticalLayout>();
    vertical->setUseVirtualLayout(true);
    vertical->setHorizontalAlign(HorizontalLayoutAlign::Justify);
    setLayout(vertical);
    // From here on _data is never null, since setDataProvider() swaps null for an empty
    // collection. Other methods rely on this and use it unchecked.
    setDataProvider(std::make_shared<ListCollection>());
}

List::~List() {
    if (_data) _data->removeEventListenersOf(this);
    if (_layout) _layout->removeEventListenersOf(this);
}

std::span<const std::string_view> List::styleKinds() const { return KINDS; }

void List::setDataProvider(std::shared_ptr<ListCollection> data) {
    if (!data) data = std::make_shared<ListCollection>();
    if (_data == data) return;
    if (_data) _data->removeEventListenersOf(this);
    _data = std::move(data);
    _data->addEventListener(ListCollection::ADD_ITEM, this, &List::onDataAddHandler);
    _data->addEventListener(ListCollection::REMOVE_ITEM, this, &List::onDataRemoveHandler);
    _data->addEventListener(ListCollection::REPLACE_ITEM, this, &List::onDataReplaceHandler);
    // An update in place is handled like a replacement: the row is committed again.
    _data->addEventListener(ListCollection::UPDATE_ITEM, this, &List::onDataReplaceHandler);
    _data->addEventListener(ListCollection::RESET, this, &List::onDataResetHandler);
    _data->addEventListener(ListCollection::UPDATE_ALL, this, &List::onDataUpdateAllHandler);
    releaseAll(false);
    _typicalMeasured = false;
    if (_layout) _layout->resetVariableVirtualCache();
    // Runs after _data was swapped, so a listener on the change event already sees the new
    // collection. The event goes out only if something was selected.
    setSelectedIndex(-1);
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::setLayout(std::shared_ptr<ILayout> layout) {
    if (_layout == layout) return;
    if (_layout) _layout->removeEventListenersOf(this);
    _layout = std::move(layout);
    if (_layout) {
        _layout->addEventListener(Event::CHANGE, ListenerKey(this, 1), [this] { invalidate(INVALIDATION_FLAG_LAYOUT); });
    }
    // A new layout may or may not be virtual: every row is placed afresh.
    releaseAll(false);
    _typicalMeasured = false;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void List::setItemRendererFactory(RendererFactory factory) {
    _factory = std::move(factory);
    // Pooled renderers came from the old factory, so they are destroyed too instead of being
    // reused.
    releaseAll(true);
    _typicalMeasured = false;
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::setItemRendererInitializer(std::function<void(Control&)> initializer) {
    _initializer = std::move(initializer);
    releaseAll(true);
    _typicalMeasured = false;
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::setIsSelectable(bool selectable) {
    if (_isSelectable == selectable) return;
    _isSelectable = selectable;
    // The flag is already off here, and setSelectedIndex() refuses any index but -1 from now on.
    if (!selectable) setSelectedIndex(-1);
}

void List::setSelectedIndex(int index) {
    // An index out of range clears the selection: with 5 rows, 5 and -2 both become -1.
    if (!_isSelectable || index < -1 || index >= static_cast<int>(_data->length())) index = -1;
    if (index == _selectedIndex) {
        // No event for an unchanged index, but rows are still synced, in case one has flipped its
        // own state.
        refreshSelection();
        return;
    }
    _selectedIndex = index;
    refreshSelection();
    dispatchEventWith(Event::CHANGE);
}

Value List::selectedItem() const { return _selectedIndex >= 0 ? _data->getItemAt(_selectedIndex) : Value(); }

void List::setSelectedItem(const Value& item) { setSelectedIndex(_data->getItemIndex(item)); }

void List::refreshSelection() {
    // Setting a row's state can make it raise "change"; the flag makes onRendererChangeHandler()
    // ignore changes that come from the list itself.
    _refreshingSelection = true;
    for (auto& [index, row] : _active) row.renderer->setSelected(index == _selectedIndex);
    _refreshingSelection = false;
}

void List::scrollToDisplayIndex(int index, double duration) {
    if (index < 0 || index >= static_cast<int>(_data->length())) return;
    // Only noted here, because the target depends on the layout; layoutViewPort() works it out. A
    // second call before that replaces the first.
    _pendingScrollIndex = index;
    _pendingScrollDuration = duration;
    invalidate(INVALIDATION_FLAG_SCROLL);
    if (isInitialized() && actualWidth() > 0 && actualHeight() > 0) validate();
}

Control* List::rendererAt(int index) const {
    const auto found = _active.find(index);
    return found == _active.end() ? nullptr : found->second.control.get();
}

void List::dispose() {
    if (_data) _data->removeEventListenersOf(this);
    if (_layout) _layout->removeEventListenersOf(this);
    // Must come before the base class's dispose(), as it still removes rows from the view port.
    releaseAll(true);
    Scroller::dispose();
}

// --- data changes --------------------------------------------------------------------------------

void List::shiftRows(int fromIndex, int delta) {
    // A fresh map avoids key clashes while shifting. With rows 3, 4 and 5 active and an insert at
    // 4, row 3 stays while 4 and 5 become 5 and 6.
    std::unordered_map<int, Row> moved;
    for (auto& [index, row] : _active) {
        const int next = index >= fromIndex ? index + delta : index;
        row.renderer->setIndex(next);
        moved.emplace(next, std::move(row));
    }
    _active = std::move(moved);
}

void List::onDataAddHandler(Event& event) {
    const int index = event.data().get("index").toInt32();
    shiftRows(index, 1);
    if (_layout) _layout->resetVariableVirtualCache();
    if (_selectedIndex >= index) {
        // The same row stays selected, one place down: not a change of selection.
        ++_selectedIndex;
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::onDataRemoveHandler(Event& event) {
    const int index = event.data().get("index").toInt32();
    // The removed row must free its key before the shift. On removing 4, row 5 moves to key 4, and
    // emplace() would drop it if the old row were still there.
    release(index);
    shiftRows(index + 1, -1);
    if (_layout) _layout->resetVariableVirtualCache();
    if (_selectedIndex == index) {
        _selectedIndex = -1;
        refreshSelection();
        dispatchEventWith(Event::CHANGE);
    } else if (_selectedIndex > index) {
        // The same record stays selected one place up, so no event is raised.
        --_selectedIndex;
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::onDataReplaceHandler(Event& event) {
    const int index = event.data().get("index").toInt32();
    if (_layout) _layout->resetVariableVirtualCacheAtIndex(index);
    const auto found = _active.find(index);
    if (found != _active.end()) commit(found->second, index);
    // Row 0 is the one measured for the typical size, so new content there calls for a new
    // measurement.
    if (index == 0) _typicalMeasured = false;
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::onDataResetHandler() {
    // Releasing also deselects each row, so only the index is left to clear below.
    releaseAll(false);
    _typicalMeasured = false;
    if (_layout) _layout->resetVariableVirtualCache();
    if (_selectedIndex != -1) {
        _selectedIndex = -1;
        dispatchEventWith(Event::CHANGE);
    }
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::onDataUpdateAllHandler() {
    if (_layout) _layout->resetVariableVirtualCache();
    for (auto& [index, row] : _active) commit(row, index);
    _typicalMeasured = false;
    invalidate(INVALIDATION_FLAG_DATA);
}

void List::onRendererChangeHandler(Event& event) {
    if (_refreshingSelection) return;
    for (auto& [index, row] : _active) {
        // The event carries no row index, so the sender is found by comparing dispatchers.
        if (&row.renderer->rendererDispatcher() != event.currentTarget()) continue;
        if (row.renderer->isSelected()) {
            setSelectedIndex(index);
        } else if (index == _selectedIndex) {
            refreshSelection();  // the list holds the selection, not the row
        }
        // Leaves the loop at once, since a listener on the selection change may have altered
        // _active.
        return;
    }
}

// --- renderers -----------------------------------------------------------------------------------

List::Row List::makeRenderer() {
    std::shared_ptr<Control> control = _factory ? _factory() : nullptr;
    // The same object seen through its row interface. Row keeps both, and the shared control keeps
    // the raw pointer valid.
    auto* renderer = dynamic_cast<IListItemRenderer*>(control.get());
    if (!renderer) {
        // A factory that makes no renderer falls back to the list's own rows.
        control = DefaultListItemRenderer::create();
        renderer = dynamic_cast<IListItemRenderer*>(control.get());
    }
    ++_createdRenderers;
    renderer->setOwner(this);
    renderer->rendererDispatcher().addEventListener(Event::CHANGE, this, &List::onRendererChangeHandler);
    if (_initializer) _initializer(*control);
    viewPort()->addChild(control);
    return {control, renderer};
}

List::Row List::takeRenderer() {
    if (_pool.empty()) return makeRenderer();
    Row row = std::move(_pool.back());
    _pool.pop_back();
    // A pooled renderer is still a child of the view port and still has its listener, so showing
    // it is enough.
    row.control->setVisible(true);
    return row;
}

void List::release(int index) {
    const auto found = _active.find(index);
    if (found == _active.end()) return;
    Row row = std::move(found->second);
    _active.erase(found);
    _refreshingSelection = true;
    // Deselected under the guard, so a reused row does not start out selected and the list's own
    // selection stays as it is.
    row.renderer->setSelected(false);
    _refreshingSelection = false;
    row.control->setVisible(false);
    _pool.push_back(std::move(row));
}

void List::releaseAll(bool destroy) {
    // The indices are copied first because release() erases from _active, which would break a loop
    // running over it.
    std::vector<int> indices;
    indices.reserve(_active.size());
    for (const auto& [index, row] : _active) indices.push_back(index);
    for (int index : indices) release(index);
    if (!destroy) return;
    for (Row& row : _pool) {
        row.renderer->rendererDispatcher().removeEventListenersOf(this);
        viewPort()->removeChild(row.control.get(), true);
    }
    _pool.clear();
}

void List::commit(Row& row, int index) {
    row.renderer->setIndex(index);
    row.renderer->setData(_data->getItemAt(static_cast<std::size_t>(index)));
    _refreshingSelection = true;
    row.renderer->setSelected(index == _selectedIndex);
    // The guard ends with each commit, so later changes raised by the row count as the player's.
    _refreshingSelection = false;
}

void List::measureTypicalItem() {
    if (_typicalMeasured || !_layout || _data->empty()) return;
    // Set before measuring, so this runs once until something clears the flag.
    _typicalMeasured = true;
    // The first row stands for all rows without a renderer.
    Row row = takeRenderer();
    commit(row, 0);
    row.control->validate();
    _layout->setTypicalItemSize(row.control->width(), row.control->height());
    row.control->setVisible(false);
    // Goes back to the pool, where the first row to come into view can pick it up.
    _pool.push_back(std::move(row));
}

void List::layoutViewPort(const ViewPortBounds& bounds, LayoutBoundsResult& result) {
    const int count = static_cast<int>(_data->length());
    const bool virtualRows = _layout && _layout->useVirtualLayout();
    if (virtualRows) measureTypicalItem();

    _visible.clear();
    if (virtualRows) {
        // While measuring (no visible size yet) no renderer is made: rows take the typical size.
        const double width = std::isnan(bounds.explicitWidth) ? bounds.maxWidth : bounds.explicitWidth;
        const double height = std::isnan(bounds.explicitHeight) ? bounds.maxHeight : bounds.explicitHeight;
        // With an endless width or height _visible stays empty, so the steps below release every
        // active row.
        if (std::isfinite(width) && std::isfinite(height)) {
            _layout->getVisibleIndicesAtScrollPosition(bounds.scrollX, bounds.scrollY, width, height, count, _visible);
        }
    } else {
        for (int i = 0; i < count; ++i) _visible.push_back(i);
    }

    // Rows that left the view give their renderers back first, so rows that came in reuse them.
    std::vector<int> leaving;
    for (const auto& [index, row] : _active) {
        // The binary search needs _visible in ascending order; the loop above fills it that way,
        // and a virtual layout has to do the same.
        if (!std::binary_search(_visible.begin(), _visible.end(), index)) leaving.push_back(index);
    }
    for (int index : leaving) release(index);
    for (int index : _visible) {
        if (_active.count(index)) continue;
        Row row = takeRenderer();
        commit(row, index);
        _active.emplace(index, std::move(row));
    }

    // One slot per record, with null for rows that have no renderer, so the layout can tell a
    // row's index from its slot.
    _items.assign(static_cast<std::size_t>(count), nullptr);
    for (auto& [index, row] : _active) _items[static_cast<std::size_t>(index)] = row.control.get();
    if (_layout) {
        _layout->layout(_items, bounds, result);
    }

    // Waits for a pass with both sizes known; a measuring pass leaves the request pending.
    if (_pendingScrollIndex >= 0 && !std::isnan(bounds.explicitWidth) && !std::isnan(bounds.explicitHeight)) {
        const int index = _pendingScrollIndex;
        // Cleared before use, so the request is served once.
        _pendingScrollIndex = -1;
        Point target = _layout ? _layout->getScrollPositionForIndex(index, _items, 0, 0, bounds.explicitWidth,
                                                                    bounds.explicitHeight)
                               : Point{};
        const double maxX = std::max(0.0, result.contentWidth - bounds.explicitWidth);
        // Content 1000 high in a view of 300 scrolls to 700 at most, so a target of 850 becomes
        // 700. Content shorter than the view gives 0.
        const double maxY = std::max(0.0, result.contentHeight - bounds.explicitHeight);
        target.x = std::clamp(target.x, 0.0, maxX);
        target.y = std::clamp(target.y, 0.0, maxY);
        // Applied once this pass has set the scroll range.
        scrollAfterLayout(target.x, target.y, _pendingScrollDuration);
    }
}

}  // namespace engine
