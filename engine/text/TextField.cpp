/*
 * Shows a text in a box, laying it out only when something asks for the result. Setters store
 * their value and mark the layout stale. ensureLayout() then looks the font up by name and size,
 * arranges the glyphs and rebuilds the meshes, and render(), font() and layout() call it first.
 * Bounds and hit tests use the box alone, so they need no layout.
 */
#include "engine/text/TextField.h"

#include <cmath>

#include "engine/display/RenderTraversal.h"
#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"

namespace engine {

TextField::TextField(double width, double height, std::string text, TextFormat format)
    : _boxWidth(width), _boxHeight(height), _text(std::move(text)), _format(std::move(format)) {}

void TextField::invalidate() {
    _layoutStale = true;
    markChanged();
}

template <class T>
void TextField::assign(T& field, T value) {
    // Setting the value already held costs no new layout.
    if (field == value) return;
    field = std::move(value);
    invalidate();
}

void TextField::setText(std::string text) { assign(_text, std::move(text)); }

void TextField::setFormat(TextFormat format) {
    _format = std::move(format);
    invalidate();
}

void TextField::setFontName(std::string name) { assign(_format.font, std::move(name)); }
void TextField::setFontSize(double size) { assign(_format.size, size); }
// Masked before the comparison, so a difference in the top byte alone is no change.
void TextField::setColor(std::uint32_t rgb) { assign(_format.color, rgb & 0xFFFFFF); }
void TextField::setColorSpan(ColorSpan span) {
    span.color &= 0xFFFFFF;
    assign(_span, span);
}
void TextField::setHorizontalAlign(HorizontalAlign align) { assign(_format.horizontalAlign, align); }
void TextField::setVerticalAlign(VerticalAlign align) { assign(_format.verticalAlign, align); }
void TextField::setAutoScale(bool value) { assign(_options.autoScale, value); }
void TextField::setWordWrap(bool value) { assign(_options.wordWrap, value); }

void TextField::setWidth(double value) {
    const double scale = std::abs(scaleX());
    // `value` is the size after scaling, while the box is kept before it: 200 at scaleX 2 gives a
    // box of 100. At scale 0 the value is taken as it is, which avoids a division by zero.
    _boxWidth = scale > 0 ? value / scale : value;
    invalidate();
}

void TextField::setHeight(double value) {
    const double scale = std::abs(scaleY());
    _boxHeight = scale > 0 ? value / scale : value;
    invalidate();
}

std::shared_ptr<BitmapFont> TextField::font() const {
    ensureLayout();
    return _font;
}

const TextLayout& TextField::layout() const {
    ensureLayout();
    return _layout;
}

void TextField::ensureLayout() const {
    const std::uint64_t registryRevision = FontRegistry::revision();
    // A registry change alone leads to a new lookup. If it gives the same font, the layout stays,
    // so registering an unrelated font does not lay out every field again.
    if (_layoutStale || registryRevision != _fontRevision) {
        _fontRevision = registryRevision;
        auto current = FontRegistry::font(_format.font, _format.size);
        if (current != _font) {
            _font = std::move(current);
            _layoutStale = true;
        }
    }
    if (!_layoutStale) return;
    _layoutStale = false;
    if (_font) {
        _font->arrange(_layout, _boxWidth, _boxHeight, _text, _format, _options);
    } else {
        // Without a font the layout is emptied, and the build below then drops all meshes, so
        // nothing of the former text is drawn.
        _layout.clear();
    }
    GlyphMesh::build(_layout, _format.color, _meshes, _span);
}

Rectangle TextField::getBounds(const DisplayObject* targetSpace) const {
    return getTransformationMatrix(targetSpace).transformRect({0, 0, _boxWidth, _boxHeight});
}

DisplayObject* TextField::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    // The whole box takes the touch, gaps between glyphs included.
    return Rectangle{0, 0, _boxWidth, _boxHeight}.contains(localPoint) ? this : nullptr;
}

void TextField::render(RenderTraversal& traversal, const RenderState& state) const {
    ensureLayout();
    for (const auto& mesh : _meshes) traversal.sink().drawMesh(*mesh, state);
}

}  // namespace engine
