/*
 * Turns the pointer's positions in successive frames into line sweeps and pops what each sweep
 * hits. Update keeps the last world position and a flag saying whether it may serve as a start;
 * PopAlong casts from there to the new position. The first usable frame of a press only records a
 * point, so a sweep needs two.
 */
#include "game/input/MouseSlicingInputOptimizer.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/input/IInputManager.h"
#include "game/input/IPoppable.h"
#include "game/input/InputManager.h"
#include "game/input/VertShapeMouseSlicingInput.h"

namespace game {

ICEFALL_REFLECT(MouseSlicingInputOptimizer, eng::Behaviour) {}

void MouseSlicingInputOptimizer::Update() {
    const IInputManager* input = InputManager::Instance();
    if (!input || input->InputLocked()) return;
    if (!input->IsMainButtonDown() || VertShapeMouseSlicingInput::SlicingIsOwnedByVertShape()) {
        // Forgetting the position keeps the next press from sweeping across the gap since this
        // one.
        prevPosIsValid = false;
        return;
    }
    const std::optional<eng::Vector3> world = InputManager::PointerWorldPoint();
    if (!world) {
        prevPosIsValid = false;
        return;
    }
    const eng::Vector2 w = world->xy();
    if (prevPosIsValid) PopAlong(prevTouchPosition, w);
    prevTouchPosition = w;
    prevPosIsValid = true;
}

void MouseSlicingInputOptimizer::PopAlong(eng::Vector2 from, eng::Vector2 to) const {
    if (!eng::Physics2D::TryCurrent()) return;
    const eng::Vector2 delta = to - from;
    const float distance = delta.magnitude();
    // Below the threshold the direction is zero, which avoids dividing by a length near 0; a move
    // of (3, 4) gives distance 5 and direction (0.6, 0.8).
    const eng::Vector2 direction = distance > MIN_SWEEP_DISTANCE ? delta / distance : eng::Vector2::zero();
    // Hits are gathered first: a pop may destroy its object (and its collider) at once.
    std::vector<eng::Ref<eng::GameObject>> hitObjects;
    // An object with several colliders can be hit several times but must pop once.
    std::unordered_set<int> seen;
    for (const eng::RaycastHit2D& hit : eng::Physics2D::RaycastAll(from, direction, distance)) {
        if (!hit.collider) continue;
        eng::GameObject& go = hit.collider->gameObject();
        if (seen.insert(go.GetInstanceID()).second) hitObjects.emplace_back(&go);
    }
    for (const eng::Ref<eng::GameObject>& go : hitObjects) {
        // An earlier pop in this loop may have destroyed this object.
        if (!go) continue;
        if (IPoppable* poppable = go->GetComponent<IPoppable>()) poppable->Pop();
    }
}

}  // namespace game
