/*
 * Slides a target, or its art child, with one tween per run. PreTrigger notes the target's x and y
 * at dispatch, and Trigger adds the offset to that note, so delayed and repeated runs share one
 * base unless doNotCacheOriginalPosition is set. The notes sit in a table keyed by instance id,
 * which Cache alone fills and prunes.
 */
#include "game/scripting/OffsetPositionCommand.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>

#include "engine/core/Reflect.h"
#include "engine/tween/Tweens.h"
#include "game/scripting/TweenCommandHelper.h"
#include "game/services/TransformExtensions.h"

namespace game {

namespace {

constexpr const char* kGraphicsChild = "Graphics";
// Leaves an axis out of a move tween.
constexpr float kKeepAxis = std::numeric_limits<float>::quiet_NaN();

eng::Vector2 WorldXY(const eng::GameObject& go) {
    const eng::Vector3 p = go.transform().position();
    return {p.x, p.y};
}

}  // namespace

void OffsetPositionCommand::SetTransition(const std::string& easeType) {
    TweenCommandHelper::CheckEaseType(easeType);
    transition = easeType;
}

// The sweep waits until the table holds pruneAt entries, then sets the next limit to twice the
// survivors, so that it does not run on every insert: 64 entries with 40 alive give 80, with 10
// alive give 64. A target noted again gets its entry overwritten.
void OffsetPositionCommand::Cache(eng::GameObject& go, eng::Vector2 position) {
    if (originalPosition.size() >= pruneAt) {
        for (auto it = originalPosition.begin(); it != originalPosition.end();) {
            it = it->second.target ? std::next(it) : originalPosition.erase(it);
        }
        pruneAt = std::max<std::size_t>(64, 2 * originalPosition.size());
    }
    originalPosition[go.GetInstanceID()] = Cached{eng::Ref<eng::GameObject>(&go), position};
}

void OffsetPositionCommand::PreTrigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (go) Cache(*go, WorldXY(*go));
}

void OffsetPositionCommand::Trigger(eng::GameObject* go, const EventParameters&, const TriggerEvent&) {
    if (!go) return;
    eng::Transform* graphics = TransformExtensions::FindDeepChild(&go->transform(), kGraphicsChild);
    transition = TweenCommandHelper::EnsureValidEaseType(transition);
    eng::TweenArgs args;
    args.time = duration;
    args.easeType = transition;

    // The local goal is the offset itself, not a sum, so repeated runs end at the same place and
    // the cached base is not needed.
    if (graphics) {
        args.isLocal = true;
        eng::Tweens::MoveTo(graphics->gameObject(), {positionOffset.x, positionOffset.y, kKeepAxis},
                            std::move(args));
        return;
    }
    eng::Vector2 base;
    auto cached = originalPosition.find(go->GetInstanceID());
    // With the flag set, offsets add up: from x = 0 with an offset of 2, runs that finish before
    // the next one end at 2, then 4.
    if (doNotCacheOriginalPosition || cached == originalPosition.end()) {
        // A target first found by this run (none at dispatch) starts from where it is, and
        // its later runs from there.
        base = WorldXY(*go);
        Cache(*go, base);
    } else {
        base = cached->second.position;
    }
    eng::Tweens::MoveTo(*go, {base.x + positionOffset.x, base.y + positionOffset.y, kKeepAxis},
                        std::move(args));
}

ICEFALL_REFLECT(OffsetPositionCommand, GameObjectCommand) {
    type.Field("duration", &OffsetPositionCommand::duration)
        .Range(eng::NON_NEGATIVE_RANGE)
        .Field("positionOffset", &OffsetPositionCommand::positionOffset)
        .Property<std::string>("transition", &OffsetPositionCommand::GetTransition,
                               &OffsetPositionCommand::SetTransition)
        .Field("doNotCacheOriginalPosition", &OffsetPositionCommand::doNotCacheOriginalPosition);
}

}  // namespace game
