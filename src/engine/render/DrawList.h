#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <SDL_render.h>

namespace eng {

class Component;
class Texture;

// One frame's geometry for one camera: renderers add items (triangles already projected to
// target pixels, with one texture or none), then Finish sorts them by sorting layer, order
// in layer and depth (far first), keeping emission order among equals, and gathers items
// that share a texture into one batch: one SDL_RenderGeometry call each. An item joins an
// earlier batch of its texture only when it overlaps nothing drawn in between (by its
// pixel box), so every pixel still sees the same draws in the same order and the picture
// is the one the sorted order gives, to the byte.
//
// Nothing SDL cannot draw leaves the list. An item with a vertex that is not finite or lies
// beyond MAX_VERTEX_PIXELS is culled, with one warning per object for the life of the list.
// A triangle too large for SDL's software rasteriser (see RASTER_EXTENT) is clipped to the
// viewport and cut into pieces small enough for it.
class DrawList {
  public:
    struct Batch {
        const Texture* texture = nullptr;
        int firstVertex = 0;
        int vertexCount = 0;
        int firstIndex = 0;
        int indexCount = 0;
    };

    // Clears the frame's geometry (the objects already warned about stay warned about).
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

    // The component whose items follow: the one a culling warning names.
    void SetOwner(const Component* owner) { owner_ = owner; }
    // Drops the open item (when there is one) and warns, once per object, that the owner's
    // geometry is not drawn because of `why`.
    void Cull(std::string_view why);
    // Why SDL must not be handed this vertex, or null when it may.
    static const char* Undrawable(const SDL_Vertex& v);

    void Finish();

    const std::vector<SDL_Vertex>& vertices() const { return outVertices_; }
    const std::vector<int>& indices() const { return outIndices_; }
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t itemCount() const { return items_.size(); }
    std::size_t triangleCount() const { return outIndices_.size() / 3; }
    // Items culled since the last Clear.
    std::size_t culledCount() const { return culled_; }

    // More tiles than this in one triangle and its texture is clamped instead of repeated.
    static constexpr int MAX_TILES_PER_TRIANGLE = 4096;

    // Target pixels from the origin beyond which a vertex is not drawn: some 250 screens
    // of a 4K display away, so nothing meant to be seen lies there, while a float there
    // still resolves 1/16 of a pixel and clipping stays exact.
    static constexpr float MAX_VERTEX_PIXELS = 1e6f;
    // SDL 2.26's software rasteriser (the headless renderer) works in 32-bit integers on
    // half-pixel steps. Measured: a triangle drawn right has every vertex within
    // RASTER_EXTENT pixels of the origin, and twice its area in pixels times its texture's
    // larger side (1 untextured) at most RASTER_BUDGET; beyond that its weights overflow and
    // it fills the wrong pixels, or reads texels far outside the texture and crashes (a
    // full-screen image on a 4K target does). Larger triangles are cut first.
    static constexpr float RASTER_EXTENT = 8192.0f;
    static constexpr double RASTER_BUDGET = 536870912.0;  // 2^29
    // A triangle is halved along each edge at most this many times (4^8 pieces).
    static constexpr int MAX_SPLIT_DEPTH = 8;
    // Pixels around an item's box that count as overlapping: SDL rounds vertices to its
    // fixed-point grid and fills by pixel centres, so nothing it draws for an item leaves
    // the box widened by this.
    static constexpr float OVERLAP_MARGIN = 2.0f;
    // Boxes (of batches and of the items in them) an item may test while it looks back for
    // a batch of its texture: bounds Finish's cost per item.
    static constexpr int MAX_BATCH_LOOKBACK = 64;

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
        // Box of its vertices in target pixels.
        float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    };
    // Consecutive items of the output that share a texture: a chain through next_.
    struct Run {
        const Texture* texture;
        float x0, y0, x1, y1;  // union of its items' boxes
        std::uint32_t first;
        std::uint32_t last;
    };
    void DropOpenItem();
    // Replaces the open item's triangles that SDL's rasteriser cannot take by pieces it can;
    // false when some triangle needs more than MAX_SPLIT_DEPTH cuts.
    bool FitToRasteriser(Item& item);
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;  // relative to their item's first vertex
    std::vector<Item> items_;
    bool open_ = false;
    float clipX0_ = -1e30f, clipY0_ = -1e30f, clipX1_ = 1e30f, clipY1_ = 1e30f;
    const Component* owner_ = nullptr;
    std::unordered_set<int> warned_;  // objects (instance ids) whose culling was logged
    std::size_t culled_ = 0;

    std::vector<std::uint32_t> order_;
    std::vector<Run> runs_;
    std::vector<std::uint32_t> next_;  // the item after each one in its run
    std::vector<SDL_Vertex> outVertices_;
    std::vector<int> outIndices_;
    std::vector<Batch> batches_;
};

}  // namespace eng
