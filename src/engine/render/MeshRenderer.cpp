/*
 * Projects an object's mesh through a camera and adds the triangles facing it to the draw list as
 * one sorted item. Emit tests the mesh's box against the view, then projects and checks all
 * vertices before it opens the item, so an early return leaves nothing half added. Triangles then
 * go out either with shared vertices, when the texture coordinates fit one repeat of the texture,
 * or one by one through the tiling path. Colours are read from the shared material but written to
 * this renderer's own.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {

Bounds MeshRenderer::bounds() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || mesh->vertices().empty()) return Renderer::bounds();
    // Made from the mesh's stored local box, so the cost does not grow with the vertex count.
    return WorldBoxOf(ObjectFrame::Of(transform()), mesh->bounds());
}

void MeshRenderer::Emit(DrawList& list, const CameraView& view) {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    const Mesh* mesh = filter ? filter->mesh() : nullptr;
    if (!mesh || mesh->triangles().empty()) return;
    const Material* mat = sharedMaterial();
    const Color tint = mat ? mat->color : Color::white();
    const Vector2 scale = mat ? mat->mainTextureScale : Vector2::one();
    const Vector2 offset = mat ? mat->mainTextureOffset : Vector2::zero();
    const Texture* texture = mat ? mat->mainTexture.get() : nullptr;

    const ObjectFrame frame = ObjectFrame::Of(transform());
    Vector3 corners[8];
    WorldCornersOf(frame, mesh->bounds(), corners);
    // Eight corners decide whether the mesh can be seen at all, before any vertex is projected.
    if (OutsideView(view, corners, 8)) return;
    // The whole item is sorted by the depth of the object's origin, not by that of its vertices.
    const float itemDepth = view.Depth(frame.origin);
    const auto& vertices = mesh->vertices();
    const auto& uv = mesh->uv();
    const auto& colors = mesh->colors();

    // Kept between calls to reuse its memory. Each entry up to the vertex count is written before
    // it is read, so old contents do not matter.
    thread_local std::vector<SDL_Vertex> projected;
    projected.resize(vertices.size());
    float uMin = 0.0f, uMax = 0.0f, vMin = 0.0f, vMax = 0.0f;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Vector3 world = frame.Apply(vertices[i]);
        const float depth = view.Depth(world);
        if (depth < view.nearClip || depth > view.farClip) return;  // crosses the clip planes: not drawn
        SDL_Vertex& out = projected[i];
        out.position = view.Project(world, depth);
        out.color = ToSdlColor(colors.empty() ? tint : Multiply(tint, colors[i]));
        const Vector2 t = uv.empty() ? Vector2::zero() : uv[i];
        // SDL's texture rows run downwards; v runs up the picture.
        const float u = t.x * scale.x + offset.x;
        // With a scale of 3 and an offset of 0.5, t = 1 becomes 3.5. The ranges below use the
        // flipped 1 - v, as that is what the vertex holds.
        const float v = t.y * scale.y + offset.y;
        out.tex_coord = {u, 1.0f - v};
        // Checked here as well as by the list: triangles facing away, or cut into tiles,
        // never hand this vertex to it.
        if (const char* why = DrawList::Undrawable(out)) {
            list.Cull(why);
            return;
        }
        // The first vertex sets the range; starting from 0 would make coordinates between 2 and 3
        // look like three repeats.
        if (i == 0) {
            uMin = uMax = u;
            vMin = vMax = 1.0f - v;
        } else {
            uMin = std::min(uMin, u);
            uMax = std::max(uMax, u);
            vMin = std::min(vMin, 1.0f - v);
            vMax = std::max(vMax, 1.0f - v);
        }
    }

    list.BeginItem(sortingLayerID(), sortingOrder, itemDepth, texture);
    const bool mirrored = frame.mirrored();
    // World points (0,0), (0,1), (1,0) become (0,0), (0,-1), (1,0) with y down, and cross is 1, so
    // the triangle faces the camera. A mirrored frame reverses the winding and with it the test. A
    // triangle of zero area fails both ways.
    const auto faces = [&](const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
        // Clockwise in the world (y up) is counter-clockwise in target pixels (y down).
        const float cross = (b.position.x - a.position.x) * (c.position.y - a.position.y) -
                            (b.position.y - a.position.y) * (c.position.x - a.position.x);
        return mirrored ? cross < 0.0f : cross > 0.0f;
    };
    const auto& tris = mesh->triangles();
    const float cellU = std::floor(uMin);
    const float cellV = std::floor(vMin);
    // Coordinates from 2.0 to 3.0 fit cell 2 and are moved to 0 to 1, while 0.2 to 1.4 crosses a
    // border and must be cut. Without a texture there is nothing to repeat.
    const bool oneCell = !texture || (uMax <= cellU + 1.0f && vMax <= cellV + 1.0f);
    if (oneCell) {
        for (SDL_Vertex& v : projected) {
            // The clamp takes off rounding errors left by the subtraction, which could otherwise
            // step just outside the texture.
            v.tex_coord = texture ? SDL_FPoint{std::clamp(v.tex_coord.x - cellU, 0.0f, 1.0f),
                                               std::clamp(v.tex_coord.y - cellV, 0.0f, 1.0f)}
                                  : SDL_FPoint{0.0f, 0.0f};
            // All vertices are added in mesh order, including those of hidden triangles, so the
            // mesh's own indices can be used unchanged.
            list.AddVertex(v);
        }
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            if (faces(projected[tris[t]], projected[tris[t + 1]], projected[tris[t + 2]]))
                list.AddTriangle(tris[t], tris[t + 1], tris[t + 2]);
        }
    } else {
        // Shared vertices do not work here, since a vertex may need different coordinates in each
        // tile; whole corners are passed instead.
        for (std::size_t t = 0; t + 2 < tris.size(); t += 3) {
            const SDL_Vertex& a = projected[tris[t]];
            const SDL_Vertex& b = projected[tris[t + 1]];
            const SDL_Vertex& c = projected[tris[t + 2]];
            if (faces(a, b, c)) list.AddTiledTriangle(a, b, c);
        }
    }
    list.EndItem();
}

Color MeshRenderer::GetColor() const {
    const Material* m = sharedMaterial();
    return m ? m->color : Color::white();
}

void MeshRenderer::SetColor(const Color& c) {
    // material() gives this object its own instance, so other objects sharing the material keep
    // their colour.
    material().color = c;
}

}  // namespace eng
