/*
 * Sums signed triangles, each spanned by the local origin and one polygon edge, to get a body's
 * mass, centre and rotational inertia in a single pass. The collider overload just fetches the
 * outline and hands it to the vertex-list overload, which does the arithmetic.
 */
#include "game/shapes/EngineExtensions.h"

#include <cstddef>

namespace game {

void EngineExtensions::ComputeMass(const std::vector<eng::Vector2>& vertices, b2MassData& massData,
                                   float density) {
    using eng::Vector2;
    const std::size_t n = vertices.size();
    if (n == 2) {
        massData.mass = 0.0f;
        massData.center = (vertices[0] + vertices[1]) * 0.5f;
        massData.I = 0.0f;
        return;
    }
    // 1/3 rounded to 32-bit (0.33333334).
    constexpr float kInv3 = 1.0f / 3.0f;
    float area = 0.0f;
    Vector2 m;
    float inertia = 0.0f;
    // For the square (0,0), (1,0), (1,1), (0,1), D is 0, 1, 1, 0: the area comes to 1, the centre
    // to (0.5, 0.5) and, at density 1, the inertia to about 2/3.
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 p1 = vertices[i];
        const Vector2 p2 = vertices[i + 1 == n ? 0 : i + 1];
        const float D = p1.x * p2.y - p1.y * p2.x;
        const float triangleArea = D / 2.0f;
        area += triangleArea;
        m += (p1 + p2) * triangleArea * kInv3;
        const float intx2 = p1.x * p1.x + p1.x * p2.x + p2.x * p2.x;
        const float inty2 = p1.y * p1.y + p1.y * p2.y + p2.y * p2.y;
        inertia += D * (intx2 + inty2) * 0.25f * kInv3;
    }
    massData.mass = area * density;
    // The winding's sign is in both m and area, so it cancels here.
    massData.center = m * (1.0f / area);
    massData.I = inertia * density;
}

void EngineExtensions::ComputeMass(const eng::PolygonCollider2D* collider, b2MassData& massData,
                                   float density) {
    ComputeMass(collider ? collider->points() : std::vector<eng::Vector2>{}, massData, density);
}

}  // namespace game
