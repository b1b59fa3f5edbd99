/*
 * Adds a header to a scroll container by overriding its chrome hooks. Changes to the factory or
 * style name only set the header flag, and the next draw remakes the header before the base class
 * draws. The title is kept in the panel as well, so it outlives any one header.
 */
#include "engine/ui/controls/Panel.h"

#include <array>

namespace engine {

namespace {
constexpr std::array<std::string_view, 4> KINDS{Panel::STYLE_KIND, ScrollContainer::STYLE_KIND, Scroller::STYLE_KIND,
                                                Control::STYLE_KIND};
}  // namespace

std::span<const std::string_view> Panel::styleKinds() const { return KINDS; }

void Panel::setTitle(std::string_view title) {
    if (_title == title) return;
    _title = std::string(title);
    // A header of another type is left alone here; the stored title still reaches a Header made
    // later.
    if (auto* header = dynamic_cast<Header*>(_header.get())) header->setTitle(_title);
    invalidate(INVALIDATION_FLAG_LAYOUT);
}

void Panel::setHeaderFactory(HeaderFactory factory) {
    _headerFactory = std::move(factory);
    invalidate(INVALIDATION_FLAG_HEADER);
}

void Panel::setHeaderStyleName(std::string_view name) {
    if (_headerStyleName == name) return;
    _headerStyleName = std::string(name);
    invalidate(INVALIDATION_FLAG_HEADER);
}

void Panel::createHeader() {
    if (_header) {
        // The qualified calls act on the panel's own child list and bypass any override in
        // ScrollContainer.
        DisplayObjectContainer::removeChild(_header.get(), true);
        _header.reset();
    }
    _header = _headerFactory ? _headerFactory() : nullptr;
    if (!_header) _header = Header::create();
    // The style name and title are set before the header joins the panel, so it is added fully
    // configured.
    if (!_headerStyleName.empty()) _header->styleNameList().add(_headerStyleName);
    if (auto* header = dynamic_cast<Header*>(_header.get())) header->setTitle(_title);
    DisplayObjectContainer::addChild(_header);
}

void Panel::draw() {
    if (isInvalid(INVALIDATION_FLAG_HEADER)) createHeader();
    ScrollContainer::draw();
}

double Panel::chromeTop() const {
    if (!_header) return 0;
    // Validated first so that the height is current when it is read.
    _header->validate();
    return _header->height();
}

void Panel::layoutChrome() {
    if (!_header) return;
    _header->setPosition(0, 0);
    _header->setWidth(actualWidth());
    _header->validate();
    // The header lies over the content.
    DisplayObjectContainer::setChildIndex(_header.get(), DisplayObjectContainer::numChildren() - 1);
}

bool Panel::isChrome(const DisplayObject* child) const {
    return child == _header.get() || ScrollContainer::isChrome(child);
}

}  // namespace engine
