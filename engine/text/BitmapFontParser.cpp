/*
 * Turns a BMFont description, as text lines or as XML, into a BitmapFontDescription or one error
 * message. Both forms are first cut into DescriptionRecords (a tag, its attributes and a line
 * number), so one DescriptionBuilder can hold the checks for both. Records go one at a time
 * through add(), and reading stops at the first that fails. finish() then makes the checks that
 * need the whole description, such as gaps in the page numbers, and hands the font out only if
 * none failed.
 */
#include "engine/text/BitmapFontParser.h"

#include <cmath>
#include <limits>

#include "engine/text/DescriptionParsing.h"

namespace engine {

namespace {

constexpr int MAX_CODE_POINT = 0x10FFFF;
// Page ids index a vector that grows to fit them, so this also bounds what one record can make
// add() allocate: the highest accepted id, 4095, gives 4096 entries.
constexpr int MAX_PAGES = 4096;

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Splits one line of the text form into its record; false with `error` set on broken syntax.
bool tokenizeLine(std::string_view line, int lineNumber, std::string_view source, DescriptionRecord& record,
                  std::string& error) {
    // The caller passes the same record for each line, so what the previous line left must go
    // first. A blank line ends with an empty tag, which parseText skips.
    record.tag.clear();
    record.attributes.clear();
    record.line = lineNumber;
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i])) ++i;
    };
    skipBlanks();
    while (i < line.size() && !isBlank(line[i])) record.tag += line[i++];
    // Each pass takes one key=value pair: page id=0 file="a b.png" gives the tag "page", then id
    // with 0 and file with a b.png. The '=' must touch the key, so "size = 3" is reported as a
    // missing '=' after "size".
    for (skipBlanks(); i < line.size(); skipBlanks()) {
        std::string key;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=') key += line[i++];
        if (i >= line.size() || line[i] != '=') {
            error = DescriptionParsing::placeMessage(source, lineNumber, "expected '=' after \"" + key + "\"");
            return false;
        }
        ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            // Quotes let a value hold blanks. There are no escapes: the next quote on the same
            // line ends the value.
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                error = DescriptionParsing::placeMessage(source, lineNumber, "unterminated quote in \"" + key + "\"");
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            while (i < line.size() && !isBlank(line[i])) value += line[i++];
        }
        record.attributes.emplace_back(std::move(key), std::move(value));
    }
    return true;
}

// Turns records, in document order, into a description: the part both forms share.
class DescriptionBuilder {
public:
    explicit DescriptionBuilder(std::string_view source) : _source(source) {}

    // Returns false once any error is held, and the caller must then stop. The reader writes into
    // the builder's own _error, so reads after a failure just give fallbacks. A record with an
    // unknown tag changes nothing.
    bool add(const DescriptionRecord& record) {
        RecordReader read(record, _source, _error);
        if (record.tag == "info") {
            _sawInfo = true;
            _infoLine = record.line;
            _font.face = read.text("face");
            // The sign is dropped, so size=-32 is kept as 32. A size of 0 passes here and is
            // refused in finish(), which is why the line is remembered.
            _font.size = std::abs(read.requiredNumber("size"));
            _font.smooth = read.flag("smooth", true);
        } else if (record.tag == "common") {
            _sawCommon = true;
            _font.lineHeight = read.requiredNumber("lineHeight");
            _font.baseline = read.requiredNumber("base");
        } else if (record.tag == "page") {
            const int id = read.requiredInteger("id", 0, MAX_PAGES - 1);
            std::string file = read.requiredText("file");
            // Leave before touching the page lists: a failed id reads as 0 and would otherwise be
            // stored as page 0.
            if (read.failed()) return false;
            if (_font.pages.size() <= std::size_t(id)) {
                _font.pages.resize(std::size_t(id) + 1);
                _pageLines.resize(std::size_t(id) + 1, 0);
            }
            // Line numbers start at 1, so a non-zero entry means the id was already taken.
            if (_pageLines[id] != 0) read.fail("page " + std::to_string(id) + " is given twice");
            _pageLines[id] = record.line;
            _font.pages[id] = std::move(file);
        } else if (record.tag == "char") {
            BitmapGlyphDescription glyph;
            // Only the id is required; the other attributes count as 0 when absent.
            glyph.id = read.requiredInteger("id", 0, MAX_CODE_POINT);
            glyph.x = read.number("x", 0);
            glyph.y = read.number("y", 0);
            glyph.width = read.number("width", 0);
            glyph.height = read.number("height", 0);
            glyph.xOffset = read.number("xoffset", 0);
            glyph.yOffset = read.number("yoffset", 0);
            glyph.xAdvance = read.number("xadvance", 0);
            // Only the range is checked here, because a char line may stand ahead of the page it
            // names. finish() checks that the page exists.
            glyph.page = read.integer("page", 0, 0, MAX_PAGES - 1);
            if (!read.failed() && (glyph.width < 0 || glyph.height < 0))
                read.fail("char " + std::to_string(glyph.id) + " has a negative size");
            _font.glyphs.push_back(glyph);
            // Pushed together with the glyph, so that finish() can name the line of a glyph whose
            // page turns out not to exist.
            _glyphLines.push_back(record.line);
        } else if (record.tag == "kerning") {
            BitmapKerningDescription kerning;
            kerning.first = read.requiredInteger("first", 0, MAX_CODE_POINT);
            kerning.second = read.requiredInteger("second", 0, MAX_CODE_POINT);
            kerning.amount = read.requiredNumber("amount");
            _font.kernings.push_back(kerning);
        }
        return !read.failed();
    }

    // Call once, after the last record: it moves the error or the font out of the builder.
    // `lastLine` is the place given for things that are absent and so have no line of their own.
    BitmapFontParseResult finish(int lastLine) {
        BitmapFontParseResult result;
        // A held error goes first. Reading stopped at it, so "info" or "common" may look missing
        // merely because they were not reached.
        if (!_error.empty()) {
            result.error = std::move(_error);
        } else if (!_sawInfo) {
            result.error = DescriptionParsing::placeMessage(_source, lastLine, "no \"info\" with the font size");
        } else if (!_sawCommon) {
            result.error =
                DescriptionParsing::placeMessage(_source, lastLine, "no \"common\" with lineHeight and base");
        } else if (_font.size == 0) {
            result.error = DescriptionParsing::placeMessage(_source, _infoLine, "font size is 0");
        } else if (_font.pages.empty()) {
            // Needs its own check, since the loop below finds no gap in an empty list.
            result.error = DescriptionParsing::placeMessage(_source, lastLine, "no page");
        } else {
            for (std::size_t id = 0; id < _pageLines.size(); ++id) {
                if (_pageLines[id] == 0) {
                    result.error = DescriptionParsing::placeMessage(
                        _source, lastLine,
                        "page " + std::to_string(id) + " is missing (pages must be numbered from 0)");
                    return result;
                }
            }
            // Pages are known to be gapless by now, so comparing with the count is enough: with
            // two pages, page=1 passes and page=2 is refused.
            for (std::size_t i = 0; i < _font.glyphs.size(); ++i) {
                if (std::size_t(_font.glyphs[i].page) >= _font.pages.size()) {
                    result.error = DescriptionParsing::placeMessage(
                        _source, _glyphLines[i],
                        "char " + std::to_string(_font.glyphs[i].id) + " is on page " +
                            std::to_string(_font.glyphs[i].page) + ", which does not exist");
                    return result;
                }
            }
            result.font = std::move(_font);
        }
        return result;
    }

private:
    // A view, so the caller's source name must outlive the builder.
    std::string_view _source;
    std::string _error;
    BitmapFontDescription _font;
    bool _sawInfo = false;
    bool _sawCommon = false;
    int _infoLine = 0;
    std::vector<int> _pageLines;   // by page id; 0 for an id not seen
    std::vector<int> _glyphLines;  // parallel to the glyphs
};

}  // namespace

BitmapFontParseResult BitmapFontParser::parse(std::string_view text, std::string_view source) {
    // A text of blanks alone gives npos and goes to the text form, which reports the missing
    // "info". A byte-order mark is not in the skipped set, so the search stops on it. The look
    // three bytes further is made only after those three bytes matched, which keeps substr within
    // the text.
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    // A UTF-8 byte-order mark ahead of an XML declaration.
    const bool xml =
        first != std::string_view::npos &&
        (text[first] == '<' || (text.substr(first, 3) == "\xEF\xBB\xBF" && text.substr(first + 3, 1) == "<"));
    return xml ? parseXml(text, source) : parseText(text, source);
}

BitmapFontParseResult BitmapFontParser::parseText(std::string_view text, std::string_view source) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    DescriptionBuilder builder(source);
    DescriptionRecord record;
    int lineNumber = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        ++lineNumber;
        std::string error;
        if (!tokenizeLine(text.substr(start, end - start), lineNumber, source, record, error)) {
            BitmapFontParseResult failed;
            failed.error = std::move(error);
            return failed;
        }
        // The builder already holds the error, so leaving the loop is enough; finish() returns it.
        if (!record.tag.empty() && !builder.add(record)) break;
        start = end + 1;
    }
    return builder.finish(lineNumber);
}

BitmapFontParseResult BitmapFontParser::parseXml(std::string_view text, std::string_view source) {
    BitmapFontParseResult result;
    pugi::xml_document document;
    if (!DescriptionParsing::loadXml(document, text, source, result.error)) return result;
    const pugi::xml_node root = document.document_element();
    if (!root) {
        result.error = DescriptionParsing::placeMessage(source, 1, "no root element");
        return result;
    }
    if (std::string_view(root.name()) != "font") {
        result.error =
            DescriptionParsing::placeMessage(source, DescriptionParsing::lineOfOffset(text, root.offset_debug()),
                                             "the root element is <" + std::string(root.name()) + ">, not <font>");
        return result;
    }
    DescriptionBuilder builder(source);
    // Built once for all elements, so each record's line costs a binary search and not a scan of
    // the text.
    const TextLines lines(text);
    const auto addAll = [&](const pugi::xml_node& parent, const char* childName) {
        for (const pugi::xml_node& child : parent.children(childName))
            if (!builder.add(DescriptionParsing::recordOf(child, lines))) return false;
        return true;
    };
    struct Group {
        const char* list;
        const char* member;
    };
    // Elements are read in this order whatever their order in the document, so with several
    // mistakes the one reported need not be the topmost.
    static constexpr Group GROUPS[] = {{"pages", "page"}, {"chars", "char"}, {"kernings", "kerning"}};
    // The builder keeps the first error; reading stops there.
    bool ok = addAll(root, "info") && addAll(root, "common");
    // `ok` is tested first, so after a failure the loops run on without adding records. Repeated
    // lists of one name are all read.
    for (const Group& group : GROUPS)
        for (const pugi::xml_node& list : root.children(group.list)) ok = ok && addAll(list, group.member);
    return builder.finish(lines.lineOf(std::ptrdiff_t(text.size())));
}

}  // namespace engine
