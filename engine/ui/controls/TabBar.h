#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/ui/controls/ToggleButton.h"
#include "engine/ui/controls/ToggleGroup.h"
#include "engine/ui/core/Control.h"
#include "engine/ui/data/ListCollection.h"

namespace engine {

// A row (or column) of tabs, one per entry of its data collection, of which one is selected.
// A tab is a toggle button labelled with the entry's "label" (or the entry itself as text);
// the tab factory makes tabs of another kind and the initializer sets each one up after its
// label. Tabs share the bar's length equally unless `distributeTabSizes` is off. "change"
// follows every change of the selection, whether a tab was tapped or set by code.
class TabBar : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "TabBar";
    using TabFactory = std::function<std::shared_ptr<ToggleButton>()>;
    using TabInitializer = std::function<void(ToggleButton&, const Value&)>;

    TabBar();
    ~TabBar() override;
    static std::shared_ptr<TabBar> create() { return std::make_shared<TabBar>(); }

    std::span<const std::string_view> styleKinds() const override;

    const std::shared_ptr<ListCollection>& dataProvider() const { return _data; }
    void setDataProvider(std::shared_ptr<ListCollection> data);
    void setTabFactory(TabFactory factory);
    void setTabInitializer(TabInitializer initializer);
    // A style name every tab gets when it is made.
    void setCustomTabStyleName(std::string_view name);

    int selectedIndex() const { return _group->selectedIndex(); }
    void setSelectedIndex(int index);
    Value selectedItem() const;
    bool isVertical() const { return _vertical; }
    void setVertical(bool vertical);
    double gap() const { return _gap; }
    void setGap(double gap);
    bool distributeTabSizes() const { return _distribute; }
    void setDistributeTabSizes(bool distribute);

    // The tabs made (after the first validation), in entry order.
    const std::vector<std::shared_ptr<ToggleButton>>& tabs() const { return _tabs; }
    void setEnabled(bool enabled) override;
    void dispose() override;

protected:
    void draw() override;
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    void rebuildTabs();
    void onGroupChangeHandler();

    std::shared_ptr<ListCollection> _data;
    std::shared_ptr<ToggleGroup> _group = ToggleGroup::create();
    std::vector<std::shared_ptr<ToggleButton>> _tabs;
    TabFactory _factory;
    TabInitializer _initializer;
    std::string _customTabStyleName;
    bool _vertical = false;
    double _gap = 0;
    bool _distribute = true;
    bool _rebuilding = false;
    int _pendingIndex = 0;
};

}  // namespace engine
