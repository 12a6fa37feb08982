#include "game/scripting/AddHideBehaviourCommand.h"

#include "engine/core/Reflect.h"
#include "game/blocks/HiddenLavablockBehaviour.h"

namespace game {

void AddHideBehaviourCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    // Only a direct child: a cloud deeper down belongs to something the target carries.
    eng::Transform* cloud = go->transform().Find(HIDDING_CLOUD_NAME);
    if (!cloud) return;
    cloud->gameObject().SetActive(true);
    if (auto* hidden = go->GetComponent<HiddenLavablockBehaviour>()) hidden->SetEnabled(true);
}

ICEFALL_REFLECT(AddHideBehaviourCommand, GameObjectCommand) {}

}  // namespace game
