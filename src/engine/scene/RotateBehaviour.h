#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/scene/MotionProfile.h"

namespace eng {

// Turns its object about z at a steady rate: loading spinners, sun rays, wheels.
class RotateBehaviour : public Behaviour {
  public:
    float degreesPerSecond = 90.0f;
    std::shared_ptr<MotionProfile> profile;  // optional

    // Total turn since Start, degrees (run-time state, not copied by clones).
    double turned() const { return turned_; }
    void Update() override;
    void Start() override { turned_ = 0.0; }
    // Named methods for level data and animation events.
    void Reverse() { degreesPerSecond = -degreesPerSecond; }

  private:
    double turned_ = 0.0;
};

}  // namespace eng
