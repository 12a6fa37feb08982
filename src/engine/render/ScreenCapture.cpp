/*
 * Checks the size asked for and hands the request to the current runtime's renderer, which makes
 * the picture with its next frame, so true means only that the request was passed on.
 */
#include "engine/render/ScreenCapture.h"

#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"

namespace eng {

bool ScreenCapture::Capture(const std::filesystem::path& file, int scale) {
    if (scale != 1 && scale != 2)
        throw std::invalid_argument("A screenshot is taken at 1x or 2x the screen's size, not " +
                                    std::to_string(scale) + "x");
    RenderSystem* renderer = Runtime::Current().GetSubsystem<RenderSystem>();
    if (!renderer) {
        Log::Error("Cannot take screenshot " + file.string() + ": nothing is drawn in this run");
        return false;
    }
    renderer->CaptureNextFrame(file, scale);
    return true;
}

}  // namespace eng
