#pragma once

#include <filesystem>

namespace eng {

// Screenshots of the game as it is drawn, for designers (the level's screenshot key) and
// tools: a PNG of the frame being made, written once that frame is drawn, at 1x the
// screen's size or at 2x (drawn again into a larger software target, so the picture has
// twice the detail). Headless runs draw through the software renderer either way.
class ScreenCapture {
  public:
    // False, with an error logged, when this runtime draws nothing (no renderer installed);
    // a file that cannot be written is logged as an error naming it when the frame is drawn.
    // std::invalid_argument for a scale other than 1 or 2.
    static bool Capture(const std::filesystem::path& file, int scale = 1);
};

}  // namespace eng
