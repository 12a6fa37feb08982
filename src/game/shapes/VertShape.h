#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Vector2.h"

namespace game {

using eng::Vector2;

// A block's convex polygon in the block's local frame, with the bookkeeping that relates its
// current area to its full-scale (reference) area. The ratio of the two is the resize factor:
// always an area ratio relative to the full-scale area, never a linear ratio. Areas are in
// square world units of the local frame.
class VertShape {
  public:
    enum class eResizeType : std::int32_t {
        RESIZE_TYPE_NORMAL = 0,  // uniform scale about a point
        RESIZE_TYPE_X_ONLY = 1,  // x distances only
        RESIZE_TYPE_Y_ONLY = 2,  // y distances only
    };

    enum class eResizeCenter : std::int32_t {
        RESIZE_FROM_CENTER = 0,
        RESIZE_FROM_BOTTOM = 1,
        RESIZE_FROM_TOP = 2,
        RESIZE_FROM_LEFT = 3,
        RESIZE_FROM_RIGHT = 4,
    };

    // Copies the points; the current and full-scale areas are both their area.
    explicit VertShape(std::vector<Vector2> verticesToClone);
    // Starts at exactly `desiredArea`, which is also the full-scale area. Unless the points
    // already have that area (within 0.001) they are scaled uniformly about their average.
    VertShape(const std::vector<Vector2>& verticesToClone, double desiredArea);

    // The live list (not a copy). The renderer sorts it clockwise in place.
    const std::vector<Vector2>& Vertices() const { return vertices; }
    std::vector<Vector2>& Vertices() { return vertices; }
    double Area() const { return currentArea; }
    // Recomputed on every read: current area / full-scale area.
    double ResizeFactor() const { return currentArea / initialArea; }
    // Declares the current size to be `value` times full scale; the points are not touched.
    void SetResizeFactor(double value);
    void AttachScaleToCurrentSize(double value) { SetResizeFactor(value); }
    double OriginalResizeFactor() const { return originalResizeFactor; }

    double InitialArea() const { return initialArea; }
    double CurrentResizeFactor() const { return currentResizeFactor; }
    // The centre and linear ratio the desired-area constructor scaled about ((0, 0) and 1 when
    // nothing was scaled).
    Vector2 DesiredAreaCenter() const { return center; }
    double DesiredAreaResizeFactor() const { return desiredAreaResizeFactor; }
    // Type and fixed point of the last Resize.
    eResizeType ResizeType() const { return resizeType; }
    Vector2 ResizeCenter() const { return resizeCenter; }

    // Vertex average of the current points (not the area centroid).
    Vector2 GetCenter() const;
    // Fixed point for a resize, from the current points' bounds. Throws std::runtime_error
    // for a value outside the enumeration.
    Vector2 GetResizeCenter(eResizeCenter resizeCenterType) const;

    // Brings the shape to factor x full-scale area and returns the fixed point used. The factor
    // is absolute: repeating a call changes nothing.
    Vector2 Resize(double factor, eResizeType resizeType, eResizeCenter resizeCenterType);
    // Applies one linear ratio the way the last Resize did (its type and fixed point).
    std::vector<Vector2> ResizeVerticesHelper(double effectiveResizeRatio,
                                              const std::vector<Vector2>& verticesToResize) const;
    // Maps one point the way the last Resize mapped the points, for an area ratio.
    Vector2 ResizeVerticeFromShapeResizeCenter(Vector2 vert, double sizeRatio) const;
    // Maps a point given against the source points the way the desired-area constructor did.
    Vector2 ResizeVerticeLikeDesiredAreaResizeIfNeeded(Vector2 vert) const;

    // Cuts along start -> stop (both on the boundary) and appends the left half, then the right
    // half, each with the unit area as full scale. False, appending nothing, when the segment
    // does not divide the shape. This shape is not changed.
    bool Split(Vector2 startPointInLocalWorldVec, Vector2 stopPointInLocalWorldVec,
               std::vector<VertShape>& vertShapes) const;

    // Developer diagnostic: false (with a debug line) when two points coincide.
    bool CheckVerticesState() const;

  private:
    std::vector<Vector2> vertices;
    double currentArea = 0.0;
    double initialArea = 0.0;
    double currentResizeFactor = 1.0;
    double originalResizeFactor = 1.0;
    Vector2 center;
    double desiredAreaResizeFactor = 1.0;
    eResizeType resizeType = eResizeType::RESIZE_TYPE_NORMAL;
    Vector2 resizeCenter;
};

}  // namespace game
