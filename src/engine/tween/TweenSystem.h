#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/tween/Tween.h"

namespace eng {

class Runtime;

// Runs every tween once a frame, after routines and before LateUpdate, in the order they
// were started. A tween started during the frame's Update gets that frame's time; one
// started from a tween callback waits for the next frame.
class TweenSystem : public ISubsystem {
  public:
    // This runtime's tween system, installed on it when missing.
    static TweenSystem& Of(Runtime& runtime);
    // Of the current runtime; std::logic_error when there is none.
    static TweenSystem& Current();

    TweenId Add(std::unique_ptr<Tween> tween);
    TweenId NextId() { return nextId_++; }
    void Animate() override;

    // Each returns how many tweens it stopped. A stopped tween keeps the value it reached
    // and calls no completion.
    int StopByName(std::string_view name);
    int StopByName(const GameObject& target, std::string_view name);
    int Stop(const GameObject& target, bool includeChildren = false);
    int Stop(TweenId id);
    int StopAll();

    bool IsTweening(const GameObject& target) const;
    bool IsRunning(TweenId id) const;
    std::size_t Count() const;

  private:
    template <class Pred>
    int StopIf(Pred pred);

    struct Entry {
        std::unique_ptr<Tween> tween;
        bool stopped = false;
    };
    std::vector<Entry> tweens_;
    std::vector<Entry> added_;  // started while the frame's tweens ran
    bool animating_ = false;
    TweenId nextId_ = 1;
};

}  // namespace eng
