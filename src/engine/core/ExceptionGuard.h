#pragma once

#include <exception>
#include <string>

namespace eng {

// Writes the exception being handled to the log at exception severity: "<type>: <what>",
// with a stack trace of where it was caught. Call only inside a catch block. Never throws
// (it runs in catch blocks and noexcept guards): out of memory, the line goes to standard
// error alone.
void LogCurrentException(const char* where = nullptr) noexcept;
// Same for a stored exception.
void LogException(std::exception_ptr error, const char* where = nullptr) noexcept;
// A readable stack trace of the caller, one frame a line, `skip` innermost frames left out.
std::string CaptureStackTrace(int skip = 1);

// Runs one callback; an exception ends that callback only.
template <class F>
void Guarded(F&& callback, const char* where = nullptr) noexcept {
    try {
        callback();
    } catch (...) {
        LogCurrentException(where);
    }
}

}  // namespace eng
