/*
 * Turns a caught exception into one log entry holding its readable type name, its text and a stack
 * trace. LogException rethrows a stored exception so that LogCurrentException finds it being
 * handled; that one rethrows again to learn the type, and Report joins the parts and captures the
 * trace. Demangle serves both type names and stack frames.
 */
#include "engine/core/ExceptionGuard.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace {

// backtrace_symbols gives "binary(mangled+0x1f) [0xaddr]"; the mangled part is made readable.
std::string ReadableFrame(const char* symbol) {
    std::string line(symbol);
    const auto open = line.find('(');
    const auto plus = line.find('+', open == std::string::npos ? 0 : open);
    // In "app(+0x1f)" nothing stands between '(' and '+', so plus equals open + 1 and the line is
    // returned unchanged.
    if (open == std::string::npos || plus == std::string::npos || plus <= open + 1) return line;
    const std::string mangled = line.substr(open + 1, plus - open - 1);
    return line.substr(0, open + 1) + Demangle(mangled.c_str()) + line.substr(plus);
}

void Report(const std::string& type, const std::string& what, const char* where) {
    std::string message = type + ": " + what;
    if (where) message += " (in " + std::string(where) + ")";
    // Frame 0 is CaptureStackTrace itself; skipping 3 also drops Report and LogCurrentException,
    // provided none of them is inlined.
    Log::Exception(message, CaptureStackTrace(3));
}

}  // namespace

std::string Demangle(const char* mangledName) {
    int status = 0;
    // The demangler allocates its result with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangledName, nullptr, nullptr, &status),
                                               std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangledName);
}

std::string CaptureStackTrace(int skip) {
    constexpr int kMaxFrames = 48;
    void* frames[kMaxFrames];
    const int n = ::backtrace(frames, kMaxFrames);
    // One malloc block holds the pointers and their strings, so only the array is freed.
    std::unique_ptr<char*, void (*)(void*)> symbols(::backtrace_symbols(frames, n), std::free);
    std::string trace;
    if (!symbols) return trace;
    for (int i = skip; i < n; ++i) {
        trace += "  at " + ReadableFrame(symbols.get()[i]) + "\n";
    }
    return trace;
}

void LogCurrentException(const char* where) noexcept {
    try {
        try {
            // With no exception being handled, this would call std::terminate.
            throw;
        } catch (const std::exception& e) {
            Report(Demangle(typeid(e).name()), e.what(), where);
        } catch (...) {
            const std::type_info* t = abi::__cxa_current_exception_type();
            Report(t ? Demangle(t->name()) : std::string("unknown exception"), "", where);
        }
    } catch (...) {
        // Building the line failed (out of memory): say so where it cannot fail again.
        std::fprintf(stderr, "[exception] an error was caught%s%s but could not be logged\n",
                     where ? " in " : "", where ? where : "");
    }
}

void LogException(std::exception_ptr error, const char* where) noexcept {
    // std::rethrow_exception must not be given a null pointer.
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (...) {
        LogCurrentException(where);
    }
}

}  // namespace eng
