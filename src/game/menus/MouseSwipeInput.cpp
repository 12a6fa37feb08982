/*
 * Measures horizontal mouse movement between updates, from the position saved by OnUpdateEnd to
 * the one read by the next OnUpdateStart.
 */
#include "game/menus/MouseSwipeInput.h"

#include "engine/input/Input.h"

namespace game {

namespace {
eng::Vector3 Pointer() {
    const eng::Vector2 p = eng::Input::mousePosition();
    return {p.x, p.y, 0.0f};
}
}  // namespace

void MouseSwipeInput::OnUpdateStart() {
    const eng::Vector3 now = Pointer();
    // The first update has no earlier position, so its movement is 0.
    if (!initialized) {
        lastMousePosition = now;
        initialized = true;
    }
    deltaPositionX = now.x - lastMousePosition.x;
}

void MouseSwipeInput::OnUpdateEnd() {
    lastMousePosition = Pointer();
}

bool MouseSwipeInput::IsInputActivated() const {
    return eng::Input::GetMouseButton(0);
}

}  // namespace game
