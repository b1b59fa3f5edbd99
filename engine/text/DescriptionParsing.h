#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <pugixml.hpp>

namespace engine {

// One line of a BMFont text description, or one element of an XML description: a tag with
// key=value attributes and the line it stands on, so every reader reports errors alike.
struct DescriptionRecord {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> attributes;
    int line = 0;

    // The value of the first attribute of that key, or nullptr.
    const std::string* find(std::string_view key) const;
};

// Line numbers of byte offsets in one text, found by a search over the line starts, so a
// description of thousands of elements is not rescanned for each.
class TextLines {
public:
    explicit TextLines(std::string_view text);
    // 1-based; offsets before the start count to the first line, past the end to the last.
    int lineOf(std::ptrdiff_t offset) const;

private:
    std::vector<std::size_t> _starts;
};

// What the font and atlas readers share: messages that name the input and the place, typed
// attribute reads, and XML loading that reports where the text broke.
class DescriptionParsing {
public:
    // "<source> line <line>: <what>"
    static std::string placeMessage(std::string_view source, int line, std::string_view what);
    // 1-based line of a byte offset into the text (offsets past the end count to the last line).
    static int lineOfOffset(std::string_view text, std::ptrdiff_t offset);

    // Parses XML; on failure returns false with an error naming the source, line and column.
    static bool loadXml(pugi::xml_document& document, std::string_view text, std::string_view source,
                        std::string& error);
    // The element's name and attributes, with its line in the text it was loaded from.
    static DescriptionRecord recordOf(const pugi::xml_node& element, const TextLines& lines);

    // The whole text as a finite number (surrounding blanks and a leading '+' allowed).
    static bool parseNumber(std::string_view text, double& out);
};

// Typed reads of one record's attributes. The first failure is kept in `error` (left alone if
// it already holds one) and later reads return their fallback, so a reader can read every
// field and check once.
class RecordReader {
public:
    RecordReader(const DescriptionRecord& record, std::string_view source, std::string& error)
        : _record(record), _source(source), _error(error) {}

    double number(std::string_view key, double fallback);
    double requiredNumber(std::string_view key);
    // A whole number within [minimum, maximum].
    int integer(std::string_view key, int fallback, int minimum, int maximum);
    int requiredInteger(std::string_view key, int minimum, int maximum);
    // "true"/"1" or "false"/"0"; absent or empty gives the fallback.
    bool flag(std::string_view key, bool fallback);
    std::string text(std::string_view key, std::string fallback = {});
    std::string requiredText(std::string_view key);

    bool failed() const { return !_error.empty(); }
    void fail(std::string_view what);

private:
    const DescriptionRecord& _record;
    std::string_view _source;
    std::string& _error;
};

}  // namespace engine
