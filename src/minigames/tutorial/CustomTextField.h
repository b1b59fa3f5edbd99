#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/text/TextField.h"

namespace vortalis {

// The coach's text field: a text in one font with at most one run of words in another colour.
// A step's text marks that run as "<font color='0xRRGGBB'>words</font>"; `setMarkedText` cuts
// the tags out and colours the words between them. A text whose tags are not whole (no closing
// tag, a closing tag before the opening one, a colour that is not six hexadecimal digits) is
// shown as it stands, in the field's own colour, and logged.
class CustomTextField : public engine::TextField {
public:
    CustomTextField(double width, double height, std::string text, std::string_view fontName = "Verdana",
                    double fontSize = 12, std::uint32_t colour = 0, bool bold = false);
    static std::shared_ptr<CustomTextField> create(double width, double height, std::string text,
                                                   std::string_view fontName = "Verdana", double fontSize = 12,
                                                   std::uint32_t colour = 0, bool bold = false) {
        return std::make_shared<CustomTextField>(width, height, std::move(text), fontName, fontSize, colour, bold);
    }

    // Characters from `start` up to, not including, `end` take `colour`; a start of -1 colours
    // nothing. Indices count characters (code points) of the text shown.
    void setTextColor(std::uint32_t colour, long start = -1, long end = -1);
    void setMarkedText(std::string_view text);

    // What `setMarkedText` shows: the text without its tags, and the span (start -1 for none).
    struct Marked {
        std::string text;
        engine::ColorSpan span;
    };
    static Marked parseMarkedText(std::string_view text);
};

}  // namespace vortalis
