/*
 * Stores a collider's outlines exactly as given and hands them on when shapes are built. Each
 * setter updates paths_ and then calls Changed(), so a new mutator must do the same; BuildOutlines
 * later copies the paths out, without checking their points.
 */
#include "engine/physics/PolygonCollider2D.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace eng {

void PolygonCollider2D::SetPathCount(int count) {
    // A negative count acts as 0 and removes all paths.
    paths_.resize(static_cast<std::size_t>(std::max(0, count)));
    Changed();
}

const std::vector<Vector2>& PolygonCollider2D::GetPath(int index) const {
    if (index < 0 || index >= pathCount()) {
        throw std::out_of_range("PolygonCollider2D on '" + name() + "': no path " + std::to_string(index) +
                                " (it has " + std::to_string(pathCount()) + ")");
    }
    return paths_[static_cast<std::size_t>(index)];
}

void PolygonCollider2D::SetPath(int index, const std::vector<Vector2>& points) {
    if (index < 0) throw std::out_of_range("PolygonCollider2D: path index must not be negative");
    // The gap is filled with empty paths: index 3 on a collider with one path leaves 1 and 2
    // empty.
    if (index >= pathCount()) paths_.resize(static_cast<std::size_t>(index) + 1);
    paths_[static_cast<std::size_t>(index)] = points;
    Changed();
}

std::vector<Vector2> PolygonCollider2D::points() const {
    // Returns a copy, so editing it changes nothing until SetPoints.
    return paths_.empty() ? std::vector<Vector2>{} : paths_.front();
}

void PolygonCollider2D::SetPoints(const std::vector<Vector2>& points) {
    paths_.assign(1, points);
    Changed();
}

void PolygonCollider2D::SetPaths(const std::vector<std::vector<Vector2>>& paths) {
    paths_ = paths;
    Changed();
}

int PolygonCollider2D::GetTotalPointCount() const {
    std::size_t n = 0;
    for (const auto& p : paths_)
        n += p.size();
    return static_cast<int>(n);
}

void PolygonCollider2D::BuildOutlines(std::vector<Outline>& out) const {
    for (std::size_t i = 0; i < paths_.size(); ++i) {
        Outline o;
        o.points = paths_[i];
        // Records which path the outline came from; empty paths are passed on too, keeping indices
        // aligned.
        o.path = static_cast<int>(i);
        out.push_back(std::move(o));
    }
}

}  // namespace eng
