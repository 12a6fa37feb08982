#pragma once

#include <optional>

#include "engine/input/Input.h"
#include "game/menus/ISwipeInput.h"

namespace game {

// The first finger on the screen (the mouse's left button counts as one while no finger is
// down). Its movement is read as a speed over the touch's own last change and turned into
// this frame's share, so uneven touch reports do not jerk the row; one frame never moves
// it more than MAX_DELTA_POS_X screen pixels either way.
class TouchSwipeInput final : public ISwipeInput {
  public:
    static constexpr float MAX_DELTA_POS_X = 80.0f;

    void OnUpdateStart() override;
    void OnUpdateEnd() override {}
    bool IsInputActivated() const override { return touchActivated; }
    float DeltaPositionSinceLastUpdate() const override;

    // The pure rule, for a touch and this frame's real duration (seconds).
    static float DeltaFor(const eng::Touch& touch, float frameSeconds);

  private:
    bool touchActivated = false;
    std::optional<eng::Touch> touch;
};

}  // namespace game
