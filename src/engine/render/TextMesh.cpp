/*
 * Lays out a text in pixels at a glyph size close to its height on screen, then scales it back to
 * world units for EmitTextQuads. The glyph size affects sharpness, while the line height in the
 * world comes from fontSize and characterSize alone.
 */
#include "engine/render/TextMesh.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextQuads.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

void TextMesh::Emit(DrawList& list, const CameraView& view) {
    if (text.empty() || fontSize <= 0 || !(characterSize > 0.0f)) return;
    const ObjectFrame frame = ObjectFrame::Of(transform());
    const float depth = view.Depth(frame.origin);
    if (depth < view.nearClip || depth > view.farClip) return;

    const float worldLine = static_cast<float>(fontSize) * characterSize / 10.0f;
    const float screenLine = worldLine * frame.ey.magnitude() * view.PixelsPerUnit(depth);
    // Uses the same size steps as SVG sprites, so a text that grows a little can keep its glyph
    // size from one frame to the next.
    const int rasterSize = std::min(Sprite::RasterHeightFor(screenLine), Font::MAX_PIXEL_SIZE);
    TextLayout layout;
    try {
        layout = LayoutText(text, font, rasterSize, lineSpacing, alignment);
    } catch (const std::exception& e) {
        // The same failure would come back on each Emit, so it is logged only when its message
        // differs from the last one.
        if (fontError_ != e.what()) {
            fontError_ = e.what();
            Log::Error("TextMesh on " + gameObject().name + ": " + fontError_);
        }
        return;
    }
    // A line of 2 units laid out at 80 pixels makes each pixel 0.025 units.
    const float unitsPerPixel = worldLine / static_cast<float>(rasterSize);

    // Layout x runs from 0 (left-aligned), from -w/2 (centred) or from -w (right-aligned).
    const float alignShift = alignment == TextAlignment::Left     ? 0.0f
                             : alignment == TextAlignment::Center ? 0.5f * layout.width
                                                                  : layout.width;
    // This needs the anchor values to run row by row from the top left: value 5 is column 2 of row
    // 1, the middle of the right edge.
    const int column = static_cast<int>(anchor) % 3;
    const int row = static_cast<int>(anchor) / 3;
    const float boxLeft = -alignShift;
    // For a centred layout 80 pixels wide the box starts at -40, so the three columns give -40, 0
    // and 40.
    const float originX = boxLeft + layout.width * 0.5f * static_cast<float>(column);
    const float originY = layout.height * 0.5f * static_cast<float>(row);

    // The glyphs' box in the object's frame, for culling before any glyph is projected.
    if (!layout.quads.empty()) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (const auto& q : layout.quads) {
            x0 = std::min(x0, q.dst.x);
            x1 = std::max(x1, q.dst.x + q.dst.w);
            y0 = std::min(y0, q.dst.y);
            y1 = std::max(y1, q.dst.y + q.dst.h);
        }
        const float left = (x0 - originX) * unitsPerPixel;
        const float right = (x1 - originX) * unitsPerPixel;
        // Layout y runs down and the object's y runs up, so the largest y gives the bottom edge.
        const float bottom = (originY - y1) * unitsPerPixel;
        const float top = (originY - y0) * unitsPerPixel;
        const Bounds box = Bounds::FromMinMax({std::min(left, right), std::min(bottom, top), 0.0f},
                                              {std::max(left, right), std::max(bottom, top), 0.0f});
        Vector3 corners[8];
        WorldCornersOf(frame, box, corners);
        if (OutsideView(view, corners, 8)) return;
    }

    const Material* mat = sharedMaterial();
    const SDL_Color c = ToSdlColor(mat ? Multiply(color, mat->color) : color);
    // The two offsets move the anchor point of the layout onto the object's origin, matching the
    // box tested above.
    EmitTextQuads(list, view, frame, layout, c, sortingLayerID(), sortingOrder, depth,
                  -originX * unitsPerPixel, originY * unitsPerPixel, unitsPerPixel);
}

}  // namespace eng
