/*
 * Guards a single live instance with a flag that the constructor sets and the destructor clears,
 * so another can be made after clean().
 */
#include "utils/LogWriter.h"

#include <memory>
#include <stdexcept>

namespace vortalis {

namespace {
bool& alive() {
    static bool constructed = false;
    return constructed;
}
}  // namespace

LogWriter::LogWriter(const Token* token) {
    if (!token || alive()) throw std::logic_error("Singleton!");
    alive() = true;
}

LogWriter::~LogWriter() { alive() = false; }

LogWriter& LogWriter::instance() {
    auto& writer = storage();
    if (!writer) {
        static const Token token;
        writer = std::make_unique<LogWriter>(&token);
        // The instance is stored before init() runs, so a call to instance() from there would find
        // it.
        writer->init();
    }
    return *writer;
}

void LogWriter::init() {}

void LogWriter::writeToLog(std::string_view) {}

}  // namespace vortalis
