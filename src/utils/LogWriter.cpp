#include "utils/LogWriter.h"

#include <memory>
#include <stdexcept>

namespace vortalis {

namespace {
std::unique_ptr<LogWriter>& current() {
    static std::unique_ptr<LogWriter> writer;
    return writer;
}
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
    auto& writer = current();
    if (!writer) {
        static const Token token;
        writer = std::make_unique<LogWriter>(&token);
        writer->init();
    }
    return *writer;
}

void LogWriter::clean() { current().reset(); }

void LogWriter::init() {}

void LogWriter::writeToLog(std::string_view) {}

}  // namespace vortalis
