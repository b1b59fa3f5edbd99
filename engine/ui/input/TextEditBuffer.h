#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// The text of a one-line editor with its caret and selection, in code points. The selection
// runs from an anchor (where it began) to the caret; with both at the same place there is
// none and the caret stands there. Line breaks never enter the text: typed or pasted ones
// are dropped. `maxChars` (0: no limit) cuts what is typed or pasted to the room left.
class TextEditBuffer {
public:
    std::string text() const;
    // Puts the caret at the end, without a selection. Returns whether the text changed.
    bool setText(std::string_view utf8);
    std::size_t length() const { return _text.size(); }

    std::size_t maxChars() const { return _maxChars; }
    void setMaxChars(std::size_t maxChars);

    std::size_t caretIndex() const { return _caret; }
    std::size_t selectionBeginIndex() const { return _caret < _anchor ? _caret : _anchor; }
    std::size_t selectionEndIndex() const { return _caret < _anchor ? _anchor : _caret; }
    bool hasSelection() const { return _caret != _anchor; }
    std::string selectedText() const;
    // Both ends are kept within the text; the caret goes to `end`.
    void selectRange(std::size_t begin, std::size_t end);
    void selectAll() { selectRange(0, _text.size()); }

    // Each returns whether the text changed. Typing replaces the selection.
    bool insert(std::string_view utf8);
    bool deleteBackward();
    bool deleteForward();
    // The selected text goes; nothing happens without a selection.
    bool deleteSelection();

    // Caret moves; `extend` grows or shrinks the selection instead of dropping it. Without
    // `extend`, a move with a selection lands on the selection's side first.
    void moveLeft(bool extend = false);
    void moveRight(bool extend = false);
    void moveHome(bool extend = false);
    void moveEnd(bool extend = false);

    // UTF-8 of a run of code points.
    static std::string encode(std::u32string_view codePoints);

private:
    void moveTo(std::size_t index, bool extend);

    std::u32string _text;
    std::size_t _caret = 0;
    std::size_t _anchor = 0;
    std::size_t _maxChars = 0;
};

}  // namespace engine
