#pragma once

#include "engine/core/Vector3.h"
#include "game/menus/ISwipeInput.h"

namespace game {

// The mouse pointer, for pointer devices: active while the main button is held; the
// movement is the pointer's, unclamped.
class MouseSwipeInput final : public ISwipeInput {
  public:
    void OnUpdateStart() override;
    void OnUpdateEnd() override;
    bool IsInputActivated() const override;
    float DeltaPositionSinceLastUpdate() const override { return deltaPositionX; }

  private:
    bool initialized = false;
    eng::Vector3 lastMousePosition;
    float deltaPositionX = 0.0f;
};

}  // namespace game
