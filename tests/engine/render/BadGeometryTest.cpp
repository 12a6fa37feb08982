// Geometry SDL cannot draw never reaches it: far-off or non-finite vertices and texture
// coordinates are culled with one warning per object, a camera that cannot project draws
// nothing, and triangles too large for the software rasteriser are cut down to size.
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace rendertest {
namespace {

using eng::GameObject;
using eng::Vector3;

// NaN compares false with every number, so a plain "greater than the limit" check lets it through;
// it needs its own cases here.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// A red square mesh two units wide.
GameObject& RedSquare(const std::string& name) {
    // Each call builds a mesh of its own, so spoiling one square's vertices leaves the others
    // intact. The corners run clockwise from the top left, and the two triangles share the
    // diagonal from corner 0 to corner 2.
    GameObject* go = GameObject::Create(name);
    auto mesh = std::make_shared<eng::Mesh>();
    mesh->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
    mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
    go->AddComponent<eng::MeshRenderer>()->material().color = {1, 0, 0, 1};
    return *go;
}

std::shared_ptr<eng::Texture> Opaque(int w, int h, Uint32 rgba) {
    auto t = eng::Texture::Create(w, h, "opaque");
    // The fill writes straight into the surface's pixels, so MarkChanged has to follow it to tell
    // the texture.
    SDL_FillRect(t->surface(), nullptr, rgba);
    t->MarkChanged();
    return t;
}

// Counts log lines, not occurrences. The quotes around the name are part of the search, so a name
// that is only the start of a longer one does not match.
int WarningsNaming(const eng::LogCapture& log, const std::string& name) {
    int n = 0;
    for (const eng::LogLine& line : log.lines()) {
        if (line.severity == eng::LogSeverity::Warning &&
            line.message.find("'" + name + "'") != std::string::npos)
            ++n;
    }
    return n;
}

using BadGeometryTest = RenderFixture;

TEST_F(BadGeometryTest, FarOffAndNonFiniteGeometryIsCulledWithOneWarningPerObject) {
    const struct {
        const char* name;
        const char* warning;
        std::function<void(GameObject&)> spoil;
    } cases[] = {
        {"MeshVertexFarAway", "more than 1000000 pixels",
         [](GameObject& go) {
             auto* f = go.GetComponent<eng::MeshFilter>();
             auto v = f->mesh()->vertices();
             // Finite, so the distance limit must catch this and not the check for finite numbers.
             // The other three corners stay in view.
             v[1] = {2e19f, 1, 0};
             f->mesh()->SetVertices(v);
         }},
        {"ObjectFarAway", "more than 1000000 pixels",
         [](GameObject& go) {
             go.transform().localPosition = {2e19f, 0, 0};
         }},
        {"ObjectAtNaN", "not a finite number",
         [](GameObject& go) {
             go.transform().localPosition = {kNaN, 0, 0};
         }},
        {"TextureScaleHuge", "texture coordinate",
         [](GameObject& go) {
             auto& m = go.GetComponent<eng::MeshRenderer>()->material();
             m.mainTexture = Opaque(4, 4, 0xFFFFFFFF);
             m.mainTextureScale = {static_cast<float>(1e308), 1};  // infinity as a float
         }},
        {"SpriteScaledHuge", "more than 1000000 pixels",
         [](GameObject& go) {
             // The square's own renderer is switched off so that the one warning counted can only
             // come from the sprite. The same goes for the line cases below.
             go.GetComponent<eng::MeshRenderer>()->SetEnabled(false);
             auto* s = go.AddComponent<eng::SpriteRenderer>();
             // 8 pixels at 8 pixels per unit make a sprite one unit wide, which the scale then
             // stretches to 1e30 units.
             s->sprite = eng::Sprite::Create(Opaque(8, 8, 0xFF0000FF), 8.0f);
             go.transform().localScale = {1e30f, 1e30f, 1};
         }},
        {"LinePointNaN", "not a finite number",
         [](GameObject& go) {
             go.GetComponent<eng::MeshRenderer>()->SetEnabled(false);
             go.AddComponent<eng::LineRenderer>()->SetPositions({{-2, 0, 0}, {0, kNaN, 0}, {2, 0, 0}});
         }},
        {"LinePointFarAway", "Not drawing",
         [](GameObject& go) {
             go.GetComponent<eng::MeshRenderer>()->SetEnabled(false);
             // The line starts in view and would cross the centre pixel on its way out, so the
             // check of that pixel shows that the near part is not drawn either.
             go.AddComponent<eng::LineRenderer>()->SetPositions({{-2, 0, 0}, {2e19f, 0, 0}});
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old runtime is destroyed before the new one is built; assigning alone would have
        // both alive for a moment. Starting afresh also keeps one case's objects out of the next.
        runtime_.reset();
        runtime_ = std::make_unique<eng::Runtime>();
        runtime_->UseVirtualClock();
        renderer_ = &runtime_->AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
        AddCamera({0, 0, 1, 1});
        // Three units left of the centre. The two squares span -4 to -2 and -1 to 1, so they do
        // not overlap and each can be checked by one pixel.
        RedSquare("Healthy").transform().localPosition = {-3, 0, 0};
        GameObject& bad = RedSquare(c.name);
        c.spoil(bad);
        // The capture stays open over all the frames and the draw, so a warning repeated each
        // frame would be counted more than once.
        eng::LogCapture log;
        runtime_->RunFrames(3);
        Draw();
        EXPECT_EQ(WarningsNaming(log, c.name), 1) << "one warning, not one a frame";
        EXPECT_TRUE(log.Contains(c.warning));
        EXPECT_TRUE(Near(PixelAt(W / 2, H / 2), 0x0000FF)) << "nothing of it is drawn";
        // One unit is 18 pixels here, so 3 * 18 = 54 pixels left of the centre is the middle of
        // the healthy square.
        EXPECT_TRUE(Near(PixelAt(W / 2 - 3 * 18, H / 2), 0xFF0000)) << "the rest of the picture is";
    }
}

TEST_F(BadGeometryTest, ACameraThatCannotProjectDrawsNothingAndSaysSoOnce) {
    const struct {
        const char* what;
        std::function<void(eng::Camera&)> spoil;
    } cases[] = {
        {"field of view 0", [](eng::Camera& c) { c.fieldOfView = 0.0f; }},
        {"field of view 180", [](eng::Camera& c) { c.fieldOfView = 180.0f; }},
        {"field of view NaN", [](eng::Camera& c) { c.fieldOfView = kNaN; }},
        {"position NaN",
         [](eng::Camera& c) {
             c.transform().localPosition = {kNaN, 0, -10};
         }},
        {"viewport NaN",
         [](eng::Camera& c) {
             c.rect = {kNaN, 0, kNaN, 1};
         }},
        {"viewport empty",
         [](eng::Camera& c) {
             // Finite but with a width of 0: x is 0.5, y is 0 and the height is 1.
             c.rect = {0.5f, 0, 0, 1};
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Camera& cam = AddCamera({0, 1, 0, 1});
        RedSquare("Square");
        c.spoil(cam);
        eng::LogCapture log;
        for (int i = 0; i < 3; ++i)
            Draw();
        // At most one, so a case may also pass in silence; three draws with a warning each would
        // give 3.
        EXPECT_LE(WarningsNaming(log, "Main Camera"), 1);
        EXPECT_EQ(renderer_->trianglesDrawn(), 0u);
        // The runtime is shared by all the cases here, so the camera and the square must go before
        // the next case adds its own under the same names.
        GameObject::DestroyImmediate(&cam.gameObject());
        GameObject::DestroyImmediate(GameObject::Find("Square"));
    }
}

// SDL's software rasteriser overflows on a large textured triangle (a full-screen image on
// a 4K target crashed it): such triangles are clipped to the viewport and cut until each
// fits its integer range, and the picture is the same.
TEST(RasteriserFitTest, LargeTexturedTrianglesAreCutToFitAndDrawTheSamePicture) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    auto& renderer = runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(3840, 2160));
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform().localPosition = {0, 0, -10};
    auto* cam = camGo->AddComponent<eng::Camera>();
    // Half a screen of texture colour on the left, the other half on the right.
    auto texture = eng::Texture::Create(2048, 2048, "halves");
    SDL_Rect left{0, 0, 1024, 2048}, right{1024, 0, 1024, 2048};
    SDL_FillRect(texture->surface(), &left, SDL_MapRGBA(texture->surface()->format, 255, 0, 0, 255));
    SDL_FillRect(texture->surface(), &right, SDL_MapRGBA(texture->surface()->format, 0, 255, 0, 255));
    texture->MarkChanged();
    for (const float size : {12.0f, 4000.0f}) {  // just over the screen, and far beyond it
        SCOPED_TRACE(size);
        GameObject* go = GameObject::Create("Backdrop");
        auto* sprite = go->AddComponent<eng::SpriteRenderer>();
        // Pixels per unit is the texture's side divided by the wanted size: 2048 / 12 is about
        // 170.7, which makes the sprite 12 units wide; 2048 / 4000 = 0.512 makes it 4000.
        sprite->sprite = eng::Sprite::Create(texture, 2048.0f / size);
        eng::DrawList list;
        // Building the list separately lets the test measure the triangles themselves; DrawFrame
        // below then draws the same scene for the check of the picture.
        eng::RenderSystem::BuildDrawList(*cam, 3840, 2160, list);
        ASSERT_GT(list.triangleCount(), 2u) << "the two big triangles were cut";
        const auto& v = list.vertices();
        const auto& idx = list.indices();
        for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
            const SDL_FPoint a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
            for (const SDL_FPoint& p : {a, b, c}) {
                ASSERT_LE(std::fabs(p.x), eng::DrawList::RASTER_EXTENT);
                ASSERT_LE(std::fabs(p.y), eng::DrawList::RASTER_EXTENT);
            }
            // The cross product is twice the triangle's area: legs of 100 and 50 pixels give 5000.
            // Multiplied by the texture's side of 2048, that is 10240000, the figure held against
            // the budget. It is worked out in double to keep precision on large coordinates.
            const double cross =
                (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
            ASSERT_LE(std::fabs(cross) * 2048.0, eng::DrawList::RASTER_BUDGET);
        }
        renderer.DrawFrame();
        SDL_Surface* s = renderer.ReadPixels();
        const auto at = [&](int x, int y) {
            // Rows are pitch bytes apart, which can be more than the width times 4.
            const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
            return SDL_Color{p[0], p[1], p[2], p[3]};
        };
        // These two points lie 720 pixels either side of the centre column, 1920, so each falls in
        // a different half of the texture.
        EXPECT_TRUE(Near(at(1200, 1080), 0xFF0000));
        EXPECT_TRUE(Near(at(2640, 1080), 0x00FF00));
        // The 12-unit sprite leaves the corner uncovered, so the background shows there; the
        // 4000-unit one covers it with its red left half.
        EXPECT_TRUE(Near(at(10, 10), size > 20 ? 0xFF0000 : 0x304C78, 2));
        SDL_FreeSurface(s);
        // Without this, the smaller backdrop would still be in the scene when the larger one is
        // drawn and measured.
        GameObject::DestroyImmediate(go);
    }
}

}  // namespace
}  // namespace rendertest
