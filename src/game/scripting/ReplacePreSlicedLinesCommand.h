#pragma once

#include <vector>

#include "game/common/SerializableLine.h"
#include "game/scripting/GameObjectCommand.h"

namespace game {

// Gives a line-bound block new lines to cut along (the old ones go): each line of
// `listOfPreSlicedLines`, in the block's frame at scale 1, is stretched about its midpoint
// by the target's local scale, so the same command fits blocks placed at different sizes.
// The command's own list is never changed: every run, and every other target, starts from
// the lines as the level wrote them. A target without a sliceable component is left alone.
class ReplacePreSlicedLinesCommand : public GameObjectCommand {
  public:
    std::vector<SerializableLine> listOfPreSlicedLines;

    void PreTrigger(eng::GameObject*, const EventParameters&, const TriggerEvent&) override {}
    void Trigger(eng::GameObject* go, const EventParameters& parameters,
                 const TriggerEvent& triggerEvent) override;

    // The list's lines stretched about their midpoints by (scaleX, scaleY).
    static std::vector<SerializableLine> ScaledLines(const std::vector<SerializableLine>& lines, float scaleX,
                                                     float scaleY);
};

}  // namespace game
