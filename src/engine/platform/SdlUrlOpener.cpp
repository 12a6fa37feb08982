/*
 * Hands web addresses to the system through SDL, logging a failure and returning false.
 */
#include "engine/platform/SdlUrlOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace eng {

bool SdlUrlOpener::Open(const std::string& url) {
    if (SDL_OpenURL(url.c_str()) == 0) return true;
    Log::Error("Cannot open " + url + ": " + SDL_GetError());
    return false;
}

}  // namespace eng
