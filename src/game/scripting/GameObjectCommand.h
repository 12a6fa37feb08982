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

    // A field of the kind's own that a level file left so that the command cannot run.
    struct FieldProblem {
        std::string field;
        std::string reason;
    };
    // Asked once the holder naming it has been read; the holder fails the load naming the
    // field. None by default.
    virtual std::optional<FieldProblem> CheckLoadedFields() const { return std::nullopt; }
};

}  // namespace game
