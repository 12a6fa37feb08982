#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "game/scripting/GameObjectCommand.h"

namespace game {

// Slides a target by `positionOffset` from where it was when the command was dispatched,
// over `duration` seconds of game time with the ease `transition`. A target with a
// "Graphics" descendant moves that child instead, to `positionOffset` as its local
// position (the art slides while the body stays). A repeating run moves each target from
// the same cached place every time, so it comes back to the same spot.
class OffsetPositionCommand : public GameObjectCommand {
  public:
    float duration = 0.0f;  // seconds
    eng::Vector2 positionOffset;
    std::string transition = "linear";
    // Each run moves from where the target is at that run (and caches that) instead.
    bool doNotCacheOriginalPosition = false;

    // Caches the target's world position (x, y) for its later runs.
    void PreTrigger(eng::GameObject* go, const EventParameters& parameters,
                    const TriggerEvent& triggerEvent) override;
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // `transition` from a level file: the name must be one of the tween facility's.
    const std::string& GetTransition() const { return transition; }
    void SetTransition(const std::string& easeType);

  private:
    struct Cached {
        eng::Ref<eng::GameObject> target;
        eng::Vector2 position;
    };
    void Cache(eng::GameObject& go, eng::Vector2 position);

    // One original position per target (by instance id; ids are never reused), so the
    // targets of one finder each move from their own place. Entries of destroyed targets
    // are dropped as the table grows.
    std::unordered_map<int, Cached> originalPosition;
    std::size_t pruneAt = 64;
};

}  // namespace game
