#pragma once

#include <clocale>
#include <cstdlib>
#include <string>

#include "support/TempFolder.h"

namespace testsupport {

// A comma-decimal locale for LC_NUMERIC: one the system has, or one built for the test.
class CommaLocale {
  public:
    CommaLocale() {
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        saved_ = previous ? previous : "C";
        for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE.utf8"}) {
            if (std::setlocale(LC_NUMERIC, name)) return;
        }
        // glibc reads LOCPATH on every setlocale: build German into a folder of our own.
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder_.path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        // Its exit status also counts warnings: whether the locale loads is what matters.
        [[maybe_unused]] const int status = std::system(command.c_str());
        ::setenv("LOCPATH", folder_.path().c_str(), 1);
        std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    }
    ~CommaLocale() {
        std::setlocale(LC_NUMERIC, saved_.c_str());
        ::unsetenv("LOCPATH");
    }
    // The C library now reads "1,5" as one and a half.
    bool Active() const { return std::strtod("1,5", nullptr) == 1.5; }

  private:
    std::string saved_;
    testsupport::TempFolder folder_;
};

}  // namespace testsupport
