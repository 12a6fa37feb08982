/*
 * Moves a row of elements sideways under a finger and settles it with one element at
 * centerPosition. Update runs a state machine: a drag leads from Idle to Moving, its release to
 * DecelerateToCurrent, which records start positions and picks the target, then Decelerating
 * glides the row there and Finalize reports the end. ScrollTo enters the same path at
 * DecelerateToCurrent with a target already fixed. idxObjectSelected is the element resting at the
 * centre position, and the others are placed from it by distanceBetweenObjects, so the two
 * together define the whole layout.
 */
#include "game/menus/SwipeBehaviour.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UISystem.h"
#include "game/menus/TouchSwipeInput.h"

namespace game {

ICEFALL_REFLECT(SwipeBehaviour, eng::Behaviour) {
    type.Field("objectsToSwipe", &SwipeBehaviour::objectsToSwipe)
        .Field("idxObjectSelected", &SwipeBehaviour::idxObjectSelected)
        .Field("centerPosition", &SwipeBehaviour::centerPosition)
        .Field("nbObjectsToDisplay", &SwipeBehaviour::nbObjectsToDisplay)
        .Range(1, 1000)
        .Field("scaleObjectsNotSelected", &SwipeBehaviour::scaleObjectsNotSelected)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Field("scaleObjectSelected", &SwipeBehaviour::scaleObjectSelected)
        .Range(eng::NON_NEGATIVE_RANGE)
        // A radius of 0 would divide by zero in the blend.
        .Field("scaleRadius", &SwipeBehaviour::scaleRadius)
        .Range(1e-3, 1e12)
        .Field("swipeSpeedRatio", &SwipeBehaviour::swipeSpeedRatio)
        .Range(0.0, 100.0)
        .Field("swipeSpeedRatioUWP", &SwipeBehaviour::swipeSpeedRatioUWP)
        .Range(0.0, 100.0)
        .Field("scaleAnimSpeed", &SwipeBehaviour::scaleAnimSpeed)
        .Range(0.0, 1000.0)
        .Method("RecenterWhenWindowIsResized", &SwipeBehaviour::RecenterWhenWindowIsResized);
}

namespace {

// Compares each axis with a small tolerance, because interpolated positions seldom equal their
// goal exactly.
bool Near(eng::Vector3 a, eng::Vector3 b) {
    constexpr float EPS = 0.001f;
    return std::fabs(a.x - b.x) <= EPS && std::fabs(a.y - b.y) <= EPS && std::fabs(a.z - b.z) <= EPS;
}

eng::Vector3 Lerp(eng::Vector3 a, eng::Vector3 b, float t) {
    return a + (b - a) * t;
}

// Real seconds of this frame: menus glide while the game is paused at time scale 0.
float FrameSeconds() {
    // A negative, infinite or NaN frame time counts as 0, so it cannot throw the positions or
    // scales off.
    const float dt = eng::Time::unscaledDeltaTime();
    return std::isfinite(dt) && dt > 0.0f ? dt : 0.0f;
}

}  // namespace

void SwipeBehaviour::Start() {
    input = std::make_unique<TouchSwipeInput>();
    // known_ counts the elements already told of their list and index, so only those after it are
    // told here.
    for (std::size_t i = known_; i < objectsToSwipe.size(); ++i) {
        if (SwipeElementBehaviour* e = objectsToSwipe[i].get()) e->SetScrollList(this, static_cast<int>(i));
    }
    known_ = std::max(known_, objectsToSwipe.size());
    ExtendPerElementLists();
    SetIdxObjectSelected(idxObjectSelected);
}

// Grows the two per-element lists to match the row, since the glide indexes them by element. They
// are not shrunk, so existing entries stay as they are.
void SwipeBehaviour::ExtendPerElementLists() {
    if (posAtDecelerateStart.size() < objectsToSwipe.size())
        posAtDecelerateStart.resize(objectsToSwipe.size());
    if (decelerateTime.size() < objectsToSwipe.size()) decelerateTime.resize(objectsToSwipe.size(), 0.0f);
}

// The selected element is the first of the displayed group, so the last ones cannot be selected:
// 10 elements with 3 displayed give 7. With fewer elements than places the result is 0.
int SwipeBehaviour::MaxSelectableIndex() const {
    return std::max(0, count() - std::max(1, nbObjectsToDisplay));
}

int SwipeBehaviour::Clamp(int idx) const {
    return std::clamp(idx, 0, MaxSelectableIndex());
}

// The selected element rests at centerPosition and the others lie whole steps away: with 4
// selected, element 6 sits two spacings further on.
eng::Vector3 SwipeBehaviour::RestPosition(int i) const {
    return centerPosition + distanceBetweenObjects * static_cast<float>(i - idxObjectSelected);
}

void SwipeBehaviour::SetIdxObjectSelected(int idx) {
    if (objectsToSwipe.empty()) {
        // With no elements there is no upper limit to apply, so the index is only kept from going
        // negative.
        idxObjectSelected = std::max(0, idx);
        SetEnabled(false);
        return;
    }
    // Shifts the index so that the requested element lands mid-group: asking for 5 with 3
    // displayed selects 4, which shows 4, 5 and 6. With 2 displayed, 4.5 is cut to 4. The clamp is
    // done in double, before the cast, so the value fits an int.
    const double b = static_cast<double>(idx) - (std::max(1, nbObjectsToDisplay) - 1) * 0.5;
    idxObjectSelected =
        Clamp(static_cast<int>(std::clamp(b, 0.0, static_cast<double>(MaxSelectableIndex()))));
    // The spacing is measured from the layout of the first two; a lone element has none
    // and rests at the centre.
    if (count() > 1 && objectsToSwipe[0] && objectsToSwipe[1]) {
        distanceBetweenObjects =
            objectsToSwipe[1]->transform().localPosition - objectsToSwipe[0]->transform().localPosition;
    }
    // A lone element has nowhere to scroll to, so the behaviour is switched off, though the loop
    // below still places it.
    SetEnabled(count() > 1);
    for (int i = 0; i < count(); ++i) {
        SwipeElementBehaviour* e = objectsToSwipe[static_cast<std::size_t>(i)].get();
        if (!e) continue;
        e->transform().localPosition = RestPosition(i);
        e->transform().localScale = i == idxObjectSelected ? scaleObjectSelected : scaleObjectsNotSelected;
    }
}

// Takes id as the element to rest at centerPosition, without the mid-group shift of
// SetIdxObjectSelected: with 3 displayed, 5 selects 5 here and 4 there. A factor that is zero,
// negative or not finite becomes 1. calledFromRecenter leaves out the begin notice only;
// HandleFinalize still sends the end one.
void SwipeBehaviour::ScrollTo(int id, float swipeSpeedFactor, bool calledFromRecenter) {
    idxObjectSelected = Clamp(id);
    swipeSpeedAdjustment =
        std::isfinite(swipeSpeedFactor) && swipeSpeedFactor > 0.0f ? swipeSpeedFactor : 1.0f;
    if (!calledFromRecenter) NotifyBegin();
    state = SwipeState::DecelerateToCurrent;
    target = SwipeTarget::HardCoded;
}

void SwipeBehaviour::Update() {
    // HandleIdle, HandleMoving and Drag use input without a test, so it has to exist before the
    // switch.
    if (!input) input = std::make_unique<TouchSwipeInput>();
    input->OnUpdateStart();
    switch (state) {
        case SwipeState::Idle:
            HandleIdle();
            break;
        case SwipeState::Moving:
            HandleMoving();
            break;
        case SwipeState::DecelerateToCurrent:
            HandleDecelerateToCurrent();
            break;
        case SwipeState::Decelerating:
            HandleDecelerating();
            break;
        case SwipeState::Finalize:
            HandleFinalize();
            break;
    }
    input->OnUpdateEnd();
}

void SwipeBehaviour::HandleIdle() {
    if (!input->IsInputActivated() ||
        std::fabs(input->DeltaPositionSinceLastUpdate()) <= SWIPE_DELTA_THRESHOLD)
        return;
    // Remembered for NearestElement, which needs to know where the drag began to judge a short
    // swipe.
    idxSwipeFrom = idxObjectSelected;
    state = SwipeState::Moving;
    target = SwipeTarget::Nearest;
    // The finger is dragging now: whatever button it landed on must not click when it lifts.
    if (eng::UISystem* ui = eng::UISystem::TryCurrent()) ui->CancelPress();
    NotifyBegin();
    // Handled in the same frame, so the movement that crossed the threshold also moves the row.
    HandleMoving();
}

void SwipeBehaviour::HandleMoving() {
    if (input->IsInputActivated()) {
        Drag();
        return;
    }
    // The finger has lifted; the glide begins in this same frame, without a still frame in
    // between.
    state = SwipeState::DecelerateToCurrent;
    HandleDecelerateToCurrent();
}

// Tells how many screen pixels one local unit of the row covers, so that Drag can turn finger
// movement into row movement. It falls back to 1 when there is no parent or the result is
// unusable, since the caller divides by it.
float SwipeBehaviour::PixelsPerRowUnit() const {
    const eng::Transform* parent = nullptr;
    for (const eng::Ref<SwipeElementBehaviour>& e : objectsToSwipe) {
        if (e) {
            parent = e->transform().parent();
            break;
        }
    }
    if (!parent) return 1.0f;
    const float parentScale = parent->lossyScale().x;
    float pixels = 1.0f;
    eng::Canvas* canvas = parent->gameObject().GetComponentInParent<eng::Canvas>();
    // Climbs to the root canvas. Each search starts from the canvas's parent, because starting at
    // the canvas itself would find it again.
    while (canvas && !canvas->isRootCanvas()) {
        const eng::Transform* up = canvas->transform().parent();
        canvas = up ? up->gameObject().GetComponentInParent<eng::Canvas>() : nullptr;
    }
    if (canvas) {
        // One canvas unit is scaleFactor() pixels and canvasScale world units.
        const float canvasScale = canvas->transform().lossyScale().x;
        // With a scale factor of 2, a parent scale of 0.03 and a canvas scale of 0.01, one row
        // unit covers 6 pixels, so at speed 1 a 60-pixel drag moves the row by 10.
        pixels = canvas->scaleFactor() * parentScale / canvasScale;
    } else {
        const eng::Vector3 at = parent->position();
        // Without a canvas, two points one world unit apart are projected, and their distance in
        // pixels is scaled by the parent.
        const eng::Vector2 a = eng::Input::WorldToScreen({at.x, at.y});
        const eng::Vector2 b = eng::Input::WorldToScreen({at.x + 1.0f, at.y});
        pixels = (b.x - a.x) * parentScale;
    }
    return std::isfinite(pixels) && std::fabs(pixels) > 1e-6f ? std::fabs(pixels) : 1.0f;
}

void SwipeBehaviour::Drag() {
    const float d = input->DeltaPositionSinceLastUpdate();
    if (std::fabs(d) < 0.001f || objectsToSwipe.empty()) return;
    const SwipeElementBehaviour* first = objectsToSwipe.front().get();
    const SwipeElementBehaviour* last = objectsToSwipe.back().get();
    if (!first || !last) return;
    // The limits let the row run half a spacing past either end. With the centre at 0, a spacing
    // of 100 and 3 displayed, dragging works while the first element is below 50 and the last is
    // above 150.
    const float s = distanceBetweenObjects.x;
    const float firstX = first->transform().localPosition.x;
    const float lastX = last->transform().localPosition.x;
    // Past either end the row stays put until the finger lifts, whichever way it moves.
    if (!(firstX < centerPosition.x + s / 2.0f &&
          lastX > centerPosition.x + s * static_cast<float>(nbObjectsToDisplay - 1) - s / 2.0f))
        return;
    const float move = swipeSpeedAdjustment * swipeSpeedRatio * d / PixelsPerRowUnit();
    for (const eng::Ref<SwipeElementBehaviour>& ref : objectsToSwipe) {
        SwipeElementBehaviour* e = ref.get();
        if (!e) continue;
        eng::Transform& t = e->transform();
        // The angle is in degrees. Each element moves along its own rotated x axis: at 0 degrees
        // sideways, at 90 degrees straight up.
        const float rad = t.localRotation * 3.14159265358979f / 180.0f;
        t.localPosition += eng::Vector3{std::cos(rad), std::sin(rad), 0.0f} * move;
        // This is a squared distance, so scaleRadius is in squared units as well: 10000 reaches
        // 100 units from the centre. An element 50 away has q = 2500 and gets 75% of the way from
        // the unselected to the selected scale.
        const float q = (t.localPosition - centerPosition).sqrMagnitude();
        if (q > scaleRadius)
            t.localScale = scaleObjectsNotSelected;
        else
            t.localScale = scaleObjectsNotSelected + (scaleObjectSelected - scaleObjectsNotSelected) *
                                                         ((scaleRadius - q) / scaleRadius);
    }
}

void SwipeBehaviour::HandleDecelerateToCurrent() {
    ExtendPerElementLists();
    for (int i = 0; i < count(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The glide interpolates from these fixed starting points, so they are taken once, with
        // the timers at zero, before the first step.
        if (SwipeElementBehaviour* e = objectsToSwipe[k].get())
            posAtDecelerateStart[k] = e->transform().localPosition;
        decelerateTime[k] = 0.0f;
    }
    state = SwipeState::Decelerating;
    // Only a drag looks for the nearest element; a target set by ScrollTo stands. The clamp after
    // it matters because the nearest element may be one of the last, which cannot be selected.
    if (target == SwipeTarget::Nearest) idxObjectSelected = NearestElement();
    idxObjectSelected = Clamp(idxObjectSelected);
    HandleDecelerating();
}

// Picks where a released drag should settle. If the closest element is not the one the drag began
// at, it wins outright; otherwise FavorEndTargetHelper decides whether a short swipe still moves
// on by one.
int SwipeBehaviour::NearestElement() const {
    const int n = count();
    const auto elementAt = [this](int i) -> const SwipeElementBehaviour* {
        return objectsToSwipe[static_cast<std::size_t>(i)].get();
    };
    const bool fromKnown = idxSwipeFrom >= 0 && idxSwipeFrom < n && elementAt(idxSwipeFrom);
    const eng::Vector3 m = centerPosition;
    eng::Vector3 p;
    if (fromKnown) {
        p = elementAt(idxSwipeFrom)->transform().localPosition;
        // The row was pulled beyond its last or first element, where there is no neighbour to move
        // to, so it returns to where it started.
        if (p.x < m.x && idxSwipeFrom == n - 1) return idxSwipeFrom;
        if (idxSwipeFrom == 0 && p.x >= m.x) return 0;
    }
    int best = idxObjectSelected;
    float bestDistance = 0.0f;
    bool found = false;
    for (int i = 0; i < n; ++i) {
        const SwipeElementBehaviour* e = elementAt(i);
        if (!e) continue;
        const float dist = (e->transform().localPosition - m).magnitude();
        // The strict comparison gives a tie to the lower index. If no element exists, best keeps
        // the current selection.
        if (!found || dist < bestDistance) {
            best = i;
            bestDistance = dist;
            found = true;
        }
    }
    if (!fromKnown || best != idxSwipeFrom) return best;
    return FavorEndTargetHelper(idxSwipeFrom, p, p.x < m.x);
}

// swipedToRight means towards higher indices, which is when the starting element has moved left of
// the centre. With a spacing of 100 and a 30-unit move, the neighbour is 70 away and the ratio is
// 70 / (70 + 30) = 0.7; the row moves on if that is at most AUTOCENTER_RATIO_FAVOR_NEXT.
int SwipeBehaviour::FavorEndTargetHelper(int from, eng::Vector3 p, bool swipedToRight) const {
    const int candidate = swipedToRight ? from + 1 : from - 1;
    if (candidate < 0 || candidate >= count()) return from;
    const SwipeElementBehaviour* c = objectsToSwipe[static_cast<std::size_t>(candidate)].get();
    if (!c) return from;
    const float a = std::fabs(centerPosition.x - c->transform().localPosition.x);
    const float b = std::fabs(centerPosition.x - p.x);
    // Avoids dividing zero by zero. Written as a negation, it also turns away a NaN sum.
    if (!(a + b > 0.0f)) return from;
    return a / (a + b) <= AUTOCENTER_RATIO_FAVOR_NEXT ? candidate : from;
}

void SwipeBehaviour::HandleDecelerating() {
    ExtendPerElementLists();
    const float dt = FrameSeconds();
    // The share of the remaining scale difference closed in this frame: speed 10 at 0.02 seconds
    // gives 0.2. The cap of 1 keeps a long frame from overshooting the goal.
    const float k = std::clamp(scaleAnimSpeed * dt, 0.0f, 1.0f);
    bool allArrived = true;
    for (int i = 0; i < count(); ++i) {
        const auto j = static_cast<std::size_t>(i);
        SwipeElementBehaviour* e = objectsToSwipe[j].get();
        if (!e) continue;
        // The speed factor stretches time rather than distance: a factor of 2 halves the length of
        // the glide.
        decelerateTime[j] += dt * swipeSpeedAdjustment;
        const float t = std::clamp(decelerateTime[j] / AUTOCENTER_DURATION_IN_SEC, 0.0f, 1.0f);
        const eng::Vector3 rest = RestPosition(i);
        eng::Transform& tr = e->transform();
        // At the end of the glide the exact rest position is used, so no rounding error remains in
        // the layout.
        tr.localPosition = t >= 1.0f ? rest : Lerp(posAtDecelerateStart[j], rest, t);
        if (!Near(tr.localPosition, rest)) allArrived = false;
        const eng::Vector3 goal = i == idxObjectSelected ? scaleObjectSelected : scaleObjectsNotSelected;
        tr.localScale += (goal - tr.localScale) * k;
    }
    // One element still on its way keeps the state. Empty entries were skipped and do not hold the
    // row back.
    if (allArrived) state = SwipeState::Finalize;
}

void SwipeBehaviour::HandleFinalize() {
    NotifyEnd();
    // Drag multiplies by this factor too, so a speed given to ScrollTo must not carry over into
    // the next swipe.
    swipeSpeedAdjustment = 1.0f;
    state = SwipeState::Idle;
    idxSwipeFrom = -1;
}

void SwipeBehaviour::NotifyBegin() {
    // A copy: an element's handler may change the list.
    const std::vector<eng::Ref<SwipeElementBehaviour>> elements = objectsToSwipe;
    for (const eng::Ref<SwipeElementBehaviour>& e : elements) {
        if (e) e->OnBeginSwipe();
    }
}

void SwipeBehaviour::NotifyEnd() {
    // Copied for the same reason as in NotifyBegin: a handler that changes the list would
    // invalidate the loop.
    const std::vector<eng::Ref<SwipeElementBehaviour>> elements = objectsToSwipe;
    for (const eng::Ref<SwipeElementBehaviour>& e : elements) {
        if (e) e->OnEndSwipe();
    }
}

}  // namespace game
