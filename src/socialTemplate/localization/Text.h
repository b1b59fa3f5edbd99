#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/Value.h"

namespace vortalis {

// The strings file could not be read: the text is no JSON object, or the bytes do not
// inflate as raw DEFLATE data holding one.
class TextInitError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The strings table of the current locale. Every text shown to the user is a key resolved
// here; a failed lookup never stops the program but gives a visible "KEY#" placeholder.
//
// A text may carry three kinds of marks, resolved by byKey in this order: parameter
// placeholders "${name}", line breaks (a backslash followed by n, or "<br>") and one
// reference "$${OTHER-KEY}" to another key's text.
class Text {
public:
    Text() = delete;

    static constexpr std::string_view en_US = "en-US";
    // Test locale: every returned text is replaced by random characters of the same length,
    // which shows at a glance which texts on screen do not come from the table.
    static constexpr std::string_view gibberish = "gibberish";

    static constexpr std::int32_t DEFAULT_REFERENCE_DEPTH = 3;

    // Replaces the table with the JSON object of a plain strings file. A non-empty locale
    // becomes current first, and stays so even when the text turns out unreadable; then the
    // old table is kept and TextInitError is thrown.
    static void init(std::string_view jsonText, std::string_view locale = {});
    // The bytes of a compressed strings file: raw DEFLATE data of the UTF-8 JSON text. The
    // engine carries bytes in std::string as well, so the wrapper keeps them apart from text.
    struct Bytes {
        std::string_view data;
    };
    // The same for a compressed strings file.
    static void init(Bytes compressed, std::string_view locale = {});

    // Sets the current locale; the table stays as it is.
    static void changeLocale(std::string_view locale);
    static const std::string& locale();

    // The resolved text of a key, or "KEY#" + key when the key is empty, missing or null
    // (a missing key is also logged on "strings").
    static std::string byKey(std::string_view key, const engine::Value& parameters = {});
    // As above; with returnNullIfNoValue true a failed lookup gives no text and logs nothing.
    // recursive is how many levels of references are followed.
    static std::optional<std::string> byKey(std::string_view key, const engine::Value& parameters,
                                            bool returnNullIfNoValue,
                                            std::int32_t recursive = DEFAULT_REFERENCE_DEPTH);

    // The parameter step alone: for each parameter, the first "${name}" becomes the value's
    // text form, inserted literally. Other occurrences and unknown placeholders stay.
    static std::string parse(std::string_view text, const engine::Value& parameters);

    // When on, every successful lookup is logged on "strings".
    static void logStrings(bool enabled);

    // Back to the start-up state (empty table, "en-US", lookup logging off); for tests.
    static void reset();
};

}  // namespace vortalis
