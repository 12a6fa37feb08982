#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace game {

class LevelOverlayBhvr;

// The finger that shows a child where to tap after a failed level: it slides from its own
// place to the centre of the restart button in DURATION_IN_SEC seconds of game time, jumps
// back and slides again, for as long as the level lasts.
class TutorialFingerBhvr : public eng::Behaviour {
  public:
    static constexpr float DURATION_IN_SEC = 3.0f;

    // Scene data: the overlay whose restart button it points at.
    eng::Ref<LevelOverlayBhvr> levelOverlay;

    bool activated = false;
    float startTime = 0.0f;  // seconds of game time
    eng::Vector3 startPos;   // world positions
    eng::Vector3 endPos;

    void ActivateTowardRestartButton();
    // Where the finger is `elapsed` seconds after it started: the slide's fraction, 0..1.
    static float SlideFraction(float elapsed);

    void Update() override;
};

}  // namespace game
