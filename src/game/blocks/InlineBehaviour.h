#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"

namespace game {

// A straight textured line (a rope, a rail) from `start` to `end`. Its texture repeats once
// per `lineSegmentWidth` of length, so it keeps its look whatever the line's length; the
// line gets its own copy of the material for that.
class InlineBehaviour : public eng::Behaviour {
  public:
    // Editor-set.
    eng::Ref<eng::LineRenderer> lineRenderer;
    eng::Vector3 start;
    eng::Vector3 end;
    // World length of one repetition of the texture.
    float lineSegmentWidth = 0.75f;

    void Start() override;

    // How many times the texture repeats along a line of `length`: whole repetitions of
    // `segmentWidth`, at least 1.
    static int TextureRepeats(float length, float segmentWidth);
};

}  // namespace game
