#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "game/menus/ISwipeInput.h"
#include "game/menus/SwipeElementBehaviour.h"

namespace game {

// A horizontal carousel: a row of elements of which one (the leftmost on view when several
// are on view) is selected and rests at `centerPosition`. A flick drags the row; on release
// it glides to the nearest element, or on to the neighbour once the row has moved a fifth of
// the spacing; a tap on an element outside the view, or code, glides it to that element.
//
// Finger movement is in screen pixels and is turned into the row's own units through the
// canvas scale, so at `swipeSpeedRatio` 1 the row follows the finger on every screen size.
// Glides and scale blends run on real frame time: a paused game still glides its menus.
// Indices are always kept in [0, max(0, count - nbObjectsToDisplay)]; a lone element rests
// at the centre and never swipes.
class SwipeBehaviour : public eng::Behaviour {
  public:
    enum class SwipeState : std::int32_t {
        Idle = 0,
        Moving = 1,
        DecelerateToCurrent = 2,
        Decelerating = 3,
        Finalize = 4
    };
    enum class SwipeTarget : std::int32_t { Nearest = 0, HardCoded = 1 };

    // Screen pixels within one frame that start a drag.
    static constexpr float SWIPE_DELTA_THRESHOLD = 10.0f;
    // Seconds of a glide at speed factor 1.
    static constexpr float AUTOCENTER_DURATION_IN_SEC = 0.25f;
    // The neighbour is chosen once the start element has left the centre by 1 - this of
    // the spacing.
    static constexpr float AUTOCENTER_RATIO_FAVOR_NEXT = 0.8f;

    std::vector<eng::Ref<SwipeElementBehaviour>> objectsToSwipe;
    int idxObjectSelected = 0;
    eng::Vector3 centerPosition;
    int nbObjectsToDisplay = 1;
    eng::Vector3 scaleObjectsNotSelected = eng::Vector3::one();
    eng::Vector3 scaleObjectSelected = eng::Vector3::one();
    // Squared local distance from the centre within which a dragged element's scale blends.
    float scaleRadius = 20000.0f;
    float swipeSpeedRatio = 1.0f;
    // Kept for scene files that set it; the row reads swipeSpeedRatio on every platform.
    float swipeSpeedRatioUWP = 1.0f;
    // Rate of the scale blend while gliding (per second).
    float scaleAnimSpeed = 10.0f;

    std::unique_ptr<ISwipeInput> input;
    eng::Vector3 distanceBetweenObjects;
    float swipeSpeedAdjustment = 1.0f;
    SwipeState state = SwipeState::Idle;
    SwipeTarget target = SwipeTarget::Nearest;
    std::vector<eng::Vector3> posAtDecelerateStart;
    std::vector<float> decelerateTime;
    int idxSwipeFrom = -1;

    void Start() override;
    void Update() override;

    // Selects an element and lays the row out at once; with several on view the element
    // ends in the middle of the view where the list allows.
    void SetIdxObjectSelected(int idx);
    // Glides to element `id` (clamped to the list) at `swipeSpeedFactor` times the base speed,
    // from the next frame on; the elements hear of it unless `calledFromRecenter`.
    void ScrollTo(int id, float swipeSpeedFactor, bool calledFromRecenter);
    int GetIdObjectSelected() const { return idxObjectSelected; }
    void RecenterWhenWindowIsResized() { ScrollTo(idxObjectSelected, 10.0f, true); }

    // Where element i rests: centerPosition + distanceBetweenObjects * (i - idxObjectSelected).
    eng::Vector3 RestPosition(int i) const;
    // The highest index the selection may take.
    int MaxSelectableIndex() const;
    // Screen pixels per local unit of the row's parent (1 without a canvas or camera).
    float PixelsPerRowUnit() const;

  protected:
    int count() const { return static_cast<int>(objectsToSwipe.size()); }

  private:
    void ExtendPerElementLists();
    void HandleIdle();
    void HandleMoving();
    void HandleDecelerateToCurrent();
    void HandleDecelerating();
    void HandleFinalize();
    void Drag();
    int NearestElement() const;
    int FavorEndTargetHelper(int from, eng::Vector3 p, bool swipedToRight) const;
    void NotifyBegin();
    void NotifyEnd();
    int Clamp(int idx) const;
    std::size_t known_ = 0;
};

}  // namespace game
