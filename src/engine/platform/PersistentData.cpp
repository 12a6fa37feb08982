/*
 * Resolves the save folder on each call: the override held in a function-local static if it is
 * non-empty, else the folder SDL reports.
 */
#include "engine/platform/PersistentData.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

#include "engine/platform/Files.h"

namespace eng {

namespace {

std::filesystem::path& Override() {
    static std::filesystem::path path;
    return path;
}

}  // namespace

std::filesystem::path PersistentData::Path() {
    if (!Override().empty()) {
        Files::CreateDirectories(Override());
        return Override();
    }
    char* pref = SDL_GetPrefPath(ORGANIZATION, APPLICATION);  // creates it
    if (!pref) throw std::runtime_error(std::string("No folder to save the game in: ") + SDL_GetError());
    std::filesystem::path path(pref);
    // SDL allocated the string, so it goes back through SDL_free once `path` holds its own copy.
    SDL_free(pref);
    return path;
}

void PersistentData::SetPath(std::filesystem::path folder) {
    Override() = std::move(folder);
}

}  // namespace eng
