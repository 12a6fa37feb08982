#include "game/blocks/AutoChainBehaviour.h"

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "game/blocks/AutoChainAnchorSpyBehaviour.h"

namespace game {

bool AutoChainBehaviour::ENABLE_DESTROY_IMMEDIATE = false;

ICEFALL_REFLECT(AutoChainBehaviour, eng::Behaviour) {
    type.Field("firstAnchorObject", &AutoChainBehaviour::firstAnchorObject)
        .Field("secondAnchorObject", &AutoChainBehaviour::secondAnchorObject)
        .Field("firstAnchorPos", &AutoChainBehaviour::firstAnchorPos)
        .Field("secondAnchorPos", &AutoChainBehaviour::secondAnchorPos)
        .Field("chainLinkPrefab", &AutoChainBehaviour::chainLinkPrefab)
        // Past 10 segments a unit the links are closer than the line is wide.
        .Field("chainLinksPerUnits", &AutoChainBehaviour::chainLinksPerUnits)
        .Range(0.001, 10.0)
        .Field("firstObjectLinearDrag", &AutoChainBehaviour::firstObjectLinearDrag)
        .Range(0.0, 1000.0)
        .Field("chainLinksLinearDrag", &AutoChainBehaviour::chainLinksLinearDrag)
        .Range(0.0, 1000.0)
        .Field("secondObjectLinearDrag", &AutoChainBehaviour::secondObjectLinearDrag)
        .Range(0.0, 1000.0)
        .Field("firstObjectAngularDrag", &AutoChainBehaviour::firstObjectAngularDrag)
        .Range(0.0, 1000.0)
        .Field("chainLinksAngularDrag", &AutoChainBehaviour::chainLinksAngularDrag)
        .Range(0.0, 1000.0)
        .Field("secondObjectAngularDrag", &AutoChainBehaviour::secondObjectAngularDrag)
        .Range(0.0, 1000.0)
        .Field("distanceOffsetPerLink", &AutoChainBehaviour::distanceOffsetPerLink)
        .Range(-100.0, 100.0);
}

void AutoChainBehaviour::Start() {
    // A chain with an anchor missing is never built.
    if (firstAnchorObject && secondAnchorObject) Init();
}

void AutoChainBehaviour::OnDestroy() {
    // A chain removed on its own (by a level's script) must not leave the object it held
    // damped for good.
    const eng::Ref<eng::GameObject> second = secondAnchorObject;
    DetachFromAnchorObjectsBeforeDestruction();
    DestroyChain();
    RestoreDamping(second.get());
}

void AutoChainBehaviour::RemoveComponent(eng::Component* c) {
    if (!c) return;
    if (ENABLE_DESTROY_IMMEDIATE) {
        eng::Object::DestroyImmediate(c);
        return;
    }
    if (auto* b = dynamic_cast<eng::Behaviour*>(c)) b->SetEnabled(false);
    eng::Object::Destroy(c);
}

void AutoChainBehaviour::ApplyDrag(eng::Rigidbody2D& body, float linear, float angular) {
    if (angular != 0.0f) body.SetAngularDrag(angular);
    if (linear != 0.0f) body.SetDrag(linear);
}

void AutoChainBehaviour::DestroyChain() {
    built = false;
    RemoveComponent(firstObjectChainJoint.get());
    firstObjectChainJoint.reset();
    secondObjectChainJoint.reset();
    for (const eng::Ref<eng::GameObject>& link : chainLinks) {
        if (eng::GameObject* go = link.get()) eng::Object::Destroy(go);
    }
    chainLinks.clear();
}

void AutoChainBehaviour::NotifyGameObjectDestroyed(eng::GameObject* go) {
    const eng::Ref<eng::GameObject> second = secondAnchorObject;
    if (go && (firstAnchorObject == go || secondAnchorObject == go)) {
        DetachFromAnchorObjectsBeforeDestruction();
        eng::Object::Destroy(&gameObject());
        // The links go with the chain's object; the joint and line on the first object
        // must go now, or they would hold the first object to links being destroyed.
        DestroyChain();
    }
    RestoreDamping(second.get());
}

void AutoChainBehaviour::DetachFromAnchorObjectsBeforeDestruction() {
    for (auto [anchor, spy] :
         {std::pair{&firstAnchorObject, &firstObjectSpy}, std::pair{&secondAnchorObject, &secondObjectSpy}}) {
        eng::GameObject* go = anchor->get();
        if (!go) continue;
        if (AutoChainAnchorSpyBehaviour* own = spy->get()) own->Retire();
        anchor->reset();
        spy->reset();
        for (AutoChainAnchorSpyBehaviour* other : go->GetComponents<AutoChainAnchorSpyBehaviour>()) {
            if (!other->AboutToBeDestroyed()) other->DestroyIfOrphan();
        }
    }
}

void AutoChainBehaviour::CacheOriginalDampingValues() {
    if (cachedSecondAnchorOriginalDampingValues) return;
    eng::GameObject* second = secondAnchorObject.get();
    eng::Rigidbody2D* body = second ? second->GetComponent<eng::Rigidbody2D>() : nullptr;
    if (!body) return;
    secondObjectOriginalAngularDamping = body->angularDrag();
    secondObjectOriginalLinearDamping = body->drag();
    cachedSecondAnchorOriginalDampingValues = true;
}

void AutoChainBehaviour::CacheOriginalDampingValuesForAllAttachedChains() {
    if (dampingSetUp || !built) return;
    eng::GameObject* second = secondAnchorObject.get();
    eng::Rigidbody2D* body = second ? second->GetComponent<eng::Rigidbody2D>() : nullptr;
    if (!body) return;
    dampingSetUp = true;
    // Another chain on the object may have taken the values for this one already.
    CacheOriginalDampingValues();
    // Every other chain on the same object takes the values before this one changes them:
    // through the spies, and also the chains whose spies are not there yet.
    for (AutoChainAnchorSpyBehaviour* spy : second->GetComponents<AutoChainAnchorSpyBehaviour>()) {
        if (IAutoChainAnchorSpyParent* chain = spy->parent.get()) chain->NotifyCacheOriginalDampingValues();
    }
    for (AutoChainBehaviour* chain : eng::GameObject::FindObjectsOfType<AutoChainBehaviour>(true)) {
        if (chain != this && chain->secondAnchorObject == second) chain->CacheOriginalDampingValues();
    }
    ApplyDrag(*body, secondObjectLinearDrag, secondObjectAngularDrag);
}

void AutoChainBehaviour::RestoreDamping(eng::GameObject* go) {
    if (!go || !cachedSecondAnchorOriginalDampingValues) return;
    eng::Rigidbody2D* body = go->GetComponent<eng::Rigidbody2D>();
    if (!body) return;
    for (AutoChainAnchorSpyBehaviour* spy : go->GetComponents<AutoChainAnchorSpyBehaviour>()) {
        if (!spy->AboutToBeDestroyed()) return;  // another chain still holds it
    }
    body->SetAngularDrag(secondObjectOriginalAngularDamping);
    body->SetDrag(secondObjectOriginalLinearDamping);
}

}  // namespace game
