#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/display/TouchEvent.h"
#include "engine/ui/core/Control.h"

namespace engine {

// One symbol per page in a row (or a column), the selected page's symbol in its own look.
// A tap moves the selection: in "previousNext" mode a tap before the selected symbol goes one
// page back and a tap after it one page on; in "precise" mode the tapped symbol's page is
// chosen. "change" follows every change of the selection.
class PageIndicator : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "PageIndicator";
    enum class InteractionMode { PreviousNext, Precise };
    using SymbolFactory = std::function<std::shared_ptr<DisplayObject>()>;

    PageIndicator();
    static std::shared_ptr<PageIndicator> create() { return std::make_shared<PageIndicator>(); }

    std::span<const std::string_view> styleKinds() const override;

    int pageCount() const { return _pageCount; }
    void setPageCount(int count);
    int selectedIndex() const { return _selectedIndex; }
    void setSelectedIndex(int index);
    bool isVertical() const { return _vertical; }
    void setVertical(bool vertical);
    double gap() const { return _gap; }
    void setGap(double gap);
    InteractionMode interactionMode() const { return _mode; }
    void setInteractionMode(InteractionMode mode) { _mode = mode; }
    // Without factories the symbols are small squares, grey and white.
    void setNormalSymbolFactory(SymbolFactory factory);
    void setSelectedSymbolFactory(SymbolFactory factory);
    const std::vector<std::shared_ptr<DisplayObject>>& symbols() const { return _symbols; }

    DisplayObject* hitTest(const Point& localPoint) override;

protected:
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    void onTouchHandler(TouchEvent& event);
    void rebuildSymbols();

    int _pageCount = 1;
    int _selectedIndex = 0;
    bool _vertical = false;
    double _gap = 4;
    InteractionMode _mode = InteractionMode::PreviousNext;
    SymbolFactory _normalFactory;
    SymbolFactory _selectedFactory;
    std::vector<std::shared_ptr<DisplayObject>> _symbols;
    std::int64_t _touchId = -1;
};

}  // namespace engine
