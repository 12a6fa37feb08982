/*
 * Fades a target by running two tweens side by side: the engine's own alpha tween, and a 0-to-1
 * value tween whose updates write line colours directly. Trigger builds both from the same
 * duration and ease, so the lines keep pace with the rest. The line state sits in a shared
 * LineFade, which the update callback keeps alive after Trigger has returned.
 */
#include "game/scripting/ChangeAlphaCommand.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Reflect.h"
#include "engine/render/LineRenderer.h"
#include "engine/tween/Tweens.h"
#include "game/scripting/TweenCommandHelper.h"

namespace game {

namespace {

// Lines have no single tint to tween: each end's alpha goes from its value when the fade
// begins to the goal, following the fade's eased progress.
struct LineFade {
    std::vector<eng::Ref<eng::LineRenderer>> lines;
    std::vector<float> startFrom;
    std::vector<float> endFrom;
    bool begun = false;

    // With a start alpha of 0.8 and a goal of 0, progress 0.25 gives 0.8 + (0 - 0.8) * 0.25 = 0.6.
    void Apply(float progress, float goal) {
        if (!begun) {
            begun = true;
            for (const auto& ref : lines) {
                const eng::LineRenderer* line = ref.get();
                // A line already gone gets the goal as a filler value, so that the three vectors
                // stay in step by index.
                startFrom.push_back(line ? line->startColor.a : goal);
                endFrom.push_back(line ? line->endColor.a : goal);
            }
        }
        for (std::size_t i = 0; i < lines.size(); ++i) {
            eng::LineRenderer* line = lines[i].get();
            if (!line) continue;
            line->startColor.a = startFrom[i] + (goal - startFrom[i]) * progress;
            line->endColor.a = endFrom[i] + (goal - endFrom[i]) * progress;
        }
    }
};

}  // namespace

void ChangeAlphaCommand::SetTransition(const std::string& easeType) {
    TweenCommandHelper::CheckEaseType(easeType);
    transition = easeType;
}

void ChangeAlphaCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    // The field is public and can be set without going through SetTransition, so the name is
    // settled again before use.
    transition = TweenCommandHelper::EnsureValidEaseType(transition);
    eng::TweenArgs args;
    args.time = duration;
    args.easeType = transition;
    eng::Tweens::AlphaTo(*go, alpha, args);

    const std::vector<eng::LineRenderer*> found = go->GetComponentsInChildren<eng::LineRenderer>(true);
    if (found.empty()) return;
    auto fade = std::make_shared<LineFade>();
    for (eng::LineRenderer* line : found)
        fade->lines.emplace_back(line);
    // Driven by a value tween owned by the target: it stops when the target goes.
    args.onUpdate = [fade, goal = alpha](float progress) { fade->Apply(progress, goal); };
    // The callback is added after AlphaTo has had its arguments, so only this tween drives the
    // lines.
    eng::Tweens::ValueTo(*go, 0.0f, 1.0f, std::move(args));
}

ICEFALL_REFLECT(ChangeAlphaCommand, GameObjectCommand) {
    type.Field("alpha", &ChangeAlphaCommand::alpha)
        .Range(0.0, 1.0)
        .Field("duration", &ChangeAlphaCommand::duration)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Property<std::string>("transition", &ChangeAlphaCommand::GetTransition,
                               &ChangeAlphaCommand::SetTransition);
}

}  // namespace game
