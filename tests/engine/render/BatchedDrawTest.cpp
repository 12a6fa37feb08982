/*
 * Checks that joining draw items into shared batches saves calls without changing the picture. The
 * first test feeds boxes straight into a DrawList and reads back the batch count, the drawing
 * order and the index ranges. The second builds squares as game objects, draws them through the
 * fixture's renderer, then has the same mesh renderers emit one at a time into lists of their own
 * and compares the two pictures pixel by pixel. The squares must be added in rising sorting order,
 * because the reference picture follows the order in which they were added.
 */
#include <cstring>
#include <memory>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using eng::DrawList;
using eng::GameObject;
using eng::Texture;

// Adds one item holding a single triangle that spans x to x + 10 and y 10 to 20. Layer and depth
// are the same for each box, so `order` alone decides the sorting. The triangle's indices count
// from the item's own first vertex.
void AddBox(DrawList& list, int order, const Texture* t, float x) {
    list.BeginItem(0, order, 1.0f, t);
    list.AddVertex({{x, 10}, {255, 255, 255, 255}, {0, 0}});
    list.AddVertex({{x + 10, 10}, {255, 255, 255, 255}, {1, 0}});
    list.AddVertex({{x + 10, 20}, {255, 255, 255, 255}, {1, 1}});
    list.AddTriangle(0, 1, 2);
    list.EndItem();
}

TEST(BatchedDrawTest, AnItemJoinsAnEarlierBatchOfItsTextureOnlyPastItemsItDoesNotOverlap) {
    auto a = Texture::Create(4, 4, "a");
    auto b = Texture::Create(4, 4, "b");
    struct Case {
        const char* what;
        // The first a box covers 10 to 20. In the last case b ends at 110 and the second a starts
        // at 111.5, which the list must still treat as an overlap.
        float bX, secondAX;  // x of the b box and of the second a box (each 10 pixels wide)
        std::size_t batches;
        std::vector<float> drawnXs;  // left edge of each item in drawing order
    };
    const Case cases[] = {
        {"b is elsewhere: the second a joins the first", 100, 200, 2, {10, 200, 100}},
        {"the second a lies over b: it stays after b", 100, 105, 3, {10, 100, 105}},
        {"a pixel and a half from b counts as touching", 100, 111.5f, 3, {10, 100, 111.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DrawList list;
        AddBox(list, 0, a.get(), 10);
        AddBox(list, 1, b.get(), c.bX);
        AddBox(list, 2, a.get(), c.secondAX);
        list.Finish();
        EXPECT_EQ(list.batches().size(), c.batches);
        std::vector<float> xs;
        // A box has three vertices and its left edge comes first, so every third vertex gives one
        // box in drawing order.
        for (std::size_t i = 0; i < list.vertices().size(); i += 3)
            xs.push_back(list.vertices()[i].position.x);
        EXPECT_EQ(xs, c.drawnXs);
        // Every batch's indices stay within its own vertices.
        for (const DrawList::Batch& batch : list.batches()) {
            // Indices count from the batch's firstVertex, not from the start of the list, since
            // SDL_RenderGeometry is handed a pointer to that vertex and the batch's own vertex
            // count.
            for (int i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
                EXPECT_GE(list.indices()[i], 0);
                EXPECT_LT(list.indices()[i], batch.vertexCount);
            }
        }
    }
}

class BatchedPictureTest : public RenderFixture {
  protected:
    // A square of half size 1 at (x, y), texture coordinates over the whole texture.
    eng::MeshRenderer& AddSquare(float x, float y, int order, std::shared_ptr<Texture> texture,
                                 eng::Color color) {
        GameObject* go = GameObject::Create("Square");
        go->transform().localPosition = {x, y, 0.0f};
        auto mesh = std::make_shared<eng::Mesh>();
        // The fifth vertex, index 4, is the inner point that all four triangles share.
        mesh->SetVertices({{-1, 1, 0}, {1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {0.2f, 0.1f, 0}});
        // A fan about an inner point: no two triangles make a rectangle SDL would copy.
        mesh->SetTriangles({4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0});
        // Each coordinate is (position + 1) / 2, so the inner point (0.2, 0.1) gets (0.6, 0.55)
        // and the texture runs straight across the fan's inner edges.
        mesh->SetUV({{0, 1}, {1, 1}, {1, 0}, {0, 0}, {0.6f, 0.55f}});
        go->AddComponent<eng::MeshFilter>()->SetMesh(mesh);
        auto* r = go->AddComponent<eng::MeshRenderer>();
        // A null texture is allowed and gives a plain fill in the material's colour.
        r->material().mainTexture = std::move(texture);
        r->material().color = color;
        r->sortingOrder = order;
        renderers_.push_back(r);
        return *r;
    }

    // The picture drawn the plain way: one blended SDL_RenderGeometry call per renderer, in
    // their sorting order, on a target of our own.
    SDL_Surface* OneCallPerRenderer(const eng::Camera& camera) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
        // Must be the colour that the fixture's camera clears to, or each pixel no square covers
        // would count as different.
        SDL_SetRenderDrawColor(sdl, 0, 0, 255, 255);
        SDL_RenderClear(sdl);
        // Untextured geometry blends by the renderer's draw mode, textured geometry by the mode of
        // its texture, so both are set to blend.
        SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
        const eng::CameraView view = camera.ViewFor(W, H);
        std::vector<SDL_Texture*> uploaded;
        for (eng::MeshRenderer* r : renderers_) {
            // A fresh list for each renderer leaves nothing to merge with or move past.
            DrawList list;
            list.SetClip(0, 0, W, H);
            r->Emit(list, view);
            list.Finish();
            for (const DrawList::Batch& b : list.batches()) {
                SDL_Texture* t = nullptr;
                if (b.texture) {
                    SDL_Surface* s = b.texture->surface();
                    t = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
                    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
                    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
                    // The bytes are copied as they are, so the surface has to be in RGBA32 like
                    // the texture made for it.
                    SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
                    uploaded.push_back(t);
                }
                SDL_RenderGeometry(sdl, t, list.vertices().data() + b.firstVertex, b.vertexCount,
                                   list.indices().data() + b.firstIndex, b.indexCount);
            }
        }
        // SDL may hold draws in a queue; flushing puts them all on the target before the textures
        // and the renderer go.
        SDL_RenderFlush(sdl);
        for (SDL_Texture* t : uploaded)
            SDL_DestroyTexture(t);
        SDL_DestroyRenderer(sdl);
        // Destroying a software renderer leaves its surface alone, so the picture outlives it and
        // the caller frees it.
        return target;
    }

    // In the order of the AddSquare calls, which OneCallPerRenderer takes as the drawing order
    // without sorting.
    std::vector<eng::MeshRenderer*> renderers_;
};

// A texture with a pattern in every texel, at one alpha throughout.
std::shared_ptr<Texture> Pattern(const char* name, Uint8 alpha) {
    auto t = Texture::Create(8, 8, name);
    SDL_Surface* s = t->surface();
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 4;
            // The largest value is 7 x 32 = 224, so the ramps never wrap within a byte.
            // Neighbouring texels differ, so a shifted or wrongly sampled texture shows up.
            p[0] = static_cast<Uint8>(x * 32);
            p[1] = static_cast<Uint8>(y * 32);
            p[2] = static_cast<Uint8>((x + y) % 2 ? 200 : 40);
            p[3] = alpha;
        }
    }
    // The pixels were written behind the texture's back, so it has to be told.
    t->MarkChanged();
    return t;
}

TEST_F(BatchedPictureTest, BatchesDrawTheSamePixelsAsOneBlendedCallPerRendererInSortingOrder) {
    eng::Camera& camera = AddCamera();
    const auto opaque = Pattern("opaque", 255);
    const auto glassy = Pattern("glassy", 128);
    const eng::Color white = eng::Color::white();
    AddSquare(-6.0f, 0.0f, 0, opaque, white);
    AddSquare(-5.5f, 0.5f, 1, glassy, white);                       // over the first
    AddSquare(0.0f, 0.0f, 2, opaque, white);                        // joins the first's batch
    AddSquare(0.5f, -0.5f, 3, nullptr, {0.9f, 0.2f, 0.1f, 1.0f});   // a plain fill over it
    AddSquare(4.0f, 2.0f, 4, nullptr, {0.1f, 0.8f, 0.3f, 0.5f});    // a see-through fill
    AddSquare(4.5f, 2.3f, 5, opaque, {1.0f, 1.0f, 1.0f, 0.5f});     // an opaque texture faded
    AddSquare(-3.0f, -3.0f, 6, glassy, white);                      // joins the glassy batch
    AddSquare(-3.5f, -3.5f, 7, opaque, {1.0f, 0.5f, 0.25f, 1.0f});  // tinted, over it
    Draw();
    // Eight squares of four triangles make 32. A square lost to clipping would lower the count and
    // weaken the comparison below.
    EXPECT_EQ(renderer_->trianglesDrawn(), 4 * renderers_.size()) << "every square is seen";
    // Only a saving is asked for, not an exact number of calls. Without it the two pictures could
    // agree simply because nothing was batched.
    EXPECT_LT(renderer_->geometryCalls(), static_cast<int>(renderers_.size()))
        << "some renderers share a call";

    SDL_Surface* ours = renderer_->ReadPixels();
    SDL_Surface* plain = OneCallPerRenderer(camera);
    int differing = 0;
    for (int y = 0; y < H; ++y) {
        const auto* a = static_cast<const Uint8*>(ours->pixels) + y * ours->pitch;
        const auto* b = static_cast<const Uint8*>(plain->pixels) + y * plain->pitch;
        // Three of the four bytes are compared: the colour counts, the target's alpha does not.
        // Each row starts at its own surface's pitch, as the two may differ.
        for (int x = 0; x < W; ++x)
            differing += std::memcmp(a + x * 4, b + x * 4, 3) != 0 ? 1 : 0;
    }
    SDL_FreeSurface(ours);
    SDL_FreeSurface(plain);
    EXPECT_EQ(differing, 0) << "pixels that differ from the one-call-per-renderer picture";
}

}  // namespace
}  // namespace rendertest
