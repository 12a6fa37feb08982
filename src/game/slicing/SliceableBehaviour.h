#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/scene/Template.h"
#include "game/common/IChangesGameObjectCenterOffset.h"
#include "game/common/IPrepareSliceableComponent.h"
#include "game/common/SerializableLine.h"
#include "game/input/IBlockSlicingInput.h"
#include "game/input/VertShapeMouseSlicingInput.h"
#include "game/services/SoundFX.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/slicing/ConverterToSnapPoints.h"
#include "game/slicing/UnsliceableArea.h"
#include "game/slicing/render/PresliceLineRenderer.h"
#include "game/slicing/render/SlicingLineRenderer.h"

namespace game {

// Makes a block sliceable: follows the player's swipe over the block, draws the slice line,
// and on release along a full line cuts the block into two clones that share its polygon
// and fraction.
class SliceableBehaviour : public eng::Behaviour, public IChangesGameObjectCenterOffset {
    // What every block's Update reads every frame comes first, in the cache line it shares
    // with the component's own flags.
    bool initialized = false;
    IBlockSlicingInput* input = nullptr;
    // The input when it is the plain pointer input, whose idle frames Update can tell
    // without running it (see Idle); null for any other kind.
    const VertShapeMouseSlicingInput* pointerInput = nullptr;

  public:
    // Editor-set. The line renderer first: an idle frame reads its flags.
    SlicingLineRenderer slicingLineRenderer;
    eng::TemplateAsset sliceLinePrefab;
    eng::TemplateAsset sliceStartPrefab;
    eng::TemplateAsset sliceEndPrefab;
    eng::Ref<PolygonRendererBehaviour> polyRenderer;
    bool unsliceable = false;
    int snapPointsPerEdge = 1;
    // The designer's lines, in the frame of the block's source shape at full scale. Never
    // overwritten by fitting: every rebuild fits from these (see FittedPreSlicingLines).
    std::vector<SerializableLine> preSlicingLines;
    eng::TemplateAsset preSlicingLinePrefab;
    bool debugShowSnapPointsInEditor = false;
    std::vector<UnsliceableArea> unsliceableAreas;
    SoundFX slicingStartSound;
    SoundFX slicingEndSound;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    eng::Vector2 GetWorldGameObjectCenterOfShape() const override;
    eng::Vector2 GetLocalCenterOfShape() const override;

    // Begins a cut along a full line (ends in the block's local frame): the pieces exist one
    // frame later. Ignored before start, while slicing is prevented and while a cut is
    // already being prepared.
    void Split(eng::Vector2 start, eng::Vector2 end);
    // New designer lines for a line-bound block (same frame as `preSlicingLines`).
    void ReplacePreSlicingLines(std::vector<SerializableLine> newLines);
    void RecreateSnapPoints();

    bool PreventSlicing() const { return preventSlicing; }
    void SetPreventSlicing(bool value) { preventSlicing = value; }
    bool IsPreparingToSlice() const { return isPreparingToSlice; }
    bool Initialized() const { return initialized; }
    const IBlockSlicingInput* Input() const { return input; }

    // The pre-slicing lines fitted to the shape as it is now (empty for a free block).
    const std::vector<SerializableLine>& FittedPreSlicingLines() const { return fittedPreSlicingLines; }
    const ConverterToSnapPoints& SnapPoints() const { return toSnapPoints; }
    const PresliceLineRenderer* PreSlicingLineDrawing() const { return presliceLineRenderer.get(); }

    // Puts every block that left the Update pass while idle back into it. For whatever may
    // end idleness outside a block's own Update: the main button going down (checked every
    // frame), a manager registered, gone or unlocked, an input taking the swipe, a slice
    // line shown.
    static void ResumeIdle();

  private:
    void Initialize();
    // This frame's Update would change nothing: no swipe on this block, the button not
    // going down, the line hidden.
    bool Idle() const;
    void SuspendWhileIdle();
    eng::Routine SplitDelayed(eng::Vector2 start, eng::Vector2 end);
    // True when the cut went through; false when it was cancelled (clones destroyed).
    bool CutInto(eng::GameObject* left, eng::GameObject* right, eng::Vector2 start, eng::Vector2 end,
                 eng::GameObject*& soundObject);
    static void NotifyAfterSplit(eng::GameObject* go, eng::GameObject* otherGO);
    eng::Routine RemoveSliceableBehaviourIfNeeded();
    void OnResizeEvent(PolygonRendererBehaviour& sender, PolygonRendererBehaviour::ResizeEventArgs& args);
    void OnOverrideCurrentSizeEvent(PolygonRendererBehaviour& sender,
                                    PolygonRendererBehaviour::OverrideCurrentSizeEventArgs& args);
    void PlayIfDefined(SoundFX& sound);

    std::unique_ptr<ISlicingInput> ownedInput;
    ConverterToSnapPoints toSnapPoints;
    std::vector<SerializableLine> fittedPreSlicingLines;
    std::unique_ptr<PresliceLineRenderer> presliceLineRenderer;
    bool isSlicing = false;
    double preSlicingLinesScaleInitialRatio = 1.0;
    double preSlicingLinesSizeRatio = 1.0;
    bool preventSlicing = false;
    bool isPreparingToSlice = false;
    // The components told PrepareSlice for the cut in preparation, told again if it is refused.
    std::vector<eng::Ref<IPrepareSliceableComponent>> preparedComponents;
    // A piece's lines are its parent's fitted lines, already in the piece's frame: they are
    // fitted relative to the ratio the piece starts with, not to the source shape.
    bool preSlicingLinesFromParent = false;
    double preSlicingLinesBaseRatio = 1.0;
    int resizeSubscription = 0;
    int overrideSubscription = 0;
    eng::Ref<PolygonRendererBehaviour> subscribedTo;
};

}  // namespace game
