#pragma once

#include <memory>

#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/input/IPoppable.h"
#include "game/input/ISlicingInput.h"
#include "game/services/SoundFX.h"

namespace game {

// A bubble that bursts when pressed or, where the input manager allows it, swiped across.
// The burst is the animator's "pop" clip, which calls back twice: BubbleIsPopping (the
// bubble lets go of everything it holds and the sound plays) and BubbleDidPop (the bubble's
// object goes). A press, a swipe and the input optimizer's sweep can all pop it in one
// frame: only the first counts, later calls do nothing.
class PoppableBehaviour : public eng::Behaviour, public IPoppable {
  public:
    // Editor-set.
    SoundFX poppingSound;

    // Run time: the bubble's own animator (taken at creation) and its swipe detector.
    eng::Ref<eng::Animator> animator;
    std::unique_ptr<ISlicingInput> slicingInput;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnPointerDown() override;
    void OnDestroy() override;

    void Pop() override;
    bool popped() const { return popped_; }

    // Animation callbacks of the "pop" clip.
    void BubbleIsPopping();
    void BubbleDidPop();

  private:
    void DisposeSlicingInput();
    // Every joint on the body's object and every joint elsewhere connected to the body.
    static void RemoveJoints(const eng::Rigidbody2D& body);
    void PlayPoppingSound();

    bool popped_ = false;
    bool released_ = false;  // BubbleIsPopping ran
};

}  // namespace game
