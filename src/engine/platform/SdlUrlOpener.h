#pragma once

#include "engine/platform/IUrlOpener.h"

namespace eng {

// SDL_OpenURL: the system's browser or store app.
class SdlUrlOpener : public IUrlOpener {
  public:
    bool Open(const std::string& url) override;
};

}  // namespace eng
