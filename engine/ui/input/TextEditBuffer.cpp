#include "engine/ui/input/TextEditBuffer.h"

#include <algorithm>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine {

namespace {

std::u32string decodeLine(std::string_view utf8) {
    std::vector<char32_t> points;
    Utf8::decode(utf8, points);
    std::u32string line;
    line.reserve(points.size());
    for (char32_t c : points) {
        if (c != U'\n' && c != U'\r') line.push_back(c);
    }
    return line;
}

}  // namespace

std::string TextEditBuffer::encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

std::string TextEditBuffer::text() const { return encode(_text); }

bool TextEditBuffer::setText(std::string_view utf8) {
    std::u32string next = decodeLine(utf8);
    if (_maxChars > 0 && next.size() > _maxChars) next.resize(_maxChars);
    const bool changed = next != _text;
    _text = std::move(next);
    _caret = _anchor = _text.size();
    return changed;
}

void TextEditBuffer::setMaxChars(std::size_t maxChars) { _maxChars = maxChars; }

std::string TextEditBuffer::selectedText() const {
    return encode(std::u32string_view(_text).substr(selectionBeginIndex(), selectionEndIndex() - selectionBeginIndex()));
}

void TextEditBuffer::selectRange(std::size_t begin, std::size_t end) {
    _anchor = std::min(begin, _text.size());
    _caret = std::min(end, _text.size());
}

bool TextEditBuffer::insert(std::string_view utf8) {
    std::u32string typed = decodeLine(utf8);
    const std::size_t begin = selectionBeginIndex();
    const std::size_t kept = _text.size() - (selectionEndIndex() - begin);
    if (_maxChars > 0) {
        const std::size_t room = _maxChars > kept ? _maxChars - kept : 0;
        if (typed.size() > room) typed.resize(room);
    }
    if (typed.empty() && !hasSelection()) return false;
    _text.replace(begin, selectionEndIndex() - begin, typed);
    _caret = _anchor = begin + typed.size();
    return true;
}

bool TextEditBuffer::deleteSelection() {
    if (!hasSelection()) return false;
    const std::size_t begin = selectionBeginIndex();
    _text.erase(begin, selectionEndIndex() - begin);
    _caret = _anchor = begin;
    return true;
}

bool TextEditBuffer::deleteBackward() {
    if (hasSelection()) return deleteSelection();
    if (_caret == 0) return false;
    _text.erase(_caret - 1, 1);
    _caret = _anchor = _caret - 1;
    return true;
}

bool TextEditBuffer::deleteForward() {
    if (hasSelection()) return deleteSelection();
    if (_caret >= _text.size()) return false;
    _text.erase(_caret, 1);
    return true;
}

void TextEditBuffer::moveTo(std::size_t index, bool extend) {
    _caret = std::min(index, _text.size());
    if (!extend) _anchor = _caret;
}

void TextEditBuffer::moveLeft(bool extend) {
    if (!extend && hasSelection()) return moveTo(selectionBeginIndex(), false);
    moveTo(_caret == 0 ? 0 : _caret - 1, extend);
}

void TextEditBuffer::moveRight(bool extend) {
    if (!extend && hasSelection()) return moveTo(selectionEndIndex(), false);
    moveTo(_caret + 1, extend);
}

void TextEditBuffer::moveHome(bool extend) { moveTo(0, extend); }

void TextEditBuffer::moveEnd(bool extend) { moveTo(_text.size(), extend); }

}  // namespace engine
