/*
 * Turns an exception that escaped one unit of work into an UncaughtError and hands it to the
 * installed handler. Names noted while the exception unwinds gather in one shared list, innermost
 * first, which the next report takes and empties.
 */
#include "engine/core/ErrorBoundary.h"

#include <cstdlib>
#include <stdexcept>
#include <typeinfo>

#include <cxxabi.h>

namespace engine::ErrorBoundary {

namespace {

Handler& currentHandler() {
    static Handler handler;
    return handler;
}

std::vector<std::string>& unwound() {
    static std::vector<std::string> names;
    return names;
}

std::string readableTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return name;
}

}  // namespace

void setHandler(Handler handler) {
    currentHandler() = std::move(handler);
    // Asked of the stored handler, since the parameter has been moved from by now.
    detail::handlerInstalled = static_cast<bool>(currentHandler());
}

void noteUnwound(std::string_view eventName) {
    auto& names = unwound();
    // Only neighbours are compared: the notes a, a, b, a are kept as a, b, a.
    if (!names.empty() && names.back() == eventName) return;
    names.emplace_back(eventName);
}

void reportCurrentException(std::string_view unit) {
    UncaughtError report;
    report.eventStack = std::move(unwound());
    unwound().clear();
    report.eventStack.emplace_back(unit);
    try {
        // Rethrowing is how the exception's type is recovered; with none being handled, this would
        // call std::terminate.
        throw;
    } catch (const std::exception& error) {
        report.error = readableTypeName(typeid(error));
        report.message = error.what();
    } catch (...) {
        report.error = "unknown error";
    }
    // The handler itself may fail (a log that cannot be written); that must not end the loop.
    Handler handler = currentHandler();
    if (!handler) return;
    try {
        handler(report);
    } catch (...) {
    }
}

}  // namespace engine::ErrorBoundary
