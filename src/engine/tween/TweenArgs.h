#pragma once

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {

enum class LoopType {
    None,      // runs once and completes
    Loop,      // starts over from its start value, forever
    PingPong,  // runs forth and back, forever; one cycle is twice the duration
};

// The options every tween takes. Defaults: one second, no delay, "linear", no looping,
// game time.
struct TweenArgs {
    // Used to stop it by name; several tweens may share a name.
    std::string name;
    float time = 1.0f;   // duration, seconds
    float delay = 0.0f;  // seconds before it starts (its start value is read then)
    // An ease name; unknown names log a warning and run linear.
    std::string easeType = "linear";
    LoopType loopType = LoopType::None;
    // Real time: runs on while the game's timeScale is 0 (pause menus, the parental gate).
    bool ignoreTimeScale = false;
    // Move and rotate: local (relative to the parent) rather than world values.
    bool isLocal = false;

    // Called once when a non-looping tween reaches its end (never when stopped or when its
    // object is destroyed).
    std::function<void()> onComplete;
    // Or a registered method name sent to an object's components (SendMessage).
    std::string onCompleteMethod;
    Ref<GameObject> onCompleteTarget;  // absent: the tweened object
    // Value tweens: each new value.
    std::function<void(float)> onUpdate;

    TweenArgs& Name(std::string n) {
        name = std::move(n);
        return *this;
    }
    TweenArgs& Time(float seconds) {
        time = seconds;
        return *this;
    }
    TweenArgs& Delay(float seconds) {
        delay = seconds;
        return *this;
    }
    TweenArgs& Ease(std::string n) {
        easeType = std::move(n);
        return *this;
    }
    TweenArgs& Loop(LoopType l) {
        loopType = l;
        return *this;
    }
    TweenArgs& RealTime(bool real = true) {
        ignoreTimeScale = real;
        return *this;
    }
    TweenArgs& Local(bool local = true) {
        isLocal = local;
        return *this;
    }
    TweenArgs& OnComplete(std::function<void()> f) {
        onComplete = std::move(f);
        return *this;
    }
    TweenArgs& OnComplete(std::string method, GameObject* target = nullptr) {
        onCompleteMethod = std::move(method);
        onCompleteTarget = target;
        return *this;
    }
    TweenArgs& OnUpdate(std::function<void(float)> f) {
        onUpdate = std::move(f);
        return *this;
    }
};

}  // namespace eng
