/*
 * Checks a singleton log writer: its constructor throws on a null token, and instance() hands out
 * the same object until clean() is called.
 */
#include "utils/LogWriter.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <type_traits>

namespace vortalis {
namespace {

static_assert(!std::is_default_constructible_v<LogWriter>, "only instance() may create the writer");

TEST(LogWriter, ConstructionWithoutTheTokenIsRefused) {
    try {
        LogWriter writer(nullptr);
        ADD_FAILURE() << "constructed without the token";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Singleton!");
    }
}

TEST(LogWriter, OneInstanceUntilCleanThenANewOne) {
    LogWriter& first = LogWriter::instance();
    EXPECT_EQ(&first, &LogWriter::instance());
    first.writeToLog("ignored");

    // first is not used after this call, because clean() gives up the writer it refers to.
    LogWriter::clean();
    // A refused or cleaned writer must not block the next one.
    EXPECT_THROW(LogWriter(nullptr), std::logic_error);
    EXPECT_NO_THROW(LogWriter::instance().writeToLog("again"));
    // Leaves no writer behind for later tests.
    LogWriter::clean();
}

}  // namespace
}  // namespace vortalis
