#pragma once

#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

// A collider made of one or more outlines (paths), in the object's local frame. Outlines
// with more than 8 points, or concave ones, are split into convex pieces on the same body;
// near-duplicate and collinear points are dropped; a degenerate outline is skipped with a
// warning that names the object. So is a path with a point that is not finite or lies
// beyond ±MAX_COORDINATE in the body's frame, or with more than MAX_PATH_POINTS points:
// the paths are kept as set (GetPath returns them) but never reach Box2D.
class PolygonCollider2D final : public Collider2D {
  public:
    int pathCount() const { return static_cast<int>(paths_.size()); }
    // Extra paths are added empty; fewer drops the last ones.
    void SetPathCount(int count);
    // std::out_of_range for an index outside [0, pathCount).
    const std::vector<Vector2>& GetPath(int index) const;
    // Setting a path beyond pathCount grows the count.
    void SetPath(int index, const std::vector<Vector2>& points);
    // Path 0 (empty when there is none); setting it makes it the only path.
    std::vector<Vector2> points() const;
    void SetPoints(const std::vector<Vector2>& points);
    int GetTotalPointCount() const;

    const std::vector<std::vector<Vector2>>& paths() const { return paths_; }
    void SetPaths(const std::vector<std::vector<Vector2>>& paths);

  protected:
    void BuildOutlines(std::vector<Outline>& out) const override;

  private:
    std::vector<std::vector<Vector2>> paths_;
};

}  // namespace eng
