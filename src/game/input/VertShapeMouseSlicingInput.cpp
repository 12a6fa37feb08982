/*
 * Decides when a swipe starts cutting this block, and tracks its start and current points in the
 * block's local frame. A press leads from NotSlicing either straight to ownership or to
 * GlobalSlicingStarted, where later frames test the line from the press point to the pointer
 * against the polygon. The owner follows the pointer until release, then spends one update in the
 * done state, when the points can still be read.
 */
#include "game/input/VertShapeMouseSlicingInput.h"

#include "engine/core/Transform.h"
#include "game/input/IInputManager.h"
#include "game/input/InputManager.h"
#include "game/shapes/VertShape.h"
#include "game/shapes/VerticeHelper.h"

namespace game {

VertShapeMouseSlicingInput::VertShapeMouseSlicingInput(eng::GameObject* gameObject_,
                                                       VertShape* gameObjectVertShape_)
    : MouseSlicingInput(gameObject_), gameObjectVertShape(gameObjectVertShape_) {}

// The done state counts as well, although the slot is already given up by then, so the finished
// cut's points stay readable.
bool VertShapeMouseSlicingInput::OwnsTheSwipe() const {
    return state == SlicingState::SlicingActivatedForThisObject ||
           state == SlicingState::SlicingDoneForThisObject;
}

eng::Vector2 VertShapeMouseSlicingInput::StartPosition() const {
    return OwnsTheSwipe() ? startPosition : eng::Vector2::zero();
}

eng::Vector2 VertShapeMouseSlicingInput::CurrentPosition() const {
    return OwnsTheSwipe() ? currentPosition : eng::Vector2::zero();
}

bool VertShapeMouseSlicingInput::SlicingIsOwnedByVertShape() {
    return dynamic_cast<VertShapeMouseSlicingInput*>(SlicingOwner()) != nullptr;
}

std::optional<eng::Vector2> VertShapeMouseSlicingInput::GetCurrentMousePositionInLocalCoordinates() const {
    const eng::GameObject* go = gameObject.get();
    if (!go) return std::nullopt;
    const std::optional<eng::Vector3> world = InputManager::PointerWorldPoint();
    if (!world) return std::nullopt;
    return go->transform().InverseTransformPoint({world->x, world->y, 0.0f}).xy();
}

bool VertShapeMouseSlicingInput::IsStrictlyInside(eng::Vector2 p) const {
    return gameObjectVertShape &&
           VerticeHelper::IsPointInsideShape(gameObjectVertShape->Vertices(), p, false);
}

void VertShapeMouseSlicingInput::StateSlicingNotStarted() {
    const IInputManager* input = InputManager::Instance();
    if (!input || !input->IsMainButtonGoingDown()) return;
    const std::optional<eng::Vector2> p = GetCurrentMousePositionInLocalCoordinates();
    if (!p) return;
    // Recorded even for a press outside the block, since the later crossing test starts here.
    startPosition = currentPosition = *p;
    // Returns on success because the acquire has already set the state, which the line below would
    // overwrite.
    if (!SlicingOwner() && IsStrictlyInside(*p) && AttemptToAcquireSlicingOwnership()) return;
    state = SlicingState::GlobalSlicingStarted;
}

void VertShapeMouseSlicingInput::StateGlobalSlicingStarted() {
    const IInputManager* input = InputManager::Instance();
    if (!input) return;
    if (input->IsMainButtonGoingUp()) {
        // Another input may own the swipe; this resets our own state and leaves its slot alone.
        ReleaseSlicingOwnership();
        return;
    }
    if (SlicingOwner()) return;
    const std::optional<eng::Vector2> p = GetCurrentMousePositionInLocalCoordinates();
    if (!p) return;
    currentPosition = *p;
    if (!gameObjectVertShape) return;
    const std::vector<eng::Vector2>& vertices = gameObjectVertShape->Vertices();
    if (!VerticeHelper::IsCrossingShape(vertices, startPosition, currentPosition)) return;
    const auto crossings = VerticeHelper::GetShapeCrossingPoints(vertices, startPosition, currentPosition);
    // A swipe that crosses the block between two frames and ends outside does not take it.
    if (crossings.empty() || !IsStrictlyInside(currentPosition)) return;
    // The start moves from the press point to the edge only once ownership is won.
    if (AttemptToAcquireSlicingOwnership()) startPosition = crossings.front().intersectpt;
}

void VertShapeMouseSlicingInput::StateSlicingActivatedForThisObjectForTheFirstTime() {
    state = SlicingState::SlicingActivatedForThisObject;
    StateSlicingActivatedForThisObject();
}

void VertShapeMouseSlicingInput::StateSlicingActivatedForThisObject() {
    const IInputManager* input = InputManager::Instance();
    if (input && input->IsMainButtonGoingUp()) {
        ReleaseSlicingOwnership();
        // Must follow the release, which sets NotSlicing.
        state = SlicingState::SlicingDoneForThisObject;
    }
    // Runs in the release frame too, so the done state holds the release point.
    if (const std::optional<eng::Vector2> p = GetCurrentMousePositionInLocalCoordinates())
        currentPosition = *p;
}

void VertShapeMouseSlicingInput::StateSlicingDoneForThisObject() {
    state = SlicingState::NotSlicing;
}

}  // namespace game
