#include "game/blocks/BlockBehaviour.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/shapes/EngineExtensions.h"
#include "game/shapes/VerticeHelper.h"
#include "game/slicing/SliceableBehaviour.h"

namespace game {

ICEFALL_REFLECT(BlockBehaviour, eng::Behaviour) {
    type.Field("computeMassBasedOnDensity", &BlockBehaviour::computeMassBasedOnDensity)
        .Field("density", &BlockBehaviour::density);
}

void BlockBehaviour::Start() {
    PruneJointsOutsideShape();
    if (computeMassBasedOnDensity) {
        ComputeMass();
        SubscribeToResize();
    }
}

void BlockBehaviour::Update() {
    // Without joints there is nothing to watch until one is added to the object.
    if (!DropJointsOfDestroyedBodies()) SuspendUpdate(true);
}

bool BlockBehaviour::DropJointsOfDestroyedBodies() {
    const std::vector<eng::Ref<eng::AnchoredJoint2D>>& list = Joints();
    if (list.empty()) return false;
    for (const eng::Ref<eng::AnchoredJoint2D>& ref : list) {
        eng::AnchoredJoint2D* joint = ref.get();
        if (joint && joint->connectedBodyDestroyed()) eng::Object::Destroy(joint);
    }
    return true;
}

const std::vector<eng::Ref<eng::AnchoredJoint2D>>& BlockBehaviour::Joints() {
    const std::uint32_t version = gameObject().componentsVersion();
    if (jointsKnown && version == jointsVersion) return joints;
    joints.clear();
    for (eng::AnchoredJoint2D* joint : gameObject().GetComponents<eng::AnchoredJoint2D>())
        joints.emplace_back(joint);
    jointsVersion = version;
    jointsKnown = true;
    return joints;
}

void BlockBehaviour::OnDestroy() {
    if (PolygonRendererBehaviour* poly = resizeSource.get())
        poly->ResizeEvent.Unsubscribe(resizeSubscription);
    resizeSource.reset();
}

void BlockBehaviour::PruneJointsOutsideShape() {
    const auto joints = gameObject().GetComponents<eng::AnchoredJoint2D>();
    if (joints.empty()) return;
    const VertShape* shape = GetVertShape();
    if (!shape) return;
    const auto* sliceable = GetComponent<SliceableBehaviour>();
    // The shape lives in the polygon's frame (often a child), the anchor in the block's.
    const eng::Transform& shapeFrame = sliceable->polyRenderer->transform();
    for (eng::AnchoredJoint2D* joint : joints) {
        const eng::Vector3 world = transform().TransformPoint({joint->anchor.x, joint->anchor.y, 0.0f});
        const eng::Vector3 local = shapeFrame.InverseTransformPoint(world);
        // A point on an edge counts as outside: the anchor belongs to the other piece.
        if (!VerticeHelper::IsPointInsideShape(shape->Vertices(), {local.x, local.y}, false)) {
            // Stop it acting now; the object goes at the end of the frame.
            joint->SetEnabled(false);
            eng::Object::Destroy(joint);
        }
    }
}

void BlockBehaviour::SubscribeToResize() {
    if (resizeSource) return;
    PolygonRendererBehaviour* poly = gameObject().GetComponentInChildren<PolygonRendererBehaviour>();
    if (!poly) return;
    resizeSource = poly;
    resizeSubscription = poly->ResizeEvent.Subscribe(
        [this](PolygonRendererBehaviour&, PolygonRendererBehaviour::ResizeEventArgs&) { ComputeMass(); });
}

void BlockBehaviour::ComputeMass() {
    if (!computeMassBasedOnDensity) return;
    auto* body = GetComponent<eng::Rigidbody2D>();
    auto* collider = GetComponent<eng::PolygonCollider2D>();
    if (!body || !collider || collider->GetTotalPointCount() == 0) return;
    b2MassData massData;
    EngineExtensions::ComputeMass(collider, massData, density);
    const float mass = std::fabs(massData.mass);
    // A degenerate outline (or density 0) has no mass to give; the body keeps its own.
    if (!(mass > 0.0f) || !std::isfinite(mass)) return;
    // Turns the body's automatic mass off, so the value stays.
    body->SetMass(mass);
}

void BlockBehaviour::SetDensity(float newDensity) {
    density = newDensity;
    ComputeMass();
}

VertShape* BlockBehaviour::GetVertShape() const {
    const auto* sliceable = GetComponent<SliceableBehaviour>();
    if (!sliceable) return nullptr;
    PolygonRendererBehaviour* poly = sliceable->polyRenderer.get();
    VertShape* shape = poly ? poly->Shape() : nullptr;
    if (!shape)
        eng::Log::Error("WARNING: BlockBehaviour expects SliceableBehaviour to be initialized before us!");
    return shape;
}

}  // namespace game
