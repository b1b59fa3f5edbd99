/*
 * Tables of plain inputs and results for two string helpers, one taking the file name out of a URL
 * and the other testing how a name ends.
 */
#include "utils/StringUtil.h"

#include <gtest/gtest.h>

using vortalis::StringUtil;

TEST(StringUtil, GetFileNameFromURLCutsAtLastSlashThenAtQuery) {
    struct Case { const char* name; const char* url; const char* expected; };
    // The order of the cuts shows in "a/b?x=c/d": the last slash sits inside the query, so cutting
    // there first leaves "d" and no question mark to cut at. Cutting the query first would give
    // "b".
    const Case cases[] = {
        {"path with query", "a/b/strings.json?v=3", "strings.json"},
        {"neither slash nor query", "strings.json", "strings.json"},
        {"trailing slash", "a/b/", ""},
        {"slash inside the query still counts", "a/b?x=c/d", "d"},
        {"compressed file with version tag", "https://cdn.example/data/lang_en-US.json.gz?v=12", "lang_en-US.json.gz"},
        {"query only", "?v=1", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtil::getFileNameFromURL(c.url), c.expected);
    }
}

TEST(StringUtil, HasExtensionEqualToComparesTheEndWithLetterCase) {
    struct Case { const char* name; const char* string; const char* extension; bool expected; };
    // The text "gz" is shorter than ".gz", so the length has to be checked before an offset is
    // taken from the end.
    const Case cases[] = {
        {"compressed strings file", "lang.json.gz", ".gz", true},
        {"text shorter than the extension", "gz", ".gz", false},
        {"letter case differs", "a.GZ", ".gz", false},
        {"empty extension always matches", "anything", "", true},
        {"empty text, empty extension", "", "", true},
        {"plain file", "descriptions.json", ".gz", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StringUtil::hasExtensionEqualTo(c.string, c.extension), c.expected);
    }
}
