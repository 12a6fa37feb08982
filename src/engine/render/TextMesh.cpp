#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

void TextMesh::Emit(DrawList& list, const CameraView& view) {
    if (text.empty() || fontSize <= 0 || !(characterSize > 0.0f)) return;
    const ObjectFrame frame = ObjectFrame::Of(transform());
    const float depth = view.Depth(frame.origin);
    if (depth < view.nearClip || depth > view.farClip) return;

    const float worldLine = static_cast<float>(fontSize) * characterSize / 10.0f;
    const float screenLine = worldLine * frame.ey.magnitude() * view.PixelsPerUnit(depth);
    const int rasterSize = std::min(Sprite::RasterHeightFor(screenLine), Font::MAX_PIXEL_SIZE);
    TextLayout layout;
    try {
        layout = LayoutText(text, font, rasterSize, lineSpacing, alignment);
    } catch (const std::exception& e) {
        if (fontError_ != e.what()) {
            fontError_ = e.what();
            Log::Error("TextMesh on " + gameObject().name + ": " + fontError_);
        }
        return;
    }
    const float unitsPerPixel = worldLine / static_cast<float>(rasterSize);

    // Layout x runs from 0 (left-aligned), from -w/2 (centred) or from -w (right-aligned).
    const float alignShift = alignment == TextAlignment::Left     ? 0.0f
                             : alignment == TextAlignment::Center ? 0.5f * layout.width
                                                                  : layout.width;
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    const float boxLeft = -alignShift;
    const float originX = boxLeft + layout.width * 0.5f * static_cast<float>(column);
    const float originY = layout.height * 0.5f * static_cast<float>(row);

    const Material* mat = sharedMaterial();
    const SDL_Color c = ToSdlColor(mat ? Multiply(color, mat->color) : color);
    // One item per atlas page (usually one).
    std::vector<const Texture*> pages;
    for (const auto& q : layout.quads) {
        if (std::find(pages.begin(), pages.end(), q.texture) == pages.end()) pages.push_back(q.texture);
    }
    for (const Texture* page : pages) {
        list.BeginItem(sortingLayerID(), sortingOrder, depth, page);
        const float tw = static_cast<float>(page->width());
        const float th = static_cast<float>(page->height());
        for (const auto& q : layout.quads) {
            if (q.texture != page) continue;
            const float x0 = (q.dst.x - originX) * unitsPerPixel;
            const float x1 = (q.dst.x + q.dst.w - originX) * unitsPerPixel;
            const float y0 = -(q.dst.y + q.dst.h - originY) * unitsPerPixel;
            const float y1 = -(q.dst.y - originY) * unitsPerPixel;
            const float u0 = q.src.x / tw, u1 = (q.src.x + q.src.w) / tw;
            const float v0 = q.src.y / th, v1 = (q.src.y + q.src.h) / th;
            const Vector3 corners[4] = {{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}};
            const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            int base = 0;
            for (int k = 0; k < 4; ++k) {
                const Vector3 w = frame.Apply(corners[k]);
                const int idx = list.AddVertex({view.Project(w, view.Depth(w)), c, uvs[k]});
                if (k == 0) base = idx;
            }
            list.AddTriangle(base, base + 1, base + 2);
            list.AddTriangle(base, base + 2, base + 3);
        }
        list.EndItem();
    }
}

}  // namespace eng
