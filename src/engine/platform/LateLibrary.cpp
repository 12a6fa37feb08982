/*
 * Loads shared libraries through SDL while the program runs and looks up functions in them,
 * reporting failures as text in `why`.
 */
#include "engine/platform/LateLibrary.h"

#include <SDL.h>

namespace eng {

void* LateLibrary::Open(std::initializer_list<const char*> names, std::string& why) {
    std::string tried;
    for (const char* name : names) {
        if (void* library = SDL_LoadObject(name)) return library;
        // SDL keeps only the latest error, so each failure is copied before the next attempt
        // replaces it.
        tried += (tried.empty() ? "" : "; ") + std::string(SDL_GetError());
    }
    why = "cannot load " + std::string(names.size() ? *names.begin() : "a library") + " (" + tried + ")";
    return nullptr;
}

void* LateLibrary::Find(void* library, const char* name, std::string& why) {
    void* address = library ? SDL_LoadFunction(library, name) : nullptr;
    if (!address) why = std::string("the library has no ") + name + " (" + SDL_GetError() + ")";
    return address;
}

}  // namespace eng
