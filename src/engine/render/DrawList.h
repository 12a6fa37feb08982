#pragma once

#include <cstdint>
#include <vector>

#include <SDL_render.h>

namespace eng {

class Texture;

// One frame's geometry for one camera: renderers add items (triangles already projected to
// target pixels, with one texture or none), then Finish sorts them by sorting layer, order
// in layer and depth (far first), keeping emission order among equals, and merges
// neighbours that share a texture into one batch: one SDL_RenderGeometry call each.
class DrawList {
  public:
    struct Batch {
        const Texture* texture = nullptr;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    void Clear();
    // Clip rectangle of the viewport in target pixels: items wholly outside it are dropped.
    void SetClip(float x, float y, float width, float height);

    void BeginItem(int layer, int order, float depth, const Texture* texture);
    // Returns the vertex's index within the current item.
    int AddVertex(const SDL_Vertex& v);
    void AddTriangle(int a, int b, int c);
    // A triangle whose texture coordinates may leave [0, 1]: SDL refuses those, so the
    // triangle is cut along whole-number u and v lines and each piece mapped back into
    // [0, 1], which repeats the texture the way a wrapping sampler would.
    void AddTiledTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
    void EndItem();

    void Finish();

    const std::vector<SDL_Vertex>& vertices() const { return outVertices_; }
    const std::vector<int>& indices() const { return outIndices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t itemCount() const { return items_.size(); }
    std::size_t triangleCount() const { return outIndices_.size() / 3; }

    // More tiles than this in one triangle and its texture is clamped instead of repeated.
    static constexpr int MAX_TILES_PER_TRIANGLE = 4096;

  private:
    struct Item {
        int layer;
        int order;
        float depth;
        std::uint32_t seq;
        const Texture* texture;
        std::uint32_t firstVertex;
        std::uint32_t vertexCount;
        std::uint32_t firstIndex;
        std::uint32_t indexCount;
    };
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  // relative to their item's first vertex
    std::vector<Item> items_;
    bool open_ = false;
    float clipX0_ = -1e30f, clipY0_ = -1e30f, clipX1_ = 1e30f, clipY1_ = 1e30f;

    std::vector<std::uint32_t> order_;
    std::vector<SDL_Vertex> outVertices_;
    std::vector<int> outIndices_;
    std::vector<Batch> batches_;
};

}  // namespace eng
