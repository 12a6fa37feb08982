#include "game/slicing/SliceableBehaviour.h"

#include <exception>
#include <string>
#include <typeinfo>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Instantiate.h"
#include "game/common/DataError.h"
#include "game/common/IPrepareSliceableComponent.h"
#include "game/common/ISliceableComponent.h"
#include "game/common/ISplitteableComponent.h"
#include "game/fractions/FractionException.h"
#include "game/input/InputManager.h"
#include "game/input/PMMainServices.h"
#include "game/shapes/b2MatLib.h"
#include "game/slicing/SliceableBehaviourStrategies.h"

namespace game {

ICEFALL_REFLECT(SliceableBehaviour, eng::Behaviour) {
    using S = SliceableBehaviour;
    type.Field("sliceLinePrefab", &S::sliceLinePrefab)
        .Field("sliceStartPrefab", &S::sliceStartPrefab)
        .Field("sliceEndPrefab", &S::sliceEndPrefab)
        .Field("polyRenderer", &S::polyRenderer)
        .Field("slicingLineRenderer", &S::slicingLineRenderer)
        .Field("unsliceable", &S::unsliceable)
        .Field("snapPointsPerEdge", &S::snapPointsPerEdge)
        .Field("preSlicingLines", &S::preSlicingLines)
        .Field("preSlicingLinePrefab", &S::preSlicingLinePrefab)
        .Field("debugShowSnapPointsInEditor", &S::debugShowSnapPointsInEditor)
        .Field("unsliceableAreas", &S::unsliceableAreas)
        .Field("slicingStartSound", &S::slicingStartSound)
        .Field("slicingEndSound", &S::slicingEndSound);
}

namespace {

// A cut that cannot be made for a reason other than the fraction rules.
class CutRefused : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

bool PieceHasItsHalf(eng::GameObject* piece) {
    auto* sliceable = piece->GetComponent<SliceableBehaviour>();
    PolygonRendererBehaviour* poly = sliceable ? sliceable->polyRenderer.get() : nullptr;
    return poly && poly->Shape();
}

void Discard(eng::GameObject* go) {
    if (!go) return;
    // Nothing else in this frame may see it (a contact, a search by type).
    go->SetActive(false);
    eng::Object::Destroy(go);
}

}  // namespace

void SliceableBehaviour::Start() {
    PolygonRendererBehaviour* poly = polyRenderer.get();
    if (!poly) {
        eng::Log::Debug("SliceableBehaviour attached to game object '" + gameObject().name +
                        "' is missing a polyRenderer.");
        return;
    }
    if (!poly->Shape()) {
        // Its own start failed (unknown shape, no vertices) and has said why.
        return;
    }
    Initialize();
}

void SliceableBehaviour::Initialize() {
    PolygonRendererBehaviour* poly = polyRenderer.get();
    if (!slicingStartSound.audioSource) {
        auto* source = GetComponent<eng::AudioSource>();
        slicingStartSound.audioSource = source ? source : gameObject().AddComponent<eng::AudioSource>();
    }
    ownedInput = PMMainServices::SlicingInputFactory().Create(&gameObject(), SlicingInputOwnerType::VertShape,
                                                              poly->Shape());
    input = dynamic_cast<IBlockSlicingInput*>(ownedInput.get());
    // Only this exact class: a subclass may do more in its idle state.
    const ISlicingInput* created = ownedInput.get();
    pointerInput = created && typeid(*created) == typeid(VertShapeMouseSlicingInput)
                       ? static_cast<const VertShapeMouseSlicingInput*>(input)
                       : nullptr;
    slicingLineRenderer.Init(&gameObject(), sliceLinePrefab, sliceStartPrefab, sliceEndPrefab);
    subscribedTo = poly;
    resizeSubscription = poly->ResizeEvent.Subscribe(
        [this](PolygonRendererBehaviour& sender, PolygonRendererBehaviour::ResizeEventArgs& args) {
            OnResizeEvent(sender, args);
        });
    overrideSubscription = poly->OverrideCurrentSizeEvent.Subscribe(
        [this](PolygonRendererBehaviour& sender,
               PolygonRendererBehaviour::OverrideCurrentSizeEventArgs& args) {
            OnOverrideCurrentSizeEvent(sender, args);
        });
    if (poly->IsThereAScaleOverride()) preSlicingLinesScaleInitialRatio = poly->ScaleOverride();
    preSlicingLinesSizeRatio = poly->Shape()->ResizeFactor();
    if (preSlicingLinesFromParent)
        preSlicingLinesBaseRatio = preSlicingLinesSizeRatio / preSlicingLinesScaleInitialRatio;
    RecreateSnapPoints();
    initialized = true;
}

namespace {

// The key of the runtime's group of blocks that left the Update pass while idle. They are
// resumed all at once when idleness may end: rare moments (the button going down, a swipe
// taken, a line shown), each at most one pass over them.
const char IDLE_BLOCKS = 0;

// Every frame before the Update pass: what ends idleness for every block at once.
void ResumeIdleOnButtonDown() {
    const eng::Runtime* rt = eng::Runtime::TryCurrent();
    if (!rt || rt->WakeGroupEmpty(&IDLE_BLOCKS)) return;
    const IInputManager* manager = InputManager::TryInstance();
    if (!manager || manager->IsMainButtonGoingDown()) SliceableBehaviour::ResumeIdle();
}

}  // namespace

void SliceableBehaviour::ResumeIdle() {
    if (eng::Runtime* rt = eng::Runtime::TryCurrent()) rt->ResumeWakeGroup(&IDLE_BLOCKS);
}

void SliceableBehaviour::SuspendWhileIdle() {
    if (updateSuspended()) return;
    eng::Runtime* rt = eng::Runtime::TryCurrent();
    if (!rt) return;
    rt->AddUpdateWakeCheck(&ResumeIdleOnButtonDown);
    InputManager::SetWakeListener(&SliceableBehaviour::ResumeIdle);
    rt->AddToWakeGroup(&IDLE_BLOCKS, *this);
    SuspendUpdate();
}

bool SliceableBehaviour::Idle() const {
    // What the pointer input does with no swipe: nothing until the button goes down. With
    // no input manager it writes its error line, so that frame takes the full path.
    if (!pointerInput || pointerInput->State() != MouseSlicingInput::SlicingState::NotSlicing) return false;
    const IInputManager* manager = InputManager::TryInstance();
    return manager && !manager->IsMainButtonGoingDown() && slicingLineRenderer.Hidden();
}

void SliceableBehaviour::Update() {
    if (!initialized || !input) return;
    // An idle block leaves the Update pass until something can end its idleness (see
    // ResumeIdle): the frames in between would all take this early return.
    if (Idle()) {
        SuspendWhileIdle();
        return;
    }
    if (updateSuspended()) ResumeUpdate();  // called directly while suspended
    VertShape* shape = polyRenderer ? polyRenderer->Shape() : nullptr;
    if (!shape) return;
    SliceableBehaviourStrategies::SliceLineInfo info;
    input->Update();
    bool hide = true;
    if (input->SlicingActivated()) {
        if (!isSlicing) {
            PlayIfDefined(slicingStartSound);
            isSlicing = true;
        }
        if (SliceableBehaviourStrategies::GetSliceLineInfo(input->StartPosition(), input->CurrentPosition(),
                                                           *shape, unsliceable, toSnapPoints, info)) {
            slicingLineRenderer.DrawSlicingLine(info.sliceLineStart, info.sliceLineEnd, info.lineType);
            hide = false;
        }
    }
    if (input->SlicingDone()) {
        isSlicing = false;
        // Lifting the finger on a line across the whole block cuts; anywhere else it only
        // hides the line.
        if (SliceableBehaviourStrategies::GetSliceLineInfo(input->StartPosition(), input->CurrentPosition(),
                                                           *shape, unsliceable, toSnapPoints, info) &&
            info.lineType == SlicingLineType::Full) {
            slicingLineRenderer.HideLine();
            Split(info.sliceLineStart, info.sliceLineEnd);
            return;
        }
    }
    if (hide) slicingLineRenderer.HideLine();
}

void SliceableBehaviour::OnDestroy() {
    // Releases the swipe if this block owned it.
    if (ownedInput) ownedInput->Dispose();
    ownedInput.reset();
    input = nullptr;
    if (PolygonRendererBehaviour* poly = subscribedTo.get()) {
        poly->ResizeEvent.Unsubscribe(resizeSubscription);
        poly->OverrideCurrentSizeEvent.Unsubscribe(overrideSubscription);
    }
    subscribedTo.reset();
}

void SliceableBehaviour::RecreateSnapPoints() {
    PolygonRendererBehaviour* poly = polyRenderer.get();
    VertShape* shape = poly ? poly->Shape() : nullptr;
    if (!shape) return;
    toSnapPoints = ConverterToSnapPoints{};
    toSnapPoints.Init(*shape);
    if (unsliceable) {
        // Always from the designer's lines: fitting earlier results again would drift.
        const double ratio =
            preSlicingLinesSizeRatio / preSlicingLinesScaleInitialRatio / preSlicingLinesBaseRatio;
        fittedPreSlicingLines =
            SliceableBehaviourStrategies::AdjustPreSliceLinesToShape(*shape, preSlicingLines, ratio);
        toSnapPoints.AddPreSlicingLines(fittedPreSlicingLines);
        if (!presliceLineRenderer) presliceLineRenderer = std::make_unique<PresliceLineRenderer>();
        presliceLineRenderer->Init(&fittedPreSlicingLines, preSlicingLinePrefab);
        try {
            presliceLineRenderer->ReGenerate(&poly->gameObject());
        } catch (const DataError& e) {
            // The block can still be cut along its lines; only their drawing is missing.
            eng::Log::Error(e.what());
        }
    } else {
        fittedPreSlicingLines.clear();
        toSnapPoints.GenerateSnapPoints(snapPointsPerEdge, 0.1f);
    }
    toSnapPoints.DoneAddingSnapPoints();
}

void SliceableBehaviour::ReplacePreSlicingLines(std::vector<SerializableLine> newLines) {
    preSlicingLines = std::move(newLines);
    preSlicingLinesFromParent = false;
    preSlicingLinesBaseRatio = 1.0;
    RecreateSnapPoints();
}

void SliceableBehaviour::OnResizeEvent(PolygonRendererBehaviour&,
                                       PolygonRendererBehaviour::ResizeEventArgs& args) {
    preSlicingLinesSizeRatio = args.NewSizeFactor;
    RecreateSnapPoints();
}

void SliceableBehaviour::OnOverrideCurrentSizeEvent(
    PolygonRendererBehaviour&, PolygonRendererBehaviour::OverrideCurrentSizeEventArgs& args) {
    preSlicingLinesScaleInitialRatio = args.ScaleOverride;
    RecreateSnapPoints();
}

void SliceableBehaviour::PlayIfDefined(SoundFX& sound) {
    // A block without this sound is silent rather than broken.
    if (sound.soundFXPrefab.empty()) return;
    sound.Play();
}

void SliceableBehaviour::Split(eng::Vector2 start, eng::Vector2 end) {
    // A second request while the first is prepared would clone the block twice more.
    if (!initialized || preventSlicing || isPreparingToSlice) return;
    preparedComponents.clear();
    for (IPrepareSliceableComponent* c :
         gameObject().GetComponentsInChildren<IPrepareSliceableComponent>(false)) {
        preparedComponents.emplace_back(c);
        c->PrepareSlice();
    }
    isPreparingToSlice = true;
    StartRoutine(SplitDelayed(start, end));
}

eng::Routine SliceableBehaviour::SplitDelayed(eng::Vector2 start, eng::Vector2 end) {
    co_await eng::NextFrame{};
    isPreparingToSlice = false;
    eng::GameObject* left = eng::Instantiate(gameObject());
    eng::GameObject* right = eng::Instantiate(gameObject());
    // The pieces carry the lines as fitted to this block now, which is their own frame.
    for (eng::GameObject* piece : {left, right}) {
        if (auto* sliceable = piece->GetComponent<SliceableBehaviour>()) {
            sliceable->preSlicingLines = fittedPreSlicingLines;
            sliceable->preSlicingLinesFromParent = true;
        }
    }
    if (auto* body = GetComponent<eng::Rigidbody2D>()) {
        for (eng::GameObject* piece : {left, right}) {
            if (auto* pieceBody = piece->GetComponent<eng::Rigidbody2D>()) {
                pieceBody->SetVelocity(body->velocity());
                pieceBody->SetAngularVelocity(body->angularVelocity());
            }
        }
    }
    eng::GameObject* soundObject = nullptr;
    if (!CutInto(left, right, start, end, soundObject)) co_return;
    preparedComponents.clear();
    NotifyAfterSplit(left, right);
    NotifyAfterSplit(right, left);
    for (eng::GameObject* piece : {left, right}) {
        if (auto* sliceable = piece->GetComponent<SliceableBehaviour>())
            sliceable->StartRoutine(sliceable->RemoveSliceableBehaviourIfNeeded());
    }
}

bool SliceableBehaviour::CutInto(eng::GameObject* left, eng::GameObject* right, eng::Vector2 start,
                                 eng::Vector2 end, eng::GameObject*& soundObject) {
    const auto cancel = [&] {
        Discard(left);
        Discard(right);
        Discard(soundObject);
        soundObject = nullptr;
        // The block stays whole: what prepared for the cut puts itself back. A component
        // destroyed since the preparation reads absent and is skipped.
        const std::vector<eng::Ref<IPrepareSliceableComponent>> prepared = std::move(preparedComponents);
        preparedComponents.clear();
        for (const eng::Ref<IPrepareSliceableComponent>& ref : prepared) {
            if (IPrepareSliceableComponent* c = ref.get()) c->SliceCancelled();
        }
    };
    try {
        for (ISliceableComponent* c : gameObject().GetComponentsInChildren<ISliceableComponent>(false))
            c->Slice(start, end, left, right);
        // A line that only runs along an edge divides nothing: the pieces would rebuild at
        // full size, each with the whole fraction.
        if (!PieceHasItsHalf(left) || !PieceHasItsHalf(right))
            throw CutRefused("the block cannot be split along this line");
        const std::vector<ISplitteableComponent*> splitteables =
            gameObject().GetComponents<ISplitteableComponent>();
        for (ISplitteableComponent* c : splitteables)
            c->Split(left, right);
        soundObject = eng::GameObject::Create("SliceEndSound");
        slicingEndSound.audioSource = soundObject->AddComponent<eng::AudioSource>();
        PlayIfDefined(slicingEndSound);
        for (ISplitteableComponent* c : splitteables)
            c->CleanupBeforeSplit(left, right);
        eng::Object::Destroy(&gameObject());
        eng::Object::Destroy(soundObject, slicingEndSound.CurrentSoundLength());
        return true;
    } catch (const FractionException& e) {
        cancel();
        eng::Log::Debug(std::string("Slicing cancelled with message: ") + e.what());
    } catch (const CutRefused& e) {
        cancel();
        eng::Log::Debug(std::string("Slicing cancelled with message: ") + e.what());
    } catch (...) {
        // The block stays whole; the error itself belongs in the log.
        cancel();
        throw;
    }
    return false;
}

void SliceableBehaviour::NotifyAfterSplit(eng::GameObject* go, eng::GameObject* otherGO) {
    for (ISplitteableComponent* c : go->GetComponents<ISplitteableComponent>())
        c->AfterSplit(otherGO);
}

eng::Routine SliceableBehaviour::RemoveSliceableBehaviourIfNeeded() {
    // By the next frame the piece has started and fitted its lines to its half.
    co_await eng::NextFrame{};
    // A piece of a line-bound block with no cut left is not sliceable at all.
    if (unsliceable && fittedPreSlicingLines.empty()) eng::Object::Destroy(this);
}

eng::Vector2 SliceableBehaviour::GetLocalCenterOfShape() const {
    PolygonRendererBehaviour* poly = polyRenderer.get();
    if (!poly) return {};
    auto* filter = poly->gameObject().GetComponent<eng::MeshFilter>();
    if (!filter || !filter->mesh()) return {};
    const eng::Mesh& mesh = *filter->mesh();
    return b2MatLib::GetCenterOfShape(mesh.vertices(), mesh.triangles());
}

eng::Vector2 SliceableBehaviour::GetWorldGameObjectCenterOfShape() const {
    const eng::Vector2 local = GetLocalCenterOfShape();
    const eng::Vector3 world = transform().TransformPoint(eng::Vector3{local.x, local.y, 0.0f});
    return {world.x, world.y};
}

}  // namespace game
