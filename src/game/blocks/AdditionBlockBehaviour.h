#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/MeshRenderer.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/common/ISplitteableComponent.h"

namespace game {

class FractionBehaviours;

// An ice block that absorbs the ice blocks it touches when both show the same denominator:
// the other block's numerator flies into this one's and fades, then this block holds the sum
// (not reduced: 2/4 + 1/4 = 3/4) and the other is removed. Different denominators refuse and
// flash both denominators red, once per partner. Between two addition blocks the higher
// pecking order absorbs, then the larger value (the first to hear the contact when equal);
// the two pieces of one cut do not add until one of them ends a contact.
//
// A block being absorbed is marked (plain ice too) and takes part in nothing else, so two
// blocks touching it in one step cannot both count it, nor can lava. The sum is made from
// this block's fraction as it is when the animation ends, so two absorptions at once both
// count. A block whose absorber goes away before the end is given back as it was.
//
// Without allowSplit a cut into two pieces of the same denominator is merged back at once.
// The block's texture breathes (its scale grows by up to scaleBuffer and back) unless
// additionBlocksOnly.
class AdditionBlockBehaviour : public IceBlockBehaviour, public ISplitteableComponent {
  public:
    static constexpr float ADDITION_ANIM_DURATION = 0.5f;              // seconds
    static constexpr float ACCELERATED_ADDITION_ANIM_DURATION = 0.1f;  // seconds
    static constexpr const char* NUMERATOR_NODE_NAME = "ui_fraction_numerator";
    static constexpr const char* FRACTION_RENDER_NODE_NAME = "FractionRender";
    static constexpr const char* GRAPHICS_NODE_NAME = "Graphics";
    static constexpr const char* GROUND_TAG = "Ground";

    // Editor-set.
    int peckingOrder = 0;
    bool allowSplit = false;
    bool disallowSplitAfterSurfaceCollision = false;
    bool additionBlocksOnly = false;
    bool speedUpAnimationForPointFix = false;

    // Run-time.
    int createdFromSplit = 0;  // instance id of the block whose cut made this one; 0: none
    float animationDuration = ADDITION_ANIM_DURATION;
    float scaleSpeed = 0.0253f;  // texture scale per second
    float scaleBuffer = 0.01f;   // amplitude of the texture's breathing

    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter2D(const eng::Collision2D& collision) override;
    void OnCollisionExit2D(const eng::Collision2D& collision) override;

    void SetCreatedFromSplit(int creator) { createdFromSplit = creator; }
    void ResetCreatedFromSplit() { createdFromSplit = 0; }
    static void SetPreventSlicingFlag(eng::GameObject* go, bool flagValue);
    // A cut is being prepared on this block or on the other side: the contact is ignored.
    bool ShouldAbortCollision(const eng::Collision2D& collision) const;

    // No snapping: 3/4 - 1/4 gives 2/4.
    void CollideWithLavaBlock(eng::GameObject& lavablock) override;

    void Split(eng::GameObject* left, eng::GameObject* right) override;
    void CleanupBeforeSplit(eng::GameObject*, eng::GameObject*) override {}
    void AfterSplit(eng::GameObject*) override {}

    // Blocks this one is absorbing now.
    int PendingAdditions() const { return static_cast<int>(pending.size()); }
    const eng::GameObject* LastGoThatTriggeredPulse() const { return lastGoThatTriggeredPulse.get(); }

  private:
    // What a block being absorbed was before it was made inert, to give it back.
    struct Absorbed {
        eng::Ref<eng::GameObject> go;
        eng::Ref<IceBlockBehaviour> ice;
        std::vector<eng::Ref<eng::Behaviour>> hidden;  // colliders and renderers switched off
        eng::Ref<eng::Rigidbody2D> body;
        eng::RigidbodyType2D bodyType = eng::RigidbodyType2D::Dynamic;
        eng::Ref<eng::GameObject> numerator;
        eng::Vector3 numeratorLocalPosition;
        eng::RoutineHandle routine;
    };

    void AdditionRule(const eng::Collision2D& collision);
    // First stage: B inert, its numerator on its way; the routine does the rest.
    void StartAddition(eng::GameObject& other, IceBlockBehaviour& otherIce,
                       FractionBehaviours& otherFraction);
    eng::Routine FinishAddition(eng::Ref<eng::GameObject> other, eng::Ref<FractionBehaviours> otherFraction);
    void GiveBackAbsorbedBlocks();
    void Breathe();

    std::vector<Absorbed> pending;
    eng::Ref<eng::GameObject> lastGoThatTriggeredPulse;
    eng::Ref<eng::MeshRenderer> meshRenderer;
    eng::Vector2 originalScale = eng::Vector2::one();
    float offset = 0.0f;
};

}  // namespace game
