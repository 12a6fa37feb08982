/*
 * Draws an element as a triangle fan: a hub in the middle and a ring of edge points around it. The
 * rectangle is first narrowed to the sprite's proportions if asked, then cropped by the fill,
 * while texture coordinates are still measured against the uncropped box. A partial radial fill
 * builds its ring by walking the box outline from a start angle; the other cases use the four
 * corners. Empty, fully transparent or too near elements add nothing to the list.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderMath.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

constexpr float PI = 3.14159265358979f;

struct Box {
    float x0, y0, x1, y1;
    float width() const { return x1 - x0; }
    float height() const { return y1 - y0; }
};

// Where a ray from the box's centre at `radians` leaves the box.
Vector2 BoundaryAt(const Box& b, float radians) {
    const float cx = 0.5f * (b.x0 + b.x1), cy = 0.5f * (b.y0 + b.y1);
    const float hw = 0.5f * b.width(), hh = 0.5f * b.height();
    const float dx = std::cos(radians), dy = std::sin(radians);
    // The nearer of the vertical and horizontal edges wins. The guards skip an axis the ray does
    // not move along: with half sizes 50 and 25 and an angle of 0, only the side edge counts and t
    // is 50.
    float t = 1e30f;
    if (std::fabs(dx) > 1e-6f) t = std::min(t, hw / std::fabs(dx));
    if (std::fabs(dy) > 1e-6f) t = std::min(t, hh / std::fabs(dy));
    return {cx + dx * t, cy + dy * t};
}

// The visible part of a radially filled box as a ring around its centre (a fan from the
// centre draws it, also when the sweep is wider than half a turn).
std::vector<Vector2> RadialRing(const Box& b, int origin, float amount, bool clockwise) {
    const float starts[4] = {-0.5f * PI, 0.0f, 0.5f * PI, PI};  // bottom, right, top, left
    const float start = starts[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2.0f * PI;
    const float sign = clockwise ? -1.0f : 1.0f;
    const float hw = 0.5f * b.width(), hh = 0.5f * b.height();
    // Sweep parameter of each corner, in (0, 2 pi].
    std::vector<std::pair<float, Vector2>> corners;
    const Vector2 cornerDirs[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
    for (const Vector2& d : cornerDirs) {
        // Angle travelled from the start to this corner in the fill direction. For a square filled
        // clockwise from the bottom, the lower left corner is at -3/4 pi and the start at -1/2 pi,
        // which gives 1/4 pi.
        float s = sign * (std::atan2(d.y, d.x) - start);
        s = std::fmod(s, 2.0f * PI);
        if (s <= 0.0f) s += 2.0f * PI;
        if (s < sweep)
            corners.emplace_back(s, Vector2{0.5f * (b.x0 + b.x1) + d.x, 0.5f * (b.y0 + b.y1) + d.y});
    }
    // The fan joins neighbours in the ring, so corners must come in sweep order. Half a clockwise
    // turn from the bottom yields bottom middle, lower left, upper left, top middle.
    std::sort(corners.begin(), corners.end(), [](const auto& a, const auto& c) { return a.first < c.first; });
    std::vector<Vector2> ring{BoundaryAt(b, start)};
    for (const auto& c : corners)
        ring.push_back(c.second);
    ring.push_back(BoundaryAt(b, start + sign * sweep));
    return ring;
}

}  // namespace

void Image::EmitGraphic(DrawList& list, const CameraView& view, const UiDrawContext& at) {
    const RectTransform* rt = rectTransform();
    if (!rt) return;
    const Rect r = rt->rect();
    if (!(r.width > 0.0f) || !(r.height > 0.0f)) return;
    Box box{r.x, r.y, r.x + r.width, r.y + r.height};
    if (preserveAspect && sprite) {
        const Vector2 s = sprite->pixelSize();
        if (s.x > 0.0f && s.y > 0.0f) {
            // The smaller ratio fits both ways: a 200x100 sprite in a 100x100 rectangle gets k 0.5
            // and becomes 100x50.
            const float k = std::min(r.width / s.x, r.height / s.y);
            const float cx = r.x + 0.5f * r.width, cy = r.y + 0.5f * r.height;
            box = {cx - 0.5f * s.x * k, cy - 0.5f * s.y * k, cx + 0.5f * s.x * k, cy + 0.5f * s.y * k};
        }
    }
    const SDL_Color c = ToSdlColor(drawColor());
    if (c.a == 0) return;
    const ObjectFrame frame = ObjectFrame::Of(transform());
    if (view.Depth(frame.origin) < view.nearClip) return;

    // Centre and ring of a fan; uvs follow positions so a fill crops rather than squeezes.
    const Box full = box;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    std::vector<Vector2> ring;
    if (type == ImageType::Filled && amount <= 0.0f) return;
    if (type == ImageType::Filled && fillMethod == FillMethod::Radial360 && amount < 1.0f) {
        ring = RadialRing(box, fillOrigin, amount, fillClockwise);
    } else {
        if (type == ImageType::Filled && fillMethod == FillMethod::Horizontal) {
            // Origin 1 keeps the right edge fixed: at amount 0.25 a box from 0 to 100 shrinks to
            // 75..100, and u runs from 0.75 to 1.
            if (fillOrigin == 1)
                box.x0 = box.x1 - full.width() * amount;
            else
                box.x1 = box.x0 + full.width() * amount;
        } else if (type == ImageType::Filled && fillMethod == FillMethod::Vertical) {
            if (fillOrigin == 1)
                box.y0 = box.y1 - full.height() * amount;
            else
                box.y1 = box.y0 + full.height() * amount;
        }
        // The first corner is repeated to close the ring, giving four triangles.
        ring = {{box.x0, box.y0}, {box.x1, box.y0}, {box.x1, box.y1}, {box.x0, box.y1}, {box.x0, box.y0}};
    }
    const Vector2 centre{0.5f * (box.x0 + box.x1), 0.5f * (box.y0 + box.y1)};

    const Texture* texture = nullptr;
    if (sprite) {
        // Uses the uncropped height, so the size asked for does not change as the fill moves.
        const float screenHeight =
            full.height() * frame.ey.magnitude() * view.PixelsPerUnit(view.Depth(frame.origin));
        texture = &sprite->TextureFor(screenHeight);
    }
    const auto vertex = [&](Vector2 p) {
        const Vector3 w = frame.Apply({p.x, p.y, 0.0f});
        const SDL_FPoint uv{(p.x - full.x0) / full.width(), 1.0f - (p.y - full.y0) / full.height()};
        return SDL_Vertex{view.Project(w, view.Depth(w)), c, uv};
    };
    list.BeginItem(at.layer, at.order, at.depth, texture);
    const int hub = list.AddVertex(vertex(centre));
    int previous = list.AddVertex(vertex(ring[0]));
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const int next = list.AddVertex(vertex(ring[i]));
        list.AddTriangle(hub, previous, next);
        previous = next;
    }
    list.EndItem();
}

}  // namespace eng
