/*
 * Turns a finished text layout into textured quads in the draw list. It first collects the
 * distinct atlas pages the glyphs use, then walks all the glyphs again for each page, so that each
 * draw item has a single texture. Corners are built in the object's local plane, carried to the
 * world by the frame, then projected by the view. A layout without quads adds no item.
 */
#include "engine/render/TextQuads.h"

#include <algorithm>
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

void EmitTextQuads(DrawList& list, const CameraView& view, const ObjectFrame& frame, const TextLayout& layout,
                   SDL_Color color, int layer, int order, float depth, float originX, float originY,
                   float unitsPerPixel) {
    std::vector<const Texture*> pages;
    for (const auto& q : layout.quads) {
        if (std::find(pages.begin(), pages.end(), q.texture) == pages.end()) pages.push_back(q.texture);
    }
    for (const Texture* page : pages) {
        list.BeginItem(layer, order, depth, page);
        const float tw = static_cast<float>(page->width());
        const float th = static_cast<float>(page->height());
        for (const auto& q : layout.quads) {
            if (q.texture != page) continue;
            const float x0 = originX + q.dst.x * unitsPerPixel;
            const float x1 = originX + (q.dst.x + q.dst.w) * unitsPerPixel;
            // Layout y points down and local y up, so y0 is the glyph's bottom edge: with originY
            // 1, 0.1 units per pixel, dst.y 2 and dst.h 5, y0 is 0.3 and y1 is 0.8. That is why
            // the uvs below pair y0 with v1, the lower edge in the atlas.
            const float y0 = originY - (q.dst.y + q.dst.h) * unitsPerPixel;
            const float y1 = originY - q.dst.y * unitsPerPixel;
            const float u0 = q.src.x / tw, u1 = (q.src.x + q.src.w) / tw;
            const float v0 = q.src.y / th, v1 = (q.src.y + q.src.h) / th;
            const Vector3 corners[4] = {{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}};
            const SDL_FPoint uvs[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
            int base = 0;
            for (int k = 0; k < 4; ++k) {
                const Vector3 w = frame.Apply(corners[k]);
                const int idx = list.AddVertex({view.Project(w, view.Depth(w)), color, uvs[k]});
                if (k == 0) base = idx;
            }
            list.AddTriangle(base, base + 1, base + 2);
            list.AddTriangle(base, base + 2, base + 3);
        }
        list.EndItem();
    }
}

}  // namespace eng
