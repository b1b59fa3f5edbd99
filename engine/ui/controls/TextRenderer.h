#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Value.h"
#include "engine/display/Mesh.h"
#include "engine/text/TextField.h"
#include "engine/ui/core/Control.h"

namespace engine {

class TextRenderer;
using TextRendererFactory = std::function<std::shared_ptr<TextRenderer>()>;

// Draws the text of a label, a button or an input with a bitmap font (a text field inside
// the renderer's box). It measures its text: without an explicit width it is as wide as the
// longest line, but no wider than its max width, where it wraps when word wrap is on; its
// height is the lines' height. `baseline` is the first line's baseline from the box's top.
//
// Looks arrive as named properties (see setProperty), so a control can hand a renderer a
// property bag per state without knowing the renderer's kind.
class TextRenderer : public Control {
public:
    static constexpr std::string_view STYLE_KIND = "TextRenderer";

    TextRenderer();
    static std::shared_ptr<TextRenderer> create() { return std::make_shared<TextRenderer>(); }

    // The kit's default factory, which the controls use when given none; settable for a
    // program that draws its texts another way. Null restores the plain renderer.
    static std::shared_ptr<TextRenderer> createDefault();
    static void setDefaultFactory(TextRendererFactory factory);
    // Makes a renderer with `factory`, or with the default one when `factory` is empty.
    static std::shared_ptr<TextRenderer> make(const TextRendererFactory& factory);

    std::span<const std::string_view> styleKinds() const override;

    const std::string& text() const { return _text; }
    void setText(std::string_view text);
    const TextFormat& textFormat() const { return _format; }
    void setTextFormat(TextFormat format);
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool wordWrap);
    bool autoScale() const { return _autoScale; }
    void setAutoScale(bool autoScale);

    // A line under the first line's letters, in the text's colour, just below its baseline (a
    // link's look). Drawn only while there is text.
    bool underline() const { return _underline; }
    void setUnderline(bool underline);
    // The line, or null before the first underlined layout.
    const std::shared_ptr<Quad>& underlineBar() const { return _underlineBar; }

    // Known names: "font" (or "fontName"), "size" (or "fontSize"), "color" (a number or
    // "#RRGGBB"), "horizontalAlign" (or "align"; "left", "center", "right"), "verticalAlign"
    // ("top", "center" or "middle", "bottom"), "bold", "italic", "underline", "kerning",
    // "leading", "letterSpacing", "wordWrap", "autoScale", and "textFormat" (an object of those
    // keys).
    // Returns false, changing nothing, for a name it does not know or a value of the wrong kind.
    bool setProperty(std::string_view name, const Value& value);
    // Every entry of a key-value object.
    void setProperties(const Value& properties);

    // The first line's baseline from the top of the box, at the drawn size.
    double baseline() const;
    // The size the text wants, wrapped within `maxWidth` (infinite: no wrap).
    void measureText(double maxWidth, double& width, double& height) const;
    // How far the pen moves over `text` on one line at the drawn size: with trailing blanks
    // for an editor's caret, without them for the text's drawn width.
    double advanceOf(std::string_view text, bool withTrailingBlanks = true) const;
    // The height of one line at the drawn size.
    double lineHeight() const;

    const std::shared_ptr<TextField>& textField() const { return _field; }

protected:
    bool autoSizeIfNeeded() override;
    void layoutChildren() override;

private:
    std::string fontName() const;

    std::string _text;
    TextFormat _format;
    bool _wordWrap = false;
    bool _autoScale = false;
    bool _underline = false;
    std::shared_ptr<TextField> _field;
    std::shared_ptr<Quad> _underlineBar;
};

}  // namespace engine
