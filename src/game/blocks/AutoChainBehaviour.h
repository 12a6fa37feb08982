#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Template.h"

namespace game {

class AutoChainAnchorSpyBehaviour;

// A chain built at run time between two anchor objects (a beam and the block hanging from
// it, or two blocks tied together). It watches both anchors through spies: when an anchor
// is cut the chain moves to the piece holding the anchor point, and when an anchor goes
// away the whole chain goes with it. It may damp the objects it holds, and gives the
// hanging (second) object its own damping back once no chain holds it.
//
// Every reference it keeps is a Ref, checked before use: a level torn down in any order
// leaves nothing dangling.
class AutoChainBehaviour : public eng::Behaviour {
  public:
    // Destroy joints and lines at once rather than hiding them now and destroying them at
    // the end of the frame.
    static bool ENABLE_DESTROY_IMMEDIATE;

    // Editor-set.
    eng::Ref<eng::GameObject> firstAnchorObject;
    eng::Ref<eng::GameObject> secondAnchorObject;
    eng::Vector2 firstAnchorPos;   // in the first object's frame
    eng::Vector2 secondAnchorPos;  // in the second object's frame
    eng::TemplateAsset chainLinkPrefab;
    float chainLinksPerUnits = 0.3f;  // segments per world unit between the anchors
    // Damping given to the first object, to every link and to the second object; 0 leaves
    // the body's own value.
    float firstObjectLinearDrag = 0.0f;
    float chainLinksLinearDrag = 0.0f;
    float secondObjectLinearDrag = 0.0f;
    float firstObjectAngularDrag = 0.0f;
    float chainLinksAngularDrag = 0.0f;
    float secondObjectAngularDrag = 0.0f;
    float distanceOffsetPerLink = 0.0f;  // added to every joint's rest length, world units

    // Run-time.
    eng::Ref<eng::AnchoredJoint2D> firstObjectChainJoint;
    eng::Ref<eng::Rigidbody2D> firstObjectChainBody;
    eng::Vector2 firstObjectChainAnchor;
    eng::Ref<eng::AnchoredJoint2D> secondObjectChainJoint;
    std::vector<eng::Ref<eng::GameObject>> chainLinks;
    eng::Ref<AutoChainAnchorSpyBehaviour> firstObjectSpy;
    eng::Ref<AutoChainAnchorSpyBehaviour> secondObjectSpy;
    float secondObjectOriginalAngularDamping = 0.0f;
    float secondObjectOriginalLinearDamping = 0.0f;
    bool cachedSecondAnchorOriginalDampingValues = false;

    // Builds the chain on the first frame when both anchors are set.
    void Start() override;
    void OnDestroy() override;

    virtual void Init() = 0;
    // Removes the chain's joints, lines and links (the anchors stay watched).
    virtual void DestroyChain();
    // An anchor object is deactivated or destroyed: the chain removes itself.
    virtual void NotifyGameObjectDestroyed(eng::GameObject* go);
    // Stops watching both anchors; spies no chain holds any more remove themselves.
    virtual void DetachFromAnchorObjectsBeforeDestruction();

    // Takes the second object's own damping (once), has every other chain on it take it too,
    // then damps it as this chain says. Run on the first frame, after the chains are built.
    void CacheOriginalDampingValuesForAllAttachedChains();
    // Takes the second object's current damping values, once.
    void CacheOriginalDampingValues();
    // Gives `go` the second object's own damping back when no chain holds it any more.
    void RestoreDamping(eng::GameObject* go);
    // Whether Init built a chain that holds now.
    bool IsBuilt() const { return built; }

  protected:
    // Disables and destroys a component now or at the end of the frame.
    static void RemoveComponent(eng::Component* c);
    static void ApplyDrag(eng::Rigidbody2D& body, float linear, float angular);

    bool built = false;
    bool dampingSetUp = false;  // the first frame's damping set-up ran
};

}  // namespace game
