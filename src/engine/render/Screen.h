#pragma once

#include <functional>

#include "engine/core/Vector2.h"

namespace eng {

// Whether the display may dim and sleep while the game runs. A child dragging a slice line
// does not touch the screen between attempts, and a screen that goes dark mid-level reads
// as the game having stopped.
enum class SleepTimeout {
    SystemSetting,  // the system's own idle time-out
    NeverSleep,     // the screen stays on while the game runs
};

// The pixel size of what is being drawn to: the window's drawable area (physical pixels on
// high-DPI screens) or the headless target. Screen points are in these pixels with the
// origin at the lower-left corner and y up, the way the game's code reads them; SDL's
// window coordinates (y down, logical points) are converted by the input layer.
class Screen {
  public:
    static int width();
    static int height();
    // Window points to drawable pixels (2 on a typical high-DPI display, 1 otherwise).
    static float pixelScale();
    // SDL's window coordinates (logical points from the top-left, y down) to screen pixels
    // (from the lower-left, y up): the conversion the input layer applies to mouse events.
    static Vector2 FromWindowPoint(float x, float y);
    // SDL's touch coordinates (0..1 over the window, y down) to screen pixels.
    static Vector2 FromTouchPoint(float x, float y);
    // Set by whoever owns the render target: the window when SDL says its size changed, the
    // renderer before each frame, a headless run or a test directly. Sizes below 1 are
    // refused (std::invalid_argument): a minimised window keeps its last size.
    static void SetSize(int width, int height, float pixelScale = 1.0f);

    // Told, in subscription order, each time SetSize gives the screen another width or
    // height in pixels (a new pixel scale alone changes no framing), once the new size is in
    // place: a resized or rotated window, or a test or headless run changing the size.
    // Subscribers may subscribe and unsubscribe while being told; one that throws is logged
    // at exception severity and the others are still told. Returns the id for Unsubscribe.
    static int SubscribeSizeChanged(std::function<void()> callback);
    static void UnsubscribeSizeChanged(int subscription);

    // The request is remembered for the run: applied through SDL at once when video is up,
    // and by every window opened later (GameWindow calls ApplySleepTimeout). Headless runs
    // only record it.
    static void SetSleepTimeout(SleepTimeout timeout);
    static SleepTimeout sleepTimeout();
    // Hands the remembered request to SDL; false when SDL's video is not running.
    static bool ApplySleepTimeout();
};

}  // namespace eng
