#include "game/shapes/EdgesJagger.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "game/common/DataError.h"

namespace game {
namespace {

constexpr float RAD_TO_DEG = 57.29578f;
constexpr float DEG_TO_RAD = 0.017453292f;

// Positions come from level data (the seed); stepping past the largest int would wrap.
int NextPos(int pos) {
    if (pos == INT_MAX)
        throw std::out_of_range("Jagged edges position overflows past " + std::to_string(pos));
    return pos + 1;
}

// Angle in degrees (0 to 180) between `from` and `to`; 0 when either is (nearly) zero.
float AngleDegrees(Vector3 from, Vector3 to) {
    const float denominator = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denominator < 1e-15f) return 0.0f;
    const float cosine = std::clamp(Vector3::Dot(from, to) / denominator, -1.0f, 1.0f);
    return std::acos(cosine) * RAD_TO_DEG;
}

}  // namespace

EdgesJagger::EdgesJagger() : jaggLib(&JaggedEdgesLibrary::Instance()) {}

EdgesJagger::EdgesJagger(const JaggedEdgesLibrary& library) : jaggLib(&library) {}

int EdgesJagger::extractRawJaggedVertice(const std::string& pattern, float desiredLength, int startPos,
                                         std::vector<Vector3>& outpoutVertices) const {
    const Vector2 p0 = jaggLib->GetJaggedEdgesValue(pattern, startPos);
    int pos = NextPos(startPos);
    const Vector2 p1 = jaggLib->GetJaggedEdgesValue(pattern, pos);
    outpoutVertices.emplace_back(p0.x, p0.y, 0.0f);
    outpoutVertices.emplace_back(p1.x, p1.y, 0.0f);

    // A length that is not finite (an edge between broken vertices) would never be
    // reached: keep only the first step rather than loop for ever.
    const bool lengthUsable = std::isfinite(desiredLength);
    float d = 0.0f;
    for (;;) {
        d = outpoutVertices.back().x - p0.x;
        pos = NextPos(pos);
        if (!lengthUsable || d >= desiredLength) break;
        const Vector2 next = jaggLib->GetJaggedEdgesValue(pattern, pos);
        outpoutVertices.emplace_back(next.x, next.y, 0.0f);
    }

    if (d > desiredLength) {
        // The last point overshoots: slide it back along the last segment. The point before
        // it lies short of the length (or is p0), so the segment has a positive x extent.
        Vector3& last = outpoutVertices.back();
        const Vector3 before = outpoutVertices[outpoutVertices.size() - 2];
        const float targetX = p0.x + desiredLength;
        const float t = (targetX - before.x) / (last.x - before.x);
        last.y = before.y + (last.y - before.y) * t;
        last.x = targetX;
    }
    return pos;
}

int EdgesJagger::jaggOneVertice(const std::string& pattern, Vector3 vert1, Vector3 vert2, int startJaggPos,
                                std::vector<Vector3>& outpoutVertices) const {
    const Vector3 horizontal{1.0f, 0.0f, 0.0f};
    const Vector3 diffVec = vert2 - vert1;
    const float length = diffVec.magnitude();
    const std::size_t first = outpoutVertices.size();
    const int next = extractRawJaggedVertice(pattern, length, startJaggPos, outpoutVertices);

    // Only the points this edge appended are moved into place.
    const auto edgePoints = outpoutVertices.begin() + static_cast<std::ptrdiff_t>(first);
    const float shiftX = edgePoints->x;
    if (shiftX != 0.0f) {
        for (auto it = edgePoints; it != outpoutVertices.end(); ++it)
            it->x -= shiftX;
    }

    float angle = AngleDegrees(horizontal, diffVec);
    if (diffVec.y < 0.0f) angle = 360.0f - angle;
    if (angle != 0.0f) {
        const float radians = angle * DEG_TO_RAD;
        const float c = std::cos(radians);
        const float s = std::sin(radians);
        for (auto it = edgePoints; it != outpoutVertices.end(); ++it) {
            const Vector3 tempPoint = *it;
            it->x = tempPoint.x * c - tempPoint.y * s;
            it->y = tempPoint.x * s + tempPoint.y * c;
        }
    }

    for (auto it = edgePoints; it != outpoutVertices.end(); ++it) {
        it->x += vert1.x;
        it->y += vert1.y;
    }
    return next;
}

double EdgesJagger::PointsNeeded(const std::vector<Vector2>& vertices, const std::string& pattern) const {
    // Unknown IDs fail here with the library's own message.
    jaggLib->GetJaggedEdgesValue(pattern, 0);
    const std::vector<Vector2>& profile = *jaggLib->GetProfile(pattern);
    const double perPeriod = static_cast<double>(profile.size() - 1);
    // The load makes sure the last x lies beyond 0 and beyond the first x: each repetition
    // moves on by it.
    const double period = profile.back().x;
    double points = 0.0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector2 a = vertices[i];
        const Vector2 b = vertices[(i + 1) % vertices.size()];
        const double length = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
        points += (length / period + 1.0) * perPeriod + 2.0;
    }
    return points;
}

std::vector<Vector2> EdgesJagger::Jagg(const std::vector<Vector2>& vertices, const std::string& pattern,
                                       int seed) const {
    std::vector<Vector2> result;
    if (vertices.empty()) return result;
    const double needed = PointsNeeded(vertices, pattern);
    // An edge of no finite length (broken vertices) is laid out one step long below.
    if (std::isfinite(needed) && needed > MAX_OUTLINE_POINTS) {
        const std::string record = JaggedEdgesLibrary::RecordOf(pattern);
        throw DataError(std::string(JaggedEdgesLibrary::FILE_NAME) + ": " + record +
                            ": its period is too short for an outline this long (about " +
                            std::to_string(static_cast<long long>(std::min(needed, 1e18))) +
                            " points; at most " + std::to_string(static_cast<long>(MAX_OUTLINE_POINTS)) + ")",
                        JaggedEdgesLibrary::FILE_NAME, record, "vert");
    }

    std::vector<Vector3> outline;
    std::vector<Vector3> edge;
    int pos = seed;
    const std::size_t n = vertices.size();
    for (std::size_t i = 1; i <= n; ++i) {
        const Vector3 from(vertices[i - 1], 0.0f);
        const Vector3 to(vertices[i % n], 0.0f);
        pos = jaggOneVertice(pattern, from, to, pos, edge);
        // Each edge starts exactly where the previous one ended, so the outline has no gaps.
        if (outline.size() >= 2) edge.front() = outline.back();
        outline.insert(outline.end(), edge.begin(), edge.end());
        edge.clear();
    }
    // Close the outline: the first corner's second point is where the last edge ended.
    outline[1] = outline.back();

    result.reserve(outline.size());
    for (const Vector3& p : outline)
        result.emplace_back(p.x, p.y);
    return result;
}

}  // namespace game
