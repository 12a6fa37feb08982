/*
 * Collects textured triangles as items, prepares each for SDL's software rasteriser and merges
 * them into batches by texture. BeginItem opens an item, the Add methods append to it, and EndItem
 * checks, cuts up or drops it; Finish then sorts what is left and fills the output arrays. The
 * open item is the last in items_ and owns the tail of vertices_ and indices_, which is what lets
 * it be dropped or rebuilt in place. Its indices count from its own first vertex until Finish
 * rebases them to the batch.
 */
#include "engine/render/DrawList.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// A vertex with float colour, for clipping.
struct ClipVertex {
    // Colours keep the 0..255 scale but are not rounded until ToSdl, so repeated cuts do not pile
    // up rounding errors.
    float x, y, u, v, r, g, b, a;
};

ClipVertex ToClip(const SDL_Vertex& s) {
    return {s.position.x,
            s.position.y,
            s.tex_coord.x,
            s.tex_coord.y,
            static_cast<float>(s.color.r),
            static_cast<float>(s.color.g),
            static_cast<float>(s.color.b),
            static_cast<float>(s.color.a)};
}

ClipVertex Mix(const ClipVertex& p, const ClipVertex& q, float t) {
    return {p.x + (q.x - p.x) * t, p.y + (q.y - p.y) * t, p.u + (q.u - p.u) * t, p.v + (q.v - p.v) * t,
            p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

Uint8 Channel(float c) {
    // Adding a half before the cast rounds to nearest. Clamping comes first, so the largest value
    // is 255.5, which still truncates to 255.
    return static_cast<Uint8>(std::clamp(c, 0.0f, 255.0f) + 0.5f);
}

SDL_Vertex ToSdl(const ClipVertex& c, float cellU, float cellV) {
    SDL_Vertex s;
    s.position = {c.x, c.y};
    s.color = {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
    // Taking off the cell's corner moves a repeat back to 0..1: u = 2.25 in cell 2 becomes 0.25.
    // The clamp absorbs rounding at the seams, and with a cell of 0 it stretches the texture's
    // edge over whatever lies beyond one repeat.
    s.tex_coord = {std::clamp(c.u - cellU, 0.0f, 1.0f), std::clamp(c.v - cellV, 0.0f, 1.0f)};
    return s;
}

// One line adds at most one corner to a convex polygon, so a triangle cut by the four sides of a
// cell or of the guard rectangle has at most 7.
constexpr int kMaxClip = 16;

float Coord(const ClipVertex& p, int axis) {
    return axis == 0 ? p.u : p.v;
}

bool Before(const ClipVertex& p, const ClipVertex& q) {
    if (p.u != q.u) return p.u < q.u;
    if (p.v != q.v) return p.v < q.v;
    if (p.x != q.x) return p.x < q.x;
    return p.y < q.y;
}

// The point where the edge p-q crosses the line. The endpoints are taken in a fixed order
// whichever way round the edge is walked, so the two pieces on either side of the line get
// bit-identical seam points and the rasteriser leaves no crack between them.
ClipVertex Cut(const ClipVertex& p, const ClipVertex& q, int axis, float bound) {
    const ClipVertex& a = Before(p, q) ? p : q;
    const ClipVertex& b = Before(p, q) ? q : p;
    // The divisor is not zero, because Split calls this only for endpoints strictly on opposite
    // sides. The coordinate is then set to the bound itself, since interpolation may miss it by a
    // rounding error and the next Split would see the point off the line.
    ClipVertex r = Mix(a, b, (bound - Coord(a, axis)) / (Coord(b, axis) - Coord(a, axis)));
    (axis == 0 ? r.u : r.v) = bound;
    return r;
}

// Cuts a convex polygon along the line coordinate(axis) = bound into the part below it and
// the part above it; points on the line go to both.
void Split(const ClipVertex* in, int n, int axis, float bound, ClipVertex* below, int& nBelow,
           ClipVertex* above, int& nAbove) {
    nBelow = 0;
    nAbove = 0;
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        const float dp = Coord(p, axis) - bound;
        const float dq = Coord(q, axis) - bound;
        if (dp <= 0.0f && nBelow < kMaxClip) below[nBelow++] = p;
        if (dp >= 0.0f && nAbove < kMaxClip) above[nAbove++] = p;
        // Strict signs on both ends: an endpoint on the line has already gone to both sides and
        // must not be added again as a cut. Corners with u = 0, 2, 0 cut at u = 1 give four points
        // below and three above.
        if ((dp < 0.0f && dq > 0.0f) || (dp > 0.0f && dq < 0.0f)) {
            const ClipVertex r = Cut(p, q, axis, bound);
            if (nBelow < kMaxClip) below[nBelow++] = r;
            if (nAbove < kMaxClip) above[nAbove++] = r;
        }
    }
}

// Pixels kept beyond the viewport when a triangle is clipped for the rasteriser: the cut
// lines stay clear of every pixel SDL draws.
constexpr float kGuardMargin = 8.0f;

float Position(const ClipVertex& p, int axis) {
    return axis == 0 ? p.x : p.y;
}

// Keeps the part of a convex polygon on one side of the line position(axis) = bound
// (below it when `below`). Edge cuts are taken in a fixed order, as in Cut, so the
// neighbour across a shared edge gets the same points.
int ClipToLine(const ClipVertex* in, int n, int axis, float bound, bool below, ClipVertex* out) {
    int m = 0;
    const auto inside = [&](const ClipVertex& p) {
        return below ? Position(p, axis) <= bound : Position(p, axis) >= bound;
    };
    for (int i = 0; i < n; ++i) {
        const ClipVertex& p = in[i];
        const ClipVertex& q = in[(i + 1) % n];
        if (inside(p) && m < kMaxClip) out[m++] = p;
        // Exactly one end is inside, so the two positions differ and the division below is
        // defined. An empty input or a polygon wholly outside yields 0 points.
        if (inside(p) != inside(q) && m < kMaxClip) {
            const ClipVertex& a = Before(p, q) ? p : q;
            const ClipVertex& b = Before(p, q) ? q : p;
            ClipVertex r = Mix(a, b, (bound - Position(a, axis)) / (Position(b, axis) - Position(a, axis)));
            (axis == 0 ? r.x : r.y) = bound;
            out[m++] = r;
        }
    }
    return m;
}

double Cross(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c) {
    // Twice the signed area, in double because products of large pixel coordinates need more
    // digits than a float holds.
    return (static_cast<double>(b.x) - a.x) * (static_cast<double>(c.y) - a.y) -
           (static_cast<double>(b.y) - a.y) * (static_cast<double>(c.x) - a.x);
}

bool WithinExtent(float x, float y) {
    return std::fabs(x) <= DrawList::RASTER_EXTENT && std::fabs(y) <= DrawList::RASTER_EXTENT;
}

bool FitsRasteriser(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, double texels) {
    // The load is twice the area times the texture's longer side: a right triangle with legs of
    // 100 pixels and a 256 texel texture counts 10000 * 256 = 2560000. The corners must also lie
    // within the extent, however small the area.
    return WithinExtent(a.x, a.y) && WithinExtent(b.x, b.y) && WithinExtent(c.x, c.y) &&
           std::fabs(Cross(a, b, c)) * texels <= DrawList::RASTER_BUDGET;
}

// The halving cuts that bring a triangle within the rasteriser's budget (each quarters its
// area), or -1 when more than MAX_SPLIT_DEPTH would be needed.
int SplitDepth(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, double texels) {
    double load = std::fabs(Cross(a, b, c)) * texels;
    for (int depth = 0; depth <= DrawList::MAX_SPLIT_DEPTH; ++depth) {
        // Tested before each quartering, so a triangle already within budget gets 0. A load of ten
        // budgets goes 10, 2.5, 0.625 and needs depth 2.
        if (load <= DrawList::RASTER_BUDGET) return depth;
        load *= 0.25;
    }
    return -1;
}

ClipVertex Midpoint(const ClipVertex& p, const ClipVertex& q) {
    // The fixed order gives both triangles that share an edge the same midpoint, bit for bit, as
    // in Cut.
    return Before(p, q) ? Mix(p, q, 0.5f) : Mix(q, p, 0.5f);
}

}  // namespace

const char* DrawList::Undrawable(const SDL_Vertex& v) {
    // Must come before the size test: comparisons with NaN are false, so a NaN position would pass
    // it.
    if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y))
        return "a vertex is not a finite number";
    if (std::fabs(v.position.x) > MAX_VERTEX_PIXELS || std::fabs(v.position.y) > MAX_VERTEX_PIXELS)
        return "a vertex lies more than 1000000 pixels off screen";
    if (!std::isfinite(v.tex_coord.x) || !std::isfinite(v.tex_coord.y))
        return "a texture coordinate is not a finite number (texture scale or offset?)";
    return nullptr;
}

void DrawList::Cull(std::string_view why) {
    // Works with or without an open item. If one is open, its geometry goes too; otherwise only
    // the count and the warning apply.
    if (open_) {
        open_ = false;
        DropOpenItem();
    }
    ++culled_;
    const int id = owner_ ? owner_->gameObject().GetInstanceID() : 0;
    // One warning per owner, however many frames it fails in, as Clear leaves warned_ alone. Items
    // without an owner share id 0 and so a single warning.
    if (!warned_.insert(id).second) return;
    const std::string who =
        owner_ ? "'" + owner_->gameObject().name + "' (" + TypeNameOf(*owner_) + ")" : std::string("an item");
    Log::Warning("Not drawing " + who + ": " + std::string(why));
}

void DrawList::DropOpenItem() {
    // Only right for the last item, since the arrays are truncated at its start. The reference
    // dies with pop_back, so the sizes are restored first.
    const Item& item = items_.back();
    vertices_.resize(item.firstVertex);
    indices_.resize(item.firstIndex);
    items_.pop_back();
}

bool DrawList::FitToRasteriser(Item& item) {
    const double texels = item.texture ? std::max({item.texture->width(), item.texture->height(), 1}) : 1.0;
    // Indices count from the item's first vertex, hence the offset.
    const auto at = [&](std::uint32_t i) { return ToClip(vertices_[item.firstVertex + indices_[i]]); };
    bool fits = true;
    for (std::uint32_t i = item.firstIndex; fits && i + 2 < item.firstIndex + item.indexCount; i += 3)
        fits = FitsRasteriser(at(i), at(i + 1), at(i + 2), texels);
    if (fits) return true;

    // Rebuilt in the same order; triangles that fit keep their vertices and sharing.
    const std::vector<SDL_Vertex> oldVertices(vertices_.begin() + item.firstVertex, vertices_.end());
    const std::vector<int> oldIndices(indices_.begin() + item.firstIndex, indices_.end());
    // The item is emptied and refilled through AddVertex and AddTriangle, so its vertex numbers
    // start again at 0. Returning false further down leaves it half rebuilt, which is fine only
    // because EndItem then drops it.
    vertices_.resize(item.firstVertex);
    indices_.resize(item.firstIndex);
    // New number of each old vertex, -1 until it is first used. Two triangles sharing old vertex 5
    // thus share one new vertex as well.
    std::vector<int> remap(oldVertices.size(), -1);
    const auto keep = [&](int k) {
        if (remap[k] < 0) remap[k] = AddVertex(oldVertices[k]);
        return remap[k];
    };
    // The clip rectangle grown by the margin but held within the extent: a clip of 0..1280 becomes
    // -8..1288. Cutting to it also brings far corners inside the extent that FitsRasteriser asks
    // for.
    const float gx0 = std::max(clipX0_ - kGuardMargin, -RASTER_EXTENT);
    const float gy0 = std::max(clipY0_ - kGuardMargin, -RASTER_EXTENT);
    const float gx1 = std::min(clipX1_ + kGuardMargin, RASTER_EXTENT);
    const float gy1 = std::min(clipY1_ + kGuardMargin, RASTER_EXTENT);
    const auto emit = [&](const auto& self, const ClipVertex& a, const ClipVertex& b, const ClipVertex& c,
                          int depth) -> void {
        if (depth == 0) {
            const int base = AddVertex(ToSdl(a, 0.0f, 0.0f));
            AddVertex(ToSdl(b, 0.0f, 0.0f));
            AddVertex(ToSdl(c, 0.0f, 0.0f));
            AddTriangle(base, base + 1, base + 2);
            return;
        }
        // Joining the midpoints gives four triangles of a quarter of the area, wound the same way
        // as the parent. Depth 2 makes 16 triangles with 48 vertices, none shared. The lambda is
        // passed to itself because it cannot name itself.
        const ClipVertex ab = Midpoint(a, b), bc = Midpoint(b, c), ca = Midpoint(c, a);
        self(self, a, ab, ca, depth - 1);
        self(self, ab, b, bc, depth - 1);
        self(self, ca, bc, c, depth - 1);
        self(self, ab, bc, ca, depth - 1);
    };
    for (std::size_t t = 0; t + 2 < oldIndices.size(); t += 3) {
        const ClipVertex tri[3] = {ToClip(oldVertices[oldIndices[t]]), ToClip(oldVertices[oldIndices[t + 1]]),
                                   ToClip(oldVertices[oldIndices[t + 2]])};
        if (FitsRasteriser(tri[0], tri[1], tri[2], texels)) {
            const int a = keep(oldIndices[t]), b = keep(oldIndices[t + 1]), c = keep(oldIndices[t + 2]);
            AddTriangle(a, b, c);
            continue;
        }
        ClipVertex poly[kMaxClip];
        ClipVertex next[kMaxClip];
        std::copy(tri, tri + 3, poly);
        // The two buffers swap roles at each cut, as ClipToLine cannot write over its input; after
        // four cuts the result is back in poly. A triangle outside the guard rectangle ends with
        // fewer than 3 points and the fan below emits nothing.
        int n = ClipToLine(poly, 3, 0, gx0, false, next);
        n = ClipToLine(next, n, 0, gx1, true, poly);
        n = ClipToLine(poly, n, 1, gy0, false, next);
        n = ClipToLine(next, n, 1, gy1, true, poly);
        for (int k = 1; k + 1 < n; ++k) {
            const int depth = SplitDepth(poly[0], poly[k], poly[k + 1], texels);
            if (depth < 0) return false;
            emit(emit, poly[0], poly[k], poly[k + 1], depth);
        }
    }
    return true;
}

// The clip rectangle and the set of owners already warned about survive, and so do the sorting
// buffers, which Finish resets itself.
void DrawList::Clear() {
    vertices_.clear();
    indices_.clear();
    items_.clear();
    open_ = false;
    owner_ = nullptr;
    culled_ = 0;
    outVertices_.clear();
    outIndices_.clear();
    batches_.clear();
}

// EndItem reads this rectangle, so it has to be set before an item is closed, not merely before
// Finish.
void DrawList::SetClip(float x, float y, float width, float height) {
    clipX0_ = x;
    clipY0_ = y;
    clipX1_ = x + width;
    clipY1_ = y + height;
}

void DrawList::BeginItem(int layer, int order, float depth, const Texture* texture) {
    if (open_) EndItem();
    open_ = true;
    // The list size serves as sequence number. Only the last item is ever dropped, so numbers
    // still rise in the order of adding. Counts and box stay 0 until EndItem.
    items_.push_back({layer, order, depth, static_cast<std::uint32_t>(items_.size()), texture,
                      static_cast<std::uint32_t>(vertices_.size()), 0,
                      static_cast<std::uint32_t>(indices_.size()), 0, 0.0f, 0.0f, 0.0f, 0.0f});
}

int DrawList::AddVertex(const SDL_Vertex& v) {
    vertices_.push_back(v);
    // The number is relative to the open item: its first vertex is 0 wherever it sits in
    // vertices_. Needs an item in the list.
    return static_cast<int>(vertices_.size() - items_.back().firstVertex - 1);
}

void DrawList::AddTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void DrawList::AddTiledTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c) {
    const float uMin = std::min({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
    const float uMax = std::max({a.tex_coord.x, b.tex_coord.x, c.tex_coord.x});
    const float vMin = std::min({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
    const float vMax = std::max({a.tex_coord.y, b.tex_coord.y, c.tex_coord.y});
    // First repeat touched in each direction. With u from 0.5 to 2.5 the columns run from 0 to 3,
    // so three of them; a u of exactly 2 on all corners still gets one column, 2 to 3, through the
    // max below.
    const float i0 = std::floor(uMin);
    const float j0 = std::floor(vMin);
    // A triangle spanning exactly one repeat (0..1, or 2..3) stays whole.
    const float i1 = std::max(i0 + 1.0f, std::ceil(uMax));
    const float j1 = std::max(j0 + 1.0f, std::ceil(vMax));
    const ClipVertex tri[3] = {ToClip(a), ToClip(b), ToClip(c)};
    if (i1 - i0 == 1.0f && j1 - j0 == 1.0f) {
        const int base = AddVertex(ToSdl(tri[0], i0, j0));
        AddVertex(ToSdl(tri[1], i0, j0));
        AddVertex(ToSdl(tri[2], i0, j0));
        AddTriangle(base, base + 1, base + 2);
        return;
    }
    // Too many repeats, or a span that is not finite: the triangle is added once, uncut, with its
    // coordinates clamped. A NaN passes through the clamp and makes EndItem cull the item.
    if (!std::isfinite(i1 - i0) || !std::isfinite(j1 - j0) ||
        (i1 - i0) * (j1 - j0) > static_cast<float>(MAX_TILES_PER_TRIANGLE)) {
        const int base = AddVertex(ToSdl(tri[0], 0.0f, 0.0f));
        AddVertex(ToSdl(tri[1], 0.0f, 0.0f));
        AddVertex(ToSdl(tri[2], 0.0f, 0.0f));
        AddTriangle(base, base + 1, base + 2);
        return;
    }
    // Columns first (cut along u), then each column into cells (cut along v): every cut
    // hands the same seam points to both of its sides.
    ClipVertex rest[kMaxClip];
    ClipVertex column[kMaxClip];
    ClipVertex restOfColumn[kMaxClip];
    ClipVertex cell[kMaxClip];
    ClipVertex scratch[kMaxClip];
    std::copy(tri, tri + 3, rest);
    int nRest = 3;
    for (float i = i0; i < i1; i += 1.0f) {
        int nColumn = 0;
        // Each column is cut off the low side and the remainder carried on, so the cuts run left
        // to right. The last column takes the remainder whole, as nothing lies beyond it.
        if (i + 1.0f < i1) {
            int nAbove = 0;
            Split(rest, nRest, 0, i + 1.0f, column, nColumn, scratch, nAbove);
            std::copy(scratch, scratch + nAbove, rest);
            nRest = nAbove;
        } else {
            std::copy(rest, rest + nRest, column);
            nColumn = nRest;
        }
        std::copy(column, column + nColumn, restOfColumn);
        int nRestOfColumn = nColumn;
        // Stops early once fewer than 3 points remain above the last cut: the column has no area
        // left there.
        for (float j = j0; j < j1 && nRestOfColumn >= 3; j += 1.0f) {
            int nCell = 0;
            if (j + 1.0f < j1) {
                int nAbove = 0;
                Split(restOfColumn, nRestOfColumn, 1, j + 1.0f, cell, nCell, scratch, nAbove);
                std::copy(scratch, scratch + nAbove, restOfColumn);
                nRestOfColumn = nAbove;
            } else {
                std::copy(restOfColumn, restOfColumn + nRestOfColumn, cell);
                nCell = nRestOfColumn;
                nRestOfColumn = 0;
            }
            // The polygon only touches this cell at a corner or along an edge.
            if (nCell < 3) continue;
            const int base = AddVertex(ToSdl(cell[0], i, j));
            for (int k = 1; k < nCell; ++k)
                AddVertex(ToSdl(cell[k], i, j));
            if (nCell == 3) {
                AddTriangle(base, base + 1, base + 2);
                continue;
            }
            // Fanned from its centre: SDL's software renderer draws two triangles that make
            // an axis-aligned rectangle as a rectangle copy, whose rounding leaves a
            // one-pixel crack against the triangles of the next repeat.
            ClipVertex centre{};
            // A running mean with weights 1, 1/2, 1/3 and so on; the first step replaces the zero
            // start completely. Corners at x = 0, 4, 4, 0 give 0, 2, 2.67 and finally 2.
            for (int k = 0; k < nCell; ++k)
                centre = Mix(centre, cell[k], 1.0f / static_cast<float>(k + 1));
            const int mid = AddVertex(ToSdl(centre, i, j));
            for (int k = 0; k < nCell; ++k)
                AddTriangle(mid, base + k, base + (k + 1) % nCell);
        }
    }
}

void DrawList::EndItem() {
    if (!open_) return;
    open_ = false;
    Item& item = items_.back();
    item.vertexCount = static_cast<std::uint32_t>(vertices_.size() - item.firstVertex);
    item.indexCount = static_cast<std::uint32_t>(indices_.size() - item.firstIndex);
    // Runs before FitToRasteriser, whose area and cut arithmetic needs finite numbers.
    for (std::uint32_t k = item.firstVertex; k < item.firstVertex + item.vertexCount; ++k) {
        if (const char* why = Undrawable(vertices_[k])) {
            // Cull drops geometry only from an open item, so this one is opened again for it.
            open_ = true;
            Cull(why);
            return;
        }
    }
    if (item.indexCount > 0 && !FitToRasteriser(item)) {
        open_ = true;
        Cull("its triangles are too large to draw");
        return;
    }
    // Counted again because fitting may have rebuilt the item with more or fewer vertices and
    // indices.
    item.vertexCount = static_cast<std::uint32_t>(vertices_.size() - item.firstVertex);
    item.indexCount = static_cast<std::uint32_t>(indices_.size() - item.firstIndex);
    bool visible = item.indexCount > 0;
    if (visible) {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        for (std::uint32_t k = item.firstVertex; k < item.firstVertex + item.vertexCount; ++k) {
            const SDL_FPoint& p = vertices_[k].position;
            x0 = std::min(x0, p.x);
            y0 = std::min(y0, p.y);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
        // Compares the whole box with the clip rectangle, so an item that merely touches the edge
        // stays. An item whose triangles were all clipped away has no indices and goes as well.
        visible = x1 >= clipX0_ && x0 <= clipX1_ && y1 >= clipY0_ && y0 <= clipY1_;
        item.x0 = x0;
        item.y0 = y0;
        item.x1 = x1;
        item.y1 = y1;
    }
    if (!visible) DropOpenItem();
}

void DrawList::Finish() {
    if (open_) EndItem();
    // Positions are sorted rather than the items, which stay where they are so that next_ and the
    // runs can refer to them by number.
    order_.resize(items_.size());
    for (std::uint32_t k = 0; k < order_.size(); ++k)
        order_[k] = k;
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t l, std::uint32_t r) {
        const Item& a = items_[l];
        const Item& b = items_[r];
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        // Greater depth first, so nearer items cover farther ones: 12 is drawn before 10. The
        // sequence number settles ties, which std::sort would otherwise leave in an arbitrary
        // order.
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
    // Runs in drawing order. An item goes to the newest run of its texture it can reach
    // without passing a run it overlaps: the runs it passes draw nothing where it draws.
    runs_.clear();
    // Links the items of a run into a chain from first to last. The entry of the last item means
    // nothing, so every walk must stop at run.last and not at a special value.
    next_.assign(items_.size(), 0);
    const auto overlaps = [](float ax0, float ay0, float ax1, float ay1, const Item& b) {
        return ax0 - OVERLAP_MARGIN <= b.x1 && b.x0 - OVERLAP_MARGIN <= ax1 && ay0 - OVERLAP_MARGIN <= b.y1 &&
               b.y0 - OVERLAP_MARGIN <= ay1;
    };
    // Whether `item` overlaps an item of `run`; `budget` counts the item boxes looked at.
    const auto overlapsRun = [&](const Run& run, const Item& item, int& budget) {
        // The box around the whole run is tested first; its items are looked at only when that box
        // is hit, since it may cover gaps between them.
        if (!overlaps(run.x0, run.y0, run.x1, run.y1, item)) return false;
        for (std::uint32_t k = run.first;; k = next_[k]) {
            const Item& other = items_[k];
            // Running out of budget counts as an overlap. That costs at most an extra batch,
            // whereas guessing no overlap could draw the item beneath something it should cover.
            if (--budget < 0 || overlaps(other.x0, other.y0, other.x1, other.y1, item)) return true;
            if (k == run.last) return false;
        }
    };
    for (std::uint32_t k : order_) {
        const Item& item = items_[k];
        Run* target = nullptr;
        int budget = MAX_BATCH_LOOKBACK;
        for (std::size_t r = runs_.size(); r > 0 && budget > 0; --r) {
            Run& run = runs_[r - 1];
            // Tested before the overlap, because joining a run appends at its end and so still
            // draws over its items. With A and C on one texture and B between them on another, C
            // joins A if it is clear of B, giving two batches; otherwise it starts a third.
            if (run.texture == item.texture) {
                target = &run;
                break;
            }
            --budget;
            if (overlapsRun(run, item, budget)) break;
        }
        if (!target) {
            runs_.push_back({item.texture, item.x0, item.y0, item.x1, item.y1, k, k});
            continue;
        }
        next_[target->last] = k;
        target->last = k;
        // The run's box must grow with each item, or a later item could pass over this one
        // unnoticed.
        target->x0 = std::min(target->x0, item.x0);
        target->y0 = std::min(target->y0, item.y0);
        target->x1 = std::max(target->x1, item.x1);
        target->y1 = std::max(target->y1, item.y1);
    }

    outVertices_.clear();
    outIndices_.clear();
    batches_.clear();
    outVertices_.reserve(vertices_.size());
    outIndices_.reserve(indices_.size());
    for (const Run& run : runs_) {
        batches_.push_back(
            {run.texture, static_cast<int>(outVertices_.size()), 0, static_cast<int>(outIndices_.size()), 0});
        Batch& batch = batches_.back();
        for (std::uint32_t k = run.first;; k = next_[k]) {
            const Item& item = items_[k];
            // Moves indices from the item's numbering to the batch's: after 4 vertices already in
            // the batch, an item's index 2 becomes 6.
            const int base = static_cast<int>(outVertices_.size()) - batch.firstVertex;
            outVertices_.insert(outVertices_.end(), vertices_.begin() + item.firstVertex,
                                vertices_.begin() + item.firstVertex + item.vertexCount);
            for (std::uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i)
                outIndices_.push_back(indices_[i] + base);
            batch.vertexCount += static_cast<int>(item.vertexCount);
            batch.indexCount += static_cast<int>(item.indexCount);
            if (k == run.last) break;
        }
    }
}

}  // namespace eng
