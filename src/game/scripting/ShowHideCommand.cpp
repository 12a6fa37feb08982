#include "game/scripting/ShowHideCommand.h"

#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Reflect.h"
#include "engine/render/Renderer.h"

namespace game {

void ShowHideCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    // Held as handles: switching one renderer runs its callbacks, which may remove another.
    std::vector<eng::Ref<eng::Renderer>> renderers;
    for (eng::Renderer* renderer : go->GetComponentsInChildren<eng::Renderer>())
        renderers.emplace_back(renderer);
    for (const eng::Ref<eng::Renderer>& renderer : renderers) {
        if (eng::Renderer* alive = renderer.get()) alive->SetEnabled(visible);
    }
}

ICEFALL_REFLECT(ShowHideCommand, GameObjectCommand) {
    type.Field("visible", &ShowHideCommand::visible);
}

}  // namespace game
