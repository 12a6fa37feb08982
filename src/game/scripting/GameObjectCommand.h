#pragma once

#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SharedAsset.h"
#include "game/scripting/EventParameter.h"
#include "game/scripting/IEventManager.h"

namespace game {

// What an object-command holder does to each object its finder finds: move it, fade it,
// hide it... A shared data asset like every command object: the definitions of several
// events, and the clones and pieces of an object, may use the same one, so what it keeps
// between calls is shared by all of them.
class GameObjectCommand : public eng::SharedAsset {
  public:
    // At dispatch, for each target found then, even when the run waits: captures state.
    // `go` is null when the target is gone.
    virtual void PreTrigger(eng::GameObject* go, const EventParameters& parameters,
                            const TriggerEvent& triggerEvent) = 0;
    // The work on one target, now or from a later scheduled run (then on the targets found
    // at that time). `go` is null when the target is gone.
    virtual void Trigger(eng::GameObject* go, const EventParameters& parameters,
                         const TriggerEvent& triggerEvent) = 0;

    // What a level file got wrong in this command that no single field's reader can see (a
    // needed field left out): the field at fault, as a path below the command, and why.
    struct LoadProblem {
        std::string field;
        std::string reason;
    };
    // Asked once the holder using the command has been read; the holder turns an answer into
    // a load error naming the file, the object and the field. Nothing by default.
    virtual std::optional<LoadProblem> CheckLoaded() const { return std::nullopt; }
};

}  // namespace game
