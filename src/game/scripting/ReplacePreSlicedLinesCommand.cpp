/*
 * Fits the command's lines to a target's local scale and hands them to its sliceable component.
 * Trigger works on a scaled copy and checks every line before it passes them on, so a target gets
 * the whole new set or keeps its old one.
 */
#include "game/scripting/ReplacePreSlicedLinesCommand.h"

#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/physics/PhysicsLimits.h"
#include "game/slicing/SliceableBehaviour.h"

namespace game {

std::vector<SerializableLine> ReplacePreSlicedLinesCommand::ScaledLines(
    const std::vector<SerializableLine>& lines, float scaleX, float scaleY) {
    std::vector<SerializableLine> scaled;
    scaled.reserve(lines.size());
    for (const SerializableLine& line : lines) {
        // Only the vector from the midpoint to the end is scaled, so the midpoint stays put: (0,
        // 0) to (4, 2) at scale (2, 1) has midpoint (2, 1) and half (4, 1), and becomes (-2, 0) to
        // (6, 2).
        const eng::Vector2 mid = (line.start + line.end) * 0.5f;
        const eng::Vector2 toEnd = line.end - mid;
        const eng::Vector2 half{toEnd.x * scaleX, toEnd.y * scaleY};
        scaled.emplace_back(mid - half, mid + half);
    }
    return scaled;
}

void ReplacePreSlicedLinesCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    auto* sliceable = go->GetComponent<SliceableBehaviour>();
    if (!sliceable) return;
    const eng::Vector3 scale = go->transform().localScale;
    std::vector<SerializableLine> lines = ScaledLines(listOfPreSlicedLines, scale.x, scale.y);
    // A file's lines and a file's scale are each in range; their product need not be.
    for (const SerializableLine& line : lines) {
        if (!eng::PhysicsLimits::InWorld(line.start) || !eng::PhysicsLimits::InWorld(line.end)) {
            eng::Log::Error("ReplacePreSlicedLinesCommand: the lines scaled by '" + go->name +
                            "' reach beyond the world; the block keeps its lines");
            return;
        }
    }
    // Reached with an empty list too, which hands over no lines.
    sliceable->ReplacePreSlicingLines(std::move(lines));
}

ICEFALL_REFLECT(ReplacePreSlicedLinesCommand, GameObjectCommand) {
    type.Field("listOfPreSlicedLines", &ReplacePreSlicedLinesCommand::listOfPreSlicedLines);
}

}  // namespace game
