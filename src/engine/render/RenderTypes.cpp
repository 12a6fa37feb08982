/*
 * Fills the type registry with descriptions of the rendering enums, the Rect record and the
 * camera, mesh, sprite, line, trail and text components, pairing a text name with each enum value
 * or member pointer listed. All of it happens inside one function, in a fixed order: enums first,
 * then Rect, then the components, with a base registered ahead of the classes that name it as
 * their base. A field missing from these lists is not described here, so a new member needs its
 * own entry.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

// The work sits in the initialiser of a function-local static, so the first call runs it and later
// calls skip it. C++ makes a second thread wait while the first initialises, and if a registration
// throws, the static stays uninitialised and the next call starts again from the top.
void EnsureRenderTypes() {
    // Explicit rather than static registrars: a static library drops unreferenced objects.
    static const bool once = [] {
        // Enums are paired with their names before the components whose fields hold them: these
        // values belong to Camera's clearFlags, registered further down. A new enumerator has to
        // be added to its list by hand, since C++ cannot enumerate them here.
        RegisterEnum<CameraClearFlags>({{"Skybox", CameraClearFlags::Skybox},
                                        {"SolidColor", CameraClearFlags::SolidColor},
                                        {"Nothing", CameraClearFlags::Nothing}});
        // Shared by LineRenderer and TrailRenderer, which both have a textureMode field.
        RegisterEnum<LineTextureMode>(
            {{"Stretch", LineTextureMode::Stretch}, {"Tile", LineTextureMode::Tile}});
        RegisterEnum<TextAlignment>({{"Left", TextAlignment::Left},
                                     {"Center", TextAlignment::Center},
                                     {"Right", TextAlignment::Right}});
        RegisterEnum<TextAnchor>({{"UpperLeft", TextAnchor::UpperLeft},
                                  {"UpperCenter", TextAnchor::UpperCenter},
                                  {"UpperRight", TextAnchor::UpperRight},
                                  {"MiddleLeft", TextAnchor::MiddleLeft},
                                  {"MiddleCenter", TextAnchor::MiddleCenter},
                                  {"MiddleRight", TextAnchor::MiddleRight},
                                  {"LowerLeft", TextAnchor::LowerLeft},
                                  {"LowerCenter", TextAnchor::LowerCenter},
                                  {"LowerRight", TextAnchor::LowerRight}});

        // Rect is registered without a base, as a plain record, and before Camera, whose rect
        // field is described further down.
        TypeRegistry::Register<Rect>("Rect", [](TypeBuilder<Rect>& type) {
            type.Field("x", &Rect::x)
                .Field("y", &Rect::y)
                .Field("width", &Rect::width)
                .Field("height", &Rect::height);
        });
        TypeRegistry::Register<Camera, Behaviour>("Camera", [](TypeBuilder<Camera>& type) {
            type.Field("fieldOfView", &Camera::fieldOfView)
                .Field("nearClipPlane", &Camera::nearClipPlane)
                .Field("farClipPlane", &Camera::farClipPlane)
                .Field("rect", &Camera::rect)
                .Field("clearFlags", &Camera::clearFlags)
                .Field("backgroundColor", &Camera::backgroundColor)
                .Field("skybox", &Camera::skybox)
                .Field("depth", &Camera::depth)
                .Field("cullingMask", &Camera::cullingMask);
        });
        // The registered name differs from the member: "mesh" refers to sharedMesh. MeshFilter
        // also names Component as its base, not Behaviour as Camera and Renderer do.
        TypeRegistry::Register<MeshFilter, Component>(
            "MeshFilter", [](TypeBuilder<MeshFilter>& type) { type.Field("mesh", &MeshFilter::sharedMesh); });
        // Holds the fields common to the drawable components, so those below name Renderer as
        // their base and list only their own. Two names differ from the members behind them:
        // "sortingLayerName" is sortingLayer and "materials" is sharedMaterials.
        TypeRegistry::Register<Renderer, Behaviour>("Renderer", [](TypeBuilder<Renderer>& type) {
            type.Field("sortingLayerName", &Renderer::sortingLayer)
                .Field("sortingOrder", &Renderer::sortingOrder)
                .Field("materials", &Renderer::sharedMaterials);
        });
        // Passes nullptr in place of a field function because it has no fields of its own to
        // describe; sorting and materials are described on Renderer.
        TypeRegistry::Register<MeshRenderer, Renderer>("MeshRenderer", nullptr);
        TypeRegistry::Register<SpriteRenderer, Renderer>("SpriteRenderer",
                                                         [](TypeBuilder<SpriteRenderer>& type) {
                                                             type.Field("sprite", &SpriteRenderer::sprite)
                                                                 .Field("color", &SpriteRenderer::color)
                                                                 .Field("flipX", &SpriteRenderer::flipX)
                                                                 .Field("flipY", &SpriteRenderer::flipY);
                                                         });
        TypeRegistry::Register<LineRenderer, Renderer>("LineRenderer", [](TypeBuilder<LineRenderer>& type) {
            type.Field("positions", &LineRenderer::positions)
                .Field("useWorldSpace", &LineRenderer::useWorldSpace)
                .Field("loop", &LineRenderer::loop)
                .Field("startWidth", &LineRenderer::startWidth)
                .Field("endWidth", &LineRenderer::endWidth)
                .Field("widthMultiplier", &LineRenderer::widthMultiplier)
                .Field("startColor", &LineRenderer::startColor)
                .Field("endColor", &LineRenderer::endColor)
                .Field("textureMode", &LineRenderer::textureMode);
        });
        TypeRegistry::Register<TrailRenderer, Renderer>(
            "TrailRenderer", [](TypeBuilder<TrailRenderer>& type) {
                // The range follows "time" directly in the chain; the distance and width fields
                // after it are given none.
                type.Field("time", &TrailRenderer::time)
                    .Range(NON_NEGATIVE_RANGE)  // seconds
                    .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
                    .Field("startWidth", &TrailRenderer::startWidth)
                    .Field("endWidth", &TrailRenderer::endWidth)
                    .Field("startColor", &TrailRenderer::startColor)
                    .Field("endColor", &TrailRenderer::endColor)
                    .Field("emitting", &TrailRenderer::emitting)
                    .Field("textureMode", &TrailRenderer::textureMode);
            });
        TypeRegistry::Register<TextMesh, Renderer>("TextMesh", [](TypeBuilder<TextMesh>& type) {
            type.Field("text", &TextMesh::text)
                .Field("font", &TextMesh::font)
                .Field("fontSize", &TextMesh::fontSize)
                .Field("characterSize", &TextMesh::characterSize)
                .Field("lineSpacing", &TextMesh::lineSpacing)
                .Field("anchor", &TextMesh::anchor)
                .Field("alignment", &TextMesh::alignment)
                .Field("color", &TextMesh::color);
        });
        // The value carries no information; the lambda returns it only so that the static has
        // something to be initialised with.
        return true;
    }();
    (void)once;
}

}  // namespace eng
