#pragma once

#include <functional>
#include <utility>

#include "engine/core/Behaviour.h"

namespace testsupport {

// Calls its action once, from its first Update: for tests that must act from inside a frame,
// as a button or the mammoth does (scene loads asked for then wait for the frame's end).
class RunInUpdate : public eng::Behaviour {
  public:
    std::function<void()> action;
    void Update() override {
        if (!action) return;
        auto run = std::move(action);
        action = nullptr;
        run();
    }
};

}  // namespace testsupport
