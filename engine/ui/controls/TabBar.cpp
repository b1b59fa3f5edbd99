/*
 * Keeps a strip of toggle buttons in step with a data collection and leaves the choice of the
 * selected one to a toggle group. Changes to the collection, or to how tabs are made, only mark
 * the bar invalid; the next draw() makes all tabs anew and then restores the selection. Entries,
 * `_tabs` and the group's items must stay in the same order, because one index serves for all
 * three. The group's change events are passed on as the bar's own, except during a rebuild, which
 * raises at most one itself.
 */
#include "engine/ui/controls/TabBar.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{TabBar::STYLE_KIND, Control::STYLE_KIND};
}  // namespace

TabBar::TabBar() {
    _group->addEventListener(Event::CHANGE, this, &TabBar::onGroupChangeHandler);
    setDataProvider(std::make_shared<ListCollection>());
}

// The collection is shared and can outlive the bar, while its listener captures a bare `this`, so
// it has to be detached here even when dispose() was not called.
TabBar::~TabBar() {
    if (_data) _data->removeEventListenersOf(this);
    _group->removeEventListenersOf(this);
}

std::span<const std::string_view> TabBar::styleKinds() const { return KINDS; }

// Null becomes an empty collection, so the other methods can use `_data` without a check. The old
// collection is let go of first; otherwise its changes would go on invalidating this bar.
void TabBar::setDataProvider(std::shared_ptr<ListCollection> data) {
    if (!data) data = std::make_shared<ListCollection>();
    if (_data) _data->removeEventListenersOf(this);
    _data = std::move(data);
    _data->addEventListener(Event::CHANGE, ListenerKey(this, 1), [this] { invalidate(INVALIDATION_FLAG_DATA); });
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setTabFactory(TabFactory factory) {
    _factory = std::move(factory);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setTabInitializer(TabInitializer initializer) {
    _initializer = std::move(initializer);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setCustomTabStyleName(std::string_view name) {
    _customTabStyleName = std::string(name);
    invalidate(INVALIDATION_FLAG_DATA);
}

void TabBar::setSelectedIndex(int index) {
    if (_tabs.empty() && isInvalid(INVALIDATION_FLAG_DATA)) {
        // The tabs come with the next validation; the selection waits for them.
        _pendingIndex = index;
        return;
    }
    _group->setSelectedIndex(index);
}

Value TabBar::selectedItem() const {
    const int index = selectedIndex();
    return index >= 0 ? _data->getItemAt(static_cast<std::size_t>(index)) : Value();
}

void TabBar::setVertical(bool vertical) {
    _vertical = vertical;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TabBar::setGap(double gap) {
    _gap = gap;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TabBar::setDistributeTabSizes(bool distribute) {
    _distribute = distribute;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void TabBar::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    for (const auto& tab : _tabs) tab->setEnabled(enabled);
}

void TabBar::dispose() {
    _group->removeAllItems();
    _group->removeEventListenersOf(this);
    if (_data) _data->removeEventListenersOf(this);
    Control::dispose();
}

void TabBar::onGroupChangeHandler() {
    // While tabs are taken out and put back, the group's selection passes through values that
    // listeners must not see.
    if (_rebuilding) return;
    dispatchEventWith(Event::CHANGE);
}

// The old index is read before the group is emptied, as that would lose it. The selection is kept
// by index, not by entry: after an insertion in front of it, the same index shows another entry.
void TabBar::rebuildTabs() {
    const int previous = _tabs.empty() ? _pendingIndex : _group->selectedIndex();
    _rebuilding = true;
    _group->removeAllItems();
    for (const auto& tab : _tabs) removeChild(tab.get(), true);
    _tabs.clear();
    for (std::size_t i = 0; i < _data->length(); ++i) {
        const Value entry = _data->getItemAt(i);
        std::shared_ptr<ToggleButton> tab = _factory ? _factory() : nullptr;
        if (!tab) tab = ToggleButton::create();
        if (!_customTabStyleName.empty()) tab->styleNameList().add(_customTabStyleName);
        if (entry.isObject()) {
            const Value* label = entry.find("label");
            tab->setLabel(label ? label->toText() : std::string());
        } else if (!entry.isNullish()) {
            tab->setLabel(entry.toText());
        }
        if (_initializer) _initializer(*tab, entry);
        // Set after the initializer, so the bar's own enabled state wins over whatever that did to
        // the tab.
        tab->setEnabled(isEnabled());
        addChild(tab);
        _group->addItem(tab);
        _tabs.push_back(std::move(tab));
    }
    // With index 4 selected and three entries left, this selects 2 and "change" goes out below;
    // index 1 would stay 1 without an event. No entries give -1.
    const int wanted = _tabs.empty() ? -1 : std::clamp(previous, 0, static_cast<int>(_tabs.size()) - 1);
    _group->setSelectedIndex(wanted);
    _rebuilding = false;
    if (wanted != previous && !(previous < 0 && wanted < 0)) dispatchEventWith(Event::CHANGE);
}

void TabBar::draw() {
    // The tabs must exist before the base class draws, since measuring and layout both go through
    // `_tabs`.
    if (isInvalid(INVALIDATION_FLAG_DATA)) rebuildTabs();
    Control::draw();
}

bool TabBar::autoSizeIfNeeded() {
    double along = 0, across = 0;
    for (const auto& tab : _tabs) {
        tab->validate();
        along += _vertical ? tab->height() : tab->width();
        across = std::max(across, _vertical ? tab->width() : tab->height());
    }
    // Gaps lie only between tabs: three tabs with a gap of 4 add 8. The check for empty also keeps
    // the unsigned `size() - 1` from wrapping around.
    if (!_tabs.empty()) along += _gap * static_cast<double>(_tabs.size() - 1);
    const double width = _vertical ? across : along;
    const double height = _vertical ? along : across;
    return saveMeasurements(std::isnan(explicitWidth()) ? width : explicitWidth(),
                            std::isnan(explicitHeight()) ? height : explicitHeight());
}

void TabBar::layoutChildren() {
    if (_tabs.empty()) return;
    const double count = static_cast<double>(_tabs.size());
    const double length = _vertical ? actualHeight() : actualWidth();
    const double share = (length - _gap * (count - 1)) / count;
    double position = 0;
    // `position` stays fractional and only the edges are rounded, so rounding errors don't add up.
    // A length of 100 for three tabs without a gap gives a share of 33.33, edges at 0, 33, 67 and
    // 100, and widths of 33, 34 and 33.
    for (const auto& tab : _tabs) {
        if (_distribute) {
            if (_vertical) {
                tab->setSize(actualWidth(), std::round(position + share) - std::round(position));
            } else {
                tab->setSize(std::round(position + share) - std::round(position), actualHeight());
            }
        }
        // Without distribution the next position depends on the tab's own size, which has to be up
        // to date before it is read.
        tab->validate();
        if (_vertical) {
            tab->setPosition(0, std::round(position));
            position = _distribute ? position + share + _gap : position + tab->height() + _gap;
        } else {
            tab->setPosition(std::round(position), 0);
            position = _distribute ? position + share + _gap : position + tab->width() + _gap;
        }
    }
}

}  // namespace engine
