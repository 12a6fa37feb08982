#pragma once

#include <string>

namespace eng {

// Opens a web page (or store page) outside the game. The default asks the system
// (SdlUrlOpener); tests put a recorder in its place.
class IUrlOpener {
  public:
    virtual ~IUrlOpener() = default;
    // True when the system took the address.
    virtual bool Open(const std::string& url) = 0;
};

}  // namespace eng
