#pragma once

#include <array>
#include <vector>

#include "engine/core/Vector3.h"

namespace eng {

// A convex four-cornered area in the world plane (corners in order around it, either way).
using LineGapQuad = std::array<Vector2, 4>;

// Something drawn over lines that must stay readable: a line pointed at it leaves the
// areas it reports clear, breaking where it would cross them. Asked every frame the line
// is drawn, so the areas follow the source as it moves.
class ILineGapSource {
  public:
    virtual ~ILineGapSource() = default;
    // Appends the areas to keep clear, each grown by `margin` world units on every side
    // (half the line's width, so the line's body stays out too). Nothing when it shows
    // nothing.
    virtual void AppendLineGaps(float margin, std::vector<LineGapQuad>& out) const = 0;
};

}  // namespace eng
