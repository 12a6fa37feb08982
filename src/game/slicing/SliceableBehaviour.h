#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/scene/Template.h"
#include "game/blocks/IChangesGameObjectCenterOffset.h"
#include "game/blocks/PolygonRendererBehaviour.h"
#include "game/services/SoundFX.h"
#include "game/slicing/ConverterToSnapPoints.h"
#include "game/slicing/SerializableLine.h"
#include "game/slicing/UnsliceableArea.h"

namespace game {

// Makes a block sliceable: follows the player's swipe over the block, draws the slice line,
// and on release along a full line cuts the block into two clones that share its polygon
// and fraction.
class SliceableBehaviour : public eng::Behaviour, public IChangesGameObjectCenterOffset {
  public:
    // Editor-set.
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
    void OnDestroy() override;

    eng::Vector2 GetWorldGameObjectCenterOfShape() const override;
    eng::Vector2 GetLocalCenterOfShape() const override;

    bool PreventSlicing() const { return preventSlicing; }
    void SetPreventSlicing(bool value) { preventSlicing = value; }
    bool IsPreparingToSlice() const { return isPreparingToSlice; }
    bool Initialized() const { return initialized; }

    // The pre-slicing lines fitted to the shape as it is now (empty for a free block).
    const std::vector<SerializableLine>& FittedPreSlicingLines() const { return fittedPreSlicingLines; }
    const ConverterToSnapPoints& SnapPoints() const { return toSnapPoints; }

  private:
    bool initialized = false;
    ConverterToSnapPoints toSnapPoints;
    std::vector<SerializableLine> fittedPreSlicingLines;
    bool isSlicing = false;
    double preSlicingLinesScaleInitialRatio = 1.0;
    double preSlicingLinesSizeRatio = 1.0;
    bool preventSlicing = false;
    bool isPreparingToSlice = false;
};

}  // namespace game
