/*
 * Turns contacts between ice blocks into fraction sums. AdditionRule decides on a contact whether
 * this block takes in the other; StartAddition then makes the other inert, keeps its former state
 * in pending and sends its numerator over, and FinishAddition writes the sum after the animation
 * and destroys the other. The isGettingAdded mark claims a block, so both sides of a contact can
 * run the same rule without counting a fraction twice. If this block is disabled or destroyed
 * first, the entries still in pending are used to restore the others. Split can undo a cut by
 * merging its two pieces.
 */
#include "game/blocks/AdditionBlockBehaviour.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/fractions/FractionRender.h"
#include "game/services/TransformExtensions.h"
#include "game/slicing/SliceableBehaviour.h"

namespace game {

ICEFALL_REFLECT(AdditionBlockBehaviour, IceBlockBehaviour) {
    using A = AdditionBlockBehaviour;
    // Only editor-set fields are registered; run-time state such as createdFromSplit and
    // animationDuration is not.
    type.Field("peckingOrder", &A::peckingOrder)
        .Field("allowSplit", &A::allowSplit)
        .Field("disallowSplitAfterSurfaceCollision", &A::disallowSplitAfterSurfaceCollision)
        .Field("additionBlocksOnly", &A::additionBlocksOnly)
        .Field("speedUpAnimationForPointFix", &A::speedUpAnimationForPointFix);
}

namespace {

constexpr eng::Color PULSE_REFUSED{1.0f, 0.0f, 0.0f, 1.0f};
constexpr eng::Color PULSE_ADDED{0.0f, 0.7f, 0.0f, 1.0f};

// The fraction display on the block's direct child "FractionRender".
FractionRender* DisplayOf(eng::GameObject& block) {
    for (eng::Transform* child : block.transform().children()) {
        // The first direct child with this name decides: if it lacks the component the result is
        // null, and AdditionRule then ignores the contact.
        if (child->gameObject().name == AdditionBlockBehaviour::FRACTION_RENDER_NODE_NAME)
            return child->gameObject().GetComponent<FractionRender>();
    }
    return nullptr;
}

// May be null: StartAddition then skips the flight, but the fractions still add.
eng::GameObject* NumeratorOf(eng::GameObject& block) {
    eng::Transform* t =
        TransformExtensions::FindDeepChild(&block.transform(), AdditionBlockBehaviour::NUMERATOR_NODE_NAME);
    return t ? &t->gameObject() : nullptr;
}

// A block without a SliceableBehaviour counts as not preparing.
bool PreparingToSlice(const eng::GameObject& go) {
    const auto* sliceable = go.GetComponent<SliceableBehaviour>();
    return sliceable && sliceable->IsPreparingToSlice();
}

}  // namespace

void AdditionBlockBehaviour::Start() {
    if (speedUpAnimationForPointFix) animationDuration = ACCELERATED_ADDITION_ANIM_DURATION;
    BlockBehaviour::Start();
    if (eng::Transform* graphics = TransformExtensions::FindDeepChild(&transform(), GRAPHICS_NODE_NAME)) {
        if (auto* renderer = graphics->gameObject().GetComponent<eng::MeshRenderer>()) {
            meshRenderer = renderer;
            // The block's own copy: its breathing must not spread to every block of the material.
            originalScale = renderer->material().mainTextureScale;
        }
    }
}

void AdditionBlockBehaviour::Update() {
    const bool hasJoints = DropJointsOfDestroyedBodies();
    if (additionBlocksOnly) {
        // With no breathing to do, this update serves only the joints, so it can stop once none
        // are left.
        if (!hasJoints) SuspendUpdate(true);
        return;
    }
    Breathe();
}

void AdditionBlockBehaviour::Breathe() {
    offset += eng::Time::deltaTime() * scaleSpeed;
    const float shown = offset;
    // Clamping before the reversal matters: left at 0.0105 with a limit of 0.01, a short next step
    // to 0.0102 would still be past the limit and reverse again. At 0.0253 per second, one way
    // takes about 0.4 seconds.
    if (offset >= scaleBuffer || offset <= 0.0f) {
        offset = std::clamp(offset, 0.0f, scaleBuffer);
        scaleSpeed = -scaleSpeed;
    }
    if (eng::MeshRenderer* renderer = meshRenderer.get())
        renderer->material().mainTextureScale = {originalScale.x + shown, originalScale.y + shown};
}

void AdditionBlockBehaviour::OnCollisionEnter2D(const eng::Collision2D& collision) {
    AdditionRule(collision);
}

// The end of a contact with anything, not just the other piece, clears the mark; from then on the
// two pieces of a cut may add.
void AdditionBlockBehaviour::OnCollisionExit2D(const eng::Collision2D&) {
    ResetCreatedFromSplit();
}

void AdditionBlockBehaviour::SetPreventSlicingFlag(eng::GameObject* go, bool flagValue) {
    if (!go) return;
    if (auto* sliceable = go->GetComponent<SliceableBehaviour>()) sliceable->SetPreventSlicing(flagValue);
}

bool AdditionBlockBehaviour::ShouldAbortCollision(const eng::Collision2D& collision) const {
    if (PreparingToSlice(gameObject())) return true;
    const eng::GameObject* other = collision.gameObject.get();
    return other && PreparingToSlice(*other);
}

// When two addition blocks touch, each may run this for itself, and each judges only whether it is
// the absorber. A contact dropped here leaves no trace to retry from; the blocks need a new
// contact to add.
void AdditionBlockBehaviour::AdditionRule(const eng::Collision2D& collision) {
    eng::GameObject* other = collision.gameObject.get();
    if (!other || !gameObject().activeInHierarchy()) return;
    if (ShouldAbortCollision(collision)) return;
    // After this contact Split merges the pieces of a cut back, since nothing in this class sets
    // allowSplit again.
    if (other->CompareTag(GROUND_TAG) && disallowSplitAfterSurfaceCollision) {
        allowSplit = false;
        return;
    }
    if (isGettingAdded) return;
    // Removed earlier in this step (by lava, or by another addition) or already being absorbed:
    // its fraction is counted elsewhere.
    auto* otherIce = other->GetComponent<IceBlockBehaviour>();
    if (!otherIce || otherIce->isGettingAdded || !other->activeInHierarchy()) return;

    FractionRender* displayA = DisplayOf(gameObject());
    FractionRender* displayB = DisplayOf(*other);
    auto* fbA = GetComponent<FractionBehaviours>();
    auto* fbB = other->GetComponent<FractionBehaviours>();
    if (!displayA || !displayB || !fbA || !fbB) return;
    const auto fA = fbA->GetFraction();
    const auto fB = fbB->GetFraction();
    if (!fA || !fB) return;

    bool absorbs = false;
    auto* otherAddition = dynamic_cast<AdditionBlockBehaviour*>(otherIce);
    // Plain ice has no pecking order and no say: it is absorbed whatever its value, unless
    // additionBlocksOnly is set.
    if (!otherAddition) {
        absorbs = !additionBlocksOnly;
    } else if (peckingOrder != otherAddition->peckingOrder) {
        absorbs = peckingOrder > otherAddition->peckingOrder;
    } else if (createdFromSplit != 0 && createdFromSplit == otherAddition->createdFromSplit) {
        absorbs = false;  // two pieces of one cut still touching since the cut
    } else {
        // With equal values both sides would answer yes. The first to run marks the other as
        // isGettingAdded, and the other's own call then returns early.
        absorbs = fA->Number() >= fB->Number();
    }

    // Tested before absorbs, so the refusal also flashes when this block would not have been the
    // absorber.
    if (fA->Denominator() != fB->Denominator()) {
        // Only the latest refused partner is remembered, so resting against it does not flash
        // again, while meeting a different one in between does allow a new flash.
        if (lastGoThatTriggeredPulse.get() != other) {
            displayA->PulseDenominator(PULSE_REFUSED);
            displayB->PulseDenominator(PULSE_REFUSED);
            lastGoThatTriggeredPulse = other;
        }
        return;
    }
    if (!absorbs) return;
    // Neither block may be cut during the animation, as a cut would change a fraction that is
    // about to be summed.
    SetPreventSlicingFlag(&gameObject(), true);
    SetPreventSlicingFlag(other, true);
    StartAddition(*other, *otherIce, *fbB);
    // The pulses must follow StartAddition, which stops this block's denominator animations and
    // would end a pulse begun before it.
    displayA->PulseDenominator(PULSE_ADDED);
    displayB->PulseDenominator(PULSE_ADDED);
}

void AdditionBlockBehaviour::StartAddition(eng::GameObject& other, IceBlockBehaviour& otherIce,
                                           FractionBehaviours& otherFraction) {
    if (FractionRender* displayA = DisplayOf(gameObject())) displayA->StopAllDenominatorAnimations();

    Absorbed absorbed;
    absorbed.go = &other;
    absorbed.ice = &otherIce;
    // Inert: no more contacts, its body hidden (with its outline), held where it is.
    for (eng::Collider2D* collider : other.GetComponents<eng::Collider2D>()) {
        // Parts that were already off are not recorded, so giving the block back does not switch
        // them on.
        if (!collider->enabled()) continue;
        collider->SetEnabled(false);
        absorbed.hidden.emplace_back(collider);
    }
    // Hides the first renderer found and those below it; renderers outside that subtree stay as
    // they are.
    if (auto* body = other.GetComponentInChildren<eng::Renderer>()) {
        for (eng::Renderer* r : body->gameObject().GetComponentsInChildren<eng::Renderer>()) {
            if (!r->enabled()) continue;
            r->SetEnabled(false);
            absorbed.hidden.emplace_back(r);
        }
    }
    // A kinematic body ignores forces but keeps its velocity, hence the two resets. The old
    // velocities are not recorded, so only the body type is given back.
    if (auto* rb = other.GetComponent<eng::Rigidbody2D>()) {
        absorbed.body = rb;
        absorbed.bodyType = rb->bodyType();
        rb->SetBodyType(eng::RigidbodyType2D::Kinematic);
        rb->SetVelocity({0.0f, 0.0f});
        rb->SetAngularVelocity(0.0f);
    }
    otherIce.isGettingAdded = true;

    eng::GameObject* from = NumeratorOf(other);
    eng::GameObject* to = NumeratorOf(gameObject());
    if (from && to) {
        absorbed.numerator = from;
        absorbed.numeratorLocalPosition = from->transform().localPosition;
        // Read once: if this block moves during the animation, the numerator still flies to where
        // the target was at the start.
        const eng::Vector3 target = to->transform().position();
        const float keepZ = std::numeric_limits<float>::quiet_NaN();
        eng::Tweens::MoveTo(*from, {target.x, target.y, keepZ}, eng::TweenArgs{}.Time(animationDuration));
        eng::Tweens::AlphaTo(*from, 0.0f, eng::TweenArgs{}.Time(animationDuration));
    } else {
        eng::Log::Warning("Addition of '" + other.name + "' into '" + gameObject().name + "': no " +
                          NUMERATOR_NODE_NAME + " under " + (from ? gameObject().name : other.name) +
                          ", the numerator does not fly over");
    }
    // The routine begins with its wait, so the entry pushed next is in pending by the time it
    // resumes. The handle is kept to stop it early.
    absorbed.routine = StartRoutine(FinishAddition(&other, &otherFraction));
    pending.push_back(std::move(absorbed));
}

// Takes Refs because either object may be destroyed during the wait.
eng::Routine AdditionBlockBehaviour::FinishAddition(eng::Ref<eng::GameObject> other,
                                                    eng::Ref<FractionBehaviours> otherFraction) {
    co_await eng::WaitForSeconds{animationDuration};
    // The entry goes before the sum is written, so a later give-back cannot revive a block whose
    // fraction has been counted.
    pending.erase(std::remove_if(pending.begin(), pending.end(),
                                 [&other](const Absorbed& a) { return a.go == other || !a.go; }),
                  pending.end());
    // Other absorptions may still be running; the last one to end lets this block be cut again.
    if (pending.empty()) SetPreventSlicingFlag(&gameObject(), false);
    auto* fbA = GetComponent<FractionBehaviours>();
    FractionBehaviours* fbB = otherFraction.get();
    // This block's fraction now, not at the contact: another absorption may have ended since.
    const auto fA = fbA ? fbA->GetFraction() : std::nullopt;
    const auto fB = fbB && other ? fbB->GetFraction() : std::nullopt;
    if (!fA || !fB) co_return;  // the other block went meanwhile: nothing to add
    // A 3/8 block absorbing 1/8 and 2/8 together becomes 4/8, then 6/8. Summing from the value at
    // contact would end at 5/8 and lose the first.
    fbA->UpdateFraction(fA->Add(*fB, false));
    eng::Object::Destroy(other.get());
}

void AdditionBlockBehaviour::OnDisable() {
    GiveBackAbsorbedBlocks();
}

void AdditionBlockBehaviour::OnDestroy() {
    // Does nothing when OnDisable has already emptied pending.
    GiveBackAbsorbedBlocks();
    IceBlockBehaviour::OnDestroy();
}

void AdditionBlockBehaviour::GiveBackAbsorbedBlocks() {
    // The routines stop with this block; the blocks they were absorbing are free again.
    for (Absorbed& a : pending) {
        // A routine left running would later add and destroy a block that has been set free.
        StopRoutine(a.routine);
        eng::GameObject* go = a.go.get();
        if (!go) continue;
        for (const auto& ref : a.hidden) {
            if (eng::Behaviour* b = ref.get()) b->SetEnabled(true);
        }
        if (eng::Rigidbody2D* rb = a.body.get()) rb->SetBodyType(a.bodyType);
        if (IceBlockBehaviour* ice = a.ice.get()) ice->isGettingAdded = false;
        SetPreventSlicingFlag(go, false);
        if (eng::GameObject* numerator = a.numerator.get()) {
            // The move must stop before the position is restored, or its next step would overwrite
            // it.
            eng::Tweens::Stop(*numerator);
            numerator->transform().localPosition = a.numeratorLocalPosition;
            eng::Tweens::AlphaTo(*numerator, 1.0f, eng::TweenArgs{}.Time(0.0f));
        }
    }
    pending.clear();
}

void AdditionBlockBehaviour::CollideWithLavaBlock(eng::GameObject& lavablock) {
    // Sums need not be values of one denominator: no snapping.
    SubtractLavaFraction(lavablock, false);
}

// Both pieces get the same creator id first, even when the cut stands, so that AdditionRule does
// not join them while they still touch.
void AdditionBlockBehaviour::Split(eng::GameObject* left, eng::GameObject* right) {
    if (!left || !right) return;
    auto* leftBlock = left->GetComponent<AdditionBlockBehaviour>();
    auto* rightBlock = right->GetComponent<AdditionBlockBehaviour>();
    const int creator = gameObject().GetInstanceID();
    if (leftBlock) leftBlock->SetCreatedFromSplit(creator);
    if (rightBlock) rightBlock->SetCreatedFromSplit(creator);
    if (allowSplit) return;
    auto* leftFraction = left->GetComponent<FractionBehaviours>();
    auto* rightFraction = right->GetComponent<FractionBehaviours>();
    if (!leftFraction || !rightFraction) return;
    const auto fl = leftFraction->GetFraction();
    const auto fr = rightFraction->GetFraction();
    // Pieces with different denominators have no direct sum here and stay apart, even without
    // allowSplit.
    if (!fl || !fr || fl->Denominator() != fr->Denominator()) return;
    // Merged back: the larger piece (the right one when equal) keeps its shape, resized to the sum.
    const bool leftKeeps = fl->Number() > fr->Number();
    FractionBehaviours& keeper = leftKeeps ? *leftFraction : *rightFraction;
    // For 3/4 cut into 1/4 on the left and 2/4 on the right, the right piece is kept, becomes 3/4,
    // and the left is destroyed.
    const Fraction sum = leftKeeps ? fl->Add(*fr, false) : fr->Add(*fl, false);
    keeper.UpdateFraction(sum);
    eng::Object::Destroy(leftKeeps ? right : left);
}

}  // namespace game
