#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/shapes/VertShape.h"

namespace eng {
class AnchoredJoint2D;
}

namespace game {

// A physical block: gives its rigid body a mass proportional to its area and keeps its
// anchored joints valid. The creation step runs at Start, when the block's polygon exists
// (the polygon component starts first); on a piece of a cut that polygon is already the
// piece's half, so joints whose anchor fell on the other piece are dropped here.
class BlockBehaviour : public eng::Behaviour {
  public:
    // Editor-set.
    bool computeMassBasedOnDensity = true;
    // Mass per unit of area (a whole block of area 16 weighs 16 at density 1).
    float density = 1.0f;

    // Creation step: prunes joints anchored outside the shape, then sets the mass and
    // follows the polygon's resizes.
    void Start() override;
    // Per-frame step: drops joints whose connected body is gone. A block without joints
    // leaves the frame's Update pass until a component is added to or removed from it.
    void Update() override;
    void OnDestroy() override;

    // Mass = |area x density| of the polygon collider. Only with computeMassBasedOnDensity,
    // a rigid body and a polygon collider that has an outline.
    void ComputeMass();
    void SetDensity(float newDensity);
    // The block's shape through its sliceable component, or none (no sliceable component,
    // or its polygon is not built yet: logged).
    VertShape* GetVertShape() const;

  protected:
    // Destroys the anchored joints whose connected body is gone; false when the block has no
    // joint at all (nothing to watch until a component is added).
    bool DropJointsOfDestroyedBodies();

  private:
    void PruneJointsOutsideShape();
    void SubscribeToResize();
    // The object's joints, looked up again only when its components changed.
    const std::vector<eng::Ref<eng::AnchoredJoint2D>>& Joints();

    std::vector<eng::Ref<eng::AnchoredJoint2D>> joints;
    std::uint32_t jointsVersion = 0;
    bool jointsKnown = false;

    eng::Ref<PolygonRendererBehaviour> resizeSource;
    int resizeSubscription = 0;
};

}  // namespace game
