#pragma once

#include <memory>

#include "engine/physics/SpringJoint2D.h"
#include "engine/render/Material.h"
#include "game/blocks/AutoChainBehaviour.h"
#include "game/blocks/ChainLineRendererBehaviour.h"
#include "game/blocks/IAutoChainAnchorSpyParent.h"

namespace game {

// A chain of small link bodies joined by springs. The anchor distance L is split into
// n = ceil(L * chainLinksPerUnits) segments (at least one) with n - 1 links between them;
// each link is heavier than the one before (1, 1.5, 2, ... times baseMass) so the chain
// hangs straight, and each joint is drawn as a textured line.
class AutoChainSpringJointBehaviour : public AutoChainBehaviour, public IAutoChainAnchorSpyParent {
  public:
    // Editor-set.
    float baseMass = 0.1256f;   // kg, the first link's mass
    float baseDensity = 2.0f;   // kept for level data: it cancels out of the link masses
    float dampingRatio = 1.0f;  // of every spring (1: critical)
    float frequency = 10.0f;    // of every spring, Hz
    std::shared_ptr<eng::Material> chainLinkMaterial;

    // Run-time.
    eng::Ref<ChainLineRendererBehaviour> firstJointLineRenderer;
    eng::Ref<ChainLineRendererBehaviour> lastJointLineRenderer;
    float chainLinkLength = 0.0f;  // rest length of every joint, world units

    void Init() override;
    void DestroyChain() override;

    // IAutoChainAnchorSpyParent
    void NotifyGameObjectPrepareSlice(eng::GameObject* go) override;
    void NotifyGameObjectDestroyed(eng::GameObject* go) override;
    void NotifyGameObjectSplitted(eng::GameObject* originalGo, eng::GameObject* left,
                                  eng::GameObject* right) override;
    bool IsConnectedToGameObject(eng::GameObject* go) override;
    void NotifyAfterSplit(eng::GameObject* otherGO) override;
    void NotifyCacheOriginalDampingValues() override;
    void NotifyGameObjectSliceCancelled(eng::GameObject* go) override;

  private:
    // The spring on the first anchor object, its line and the first object's damping; the
    // joint is left unconnected.
    eng::SpringJoint2D* CreateFirstJoint();
    void SetUpSpring(eng::SpringJoint2D& joint, eng::Vector2 anchor) const;
    // The piece of a cut that holds `anchor` (in the cut object's frame).
    static eng::GameObject* PieceHolding(eng::GameObject* original, eng::GameObject* left,
                                         eng::GameObject* right, eng::Vector2 anchor);
    AutoChainAnchorSpyBehaviour* AddSpy(eng::GameObject& go);
    // The first joint again, connected to the body it had before the cut began.
    void RebuildFirstJoint();
    // Links' line renderers take their layer from the template's; read once per Init.
    ChainLineRendererBehaviour* AddFirstLine(eng::GameObject& go);

    eng::SortingLayerName lineLayer;
    int lineOrder = 0;
    bool firstJointTakenForCut = false;
    bool splitSecondAnchor = false;  // the last cut was of the second anchor object
};

}  // namespace game
