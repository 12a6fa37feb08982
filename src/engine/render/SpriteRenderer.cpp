/*
 * Places a sprite's quad in the world and adds it to the draw list as two triangles. Emit tests
 * depth, view and drawability in turn before it asks for a texture, since that request may decode
 * or rasterise the image.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

Bounds SpriteRenderer::bounds() const {
    if (!sprite) return Renderer::bounds();
    return WorldBoxOf(ObjectFrame::Of(transform()), sprite->bounds());
}

void SpriteRenderer::Emit(DrawList& list, const CameraView& view) {
    if (!sprite) return;
    const ObjectFrame frame = ObjectFrame::Of(transform());
    const float depth = view.Depth(frame.origin);
    if (depth < view.nearClip || depth > view.farClip) return;
    const Vector2 size = sprite->worldSize();
    const Vector2 pivot = sprite->pivot();
    // Offsets that put the pivot at local zero: with a pivot of 0.25, a sprite 4 units wide runs
    // from -1 to 3.
    const float x0 = -pivot.x * size.x;
    const float x1 = (1.0f - pivot.x) * size.x;
    const float y0 = -pivot.y * size.y;
    const float y1 = (1.0f - pivot.y) * size.y;

    const Material* mat = sharedMaterial();
    const SDL_Color c = ToSdlColor(mat ? Multiply(color, mat->color) : color);
    // Flips swap texture coordinates, not corners, so the quad stays within bounds() even when the
    // pivot is off centre.
    const float uL = flipX ? 1.0f : 0.0f;
    const float uR = 1.0f - uL;
    const float vB = flipY ? 0.0f : 1.0f;  // texture rows run down: the bottom edge is v = 1
    const float vT = 1.0f - vB;
    const Vector3 corners[4] = {{x0, y0, 0.0f}, {x1, y0, 0.0f}, {x1, y1, 0.0f}, {x0, y1, 0.0f}};
    const SDL_FPoint uvs[4] = {{uL, vB}, {uR, vB}, {uR, vT}, {uL, vT}};
    Vector3 world[4];
    for (int k = 0; k < 4; ++k)
        world[k] = frame.Apply(corners[k]);
    if (OutsideView(view, world, 4)) return;
    SDL_Vertex quad[4];
    for (int k = 0; k < 4; ++k) {
        quad[k] = {view.Project(world[k], view.Depth(world[k])), c, uvs[k]};
        // Before the texture: a sprite scaled out of all bounds is not rasterised for nothing.
        if (const char* why = DrawList::Undrawable(quad[k])) {
            list.Cull(why);
            return;
        }
    }

    // The length of frame.ey scales the sprite's height: 2 units at a scale of 1.5 and 100 pixels
    // per unit ask for 300 pixels.
    const float screenHeight = size.y * frame.ey.magnitude() * view.PixelsPerUnit(depth);
    const Texture& texture = sprite->TextureFor(screenHeight);
    list.BeginItem(sortingLayerID(), sortingOrder, depth, &texture);
    for (const SDL_Vertex& v : quad)
        list.AddVertex(v);
    // The corners go round from the lower left, so both triangles share the diagonal from 0 to 2.
    list.AddTriangle(0, 1, 2);
    list.AddTriangle(0, 2, 3);
    list.EndItem();
}

}  // namespace eng
