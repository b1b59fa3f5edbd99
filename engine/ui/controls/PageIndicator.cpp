/*
 * Draws a row or column of page symbols and turns taps into a new selected index. Setters store a
 * value and invalidate; autoSizeIfNeeded then rebuilds the symbols if needed and measures them,
 * and layoutChildren centres them in the final size. Touch handling reads the positions that
 * layout gave the symbols. Taps and code both change the selection through setSelectedIndex, which
 * limits the index and raises "change".
 */
#include "engine/ui/controls/PageIndicator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/display/Mesh.h"

namespace engine {

namespace {
constexpr std::array<std::string_view, 2> KINDS{PageIndicator::STYLE_KIND, Control::STYLE_KIND};
constexpr double DEFAULT_SYMBOL_SIZE = 8;
}  // namespace

PageIndicator::PageIndicator() { addEventListener(TouchEvent::TOUCH, this, &PageIndicator::onTouchHandler); }

std::span<const std::string_view> PageIndicator::styleKinds() const { return KINDS; }

// The new count is stored before the selection is corrected, because setSelectedIndex clamps
// against it. With page 4 of 5 selected, a count of 3 moves the selection to 2 and raises
// "change"; a count of 0 moves it to -1.
void PageIndicator::setPageCount(int count) {
    count = std::max(count, 0);
    if (_pageCount == count) return;
    _pageCount = count;
    if (_selectedIndex >= count) setSelectedIndex(count - 1);
    invalidate(INVALIDATION_FLAG_DATA);
}

void PageIndicator::setSelectedIndex(int index) {
    // Without pages both bounds are -1, so the result means "none". With 3 pages an index of 7
    // becomes 2 and -5 becomes 0.
    index = std::clamp(index, _pageCount > 0 ? 0 : -1, _pageCount - 1);
    if (_selectedIndex == index) return;
    _selectedIndex = index;
    invalidate(INVALIDATION_FLAG_SELECTED | INVALIDATION_FLAG_LAYOUT);
    dispatchEventWith(Event::CHANGE);
}

void PageIndicator::setVertical(bool vertical) {
    _vertical = vertical;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void PageIndicator::setGap(double gap) {
    _gap = gap;
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void PageIndicator::setNormalSymbolFactory(SymbolFactory factory) {
    _normalFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void PageIndicator::setSelectedSymbolFactory(SymbolFactory factory) {
    _selectedFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void PageIndicator::rebuildSymbols() {
    for (const auto& symbol : _symbols) removeChild(symbol.get(), true);
    _symbols.clear();
    for (int i = 0; i < _pageCount; ++i) {
        const bool selected = i == _selectedIndex;
        const SymbolFactory& factory = selected ? _selectedFactory : _normalFactory;
        std::shared_ptr<DisplayObject> symbol = factory ? factory() : nullptr;
        // Reached without a factory and also when a factory returns null, so each page has a
        // symbol and _symbols can be indexed by page.
        if (!symbol) symbol = Quad::create(DEFAULT_SYMBOL_SIZE, DEFAULT_SYMBOL_SIZE, selected ? 0xFFFFFF : 0x888888);
        symbol->setTouchable(false);
        addChild(symbol);
        _symbols.push_back(std::move(symbol));
    }
}

bool PageIndicator::autoSizeIfNeeded() {
    // A change of gap or direction sets only the layout flag, so the existing symbols are kept and
    // just placed again.
    if (isInvalid(INVALIDATION_FLAG_DATA | INVALIDATION_FLAG_SELECTED | INVALIDATION_FLAG_STYLES)) rebuildSymbols();
    double along = 0, across = 0;
    for (const auto& symbol : _symbols) {
        along += _vertical ? symbol->height() : symbol->width();
        across = std::max(across, _vertical ? symbol->width() : symbol->height());
    }
    // The check for empty matters because size() is unsigned and subtracting 1 from zero would
    // wrap. Three symbols of 8 with a gap of 4 measure 24 + 8 = 32 along the row.
    if (!_symbols.empty()) along += _gap * static_cast<double>(_symbols.size() - 1);
    const double width = _vertical ? across : along;
    const double height = _vertical ? along : across;
    return saveMeasurements(std::isnan(explicitWidth()) ? width : explicitWidth(),
                            std::isnan(explicitHeight()) ? height : explicitHeight());
}

void PageIndicator::layoutChildren() {
    double along = 0;
    for (const auto& symbol : _symbols) along += _vertical ? symbol->height() : symbol->width();
    if (!_symbols.empty()) along += _gap * static_cast<double>(_symbols.size() - 1);
    // The row is centred in the space it got: 32 units of symbols in a width of 100 start at 34,
    // and the next ones stand at 46 and 58.
    double position = std::round(((_vertical ? actualHeight() : actualWidth()) - along) / 2);
    for (const auto& symbol : _symbols) {
        if (_vertical) {
            symbol->setPosition(std::round((actualWidth() - symbol->width()) / 2), position);
            position += symbol->height() + _gap;
        } else {
            symbol->setPosition(position, std::round((actualHeight() - symbol->height()) / 2));
            position += symbol->width() + _gap;
        }
    }
}

// The whole box answers as one target, gaps included, since the symbols themselves are not
// touchable. The right and bottom edges lie outside.
DisplayObject* PageIndicator::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    if (localPoint.x >= 0 && localPoint.y >= 0 && localPoint.x < actualWidth() && localPoint.y < actualHeight()) {
        return this;
    }
    return nullptr;
}

void PageIndicator::onTouchHandler(TouchEvent& event) {
    if (!isEnabled() || _pageCount == 0) return;
    // One touch is followed from its start to its end, and -1 means none is. Other fingers are
    // ignored meanwhile, and a release outside the box selects nothing.
    if (_touchId < 0) {
        if (const Touch* began = event.getTouch(*this, TouchPhase::Began)) _touchId = began->id;
        return;
    }
    const Touch* ended = event.getTouch(*this, TouchPhase::Ended, _touchId);
    if (!ended) return;
    _touchId = -1;
    const Point local = ended->getLocation(*this);
    if (local.x < 0 || local.y < 0 || local.x >= actualWidth() || local.y >= actualHeight()) return;
    const double at = _vertical ? local.y : local.x;
    if (_mode == InteractionMode::Precise) {
        // The symbol whose centre is nearest the tap.
        int best = 0;
        double bestDistance = INFINITY;
        for (int i = 0; i < static_cast<int>(_symbols.size()); ++i) {
            const auto& s = _symbols[static_cast<std::size_t>(i)];
            const double centre = _vertical ? s->y() + s->height() / 2 : s->x() + s->width() / 2;
            // The strict comparison lets the earlier symbol win a tie: between centres 38 and 50 a
            // tap at 44 picks the first.
            if (std::abs(centre - at) < bestDistance) {
                bestDistance = std::abs(centre - at);
                best = i;
            }
        }
        setSelectedIndex(best);
        return;
    }
    // With no selection (-1) the first symbol serves as the reference.
    const auto& selected = _symbols.at(static_cast<std::size_t>(std::max(0, _selectedIndex)));
    const double centre = _vertical ? selected->y() + selected->height() / 2 : selected->x() + selected->width() / 2;
    // A tap exactly on the centre counts as after it. Steps past either end are clamped back to
    // the same index, so they raise no event.
    setSelectedIndex(at < centre ? _selectedIndex - 1 : _selectedIndex + 1);
}

}  // namespace engine
