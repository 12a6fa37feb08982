/*
 * Builds a chain between two anchor objects out of prefab links and springs, and keeps it attached
 * when an anchor object is cut. Init creates the links first, then connects them from first to
 * last, and adds the anchor spies at the very end. A cut of the first object takes two steps: the
 * prepare call strips the joint and line and remembers what the joint held, then the split or the
 * cancel call rebuilds them from that memory. A cut of the second object only needs its joint
 * pointed at the right piece.
 */
#include "game/blocks/AutoChainSpringJointBehaviour.h"

#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsLimits.h"
#include "engine/scene/Instantiate.h"
#include "game/blocks/AutoChainAnchorSpyBehaviour.h"
#include "game/services/HideFlagsHelper.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/shapes/VerticeHelper.h"

namespace game {
namespace {

// A chain of more segments than this is a level data mistake (thousands of bodies).
constexpr double MAX_SEGMENTS = 500.0;
constexpr float RAD_TO_DEG = 57.29577951308232f;

eng::Vector2 WorldPoint(const eng::GameObject& go, eng::Vector2 local) {
    const eng::Vector3 p = go.transform().TransformPoint({local.x, local.y, 0.0f});
    return {p.x, p.y};
}

}  // namespace

ICEFALL_REFLECT(AutoChainSpringJointBehaviour, AutoChainBehaviour) {
    type.Field("baseMass", &AutoChainSpringJointBehaviour::baseMass)
        .Range(0.001, 1000.0)
        .Field("baseDensity", &AutoChainSpringJointBehaviour::baseDensity)
        .Range(0.001, 1000.0)
        .Field("dampingRatio", &AutoChainSpringJointBehaviour::dampingRatio)
        .Range(0.0, 100.0)
        .Field("frequency", &AutoChainSpringJointBehaviour::frequency)
        .Range(0.0, 1000.0)
        .Field("chainLinkMaterial", &AutoChainSpringJointBehaviour::chainLinkMaterial);
}

// Reads chainLinkLength, so Init works that out before any joint is set up. Both automatic
// settings are off so that the distance given here and the connected anchors given by the callers
// stay as assigned.
void AutoChainSpringJointBehaviour::SetUpSpring(eng::SpringJoint2D& joint, eng::Vector2 anchor) const {
    joint.autoConfigureConnectedAnchor = false;
    joint.autoConfigureDistance = false;
    joint.anchor = anchor;
    joint.distance = chainLinkLength;
    joint.frequency = frequency;
    joint.dampingRatio = dampingRatio;
}

// Uses lineLayer and lineOrder as they stand: Init reads them from the first link or a probe
// beforehand, and a rebuild after a cut reuses the same values.
ChainLineRendererBehaviour* AutoChainSpringJointBehaviour::AddFirstLine(eng::GameObject& go) {
    auto* line = go.AddComponent<ChainLineRendererBehaviour>();
    HideFlagsHelper::PreventSerialization(line);
    line->sortingLayer = lineLayer;
    line->sortingOrder = lineOrder;
    return line;
}

// Null only when the first anchor object is gone; both callers check that beforehand and use the
// result unchecked. The joint and line refs are overwritten without removing what they named, so
// the old pair must already be gone.
eng::SpringJoint2D* AutoChainSpringJointBehaviour::CreateFirstJoint() {
    eng::GameObject* first = firstAnchorObject.get();
    if (!first) return nullptr;
    auto* joint = first->AddComponent<eng::SpringJoint2D>();
    HideFlagsHelper::PreventSerialization(joint);
    SetUpSpring(*joint, firstAnchorPos);
    if (auto* body = first->GetComponent<eng::Rigidbody2D>())
        ApplyDrag(*body, firstObjectLinearDrag, firstObjectAngularDrag);
    firstObjectChainJoint = joint;
    firstJointLineRenderer = AddFirstLine(*first);
    return joint;
}

AutoChainAnchorSpyBehaviour* AutoChainSpringJointBehaviour::AddSpy(eng::GameObject& go) {
    auto* spy = go.AddComponent<AutoChainAnchorSpyBehaviour>();
    HideFlagsHelper::PreventSerialization(spy);
    spy->parent = eng::Ref<IAutoChainAnchorSpyParent>(this);
    return spy;
}

// The anchors, prefab and size are checked before anything is created, and a failure while making
// links goes through DestroyChain, so built becomes true only for a fully connected chain. A
// missing anchor object ends the call quietly; the other refusals are logged.
void AutoChainSpringJointBehaviour::Init() {
    DestroyChain();
    // A joint remembered from a cut of the previous chain must not be rebuilt onto the new one.
    firstJointTakenForCut = false;
    eng::GameObject* first = firstAnchorObject.get();
    eng::GameObject* second = secondAnchorObject.get();
    if (!first || !second) return;
    const std::string chainName = "AutoChainSpringJointBehaviour on '" + gameObject().name + "'";
    eng::Rigidbody2D* secondBody = second->GetComponent<eng::Rigidbody2D>();
    for (eng::GameObject* anchor : {first, second}) {
        // A joint needs a body at both ends: without one it would act nowhere, or pin the
        // chain to a point of the world instead of the object.
        if (!anchor->GetComponent<eng::Rigidbody2D>()) {
            eng::Log::Error(chainName + ": the anchor object '" + anchor->name +
                            "' has no Rigidbody2D; the chain is not built");
            return;
        }
    }
    if (chainLinkPrefab.empty()) {
        eng::Log::Error(chainName + ": chainLinkPrefab is not set; the chain is not built");
        return;
    }
    const eng::Vector2 p1 = WorldPoint(*first, firstAnchorPos);
    const eng::Vector2 p2 = WorldPoint(*second, secondAnchorPos);
    const eng::Vector2 d = p2 - p1;
    const float length = d.magnitude();
    // In float, as the designers' numbers are: 10 units at 0.3 a unit is 3 segments, not 4.
    const float product = length * chainLinksPerUnits;
    const double wanted = std::ceil(static_cast<double>(product));
    // The last two tests are negated so that NaN is refused as well: NaN > 0 is false, and so is
    // NaN <= MAX_SEGMENTS. This also keeps the cast to int below within range.
    if (!std::isfinite(length) || !eng::PhysicsLimits::InWorld(p1) || !eng::PhysicsLimits::InWorld(p2) ||
        !(chainLinksPerUnits > 0.0f) || !(wanted <= MAX_SEGMENTS)) {
        eng::Log::Error(chainName + ": the anchors are " + std::to_string(length) + " units apart at " +
                        std::to_string(chainLinksPerUnits) + " segments a unit, more than " +
                        std::to_string(static_cast<int>(MAX_SEGMENTS)) +
                        " segments or out of the world; the chain is not built");
        return;
    }
    // Anchors at the same point give a wanted count of 0; raising it to 1 avoids a division by
    // zero and leaves a single joint between the two objects.
    const int segments = std::max(1, static_cast<int>(wanted));
    // The offset changes the rest length only, not where the links are placed. Anchors 10 apart in
    // 4 segments with an offset of 0.1 give springs of 2.6 across gaps of 2.5, so the chain starts
    // slightly slack.
    chainLinkLength = length / static_cast<float>(segments) + distanceOffsetPerLink;
    // Signed angle of the anchor line, so each link lies along it.
    const float degrees = length <= 0.00001f ? 0.0f : std::atan2(d.y, d.x) * RAD_TO_DEG;

    try {
        // The links, first to last, with their springs not yet connected.
        for (int i = 0; i + 1 < segments; ++i) {
            // Link i stands at the end of segment i: with 4 segments the three links are at 0.25,
            // 0.5 and 0.75 of the way, and none lies on an anchor.
            const float t = static_cast<float>(i + 1) / static_cast<float>(segments);
            const eng::Vector2 at = p1 + d * t;
            eng::GameObject* link =
                eng::Instantiate(chainLinkPrefab, {at.x, at.y, 0.0f}, degrees, &transform());
            HideFlagsHelper::PreventSerialization(link);
            // Listed before its components are checked, so a link that fails the check is already
            // in chainLinks when the handler calls DestroyChain.
            chainLinks.emplace_back(link);
            auto* body = link->GetComponent<eng::Rigidbody2D>();
            auto* spring = link->GetComponent<eng::SpringJoint2D>();
            auto* line = link->GetComponent<ChainLineRendererBehaviour>();
            if (!body || !spring || !line)
                throw std::runtime_error(
                    "a link needs a Rigidbody2D, a SpringJoint2D and a ChainLineRendererBehaviour");
            // The first object's line is added by code rather than cloned from the prefab, so its
            // layer and order are copied from the first link.
            if (i == 0) {
                lineLayer = line->sortingLayer;
                lineOrder = line->sortingOrder;
            }
            // Heavier down the chain (1, 1.5, 2, ... times the first), so it hangs straight.
            body->SetMass(baseMass * static_cast<float>(i + 2) / 2.0f);
            ApplyDrag(*body, chainLinksLinearDrag, chainLinksAngularDrag);
            // The spring starts at the link's own origin and reaches towards the next link, which
            // does not exist yet; the loop after the try block fills in the other end.
            SetUpSpring(*spring, eng::Vector2::zero());
        }
        if (segments == 1) {
            // No link to read the line's layer from: the template's own line says it.
            eng::GameObject* probe = eng::Instantiate(chainLinkPrefab, &transform());
            if (auto* line = probe->GetComponent<ChainLineRendererBehaviour>()) {
                lineLayer = line->sortingLayer;
                lineOrder = line->sortingOrder;
            }
            // The probe was needed only for its line settings; left alive it would be an extra
            // link body that no joint holds.
            eng::Object::DestroyImmediate(probe);
        }
    } catch (const std::exception& e) {
        eng::Log::Error(chainName + ": chainLinkPrefab '" + chainLinkPrefab.path + "': " + e.what() +
                        "; the chain is not built");
        DestroyChain();
        return;
    }

    // Joint k (the first object's for k = 0, else link k - 1's) holds link k, and the last
    // one the second object.
    eng::AnchoredJoint2D* current = CreateFirstJoint();
    // current and currentLine move along together, each pair being the joint and line of one
    // segment. With links A and B, the first object's joint takes A, A's spring takes B, and B's
    // spring is left for the second object.
    ChainLineRendererBehaviour* currentLine = firstJointLineRenderer.get();
    for (const eng::Ref<eng::GameObject>& ref : chainLinks) {
        eng::GameObject* link = ref.get();
        current->connectedBody = link->GetComponent<eng::Rigidbody2D>();
        current->connectedAnchor = eng::Vector2::zero();
        // Comes after the connection is made, because the line's Init reads the connected body
        // from the joint to find its far end.
        currentLine->Init(current, chainLinkMaterial);
        current = link->GetComponent<eng::SpringJoint2D>();
        currentLine = link->GetComponent<ChainLineRendererBehaviour>();
    }
    // With one segment the loop above never ran, so current is still the first object's joint. The
    // first and second joint refs then name the same joint, a case the cut handling below has to
    // recognise.
    current->connectedBody = secondBody;
    current->connectedAnchor = secondAnchorPos;
    secondObjectChainJoint = current;
    lastJointLineRenderer = currentLine;
    currentLine->Init(current, chainLinkMaterial);

    // Added last, so a chain that was refused leaves no spy on either anchor object.
    firstObjectSpy = AddSpy(*first);
    secondObjectSpy = AddSpy(*second);
    built = true;
}

// The first line sits on the anchor object, so it is removed here by its own ref. The last line is
// either that same one or belongs to a link, so its ref is only dropped.
void AutoChainSpringJointBehaviour::DestroyChain() {
    RemoveComponent(firstJointLineRenderer.get());
    firstJointLineRenderer.reset();
    lastJointLineRenderer.reset();
    AutoChainBehaviour::DestroyChain();
}

void AutoChainSpringJointBehaviour::NotifyGameObjectPrepareSlice(eng::GameObject* go) {
    if (!go || firstAnchorObject != go) return;
    // The pieces are cloned from this object next frame: they must carry no chain joint
    // or line. The joint is rebuilt on the piece holding the anchor, or here if the cut
    // is refused.
    if (eng::AnchoredJoint2D* joint = firstObjectChainJoint.get()) {
        // Kept before the joint is removed: RebuildFirstJoint has no other record of which body,
        // and which point on it, the joint held.
        firstObjectChainBody = joint->connectedBody;
        firstObjectChainAnchor = joint->connectedAnchor;
        firstJointTakenForCut = true;
        RemoveComponent(joint);
    }
    // Compared before the first ref is reset. In a one-segment chain the second ref is emptied
    // too, and that emptiness tells RebuildFirstJoint to fill both.
    const bool lastIsFirst = secondObjectChainJoint == firstObjectChainJoint;
    firstObjectChainJoint.reset();
    if (lastIsFirst) secondObjectChainJoint.reset();
    for (ChainLineRendererBehaviour* line : go->GetComponents<ChainLineRendererBehaviour>()) {
        if (lastJointLineRenderer == line) lastJointLineRenderer.reset();
        RemoveComponent(line);
    }
    firstJointLineRenderer.reset();
}

void AutoChainSpringJointBehaviour::RebuildFirstJoint() {
    // The flag lets one rebuild follow one prepare: a split or cancel with no joint taken, or a
    // second call, does nothing.
    if (!firstJointTakenForCut) return;
    firstJointTakenForCut = false;
    eng::Rigidbody2D* body = firstObjectChainBody.get();
    // The chain is going away (its next object is gone): nothing to hold.
    if (!body || !firstAnchorObject) return;
    // No last joint means the one taken was also the last, so the new joint and line take over
    // both roles below.
    const bool lastIsFirst = !secondObjectChainJoint;
    eng::SpringJoint2D* joint = CreateFirstJoint();
    joint->connectedBody = body;
    // This anchor is in the connected body's frame, so it still holds although the joint may now
    // sit on a different piece.
    joint->connectedAnchor = firstObjectChainAnchor;
    if (ChainLineRendererBehaviour* line = firstJointLineRenderer.get()) line->Init(joint, chainLinkMaterial);
    if (lastIsFirst) {
        secondObjectChainJoint = joint;
        lastJointLineRenderer = firstJointLineRenderer;
    }
}

void AutoChainSpringJointBehaviour::NotifyGameObjectSliceCancelled(eng::GameObject* go) {
    if (go && firstAnchorObject == go) RebuildFirstJoint();
}

eng::GameObject* AutoChainSpringJointBehaviour::PieceHolding(eng::GameObject* original, eng::GameObject* left,
                                                             eng::GameObject* right, eng::Vector2 anchor) {
    auto* poly = left->GetComponentInChildren<PolygonRendererBehaviour>(true);
    const VertShape* shape = poly ? poly->Shape() : nullptr;
    // The right piece is the fallback: it is chosen when the left one has no outline to test, and
    // also when the point lies outside the left outline, without testing the right one.
    if (!shape) return right;
    // The pieces keep the cut object's frame; the outline is in its polygon object's frame.
    const eng::Vector3 world = original->transform().TransformPoint({anchor.x, anchor.y, 0.0f});
    const eng::Vector3 local = poly->transform().InverseTransformPoint(world);
    return VerticeHelper::IsPointInsideShape(shape->Vertices(), {local.x, local.y}, true) ? left : right;
}

void AutoChainSpringJointBehaviour::NotifyGameObjectSplitted(eng::GameObject* originalGo,
                                                             eng::GameObject* left, eng::GameObject* right) {
    if (!originalGo || !left || !right) return;
    // Cleared for each split, so NotifyAfterSplit judges by the latest cut and not an earlier one.
    splitSecondAnchor = false;
    if (firstAnchorObject == originalGo) {
        eng::GameObject* piece = PieceHolding(originalGo, left, right, firstAnchorPos);
        if (AutoChainAnchorSpyBehaviour* old = firstObjectSpy.get()) old->Retire();
        firstObjectSpy = AddSpy(*piece);
        // Must name the piece before the rebuild, since CreateFirstJoint adds the joint and line
        // to whatever firstAnchorObject refers to.
        firstAnchorObject = piece;
        RebuildFirstJoint();
    }
    // Not an else: one object can carry both anchors. It comes second because, in a one-segment
    // chain, the rebuild above is what refills secondObjectChainJoint.
    if (secondAnchorObject == originalGo) {
        eng::GameObject* piece = PieceHolding(originalGo, left, right, secondAnchorPos);
        if (AutoChainAnchorSpyBehaviour* old = secondObjectSpy.get()) old->Retire();
        secondObjectSpy = AddSpy(*piece);
        secondAnchorObject = piece;
        splitSecondAnchor = true;
        if (eng::AnchoredJoint2D* joint = secondObjectChainJoint.get()) {
            // Only the body changes; the pieces keep the cut object's frame, so the connected
            // anchor is still right.
            joint->connectedBody = piece->GetComponent<eng::Rigidbody2D>();
            // The line remembers its far object from its last Init, so without another one it
            // would go on following the object that was cut.
            if (ChainLineRendererBehaviour* line = lastJointLineRenderer.get())
                line->Init(joint, chainLinkMaterial);
        }
    }
}

bool AutoChainSpringJointBehaviour::IsConnectedToGameObject(eng::GameObject* go) {
    return go && (firstAnchorObject == go || secondAnchorObject == go);
}

void AutoChainSpringJointBehaviour::NotifyAfterSplit(eng::GameObject* otherGO) {
    // By now secondAnchorObject names the piece that kept the anchor, so this has to run after
    // NotifyGameObjectSplitted.
    RestoreDamping(secondAnchorObject.get());
    // The piece that fell free of the hanging object was cloned with the chain's damping.
    // A piece of the first object never had the hanging object's values: it keeps its own.
    if (splitSecondAnchor) RestoreDamping(otherGO);
}

void AutoChainSpringJointBehaviour::NotifyCacheOriginalDampingValues() {
    CacheOriginalDampingValues();
}

void AutoChainSpringJointBehaviour::NotifyGameObjectDestroyed(eng::GameObject* go) {
    AutoChainBehaviour::NotifyGameObjectDestroyed(go);
}

}  // namespace game
