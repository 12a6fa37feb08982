/*
 * Watches the hinge found at start on every physics step and destroys the whole object, not just
 * the hinge, when its connected body is destroyed.
 */
#include "game/blocks/ChainBehaviour.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"

namespace game {

ICEFALL_REFLECT(ChainBehaviour, eng::Behaviour) {}

void ChainBehaviour::Start() {
    joint = GetComponent<eng::HingeJoint2D>();
}

void ChainBehaviour::FixedUpdate() {
    eng::HingeJoint2D* hinge = joint.get();
    if (hinge && hinge->connectedBodyDestroyed()) eng::Object::Destroy(&gameObject());
}

}  // namespace game
