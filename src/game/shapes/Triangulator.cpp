#include "game/shapes/Triangulator.h"

#include <cstddef>
#include <limits>

#include "game/shapes/EngineExtensions.h"

namespace game {

using eng::Vector2;

float Triangulator::Area(const std::vector<Vector2>& m_points) {
    const int n = static_cast<int>(m_points.size());
    float a = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++) {
        const Vector2 pval = m_points[p];
        const Vector2 qval = m_points[q];
        a += pval.x * qval.y - qval.x * pval.y;
    }
    return a * 0.5f;
}

bool Triangulator::InsideTriangle(Vector2 A, Vector2 B, Vector2 C, Vector2 P) {
    const float aCROSSbp = (C.x - B.x) * (P.y - B.y) - (C.y - B.y) * (P.x - B.x);
    if (aCROSSbp < 0.0f) return false;
    const float cCROSSap = (B.x - A.x) * (P.y - A.y) - (B.y - A.y) * (P.x - A.x);
    if (cCROSSap < 0.0f) return false;
    const float bCROSScp = (A.x - C.x) * (P.y - C.y) - (A.y - C.y) * (P.x - C.x);
    return bCROSScp >= 0.0f;
}

bool Triangulator::Snip(const std::vector<Vector2>& m_points, int u, int v, int w, int n,
                        const std::vector<int>& V) {
    const Vector2 A = m_points[V[u]];
    const Vector2 B = m_points[V[v]];
    const Vector2 C = m_points[V[w]];
    // Not strictly positive: a reflex or degenerate corner.
    if ((B.x - A.x) * (C.y - A.y) - (B.y - A.y) * (C.x - A.x) < std::numeric_limits<float>::denorm_min())
        return false;
    for (int p = 0; p < n; ++p) {
        if (p == u || p == v || p == w) continue;
        if (InsideTriangle(A, B, C, m_points[V[p]])) return false;
    }
    return true;
}

std::vector<int> Triangulator::TriangulateConvex(const std::vector<Vector2>& m_points) {
    std::vector<int> indices;
    const int n = static_cast<int>(m_points.size());
    if (n < 3) return indices;
    indices.reserve(3 * (n - 2));

    // V walks the polygon counter-clockwise whatever the input order.
    std::vector<int> V(n);
    const bool counterClockwise = Area(m_points) > 0.0f;
    for (int i = 0; i < n; ++i)
        V[i] = counterClockwise ? i : n - 1 - i;

    int nv = n;
    int count = 2 * nv;  // failed ear tests allowed before giving up on bad input
    for (int v = nv - 1; nv > 2;) {
        if (count-- <= 0) break;
        int u = v;
        if (nv <= u) u = 0;
        v = u + 1;
        if (nv <= v) v = 0;
        int w = v + 1;
        if (nv <= w) w = 0;
        if (Snip(m_points, u, v, w, nv, V)) {
            // The counter-clockwise ear A, B, C is emitted as A, C, B: clockwise.
            indices.push_back(V[u]);
            indices.push_back(V[w]);
            indices.push_back(V[v]);
            for (int s = v, t = v + 1; t < nv; ++s, ++t)
                V[s] = V[t];
            --nv;
            count = 2 * nv;
        }
    }
    return indices;
}

std::vector<int> Triangulator::TriangulateConcaveAndUpdateVerticeList(std::vector<Vector2>& vertices) {
    const int n = static_cast<int>(vertices.size());
    // No polygon, no fan: and no centroid either, which would be NaN for an empty list and land
    // in the mesh's vertex list.
    if (n < 3) return {};
    b2MassData record;
    EngineExtensions::ComputeMass(vertices, record, 1.0f);
    vertices.push_back(record.center);
    std::vector<int> indices;
    indices.reserve(3 * n);
    for (int i = 1; i <= n; ++i) {
        indices.push_back(n);
        indices.push_back(i - 1);
        indices.push_back(i % n);
    }
    return indices;
}

}  // namespace game
