#include "game/slicing/ConverterToSnapPoints.h"

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "game/shapes/VertShape.h"
#include "game/shapes/VerticeHelper.h"
#include "game/shapes/b2MatLib.h"

namespace game {

using eng::Vector2;

namespace {

// Below this an edge has no direction to step along.
constexpr float MIN_EDGE_DIRECTION_LENGTH = 1e-5f;
// "The same point" without tolerance.
constexpr float SAME_POINT_SQR_DISTANCE = 1e-10f;

float Distance(Vector2 a, Vector2 b) {
    return std::sqrt((a - b).sqrMagnitude());
}

}  // namespace

void ConverterToSnapPoints::Init(const VertShape& shape) {
    preSlicingLines.clear();
    edgesSnapPoints.clear();
    const std::vector<Vector2>& vertices = shape.Vertices();
    const std::size_t n = vertices.size();
    edgesSnapPoints.reserve(n);
    for (std::size_t i = 0; i < n; ++i)
        edgesSnapPoints.emplace_back(vertices[i], vertices[(i + 1) % n]);
}

void ConverterToSnapPoints::GenerateSnapPoints(int snapPointsPerEdge, float minEdgeLength) {
    if (snapPointsPerEdge <= 0) return;
    for (EdgeSnapPoints& edge : edgesSnapPoints) {
        const Vector2 edgeVector = edge.EdgeEnd() - edge.EdgeStart();
        const float length = std::sqrt(edgeVector.sqrMagnitude());
        if (length < minEdgeLength) continue;
        const Vector2 direction = length > MIN_EDGE_DIRECTION_LENGTH ? edgeVector / length : Vector2{};
        const float step = length / static_cast<float>(snapPointsPerEdge + 1);
        // Both corners included: k = 0 is the edge's start, the last k its end.
        for (int k = 0; k <= snapPointsPerEdge + 1; ++k)
            edge.AddSnapPoint(edge.EdgeStart() + direction * (step * static_cast<float>(k)));
    }
}

void ConverterToSnapPoints::AddPreSlicingLines(const std::vector<SerializableLine>& lines) {
    for (const SerializableLine& line : lines)
        AddOnePreSliceableLine(line);
}

void ConverterToSnapPoints::AddOnePreSliceableLine(const SerializableLine& line) {
    // An end at a corner lies on both edges meeting there and is added to each.
    for (EdgeSnapPoints& edge : edgesSnapPoints) {
        if (b2MatLib::IsVertOverlappingEdge(line.start, edge.EdgeStart(), edge.EdgeEnd()))
            edge.AddSnapPoint(line.start);
    }
    for (EdgeSnapPoints& edge : edgesSnapPoints) {
        if (b2MatLib::IsVertOverlappingEdge(line.end, edge.EdgeStart(), edge.EdgeEnd()))
            edge.AddSnapPoint(line.end);
    }
    preSlicingLines.push_back(line);
}

void ConverterToSnapPoints::DoneAddingSnapPoints() {
    for (EdgeSnapPoints& edge : edgesSnapPoints)
        edge.ArrangeClockwise();
}

bool ConverterToSnapPoints::ConvertStartPositionInsideShape(Vector2 point,
                                                            const std::vector<Vector2>& vertices,
                                                            Vector2& startPosition) const {
    if (!preSlicingLines.empty()) return ConvertStartOnPreSlicingLine(point, vertices, startPosition);

    // Nearest snap point over all edges; on a tie the earlier edge keeps it.
    bool found = false;
    float bestDistance = std::numeric_limits<float>::max();
    for (const EdgeSnapPoints& edge : edgesSnapPoints) {
        if (!edge.HasSnapPoints()) continue;
        found = true;
        const Vector2 closest = edge.ReturnClosest(point);
        const float distance = Distance(point, closest);
        if (distance < bestDistance) {
            bestDistance = distance;
            startPosition = closest;
        }
    }
    return found;
}

bool ConverterToSnapPoints::ConvertStartOnPreSlicingLine(Vector2 point, const std::vector<Vector2>& vertices,
                                                         Vector2& startPosition) const {
    // The line passing nearest to the touch; on a tie the first one. A zero-length line has
    // no nearest point (NaN) and is never chosen.
    const SerializableLine* nearest = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const SerializableLine& line : preSlicingLines) {
        const float distance = Distance(point, line.GetClosestPointToSegment(point));
        if (distance < bestDistance) {
            bestDistance = distance;
            nearest = &line;
        }
    }
    if (nearest == nullptr) return false;

    const bool startOnEdge = VerticeHelper::IsPointOnEdges(vertices, nearest->start);
    const bool endOnEdge = VerticeHelper::IsPointOnEdges(vertices, nearest->end);
    if (startOnEdge && endOnEdge) {
        startPosition =
            Distance(nearest->start, point) < Distance(nearest->end, point) ? nearest->start : nearest->end;
        return true;
    }
    if (startOnEdge) {
        startPosition = nearest->start;
        return true;
    }
    // No start was chosen: reporting success here would slice from wherever the caller's
    // start happened to be (a fresh record holds (0, 0)).
    eng::Log::Debug(
        "Trying to start a slice on a slicing line that is not connected to at least one edge of a shape "
        "(which "
        "isn't supported)");
    return false;
}

bool ConverterToSnapPoints::ConvertStartPositionOnEdge(Vector2 point, Vector2 edgeP1, Vector2 edgeP2,
                                                       bool mustHaveSnapPoint, Vector2& startPosition) const {
    for (const EdgeSnapPoints& edge : edgesSnapPoints) {
        if (!edge.IsThisEdge(edgeP1, edgeP2)) continue;
        if (edge.HasSnapPoints()) {
            startPosition = edge.ReturnClosest(point);
            return true;
        }
        break;
    }
    if (mustHaveSnapPoint) return false;
    startPosition = point;
    return true;
}

Vector2 ConverterToSnapPoints::ConvertEndPosition(Vector2 startPosition, Vector2 endPosition) const {
    // No line from the start: the finger's position stands.
    Vector2 best = endPosition;
    float bestDistance = std::numeric_limits<float>::max();
    for (const SerializableLine& line : preSlicingLines) {
        const bool touchesStart = (line.start - startPosition).sqrMagnitude() < SAME_POINT_SQR_DISTANCE ||
                                  (line.end - startPosition).sqrMagnitude() < SAME_POINT_SQR_DISTANCE;
        if (!touchesStart) continue;
        const Vector2 onLine = line.GetClosestPointToSegment(endPosition);
        const float distance = Distance(onLine, endPosition);
        if (distance < bestDistance) {
            best = onLine;
            bestDistance = distance;
        }
    }
    return best;
}

}  // namespace game
