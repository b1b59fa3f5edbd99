/*
 * Keeps a text and its look, measures them with a bitmap font, and copies them into a child text
 * field when the control is laid out. Setters only store a value and invalidate; the field sees
 * nothing until layoutChildren runs. Sizing goes from autoSizeIfNeeded through measureText to
 * advanceOf, which adds up glyph widths line by line. Measuring and drawing both resolve the font
 * through fontName, so they agree on the face even when the format names none. Renderers come from
 * a replaceable process-wide factory, with the plain renderer as fallback.
 */
#include "engine/ui/controls/TextRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/text/BitmapFont.h"
#include "engine/text/FontRegistry.h"
#include "engine/text/Utf8.h"

namespace engine {

namespace {

// styleKinds hands out a span over this array, so it needs static storage.
constexpr std::array<std::string_view, 2> KINDS{TextRenderer::STYLE_KIND, Control::STYLE_KIND};
// A finite width and height that stand for "no limit" when arranging text.
constexpr double UNBOUNDED = 1e9;

// The factory lives in a function-local static, so it is constructed on first use, even when that
// happens during another file's static initialisation.
TextRendererFactory& defaultFactorySlot() {
    static TextRendererFactory factory;
    return factory;
}

// Numbers keep their low 24 bits. Strings need one to six hex digits after an optional prefix and
// are read as a plain number, so "#FF8000" gives 0xFF8000 and "#fff" gives 0x000FFF, with no
// doubling of digits. Anything else yields nullopt, which setProperty turns into a refusal.
std::optional<std::uint32_t> colorOf(const Value& value) {
    if (value.isNumber()) return value.toUint32() & 0xFFFFFF;
    if (!value.isString()) return std::nullopt;
    std::string_view text = value.string();
    if (text.starts_with("#")) {
        text.remove_prefix(1);
    } else if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
    }
    if (text.empty() || text.size() > 6) return std::nullopt;
    std::uint32_t rgb = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else {
            return std::nullopt;
        }
        rgb = rgb * 16 + static_cast<std::uint32_t>(digit);
    }
    return rgb;
}

std::optional<VerticalAlign> verticalAlignOf(std::string_view name) {
    if (name == "middle") return VerticalAlign::Center;
    return verticalAlignFromName(name);
}

}  // namespace

TextRenderer::TextRenderer() {
    _format.horizontalAlign = HorizontalAlign::Left;
    _format.verticalAlign = VerticalAlign::Top;
    _field = TextField::create(0, 0, {}, _format);
    _field->setWordWrap(false);
    _field->setTouchable(false);
    addChild(_field);
}

// Falls back to the plain renderer both when no factory is set and when the factory returns null.
std::shared_ptr<TextRenderer> TextRenderer::createDefault() {
    if (const auto& factory = defaultFactorySlot()) {
        if (auto made = factory()) return made;
    }
    return create();
}

void TextRenderer::setDefaultFactory(TextRendererFactory factory) { defaultFactorySlot() = std::move(factory); }

// A null result from `factory` is treated like an empty `factory`: the default one gets its turn.
std::shared_ptr<TextRenderer> TextRenderer::make(const TextRendererFactory& factory) {
    if (factory) {
        if (auto made = factory()) return made;
    }
    return createDefault();
}

std::span<const std::string_view> TextRenderer::styleKinds() const { return KINDS; }

void TextRenderer::setText(std::string_view text) {
    if (_text == text) return;
    _text = std::string(text);
    invalidate(INVALIDATION_FLAG_DATA);
}

// Unlike the other setters it does not compare first, so every call invalidates.
void TextRenderer::setTextFormat(TextFormat format) {
    _format = std::move(format);
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextRenderer::setWordWrap(bool wordWrap) {
    if (_wordWrap == wordWrap) return;
    _wordWrap = wordWrap;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextRenderer::setUnderline(bool underline) {
    if (_underline == underline) return;
    _underline = underline;
    invalidate(INVALIDATION_FLAG_STYLES);
}

void TextRenderer::setAutoScale(bool autoScale) {
    if (_autoScale == autoScale) return;
    _autoScale = autoScale;
    invalidate(INVALIDATION_FLAG_STYLES);
}

// Font and alignment changes go into a copy of the format that is stored only at the end, so an
// early `return false` leaves the renderer untouched.
bool TextRenderer::setProperty(std::string_view name, const Value& value) {
    TextFormat format = _format;
    if (name == "font" || name == "fontName") {
        if (!value.isString()) return false;
        format.font = value.string();
    } else if (name == "size" || name == "fontSize") {
        if (!value.isNumber()) return false;
        format.size = value.number();
    } else if (name == "color") {
        const auto rgb = colorOf(value);
        if (!rgb) return false;
        format.color = *rgb;
    } else if (name == "horizontalAlign" || name == "align") {
        const auto align = value.isString() ? horizontalAlignFromName(value.string()) : std::nullopt;
        if (!align) return false;
        format.horizontalAlign = *align;
    } else if (name == "verticalAlign") {
        const auto align = value.isString() ? verticalAlignOf(value.string()) : std::nullopt;
        if (!align) return false;
        format.verticalAlign = *align;
    } else if (name == "bold" || name == "italic" || name == "kerning") {
        if (!value.isBoolean()) return false;
        (name == "bold" ? format.bold : name == "italic" ? format.italic : format.kerning) = value.boolean();
    } else if (name == "leading" || name == "letterSpacing") {
        if (!value.isNumber()) return false;
        (name == "leading" ? format.leading : format.letterSpacing) = value.number();
    } else if (name == "underline") {
        if (!value.isBoolean()) return false;
        // The flag setters store and invalidate by themselves, so these branches return before the
        // format is written back.
        setUnderline(value.boolean());
        return true;
    } else if (name == "wordWrap" || name == "autoScale") {
        if (!value.isBoolean()) return false;
        name == "wordWrap" ? setWordWrap(value.boolean()) : setAutoScale(value.boolean());
        return true;
    } else if (name == "textFormat") {
        if (!value.isObject()) return false;
        // Must return here: the nested call has already updated _format, and storing the older
        // copy below would undo it. The result is true even if some nested entries were refused.
        setProperties(value);
        return true;
    } else {
        return false;
    }
    _format = std::move(format);
    invalidate(INVALIDATION_FLAG_STYLES);
    return true;
}

void TextRenderer::setProperties(const Value& properties) {
    if (!properties.isObject()) return;
    // Entries are applied one at a time and refusals are ignored, so one bad value does not stop
    // the others.
    for (const auto& [name, value] : properties.asObject()) setProperty(name, value);
}

double TextRenderer::baseline() const {
    const auto font = FontRegistry::font(fontName(), _format.size);
    if (!font || !(font->size() > 0)) return 0;
    // A negative size is a multiple of the font's own size: -2 with a font of size 16 draws at 32.
    const double size = _format.size < 0 ? -_format.size * font->size() : _format.size;
    const double scale = size / font->size();
    double top = 0;
    if (_format.verticalAlign != VerticalAlign::Top) {
        double width = 0, height = 0;
        // Vertical alignment moves the first line by the free height. With a box 40 high and text
        // 24 high, Center starts at 8 and Bottom at 16. A box that has no width yet is measured
        // without wrapping.
        measureText(actualWidth() > 0 ? actualWidth() : std::numeric_limits<double>::infinity(), width, height);
        const double room = actualHeight() - height;
        top = _format.verticalAlign == VerticalAlign::Center ? room / 2 : room;
    }
    return top + font->baseline() * scale;
}

void TextRenderer::measureText(double maxWidth, double& width, double& height) const {
    // Zeroed first, so every early return reports an empty size.
    width = height = 0;
    const auto font = FontRegistry::font(fontName(), _format.size);
    if (!font || !(font->size() > 0) || _text.empty()) return;
    const double size = _format.size < 0 ? -_format.size * font->size() : _format.size;
    if (!(size > 0)) return;
    const double scale = size / font->size();

    // The widest explicit line by advances, as the layout counts it.
    double widest = 0;
    std::size_t begin = 0;
    // Splits at each CR or LF. A CRLF pair yields an extra empty piece, which cannot change the
    // maximum.
    while (begin <= _text.size()) {
        std::size_t end = _text.find_first_of("\r\n", begin);
        if (end == std::string::npos) end = _text.size();
        widest = std::max(widest, advanceOf(std::string_view(_text).substr(begin, end - begin), false));
        if (end >= _text.size()) break;
        begin = end + 1;
    }

    const bool bounded = std::isfinite(maxWidth) && maxWidth >= 0;
    width = bounded ? std::min(widest, maxWidth) : widest;
    // Sizes round up to whole pixels; the small subtraction keeps floating-point noise just above
    // a whole number from adding another pixel.
    width = std::ceil(width - 1e-9);
    TextOptions options;
    options.wordWrap = _wordWrap && bounded;
    TextLayout layout;
    // The layout is run only for its line count. Without wrapping it gets the unbounded width, so
    // only explicit breaks make lines.
    font->arrange(layout, bounded && _wordWrap ? std::max(maxWidth, 1.0) : UNBOUNDED, UNBOUNDED, _text, _format,
                  options);
    const int lines = std::max(layout.numLines, 1);
    // Leading goes between lines, not after the last: 3 lines of height 20 with leading 4 at scale
    // 0.5 give 30 + 4 = 34.
    height = std::ceil(lines * font->lineHeight() * scale + (lines - 1) * _format.leading * scale - 1e-9);
}

double TextRenderer::advanceOf(std::string_view text, bool withTrailingBlanks) const {
    const auto font = FontRegistry::font(fontName(), _format.size);
    if (!font || !(font->size() > 0)) return 0;
    const double size = _format.size < 0 ? -_format.size * font->size() : _format.size;
    if (!(size > 0)) return 0;
    std::vector<char32_t> points;
    Utf8::decode(text, points);
    double lineWidth = 0, pen = 0;
    int previous = -1;
    for (char32_t c : points) {
        const BitmapChar* glyph = font->getChar(static_cast<int>(c));
        // A character the font lacks takes no room, and the next glyph kerns against the one
        // before it.
        if (!glyph) continue;
        pen += _format.kerning ? glyph->kerning(previous) : 0;
        // A glyph's picture may reach past its advance (baked padding, italics): the layout
        // needs room for the picture, so a box measured by advances alone would drop it.
        if (c != U' ' && c != U'\t') lineWidth = pen + std::max(glyph->xAdvance, glyph->xOffset + glyph->width);
        pen += glyph->xAdvance + _format.letterSpacing;
        previous = static_cast<int>(c);
    }
    // The pen has already added spacing after the last glyph, so one spacing is taken off again.
    const double width = withTrailingBlanks ? std::max(lineWidth, pen - _format.letterSpacing) : lineWidth;
    return width * size / font->size();
}

double TextRenderer::lineHeight() const {
    const auto font = FontRegistry::font(fontName(), _format.size);
    if (!font || !(font->size() > 0)) return 0;
    const double size = _format.size < 0 ? -_format.size * font->size() : _format.size;
    return font->lineHeight() * size / font->size();
}

bool TextRenderer::autoSizeIfNeeded() {
    // NaN marks a dimension that was not set explicitly, and only such dimensions are measured.
    const bool needWidth = std::isnan(explicitWidth());
    const bool needHeight = std::isnan(explicitHeight());
    if (!needWidth && !needHeight) return saveMeasurements(explicitWidth(), explicitHeight());
    double width = 0, height = 0;
    // An explicit width also bounds the measurement, so the height counts the lines that wrapping
    // at that width produces.
    measureText(needWidth ? maxWidth() : explicitWidth(), width, height);
    return saveMeasurements(needWidth ? width : explicitWidth(), needHeight ? height : explicitHeight());
}

std::string TextRenderer::fontName() const {
    // A control that names no font draws with the kit's default one, so a label is never blank
    // only because no theme styled its control.
    return _format.font.empty() ? FontRegistry::defaultFontName() : _format.font;
}

void TextRenderer::layoutChildren() {
    // The resolved font name goes into a copy, so _format keeps its empty name and a later layout
    // asks for the default again.
    TextFormat format = _format;
    format.font = fontName();
    _field->setFormat(std::move(format));
    _field->setWordWrap(_wordWrap);
    _field->setAutoScale(_autoScale);
    _field->setText(_text);
    _field->setWidth(actualWidth());
    _field->setHeight(actualHeight());
    _field->setVisible(!_text.empty());

    const bool lined = _underline && !_text.empty();
    // The bar is created the first time it is needed, then kept and hidden or shown.
    if (lined && !_underlineBar) {
        _underlineBar = Quad::create(1, 1, 0);
        _underlineBar->setTouchable(false);
        addChild(_underlineBar);
    }
    if (!_underlineBar) return;
    _underlineBar->setVisible(lined);
    if (!lined) return;
    // As wide as the letters, a line's sixteenth thick (a pixel at least), one thickness below
    // the baseline, where it crosses no letter but the descenders.
    const Rectangle letters = _field->textBounds();
    // A line height of 40 gives 2.5, which rounds to 3.
    const double thickness = std::max(1.0, std::round(lineHeight() / 16));
    _underlineBar->setColor(_format.color);
    _underlineBar->setPosition(std::round(letters.x), std::round(baseline() + thickness));
    _underlineBar->setWidth(std::max(1.0, std::round(letters.width)));
    _underlineBar->setHeight(thickness);
}

}  // namespace engine
