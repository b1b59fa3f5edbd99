/*
 * Holds the groundwork for reading descriptions: finding lines, loading XML, parsing numbers and
 * reading typed attributes. TextLines maps byte offsets to lines, which recordOf() and loadXml()
 * use to give records and errors their place. RecordReader looks attributes up in a record and
 * parses them. Its failures go into a string owned by the caller, where the first message stays,
 * so a caller can read a run of fields and test failed() once.
 */
#include "engine/text/DescriptionParsing.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

const std::string* DescriptionRecord::find(std::string_view key) const {
    for (const auto& [name, value] : attributes)
        if (name == key) return &value;
    return nullptr;
}

std::string DescriptionParsing::placeMessage(std::string_view source, int line, std::string_view what) {
    std::string message(source);
    message += " line ";
    message += std::to_string(line);
    message += ": ";
    message += what;
    return message;
}

int DescriptionParsing::lineOfOffset(std::string_view text, std::ptrdiff_t offset) {
    return TextLines(text).lineOf(offset);
}

bool DescriptionParsing::loadXml(pugi::xml_document& document, std::string_view text, std::string_view source,
                                 std::string& error) {
    // load_buffer parses a copy of its own, so `text` stays unchanged and can still be searched
    // for the line and column below.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (result) return true;
    const auto offset =
        static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(result.offset, 0, std::ptrdiff_t(text.size())));
    const int line = lineOfOffset(text, std::ptrdiff_t(offset));
    std::size_t column = 1;
    for (std::size_t p = offset; p > 0 && text[p - 1] != '\n'; --p) ++column;
    error = placeMessage(source, line, "column " + std::to_string(column) + ": " + result.description());
    return false;
}

TextLines::TextLines(std::string_view text) {
    // The first line starts at 0 even in an empty text, so the list is never empty and lineOf()
    // gives at least 1.
    _starts.push_back(0);
    for (std::size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') _starts.push_back(i + 1);
}

int TextLines::lineOf(std::ptrdiff_t offset) const {
    const auto at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(offset, 0));
    // The number of line starts at or before the offset is the 1-based line. For "ab\ncd" the
    // starts are 0 and 3: offset 2 gives 1, offset 3 gives 2.
    return static_cast<int>(std::upper_bound(_starts.begin(), _starts.end(), at) - _starts.begin());
}

DescriptionRecord DescriptionParsing::recordOf(const pugi::xml_node& element, const TextLines& lines) {
    DescriptionRecord record;
    record.tag = element.name();
    record.line = lines.lineOf(element.offset_debug());
    for (const pugi::xml_attribute& attribute : element.attributes())
        record.attributes.emplace_back(attribute.name(), attribute.value());
    return record;
}

bool DescriptionParsing::parseNumber(std::string_view text, double& out) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars does not accept a leading '+', nor leading blanks, so both are removed
    // beforehand.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    double value = 0;
    const auto [end, code] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must use up the whole text, so "12px" fails. from_chars also reads "inf" and
    // "nan", which the finite test turns away. `out` is written only on success.
    if (code != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

void RecordReader::fail(std::string_view what) {
    if (_error.empty()) _error = DescriptionParsing::placeMessage(_source, _record.line, what);
}

double RecordReader::number(std::string_view key, double fallback) {
    const std::string* value = _record.find(key);
    if (!value || failed()) return fallback;
    double result = 0;
    if (DescriptionParsing::parseNumber(*value, result)) return result;
    fail(std::string(_record.tag) + " " + std::string(key) + " is not a number: \"" + *value + "\"");
    return fallback;
}

double RecordReader::requiredNumber(std::string_view key) {
    // After this failure number() finds failed() set and returns the 0, so the caller gets a value
    // in any case and has to check failed().
    if (!_record.find(key)) fail(std::string(_record.tag) + " has no " + std::string(key));
    return number(key, 0);
}

int RecordReader::integer(std::string_view key, int fallback, int minimum, int maximum) {
    const std::string* value = _record.find(key);
    if (!value || failed()) return fallback;
    double result = 0;
    // Read as a double and then tested for a fraction, so "3.0" and "1e2" are whole numbers and
    // "65.5" is not.
    if (!DescriptionParsing::parseNumber(*value, result) || result != std::floor(result)) {
        fail(std::string(_record.tag) + " " + std::string(key) + " is not a whole number: \"" + *value + "\"");
        return fallback;
    }
    // Has to come before the cast, as converting a double that does not fit an int is undefined.
    if (result < minimum || result > maximum) {
        fail(std::string(_record.tag) + " " + std::string(key) + " is out of range: " + *value);
        return fallback;
    }
    return static_cast<int>(result);
}

int RecordReader::requiredInteger(std::string_view key, int minimum, int maximum) {
    if (!_record.find(key)) fail(std::string(_record.tag) + " has no " + std::string(key));
    return integer(key, 0, minimum, maximum);
}

bool RecordReader::flag(std::string_view key, bool fallback) {
    const std::string* value = _record.find(key);
    // An empty value counts as absent. Other spellings, "True" among them, are errors.
    if (!value || value->empty() || failed()) return fallback;
    if (*value == "true" || *value == "1") return true;
    if (*value == "false" || *value == "0") return false;
    fail(std::string(_record.tag) + " " + std::string(key) + " is not true or false: \"" + *value + "\"");
    return fallback;
}

std::string RecordReader::text(std::string_view key, std::string fallback) {
    const std::string* value = _record.find(key);
    return value ? *value : std::move(fallback);
}

std::string RecordReader::requiredText(std::string_view key) {
    const std::string* value = _record.find(key);
    // Only a missing attribute fails; an empty one is returned as it is.
    if (!value) {
        fail(std::string(_record.tag) + " has no " + std::string(key));
        return {};
    }
    return *value;
}

}  // namespace engine
