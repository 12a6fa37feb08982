#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Vector2.h"

namespace game {

// Whether a polygon written in level data or in the shape library can become a block.
//
// A block's outline is scaled to its full-scale area, cut, weighed and drawn: an outline of
// fewer than three distinct corners, or one whose corners all lie on a line, has no area to
// scale (the scale factor divides by it, and the corners turn into NaN), and a sliver that
// thin becomes a needle thousands of units long once scaled to a block.
class PolygonCheck {
  public:
    // A block outline is drawn by hand; far more corners than this is a broken file, and
    // triangulating it would take seconds.
    static constexpr std::size_t MAX_VERTICES = 1000;
    // In the data's own units, like LibraryXml::MAX_COORDINATE.
    static constexpr float MAX_COORDINATE = 1e6f;
    // Area over the square of the bounding box's diagonal below which an outline counts as
    // flat. Scale-free, since shapes are written at any size: a 1 x 0.001 plank is still a
    // block, a 1 x 1e-7 one is a line.
    static constexpr double MIN_RELATIVE_AREA = 1e-6;

    // "" when `vertices` can make a block, else why not ("has 2 distinct corners; a block
    // needs at least 3", "has no area: its corners lie on one line").
    static std::string Problem(const std::vector<eng::Vector2>& vertices);
};

}  // namespace game
