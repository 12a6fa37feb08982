/*
 * Checks what a DrawList makes of the items fed to it: their order, their batches, what it leaves
 * out, and how it cuts triangles whose texture repeats. Each test brackets vertices and triangles
 * in items, calls Finish, and only then reads the sorted vertices, indices and batches. Positions
 * double as labels, so an item can be recognised in the output by its x. No renderer is involved;
 * the results are plain arrays.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"

namespace rendertest {
namespace {

using eng::DrawList;
using eng::Texture;

SDL_Vertex V(float x, float y, float u = 0.0f, float v = 0.0f) {
    return {{x, y}, {255, 255, 255, 255}, {u, v}};
}

// Adds one triangle of three vertices, so in the finished list each run of three vertices is one
// item. The default x puts items on top of each other, which matters where batches are counted.
void AddQuad(DrawList& list, int layer, int order, float depth, const Texture* t, float x = 10.0f) {
    list.BeginItem(layer, order, depth, t);
    list.AddVertex(V(x, 10));
    list.AddVertex(V(x + 10, 10));
    list.AddVertex(V(x + 10, 20));
    list.AddTriangle(0, 1, 2);
    list.EndItem();
}

// Half the cross product of two edges. The absolute value makes the winding irrelevant, so areas
// of pieces can be summed without cancelling out.
float Area(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    return 0.5f * std::abs((b.position.x - a.position.x) * (c.position.y - a.position.y) -
                           (b.position.y - a.position.y) * (c.position.x - a.position.x));
}

TEST(DrawListTest, SortsByLayerThenOrderThenFarthestFirstAndKeepsEmissionOrderAmongEquals) {
    DrawList list;
    // x marks each item so the sorted vertex stream shows the order.
    AddQuad(list, 1, 0, 5.0f, nullptr, 100);  // UI-ish layer: last
    AddQuad(list, 0, 2, 5.0f, nullptr, 200);  // higher order: after the order-0 ones
    AddQuad(list, 0, 0, 5.0f, nullptr, 300);  // nearer: after the far one
    AddQuad(list, 0, 0, 9.0f, nullptr, 400);  // farthest of order 0: first
    AddQuad(list, 0, 0, 5.0f, nullptr, 500);  // same keys as 300: stays after it
    list.Finish();
    std::vector<float> xs;
    for (std::size_t i = 0; i < list.vertices().size(); i += 3)
        xs.push_back(list.vertices()[i].position.x);
    // Layer 0 comes before layer 1 and, within it, order 0 before order 2. Among the order-0 items
    // depth 9 goes first, and the two at depth 5 keep the order they were added in.
    EXPECT_EQ(xs, (std::vector<float>{400, 300, 500, 200, 100}));
}

TEST(DrawListTest, MergesNeighboursThatShareATextureIntoOneBatchWithRebasedIndices) {
    auto a = Texture::Create(4, 4, "a");
    auto b = Texture::Create(4, 4, "b");
    DrawList list;
    // All four items cover the same spot, so the last one may not move past b to join the first
    // batch.
    AddQuad(list, 0, 0, 1.0f, a.get());
    AddQuad(list, 0, 0, 1.0f, a.get());
    AddQuad(list, 0, 1, 1.0f, b.get());
    AddQuad(list, 0, 2, 1.0f, a.get());  // a again, but b sits between: a new batch
    list.Finish();
    // Fatal, because the lines below index up to batches()[2].
    ASSERT_EQ(list.batches().size(), 3u);
    EXPECT_EQ(list.batches()[0].texture, a.get());
    EXPECT_EQ(list.batches()[0].vertexCount, 6);
    EXPECT_EQ(list.batches()[0].indexCount, 6);
    // Indices are relative to their batch: the second triangle of batch 0 uses 3, 4, 5.
    const int* idx = list.indices().data() + list.batches()[0].firstIndex;
    EXPECT_EQ(std::vector<int>(idx, idx + 6), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    // Indices start again from 0 in each batch, although this triangle's vertices are the tenth to
    // twelfth of the list.
    const int* third = list.indices().data() + list.batches()[2].firstIndex;
    EXPECT_EQ(third[0], 0);
}

TEST(DrawListTest, DropsItemsWhollyOutsideTheClipAndEmptyItems) {
    DrawList list;
    list.SetClip(0, 0, 100, 100);
    AddQuad(list, 0, 0, 1.0f, nullptr, 50);
    AddQuad(list, 0, 0, 1.0f, nullptr, 500);  // off to the right
    // An item without triangles leaves no trace in the counts, so callers need not check before
    // opening one.
    list.BeginItem(0, 0, 1.0f, nullptr);      // no triangles
    list.EndItem();
    list.Finish();
    EXPECT_EQ(list.itemCount(), 1u);
    EXPECT_EQ(list.triangleCount(), 1u);
}

TEST(DrawListTest, TiledTrianglesAreCutAtWholeTextureRepeatsWithEveryPieceInsideZeroToOne) {
    struct Case {
        SDL_Vertex a, b, c;
        // A lower bound, since the pieces may be divided further. Three repeats each way touch 3 +
        // 2 + 1 = 6 texture cells, and a piece cannot span two of them.
        std::size_t minPieces;
    };
    const Case cases[] = {
        {V(0, 0, 0, 0), V(10, 0, 1, 0), V(0, 10, 0, 1), 1},                        // already inside
        {V(0, 0, 2, 3), V(10, 0, 3, 3), V(0, 10, 2, 4), 1},                        // one cell, shifted
        {V(0, 0, 0, 0), V(30, 0, 3, 0), V(0, 30, 0, 3), 6},                        // three repeats each way
        {V(0, 0, -1.5f, -0.5f), V(20, 0, 0.5f, -0.5f), V(0, 20, -1.5f, 1.5f), 4},  // negative uv
    };
    for (const auto& c : cases) {
        DrawList list;
        list.BeginItem(0, 0, 1.0f, nullptr);
        list.AddTiledTriangle(c.a, c.b, c.c);
        list.EndItem();
        list.Finish();
        const auto& v = list.vertices();
        const auto& idx = list.indices();
        ASSERT_GE(idx.size() / 3, c.minPieces);
        float area = 0.0f;
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            // The list holds a single item and so a single batch starting at vertex 0, which is
            // why its indices can be used on the whole vertex array.
            area += Area(v[idx[t]], v[idx[t + 1]], v[idx[t + 2]]);
        }
        // Coordinates within 0 to 1 let the pieces be drawn without any texture wrapping.
        for (const SDL_Vertex& p : v) {
            EXPECT_GE(p.tex_coord.x, 0.0f);
            EXPECT_LE(p.tex_coord.x, 1.0f);
            EXPECT_GE(p.tex_coord.y, 0.0f);
            EXPECT_LE(p.tex_coord.y, 1.0f);
        }
        // Pieces that were lost or laid over each other would change the sum, which is 450 for the
        // case of three repeats.
        EXPECT_NEAR(area, Area(c.a, c.b, c.c), 1e-2f) << "the pieces cover the triangle exactly";
    }
}

TEST(DrawListTest, ATilePieceKeepsTheTextureCoordinateOfItsPlaceInTheRepeat) {
    // u runs 0..2 over x 0..20: the point at x = 15 is halfway through the second repeat.
    DrawList list;
    list.BeginItem(0, 0, 1.0f, nullptr);
    list.AddTiledTriangle(V(0, 0, 0, 0.5f), V(20, 0, 2, 0.5f), V(20, 10, 2, 0.5f));
    list.Finish();
    bool sawSeam = false;
    for (const SDL_Vertex& p : list.vertices()) {
        if (std::abs(p.position.x - 10.0f) < 1e-3f) sawSeam = true;
        // Points on the seam are left out because they may carry either 1, the end of the first
        // repeat, or 0, the start of the second. Past it, x = 15 must give 0.5.
        if (p.position.x > 10.001f) {
            EXPECT_NEAR(p.tex_coord.x, (p.position.x - 10.0f) / 10.0f, 1e-4f);
        }
    }
    EXPECT_TRUE(sawSeam) << "the triangle is cut where the texture starts again";
}

}  // namespace
}  // namespace rendertest
