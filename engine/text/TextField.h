#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/display/DisplayObject.h"
#include "engine/text/GlyphMesh.h"
#include "engine/text/TextFormat.h"
#include "engine/text/TextLayout.h"

namespace engine {

class BitmapFont;

// A text in a box, drawn with the bitmap font registered under the format's font name
// (FontRegistry). The box, not the glyphs, is the field's area: bounds, hit tests, width and
// height are the box's (setting width or height sets the box), and `textBounds` gives the
// glyphs'. A name without a registered font draws nothing until that font is registered.
//
// Layout is lazy: changes only mark it stale, and it is redone when the field is drawn or its
// layout or text bounds are read, so many changes in a frame cost one layout. The glyphs are
// drawn as one mesh per page texture (a single batch for a one-page font).
class TextField : public DisplayObject {
public:
    TextField(double width, double height, std::string text = {}, TextFormat format = {});
    static std::shared_ptr<TextField> create(double width, double height, std::string text = {},
                                             TextFormat format = {}) {
        return std::make_shared<TextField>(width, height, std::move(text), std::move(format));
    }

    const std::string& text() const { return _text; }
    void setText(std::string text);
    const TextFormat& format() const { return _format; }
    void setFormat(TextFormat format);
    void setFontName(std::string name);
    void setFontSize(double size);
    void setColor(std::uint32_t rgb);
    // One run of the text in another colour (code point indices into the text); it takes
    // effect at the next layout, and a new text keeps it.
    const ColorSpan& colorSpan() const { return _span; }
    void setColorSpan(ColorSpan span);
    void setHorizontalAlign(HorizontalAlign align);
    void setVerticalAlign(VerticalAlign align);
    bool autoScale() const { return _options.autoScale; }
    void setAutoScale(bool value);
    bool wordWrap() const { return _options.wordWrap; }
    void setWordWrap(bool value);

    // The box in the field's own space, before scaling.
    double boxWidth() const { return _boxWidth; }
    double boxHeight() const { return _boxHeight; }
    void setWidth(double value) override;
    void setHeight(double value) override;

    // The font the field draws with now, or nullptr.
    std::shared_ptr<BitmapFont> font() const;
    const TextLayout& layout() const;
    // The glyphs' bounds in the field's own space ((0, 0, 0, 0) without glyphs).
    Rectangle textBounds() const { return layout().bounds; }

    Rectangle getBounds(const DisplayObject* targetSpace) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(RenderTraversal& traversal, const RenderState& state) const override;

private:
    void invalidate();
    // Stores a setting; a change marks the layout stale.
    template <class T>
    void assign(T& field, T value);
    void ensureLayout() const;

    double _boxWidth;
    double _boxHeight;
    std::string _text;
    TextFormat _format;
    TextOptions _options;
    ColorSpan _span;

    mutable bool _layoutStale = true;
    mutable std::uint64_t _fontRevision = 0;  // the registry's revision the font was looked up at
    mutable std::shared_ptr<BitmapFont> _font;
    mutable TextLayout _layout;
    mutable std::vector<std::shared_ptr<GlyphMesh>> _meshes;
};

}  // namespace engine
