/*
 * Owns SDL's video subsystem, the window and its renderer, and keeps Screen informed of the
 * drawable size. The constructor acquires the three in that order and the destructor releases them
 * in reverse. Each PollEvents call records quit requests in a flag for the caller to read and
 * passes size changes on to Screen.
 */
#include "engine/render/GameWindow.h"

#include <SDL.h>

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace eng {

GameWindow::GameWindow(const std::string& title, int width, int height) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        throw std::runtime_error(std::string("Cannot start SDL's video: ") + SDL_GetError());
    }
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        // Copied first, since the cleanup calls may overwrite SDL's error text. The cleanup is
        // done by hand because the destructor does not run when a constructor throws.
        const std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot open the game window: " + reason);
    }
    // Landscape only: narrower than 4:3 the levels do not fit.
    SDL_SetWindowMinimumSize(window_, 640, 480);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer_) {
        Log::Warning(std::string("No accelerated renderer (") + SDL_GetError() + "), drawing in software");
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        const std::string reason = SDL_GetError();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("Cannot create a renderer for the game window: " + reason);
    }
    UpdateScreenSize();
    // A "never sleep" asked for before the window existed (the service root starts first).
    Screen::ApplySleepTimeout();
}

GameWindow::~GameWindow() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

int GameWindow::refreshRate() const {
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL reports a rate of 0 when the display does not specify one.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// The scale passed on is pixels per window unit: 2560 pixels across a 1280-wide window give 2.
// When the output size is unknown or zero, Screen keeps its previous size.
void GameWindow::UpdateScreenSize() {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    if (pw > 0 && ph > 0)
        Screen::SetSize(pw, ph, ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f);
}

void GameWindow::PollEvents() {
    SDL_PumpEvents();
    SDL_Event e;
    // Taking events by type range leaves the others queued, in order, for whoever reads them next.
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_QUIT, SDL_QUIT) > 0)
        quitRequested_ = true;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) > 0) {
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quitRequested_ = true;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
    }
}

}  // namespace eng
