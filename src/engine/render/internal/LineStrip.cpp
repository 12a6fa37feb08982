#include "engine/render/internal/LineStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {
namespace {

struct Sample {
    float s;         // distance from the start along the line
    Vector3 p;       // world point
    Vector3 offset;  // half-width direction (unit width), mitred at joints
};

Vector3 Normal(Vector3 a, Vector3 b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float len = std::sqrt(dx * dx + dy * dy);
    if (len <= 0.0f) return {0.0f, 0.0f, 0.0f};
    return {-dy / len, dx / len, 0.0f};
}

}  // namespace

void EmitLineStrip(DrawList& list, const CameraView& view, const std::vector<Vector3>& input,
                   const LineStyle& style) {
    // Drop repeated points: they have no direction.
    thread_local std::vector<Vector3> pts;
    pts.clear();
    for (const Vector3& p : input) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            list.Cull("a point is not a finite number");
            return;
        }
        if (pts.empty() || (p - pts.back()).sqrMagnitude() > 1e-12f) pts.push_back(p);
    }
    if (pts.size() < 2) return;

    thread_local std::vector<float> cumulative;
    cumulative.assign(pts.size(), 0.0f);
    for (std::size_t i = 1; i < pts.size(); ++i)
        cumulative[i] = cumulative[i - 1] + (pts[i] - pts[i - 1]).magnitude();
    const float total = cumulative.back();
    if (!(total > 0.0f)) return;
    const float repeats = std::clamp(style.texture ? style.repeats : 1.0f, 1e-3f, MAX_LINE_REPEATS);

    // Joints: mitre of the two segment normals, no longer than 3 half-widths.
    thread_local std::vector<Sample> samples;
    samples.clear();
    const auto jointOffset = [&](std::size_t i) {
        if (i == 0) return Normal(pts[0], pts[1]);
        if (i + 1 == pts.size()) return Normal(pts[i - 1], pts[i]);
        const Vector3 n1 = Normal(pts[i - 1], pts[i]);
        const Vector3 n2 = Normal(pts[i], pts[i + 1]);
        Vector3 m = n1 + n2;
        const float len = m.magnitude();
        if (len < 1e-4f) return n1;
        m = m / len;
        const float cosHalf = Vector3::Dot(m, n1);
        return m * (1.0f / std::max(cosHalf, 1.0f / 3.0f));
    };
    const float period = total / repeats;
    for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
        samples.push_back({cumulative[i], pts[i], jointOffset(i)});
        // Texture restarts strictly inside this segment.
        const Vector3 n = Normal(pts[i], pts[i + 1]);
        const float s0 = cumulative[i];
        const float s1 = cumulative[i + 1];
        for (float k = std::floor(s0 / period) + 1.0f; k * period < s1 - 1e-6f * total; k += 1.0f) {
            const float s = k * period;
            if (s <= s0 + 1e-6f * total) continue;
            const float t = (s - s0) / (s1 - s0);
            samples.push_back({s, pts[i] + (pts[i + 1] - pts[i]) * t, n});
        }
    }
    samples.push_back({total, pts.back(), jointOffset(pts.size() - 1)});

    float depthSum = 0.0f;
    for (const Vector3& p : pts)
        depthSum += view.Depth(p);
    list.BeginItem(style.layer, style.order, depthSum / static_cast<float>(pts.size()), style.texture);
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const Sample& a = samples[i];
        const Sample& b = samples[i + 1];
        const float piece = std::min(std::floor(a.s / period + 1e-4f), std::ceil(repeats) - 1.0f);
        const float uA = std::clamp(a.s / period - piece, 0.0f, 1.0f);
        const float uB = std::clamp(b.s / period - piece, 0.0f, 1.0f);
        const auto corner = [&](const Sample& at, float side, float u) -> SDL_Vertex {
            const float f = at.s / total;
            const float halfWidth = 0.5f * (style.startWidth + (style.endWidth - style.startWidth) * f);
            const Vector3 w = at.p + at.offset * (side * halfWidth);
            const float depth = view.Depth(w);
            return {view.Project(w, std::max(depth, 1e-6f)),
                    ToSdlColor(Color::Lerp(style.startColor, style.endColor, f)),
                    {u, side > 0.0f ? 0.0f : 1.0f}};
        };
        if (view.Depth(a.p) < view.nearClip || view.Depth(b.p) < view.nearClip) continue;
        const int base = list.AddVertex(corner(a, 1.0f, uA));
        list.AddVertex(corner(a, -1.0f, uA));
        list.AddVertex(corner(b, -1.0f, uB));
        list.AddVertex(corner(b, 1.0f, uB));
        list.AddTriangle(base, base + 1, base + 2);
        list.AddTriangle(base, base + 2, base + 3);
    }
    list.EndItem();
}

}  // namespace eng
