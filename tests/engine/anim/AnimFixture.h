/*
 * Gives the animation tests a runtime on a virtual clock, a log capture and a throwaway asset
 * folder. A test writes JSON files with Write, loads them by asset name and advances time with
 * Seconds. The helper components count clip events, fail from inside them or act as a colour
 * target, and are registered by name so that scene data and clip events can find them. The clip
 * and controller caches are static, so they are cleared when a test starts, when it ends and after
 * each write.
 */
#pragma once

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Resources.h"
#include "engine/tween/IColorTarget.h"

namespace animtest {

// Counts the clip events the test clips send.
class EventCounter : public eng::Behaviour {
  public:
    int steps = 0;
    int landed = 0;
    int starts = 0;
    int ends = 0;
    void Step() { ++steps; }
    void Landed() { ++landed; }
    void Begin() { ++starts; }
    void End() { ++ends; }
};

// Clip events that end the animator or fail.
class Saboteur : public eng::Behaviour {
  public:
    void Halt() { GetComponent<eng::Animator>()->SetEnabled(false); }
    void Throw() { throw std::runtime_error("event failed"); }
};

// A colour target that is not a sprite renderer, as the UI image or a tinted mesh are.
class Tint : public eng::Behaviour, public eng::IColorTarget {
  public:
    eng::Color color = eng::Color::white();
    eng::Color GetColor() const override { return color; }
    void SetColor(const eng::Color& c) override { color = c; }
};

inline void RegisterTestTypes() {
    // The function-local static makes the registration run once per process, however many fixtures
    // are built.
    static const bool once = [] {
        eng::TypeRegistry::Register<EventCounter, eng::Behaviour>(
            "AnimTestEventCounter", [](eng::TypeBuilder<EventCounter>& type) {
                // Clip events refer to methods by these strings, so a rename here has to be made
                // in the tests' JSON too.
                type.Method("Step", &EventCounter::Step)
                    .Method("Landed", &EventCounter::Landed)
                    .Method("Begin", &EventCounter::Begin)
                    .Method("End", &EventCounter::End);
            });
        eng::TypeRegistry::Register<Tint, eng::Behaviour>("AnimTestTint", nullptr);
        eng::TypeRegistry::Register<Saboteur, eng::Behaviour>(
            "AnimTestSaboteur", [](eng::TypeBuilder<Saboteur>& type) {
                type.Method("Halt", &Saboteur::Halt).Method("Throw", &Saboteur::Throw);
            });
        return true;
    }();
    (void)once;
}

// Frames of exactly 1/8 s, so clip times add up without rounding.
class AnimFixture : public ::testing::Test {
  protected:
    static constexpr double FRAME = 0.125;

    AnimFixture() {
        RegisterTestTypes();
        eng::Log::SetEcho(false);
        runtime.UseVirtualClock(FRAME);
        eng::AnimationClip::ClearCache();
        eng::AnimatorController::ClearCache();
    }
    ~AnimFixture() override {
        eng::AnimationClip::ClearCache();
        eng::AnimatorController::ClearCache();
        if (!root_.empty()) {
            std::filesystem::remove_all(root_);
            eng::Resources::SetAssetRoot({});
            eng::Resources::ClearCache();
        }
        eng::Log::SetEcho(true);
    }

    // Rounds to the nearest whole frame: 0.375 s runs 3 frames, and less than half a frame runs
    // none.
    void Seconds(double s) { runtime.RunFrames(static_cast<int>(std::lround(s / FRAME))); }

    // Switches to a private asset folder and writes `text` to `relative` in it.
    void Write(const std::string& relative, const std::string& text) {
        if (root_.empty()) {
            // The process id separates test processes running side by side, and the serial
            // separates fixtures within one process.
            static int serial = 0;
            root_ = std::filesystem::temp_directory_path() /
                    ("icefall_anim_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
            std::filesystem::create_directories(root_);
            eng::Resources::SetAssetRoot(root_);
        }
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        // Tests rewrite the same file name with new text, and a cached load would hand back the
        // old content.
        eng::AnimationClip::ClearCache();
        eng::AnimatorController::ClearCache();
        eng::Resources::ClearCache();
    }

    // Declared before the runtime, so it is built first and outlives the runtime's teardown.
    eng::LogCapture log;
    eng::Runtime runtime;

  private:
    std::filesystem::path root_;
};

}  // namespace animtest
