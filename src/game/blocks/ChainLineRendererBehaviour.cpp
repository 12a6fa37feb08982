/*
 * Draws one joint as a textured line between its two anchors. Init drops the previous line,
 * records the joint and the objects at its ends, and puts a line renderer on a new child object;
 * LateUpdate then moves the two points. Init can be called again at will, which is how a chain
 * redirects a line after a cut.
 */
#include "game/blocks/ChainLineRendererBehaviour.h"

#include <cmath>

#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/blocks/AutoChainBehaviour.h"
#include "game/services/HideFlagsHelper.h"

namespace game {

ICEFALL_REFLECT(ChainLineRendererBehaviour, eng::Behaviour) {
    type.Field("sortingLayer", &ChainLineRendererBehaviour::sortingLayer)
        .Field("sortingOrder", &ChainLineRendererBehaviour::sortingOrder);
}

void ChainLineRendererBehaviour::Init(eng::AnchoredJoint2D* joint, std::shared_ptr<eng::Material> material) {
    // Clearing comes before the null check, so Init without a joint simply removes the line.
    ClearLine(AutoChainBehaviour::ENABLE_DESTROY_IMMEDIATE);
    if (!joint) return;
    anchoredJoint = joint;
    firstAnchorObject = &joint->gameObject();
    eng::Rigidbody2D* connected = joint->connectedBody.get();
    // Taken once: a later change of the joint's connected body is not followed until Init runs
    // again.
    secondAnchorObject = connected ? &connected->gameObject() : nullptr;

    eng::GameObject* child = eng::GameObject::Create(CHILD_NAME);
    child->transform().SetParent(&transform(), false);
    HideFlagsHelper::PreventSerialization(child);
    auto* line = child->AddComponent<eng::LineRenderer>();
    HideFlagsHelper::PreventSerialization(line);
    line->sortingLayer = sortingLayer;
    line->sortingOrder = sortingOrder;
    if (material) line->SetSharedMaterial(std::move(material));
    // The links repeat along the line at their own size, however long the joint is.
    line->textureMode = eng::LineTextureMode::Tile;
    // The points are computed in world space, so the movement of the parent object must not be
    // added to them.
    line->useWorldSpace = true;
    line->startWidth = LINE_WIDTH;
    line->endWidth = LINE_WIDTH;
    line->SetPositionCount(2);
    chainLineRenderer = child;
    lineRenderer = line;
    // Places both ends now rather than leaving them unset until the next LateUpdate.
    UpdatePoints();
}

bool ChainLineRendererBehaviour::WorldPoints(eng::Vector3& first, eng::Vector3& second) const {
    eng::AnchoredJoint2D* joint = anchoredJoint.get();
    eng::GameObject* a = firstAnchorObject.get();
    if (!joint || !a) return false;
    first = a->transform().TransformPoint({joint->anchor.x, joint->anchor.y, 0.0f});
    if (!secondAnchorObject) {
        // Connected to the world: the connected anchor is a world point.
        if (joint->connectedBody) return false;
        second = {joint->connectedAnchor.x, joint->connectedAnchor.y, 0.0f};
        return true;
    }
    second = secondAnchorObject->transform().TransformPoint(
        {joint->connectedAnchor.x, joint->connectedAnchor.y, 0.0f});
    return true;
}

void ChainLineRendererBehaviour::UpdatePoints() {
    eng::LineRenderer* line = lineRenderer.get();
    if (!line) return;
    eng::Vector3 first;
    eng::Vector3 second;
    if (!WorldPoints(first, second)) return;
    // The line is drawn in the anchors' plane; z keeps the chain behind nothing in particular.
    first.z = 0.0f;
    second.z = 0.0f;
    line->SetPosition(0, first);
    line->SetPosition(1, second);
}

void ChainLineRendererBehaviour::LateUpdate() {
    UpdatePoints();
}

void ChainLineRendererBehaviour::ClearLine(bool immediate) {
    eng::LineRenderer* line = lineRenderer.get();
    eng::GameObject* child = chainLineRenderer.get();
    // The refs are emptied before anything is destroyed, so a second call, such as OnDestroy after
    // OnDisable, finds nothing left to do.
    lineRenderer.reset();
    chainLineRenderer.reset();
    anchoredJoint.reset();
    firstAnchorObject.reset();
    secondAnchorObject.reset();
    // Destroying the child takes its line renderer with it; the line is destroyed by itself only
    // if the child is already gone.
    if (immediate) {
        if (child)
            eng::Object::DestroyImmediate(child);
        else if (line)
            eng::Object::DestroyImmediate(line);
        return;
    }
    if (line) {
        // Destroy takes effect at the end of the frame, so the old line is hidden first; otherwise
        // it could be drawn together with its replacement.
        line->SetEnabled(false);
        eng::Object::Destroy(line);
    }
    if (child) {
        child->SetActive(false);
        eng::Object::Destroy(child);
    }
}

void ChainLineRendererBehaviour::OnDisable() {
    // With immediate destruction on, disabling leaves the line in place until OnDestroy or the
    // next Init.
    if (!AutoChainBehaviour::ENABLE_DESTROY_IMMEDIATE) ClearLine(false);
}

void ChainLineRendererBehaviour::OnDestroy() {
    ClearLine(AutoChainBehaviour::ENABLE_DESTROY_IMMEDIATE);
}

}  // namespace game
