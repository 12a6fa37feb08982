/*
 * Draws small scenes through the render fixture and checks what reaches the picture by sampling
 * pixels at known world points against the camera's blue background. The picture tests place a
 * camera and objects, call Draw() and then read colours back. Tests of line geometry, raster
 * sizes, bounds and sprite lookup look at draw lists or returned values instead. Trails and tweens
 * need time to pass, so their tests run the runtime's frames.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteCollection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/tween/Tweens.h"

namespace rendertest {
namespace {

using eng::GameObject;
using eng::Vector3;

class RenderersTest : public RenderFixture {
  protected:
    // A unit square about the origin, its corners in the given winding.
    eng::MeshRenderer& AddSquare(bool clockwise, eng::Color color, Vector3 at = {}) {
        GameObject* go = GameObject::Create("Square");
        go->transform().localPosition = at;
        auto mesh = std::make_shared<eng::Mesh>();
        mesh->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}});
        // The corners run top left, top right, bottom right, bottom left, so 0, 1, 2 turns
        // clockwise seen with y up. Swapping the last two indices of each triangle turns it the
        // other way.
        mesh->SetTriangles(clockwise ? std::vector<int>{0, 1, 2, 0, 2, 3}
                                     : std::vector<int>{0, 2, 1, 0, 3, 2});
        go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
        auto* r = go->AddComponent<eng::MeshRenderer>();
        // material() gives this renderer an instance of its own, so colouring one square leaves
        // the others alone; the clone test relies on that instance.
        r->material().color = color;
        return *r;
    }
    // 18 pixels a unit, the origin at pixel (160, 90).
    SDL_Color PixelAtWorld(float x, float y) {
        // Pixel rows grow downwards, hence the minus on y. The casts drop the fraction: (2.5, 0.5)
        // gives column 205 and row 81, and x -0.75 gives 146.5, so column 146.
        return PixelAt(static_cast<int>(160.0f + x * 18.0f), static_cast<int>(90.0f - y * 18.0f));
    }
};

TEST_F(RenderersTest, ClockwiseTrianglesFaceTheCameraAndAMirroredObjectKeepsItsFaces) {
    AddCamera();
    AddSquare(true, {1, 0, 0}, {-4, 0, 0});
    AddSquare(false, {0, 1, 0}, {0, 0, 0});
    // A negative scale turns the winding over; the mesh still shows its front.
    eng::MeshRenderer& mirrored = AddSquare(true, {1, 1, 0}, {4, 0, 0});
    mirrored.transform().localScale = {-1, 1, 1};
    // Flipped in y, this back-facing mesh looks clockwise on the screen, yet must stay hidden: the
    // mesh's own winding decides, with the sign of the scale allowed for.
    eng::MeshRenderer& mirroredBack = AddSquare(false, {1, 1, 1}, {0, 3, 0});
    mirroredBack.transform().localScale = {1, -1, 1};
    Draw();
    EXPECT_TRUE(Near(PixelAtWorld(-4, 0), 0xFF0000));
    EXPECT_TRUE(Near(PixelAtWorld(0, 0), 0x0000FF)) << "counter-clockwise faces away: background shows";
    EXPECT_TRUE(Near(PixelAtWorld(4, 0), 0xFFFF00));
    EXPECT_TRUE(Near(PixelAtWorld(0, 3), 0x0000FF));
}

TEST_F(RenderersTest, LaterSortingLayersAndOrdersDrawOnTopWhateverTheCreationOrder) {
    AddCamera();
    // Both squares fill the same place at the same depth, so only sorting decides which shows. The
    // red one is made first and would be covered if creation order or sortingOrder counted before
    // the layer.
    eng::MeshRenderer& top = AddSquare(true, {1, 0, 0});
    top.SetSortingLayerName("Foreground");
    eng::MeshRenderer& under = AddSquare(true, {0, 1, 0});
    under.sortingOrder = 100;  // a high order does not lift it out of its layer
    AddSquare(true, {1, 1, 1}, {3, 0, 0});
    AddSquare(true, {0, 0, 0}, {3.5f, 0, 5});  // deeper, made later: still drawn first
    Draw();
    EXPECT_TRUE(Near(PixelAtWorld(0, 0), 0xFF0000));
    EXPECT_TRUE(Near(PixelAtWorld(2.5f, 0), 0xFFFFFF)) << "the nearer square covers the deeper one";
    EXPECT_THROW(top.SetSortingLayerName("Nope"), std::invalid_argument);
}

TEST_F(RenderersTest, MaterialColourTintsTheTextureAndTheTextureRepeatsWithItsScale) {
    AddCamera();
    // A 16 x 1 texture: left half red, right half white.
    auto tex = eng::Texture::Create(16, 1, "halves");
    auto* px = static_cast<Uint32*>(tex->surface()->pixels);
    for (int x = 0; x < 16; ++x)
        px[x] = SDL_MapRGBA(tex->surface()->format, 255, x < 8 ? 0 : 255, x < 8 ? 0 : 255, 255);
    eng::MeshRenderer& r = AddSquare(true, {1, 1, 1});
    auto& mesh = *r.GetComponent<eng::MeshFilter>()->mesh();
    // Texture u runs from 0 at x -1 to 1 at x 1, so with a scale of 2 the sampled u is x + 1: at
    // -0.75 it is 0.25, in the red half, and at 0.75 it is 1.75, which wraps to 0.75, in the white
    // half.
    mesh.SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}});
    r.material().mainTexture = tex;
    r.material().color = {1, 1, 0};          // white becomes yellow, red stays red
    r.material().mainTextureScale = {2, 1};  // two repeats across: red, white, red, white
    Draw();
    EXPECT_TRUE(Near(PixelAtWorld(-0.75f, 0), 0xFF0000, 8));
    EXPECT_TRUE(Near(PixelAtWorld(-0.25f, 0), 0xFFFF00, 8));
    EXPECT_TRUE(Near(PixelAtWorld(0.25f, 0), 0xFF0000, 8));
    EXPECT_TRUE(Near(PixelAtWorld(0.75f, 0), 0xFFFF00, 8));
}

TEST_F(RenderersTest, OwnMaterialInstancesAreCopiedForClonesAndSharedMaterialsStayShared) {
    auto shared = std::make_shared<eng::Material>("Shared");
    GameObject* a = GameObject::Create("A");
    auto* ra = a->AddComponent<eng::SpriteRenderer>();
    ra->SetSharedMaterial(shared);
    eng::MeshRenderer& b = AddSquare(true, {1, 0, 0});

    // Cloned before material() is first called on ra: after that call ra holds an instance of its
    // own, and the clone could not be expected to point at the shared material.
    auto* ca = eng::Instantiate(*ra);
    EXPECT_EQ(ca->sharedMaterial(), shared.get()) << "a shared material stays shared";
    ra->material().color = {0, 1, 0};
    EXPECT_EQ(shared->color, eng::Color::white()) << "material() copies before changing";

    // b got its own instance inside AddSquare, so here the clone must receive a copy: a different
    // pointer with the same red.
    auto* cb = eng::Instantiate(b);
    ASSERT_NE(cb->sharedMaterial(), nullptr);
    EXPECT_NE(cb->sharedMaterial(), b.sharedMaterial()) << "the clone gets its own copy of the instance";
    EXPECT_EQ(cb->sharedMaterial()->color, (eng::Color{1, 0, 0}));
    EXPECT_NE(cb->GetComponent<eng::MeshFilter>()->mesh(), b.GetComponent<eng::MeshFilter>()->mesh())
        << "and its own mesh";
}

TEST_F(RenderersTest, ColourTweensTintSpritesAndTheMeshsOwnMaterialOnly) {
    auto shared = std::make_shared<eng::Material>("Shared");
    GameObject* parent = GameObject::Create("Parent");
    auto* sprite = parent->AddComponent<eng::SpriteRenderer>();
    GameObject* child = GameObject::Create("Child");
    child->transform().SetParent(&parent->transform(), false);
    auto* mesh = child->AddComponent<eng::MeshRenderer>();
    mesh->SetSharedMaterial(shared);

    eng::TweenArgs args;
    args.time = 0.5f;
    eng::Tweens::ColorTo(*parent, {1, 0, 0, 1}, args);
    // Forty frames of 1/60 s are about 0.67 s, past the tween's 0.5 s, so the colours can be
    // compared with the target itself and not a value on the way.
    runtime_->RunFrames(40);

    EXPECT_EQ(sprite->color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->GetColor(), (eng::Color{1, 0, 0, 1})) << "children are tinted too";
    EXPECT_EQ(shared->color, eng::Color::white()) << "a material other objects share is never tinted";
}

TEST_F(RenderersTest, OneDrawingShownAtManySizesInOneFrameDrawsThemAll) {
    // More sizes than a sprite keeps rasters of: rasters dropped while the frame's draw
    // list is built must outlive that frame (a block gallery shows one digit at many sizes).
    AddCamera();
    auto ball = eng::Sprite::Load("sprites/demo/ball.svg");
    for (int i = 0; i < 7; ++i) {
        auto* r = GameObject::Create("Ball")->AddComponent<eng::SpriteRenderer>();
        r->sprite = ball;
        r->transform().localPosition = {-7.0f + 2.2f * static_cast<float>(i), 0, 0};
        r->transform().localScale = {0.3f + 0.25f * static_cast<float>(i),
                                     0.3f + 0.25f * static_cast<float>(i), 1};
    }
    Draw();
    Draw();
    EXPECT_FALSE(Near(PixelAtWorld(-7.0f + 2.2f * 6.0f, 0.0f), 0x0000FF)) << "the largest ball is drawn";
}

TEST_F(RenderersTest, SpritesSizeByPixelsPerUnitPivotAndFlip) {
    AddCamera();
    // 4 x 2 pixels at 2 pixels a unit: 2 x 1 units, left half red, right half green.
    auto tex = eng::Texture::Create(4, 2, "flag");
    auto* px = static_cast<Uint32*>(tex->surface()->pixels);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 4; ++x)
            px[y * 4 + x] = SDL_MapRGBA(tex->surface()->format, x < 2 ? 255 : 0, x < 2 ? 0 : 255, 0, 255);
    }
    auto sprite = eng::Sprite::Create(tex, 2.0f, {0.0f, 0.0f});
    EXPECT_EQ(sprite->worldSize(), (eng::Vector2{2, 1}));
    auto* plain = GameObject::Create("Plain")->AddComponent<eng::SpriteRenderer>();
    plain->sprite = sprite;
    plain->transform().localPosition = {-4, 0, 0};  // pivot at the lower left: spans x -4..-2, y 0..1
    auto* flipped = GameObject::Create("Flipped")->AddComponent<eng::SpriteRenderer>();
    flipped->sprite = sprite;
    // Flipping mirrors the picture inside its own box and not about the pivot: the sprite still
    // spans x 2 to 4, with green now on the left, at 2.5, and red on the right, at 3.5.
    flipped->flipX = true;
    flipped->color = {1, 1, 1, 1};
    flipped->transform().localPosition = {2, 0, 0};
    Draw();
    EXPECT_TRUE(Near(PixelAtWorld(-3.5f, 0.5f), 0xFF0000, 8));
    EXPECT_TRUE(Near(PixelAtWorld(-2.5f, 0.5f), 0x00FF00, 8));
    EXPECT_TRUE(Near(PixelAtWorld(-3.5f, -0.5f), 0x0000FF)) << "nothing below the pivot";
    EXPECT_TRUE(Near(PixelAtWorld(2.5f, 0.5f), 0x00FF00, 8));
    EXPECT_TRUE(Near(PixelAtWorld(3.5f, 0.5f), 0xFF0000, 8));
}

TEST(SpriteRasterTest, SvgSpritesRasteriseInStepsOfAtMostAnEighthAndNeverBeyondTheCap) {
    struct Case {
        float screen;
        int raster;
    };
    // Heights round up to a step that grows with the size: 17 becomes 18, 100 becomes 104 and 1000
    // becomes 1024. A size of 0.2 is lifted to 16, and 5000 is held at 2048.
    const Case cases[] = {{0.2f, 16},    {16.0f, 16},     {17.0f, 18},
                          {100.0f, 104}, {1000.0f, 1024}, {5000.0f, 2048}};
    for (const auto& c : cases) {
        EXPECT_EQ(eng::Sprite::RasterHeightFor(c.screen), c.raster) << c.screen;
        // Only sizes between the floor and the cap are held to the eighth: for 100 the limit is
        // 113.5, above 104, whereas 0.2 would allow just 1.225 and its raster of 16 would fail.
        if (c.screen >= 16.0f && c.screen <= 2048.0f) {
            EXPECT_LE(c.raster, c.screen * 1.125f + 1.0f);
        }
    }
}

TEST_F(RenderersTest, ALineRepeatsItsTextureAsOneQuadPerRepeatWithCoordinatesInsideZeroToOne) {
    eng::Camera& cam = AddCamera();
    auto* line = GameObject::Create("Line")->AddComponent<eng::LineRenderer>();
    line->SetPositions({{-4, 0, 0}, {0.5f, 0, 0}, {4, 2, 0}});
    auto mat = std::make_shared<eng::Material>("Dash");
    mat->mainTexture = eng::Texture::Create(8, 4, "dash");
    // Until textureMode is changed below, the scale spreads five repeats over the whole length of
    // 8.53 units, about 1.71 each. The joint at 4.5 falls inside the third repeat and splits it,
    // giving six quads of two triangles.
    mat->mainTextureScale = {5, 1};
    line->SetSharedMaterial(mat);
    eng::DrawList list;
    eng::RenderSystem::BuildDrawList(cam, W, H, list);
    // Five repeats over two segments: the joint adds one more piece.
    EXPECT_EQ(list.triangleCount(), 2u * 6u);
    for (const SDL_Vertex& v : list.vertices()) {
        EXPECT_GE(v.tex_coord.x, 0.0f);
        EXPECT_LE(v.tex_coord.x, 1.0f);
    }
    ASSERT_EQ(list.batches().size(), 1u);

    line->textureMode = eng::LineTextureMode::Tile;  // five a unit over 4.5 + 4.03 units: 43 pieces
    // The same list is filled again and the count is of the new build alone, so building must drop
    // what the list held. 8.53 units at five a unit are 42.66 repeats, hence 43 pieces, and the
    // joint at 22.5 repeats splits one more.
    eng::RenderSystem::BuildDrawList(cam, W, H, list);
    EXPECT_EQ(list.triangleCount(), 2u * (43u + 1u));
    EXPECT_THROW(line->SetPosition(3, {}), std::out_of_range);
}

TEST_F(RenderersTest, ALineGoesFromItsStartToItsEndWidthAndColour) {
    AddCamera();
    auto* line = GameObject::Create("Line")->AddComponent<eng::LineRenderer>();
    line->SetPositions({{-6, 0, 0}, {6, 0, 0}});
    line->startWidth = 2.0f;
    line->endWidth = 0.2f;
    line->SetColors({1, 0, 0}, {0, 1, 0});
    Draw();
    // At x -5.5 the line is 1/24 of the way along: its width is about 1.93, so y 0.8 lies inside
    // the half-width of 0.96, and the colour is still almost pure red. The tolerance of 24 takes
    // in that small blend.
    EXPECT_TRUE(Near(PixelAtWorld(-5.5f, 0.8f), 0xF00F00, 24)) << "wide and red at the start";
    EXPECT_TRUE(Near(PixelAtWorld(5.5f, 0.8f), 0x0000FF)) << "thin at the end";
    EXPECT_TRUE(Near(PixelAtWorld(5.8f, 0.0f), 0x0FF000, 24)) << "green at the end";
}

TEST_F(RenderersTest, ATrailDropsPointsAsItsObjectMovesForgetsOldOnesAndClears) {
    AddCamera();
    GameObject* go = GameObject::Create("Spark");
    auto* trail = go->AddComponent<eng::TrailRenderer>();
    trail->time = 0.25f;
    trail->minVertexDistance = 0.1f;
    runtime_->RunFrame();  // Start
    for (int i = 0; i < 10; ++i) {
        // Each move of 0.5 is well above the minimum distance of 0.1, so the loop leaves points at
        // ten places from x 0 to 4.5.
        go->transform().localPosition = {i * 0.5f, 0, 0};
        runtime_->RunFrame();
    }
    // 10 frames of 1/60 s: all within 0.25 s except the first few.
    EXPECT_GE(trail->positionCount(), 10u);
    EXPECT_EQ(trail->GetPosition(trail->positionCount() - 1), (Vector3{4.5f, 0, 0}));
    go->transform().localPosition = {4.52f, 0, 0};  // closer than minVertexDistance
    // After the next frame twelve have run, or 0.2 s, still under the trail's 0.25 s, so an
    // unchanged count means that no point was added and none expired.
    const std::size_t before = trail->positionCount();
    runtime_->RunFrame();
    EXPECT_EQ(trail->positionCount(), before);
    runtime_->RunFrames(30);  // half a second standing still: every point has aged out
    EXPECT_LE(trail->positionCount(), 1u);
    // Moving away first gives Clear() a point to remove; without it the count could already be 0.
    go->transform().localPosition = {0, 3, 0};
    runtime_->RunFrame();
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0u);
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

TEST(SpriteCollectionTest, LooksSpritesUpByFileNameAndNamesTheFolderForAnUnknownOne) {
    TempAssets assets;
    // Both caches are shared by the whole program, so they are emptied first to make the load
    // below start afresh.
    eng::SpriteCollection::ClearCache();
    eng::Sprite::ClearCache();
    const auto demo = eng::SpriteCollection::Load("sprites/demo");
    EXPECT_EQ(demo->names(), (std::vector<std::string>{"ball", "dash", "ice", "pine", "spark"}));
    ASSERT_NE(demo->Get("pine"), nullptr);
    EXPECT_EQ(demo->Get("pine")->pixelSize(), (eng::Vector2{80, 120}));
    EXPECT_EQ(eng::SpriteCollection::Load("sprites/demo"), demo) << "loaded once";
    EXPECT_EQ(demo->TryGet("hat"), nullptr);
    try {
        demo->Get("hat");
        ADD_FAILURE() << "found";
    } catch (const std::invalid_argument& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("'hat' in sprites/demo"), std::string::npos) << what;
        EXPECT_NE(what.find("ball, dash"), std::string::npos) << what;
    }
    EXPECT_THROW(eng::SpriteCollection::Load("sprites/none"), eng::AssetNotFoundError);
    // The path resolves to a folder that exists, so it is the '..' itself that is refused, not a
    // missing target.
    EXPECT_THROW(eng::SpriteCollection::Load("sprites/../sprites/demo"), eng::AssetNotFoundError)
        << "level data cannot reach outside the asset folder";
    eng::SpriteCollection::ClearCache();
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

class BoundsTest : public RenderFixture {};

TEST_F(BoundsTest, RenderersReportTheWorldBoxOfWhatTheyDraw) {
    // The pivot is the middle of the left edge, so the box reaches from x 0 to 4 and y -1 to 1:
    // centre (2, 0), half-sizes (2, 1).
    auto sprite = eng::Sprite::Create(eng::Texture::Create(40, 20, "t"), 10.0f, {0.0f, 0.5f});  // 4 x 2 units
    EXPECT_EQ(sprite->bounds().center, (Vector3{2, 0, 0}));
    EXPECT_EQ(sprite->bounds().extents, (Vector3{2, 1, 0}));
    auto* sr = GameObject::Create("S")->AddComponent<eng::SpriteRenderer>();
    sr->sprite = sprite;
    sr->transform().localPosition = {1, 1, 0};
    // A quarter turn carries the centre's offset (2, 0) to (0, 2); added to the position (1, 1)
    // that is (1, 3), and the half-sizes swap to (1, 2). The checks allow 1e-5 for rounding in the
    // turn.
    sr->transform().localRotation = 90.0f;  // the box turns upright about the pivot
    const eng::Bounds b = sr->bounds();
    EXPECT_NEAR(b.center.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.center.y, 3.0f, 1e-5f);
    EXPECT_NEAR(b.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 2.0f, 1e-5f);

    auto* line = GameObject::Create("L")->AddComponent<eng::LineRenderer>();
    line->SetPositions({{0, 0, 0}, {4, 2, 0}});
    line->startWidth = line->endWidth = 1.0f;
    // The points alone give half-sizes (2, 1); half the width, 0.5, is added on both axes although
    // the line is slanted, which makes (2.5, 1.5).
    EXPECT_EQ(line->bounds().center, (Vector3{2, 1, 0}));
    EXPECT_EQ(line->bounds().extents, (Vector3{2.5f, 1.5f, 0}));
    EXPECT_EQ(GameObject::Create("E")->AddComponent<eng::SpriteRenderer>()->bounds().extents,
              Vector3::zero());
}

}  // namespace
}  // namespace rendertest

namespace rendertest {
namespace {

class TilingTest : public RenderFixture {};

TEST_F(TilingTest, ARepeatedTextureLeavesNoCrackAlongTheSeamsBetweenRepeats) {
    AddCamera();
    auto tex = eng::Texture::Create(4, 4, "red");
    SDL_FillRect(tex->surface(), nullptr, SDL_MapRGBA(tex->surface()->format, 255, 0, 0, 255));
    GameObject* go = GameObject::Create("Tiled");
    auto mesh = std::make_shared<eng::Mesh>();
    // A fan of four triangles about an off-centre point, so seams cross shared edges.
    mesh->SetVertices({{-4, 4, 0}, {4, 4, 0}, {4, -4, 0}, {-4, -4, 0}, {0.3f, -0.7f, 0}});
    // Every triangle starts at the inner vertex and goes round clockwise, so all four face the
    // camera.
    mesh->SetTriangles({4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
    std::vector<eng::Vector2> uv;
    for (const Vector3& v : mesh->vertices())
        uv.push_back({v.x * 0.37f + 0.1f, v.y * 0.53f - 0.2f});  // about three by four repeats
    mesh->SetUV(uv);
    go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
    auto* r = go->AddComponent<eng::MeshRenderer>();
    r->material().mainTexture = tex;
    Draw();
    int cracks = 0;
    SDL_Surface* px = renderer_->ReadPixels();
    // Inside the square (x 88..232, y 18..162), two pixels in from its edges.
    for (int y = 20; y < 160; ++y) {
        for (int x = 90; x < 230; ++x) {
            const auto* p = static_cast<const Uint8*>(px->pixels) + y * px->pitch + x * 4;
            // The texture is pure red, so any blue in a pixel, its third byte, can come only from
            // the background.
            cracks += p[2] > 0 ? 1 : 0;
        }
    }
    SDL_FreeSurface(px);
    EXPECT_EQ(cracks, 0) << "background shows through between the pieces";
}

}  // namespace
}  // namespace rendertest
