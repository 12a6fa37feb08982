#pragma once

#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace eng {

// The game's window: resizable, landscape, high-DPI aware, with an accelerated renderer
// synchronised to the display (software when there is no GPU). PollEvents, called before
// each frame, takes the window's own events (quit, close, resize) off SDL's queue and leaves
// input events to the input layer. Outlives the runtime that draws into it.
class GameWindow {
  public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;

    // std::runtime_error with SDL's reason when no window can be opened (no display).
    explicit GameWindow(const std::string& title, int width = DEFAULT_WIDTH, int height = DEFAULT_HEIGHT);
    ~GameWindow();
    GameWindow(const GameWindow&) = delete;
    GameWindow& operator=(const GameWindow&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Window* window() const { return window_; }
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }
    // Frames a second of the display the window is on (60 when the display does not say).
    int refreshRate() const;

    void PollEvents();

  private:
    void UpdateScreenSize();
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace eng
