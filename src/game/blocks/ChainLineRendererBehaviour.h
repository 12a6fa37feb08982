#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Joint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/SortingLayer.h"

namespace game {

// Draws one joint of a chain as a textured line from the joint's anchor on its own object
// to the connected anchor on the other object, following both every frame. The line lives
// on a child object named "ChainLineRenderer", made at run time and never saved.
class ChainLineRendererBehaviour : public eng::Behaviour {
  public:
    static constexpr float LINE_WIDTH = 0.3f;  // world units
    static constexpr const char* CHILD_NAME = "ChainLineRenderer";

    // Editor-set, on the link template; copied to the lines a chain adds to its first anchor.
    eng::SortingLayerName sortingLayer;
    int sortingOrder = 0;

    // Run-time.
    eng::Ref<eng::GameObject> firstAnchorObject;
    eng::Ref<eng::GameObject> secondAnchorObject;
    eng::Ref<eng::AnchoredJoint2D> anchoredJoint;
    eng::Ref<eng::GameObject> chainLineRenderer;
    eng::Ref<eng::LineRenderer> lineRenderer;

    // Draws `joint` (on this object) with `material`, in place of any line drawn before.
    void Init(eng::AnchoredJoint2D* joint, std::shared_ptr<eng::Material> material);
    // Removes the line and forgets the joint: at once when `immediate`, else at the end of
    // the frame (the line is hidden now).
    void ClearLine(bool immediate);
    // The joint's two anchors in the world; false when the joint or an object is gone.
    bool WorldPoints(eng::Vector3& first, eng::Vector3& second) const;

    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void UpdatePoints();
};

}  // namespace game
