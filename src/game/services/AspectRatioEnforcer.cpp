/*
 * Fits the main camera's viewport into the supported range of aspect ratios and passes the change
 * on. Start makes the bars camera, subscribes to size changes and applies the current size.
 * ForceAspectRatio sets the viewport, re-frames the camera behaviour and then runs the registered
 * callbacks, in that order, so a callback finds the new framing in place. OnDestroy ends the
 * subscription and destroys the bars.
 */
#include "game/services/AspectRatioEnforcer.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Instantiate.h"
#include "game/services/CameraBehaviour.h"

namespace game {

ICEFALL_REFLECT(AspectRatioEnforcer, eng::Behaviour) {
    type.Field("blackBarsCameraPrefab", &AspectRatioEnforcer::blackBarsCameraPrefab);
}

eng::Rect AspectRatioEnforcer::ViewportFor(int width, int height) {
    const float r = static_cast<float>(width) / static_cast<float>(height);
    if (r >= MIN_ASPECT_RATIO && r <= MAX_ASPECT_RATIO) return {0.0f, 0.0f, 1.0f, 1.0f};
    // q is the screen's ratio over the limit it breaks. 2000 x 1000 gives r = 2 and q = 1.11, so
    // the view is 0.9 wide from x = 0.05; 1000 x 1000 gives r = 1 and q = 0.75, so it is 0.75 high
    // from y = 0.125.
    const float q = r / (r > MAX_ASPECT_RATIO ? MAX_ASPECT_RATIO : MIN_ASPECT_RATIO);
    if (q < 1.0f) return {0.0f, (1.0f - q) / 2.0f, 1.0f, q};  // too tall: bars above and below
    return {(1.0f - 1.0f / q) / 2.0f, 0.0f, 1.0f / q, 1.0f};  // too wide: bars left and right
}

void AspectRatioEnforcer::Start() {
    if (blackBarsCameraPrefab) {
        try {
            blackBars = eng::Instantiate(blackBarsCameraPrefab);
        } catch (const std::exception& e) {
            // Without it the picture still ends at the viewport (the renderer leaves black
            // what no camera draws); the level goes on.
            eng::Log::Error("AspectRatioEnforcer on '" + gameObject().name +
                            "' cannot make its blackBarsCameraPrefab: " + e.what());
        }
    }
    cameraBehaviour = gameObject().GetComponent<CameraBehaviour>();
    // The callback holds a Ref and not a bare `this`, so a call that comes after the enforcer is
    // gone does nothing.
    sizeSubscription = eng::Screen::SubscribeSizeChanged([self = eng::Ref<AspectRatioEnforcer>(this)] {
        if (AspectRatioEnforcer* live = self.get()) live->ForceAspectRatio();
    });
    ForceAspectRatio();
}

void AspectRatioEnforcer::OnDestroy() {
    if (sizeSubscription != 0) eng::Screen::UnsubscribeSizeChanged(sizeSubscription);
    sizeSubscription = 0;
    if (eng::GameObject* bars = blackBars.get()) eng::Object::Destroy(bars);
}

void AspectRatioEnforcer::ForceAspectRatio() {
    ForceAspectRatio(eng::Screen::width(), eng::Screen::height());
}

void AspectRatioEnforcer::ForceAspectRatio(int width, int height) {
    eng::Camera* camera = eng::Camera::main();
    if (!camera || width < 1 || height < 1) return;
    camera->rect = ViewportFor(width, height);
    // A canvas may ask before this enforcer has started.
    if (!cameraBehaviour) cameraBehaviour = gameObject().GetComponent<CameraBehaviour>();
    // true keeps the camera's position, so re-framing does not cancel a slide under way.
    if (CameraBehaviour* behaviour = cameraBehaviour.get()) behaviour->UpdateCameraPosition(true);
    std::erase_if(resizeDelegate, [](const ResizeCallback& c) { return !c.owner; });
    // A copy: a callback may add or remove callbacks.
    const auto callbacks = resizeDelegate;
    for (const ResizeCallback& c : callbacks) {
        // The owner is tested again, as an earlier callback in this round may have destroyed it. A
        // callback removed during the round still runs if its owner lives, since the copy holds
        // it.
        if (c.owner) c.run();
    }
}

void AspectRatioEnforcer::AddResizeCallback(eng::Component& owner, std::function<void()> callback) {
    RemoveResizeCallback(owner);
    resizeDelegate.push_back({eng::Ref<eng::Component>(&owner), std::move(callback)});
}

void AspectRatioEnforcer::RemoveResizeCallback(const eng::Component& owner) {
    std::erase_if(resizeDelegate, [&owner](const ResizeCallback& c) { return c.owner.get() == &owner; });
}

}  // namespace game
