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
    EmitTextQuads(list, view, frame, layout, c, sortingLayerID(), sortingOrder, depth,
                  -originX * unitsPerPixel, originY * unitsPerPixel, unitsPerPixel);
}

}  // namespace eng
