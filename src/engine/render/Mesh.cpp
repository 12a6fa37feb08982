/*
 * Holds the vertex, triangle, uv, colour and normal arrays of a mesh and keeps them consistent as
 * they are replaced. Vertices come first: the other setters check their input against the current
 * vertex count and throw before changing anything. SetVertices adapts the arrays already there and
 * refreshes the bounds, but normals change only through RecalculateNormals and Clear. The JSON
 * reader at the end gathers the fields and then passes them through the same setters in that
 * order.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

namespace eng {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    vertices_ = std::move(vertices);
    const int n = static_cast<int>(vertices_.size());
    // One index out of range drops the whole list. Going from 4 vertices to 3 with triangles
    // 0,1,2, 0,2,3 finds 3 >= 3 and clears both triangles, so the caller must set them again.
    if (std::any_of(triangles_.begin(), triangles_.end(), [n](int i) { return i >= n; })) triangles_.clear();
    // Empty means "none" and stays empty; a filled array is cut or padded to keep one entry per
    // vertex. Growing from 4 to 6 vertices gives the two new ones white.
    if (!uv_.empty() && uv_.size() != vertices_.size()) uv_.resize(vertices_.size());
    if (!colors_.empty() && colors_.size() != vertices_.size())
        colors_.resize(vertices_.size(), Color::white());
    RecalculateBounds();
}

void Mesh::SetTriangles(std::vector<int> triangles) {
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument("Mesh " + name +
                                    ": the triangle list must hold a multiple of 3 indices, got " +
                                    std::to_string(triangles.size()));
    }
    // Checked in full before the move, so a throw leaves the old triangles in place. With 4
    // vertices the valid indices are 0 to 3, and later code indexes vertices_ without checking.
    const int n = static_cast<int>(vertices_.size());
    for (int i : triangles) {
        if (i < 0 || i >= n) {
            throw std::invalid_argument("Mesh " + name + ": triangle index " + std::to_string(i) +
                                        " is outside the " + std::to_string(n) + " vertices");
        }
    }
    triangles_ = std::move(triangles);
}

void Mesh::SetUV(std::vector<Vector2> uv) {
    // An empty list is accepted and removes the coordinates.
    if (!uv.empty() && uv.size() != vertices_.size()) {
        throw std::invalid_argument("Mesh " + name + ": " + std::to_string(uv.size()) + " uv for " +
                                    std::to_string(vertices_.size()) + " vertices");
    }
    uv_ = std::move(uv);
}

void Mesh::SetColors(std::vector<Color> colors) {
    if (!colors.empty() && colors.size() != vertices_.size()) {
        throw std::invalid_argument("Mesh " + name + ": " + std::to_string(colors.size()) + " colours for " +
                                    std::to_string(vertices_.size()) + " vertices");
    }
    colors_ = std::move(colors);
}

void Mesh::Clear() {
    vertices_.clear();
    triangles_.clear();
    uv_.clear();
    colors_.clear();
    normals_.clear();
    bounds_ = {};
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex, not from zero, so that a mesh far from its origin does not get a
    // box stretched back to it.
    Vector3 lo = vertices_[0];
    Vector3 hi = vertices_[0];
    for (const Vector3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::RecalculateNormals() {
    // Starts from zero so that each triangle can add its normal to its three corners; the sums are
    // scaled to length 1 at the end.
    normals_.assign(vertices_.size(), Vector3::zero());
    for (std::size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        const Vector3& a = vertices_[triangles_[t]];
        const Vector3& b = vertices_[triangles_[t + 1]];
        const Vector3& c = vertices_[triangles_[t + 2]];
        const Vector3 u = b - a;
        const Vector3 w = c - a;
        // Cross product; its length is twice the area, which weights the average.
        const Vector3 n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
        for (int k = 0; k < 3; ++k)
            normals_[triangles_[t + k]] += n;
    }
    for (Vector3& n : normals_) {
        const float len = n.magnitude();
        // A vertex in no triangle, or one whose normals cancel out, has length 0; the fixed normal
        // avoids dividing by it.
        n = len > 0.0f ? n / len : Vector3{0.0f, 0.0f, -1.0f};
    }
}

void FieldTraits<std::shared_ptr<Mesh>>::Read(const nlohmann::json& value, std::shared_ptr<Mesh>& out,
                                              ReadContext& ctx) {
    out.reset();
    if (value.is_null()) return;
    if (!value.is_object()) ctx.Fail(std::string("expected a mesh object, got ") + JsonKindName(value));
    auto mesh = std::make_shared<Mesh>();
    // Gathered first because the order of keys must not matter: colours set before the vertices
    // would be checked against a count of 0 and refused.
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    for (const auto& [key, v] : value.items()) {
        PathScope at(ctx, key);
        if (key == "name") {
            FieldTraits<std::string>::Read(v, mesh->name, ctx);
        } else if (key == "vertices") {
            FieldTraits<std::vector<Vector3>>::Read(v, vertices, ctx);
        } else if (key == "triangles") {
            FieldTraits<std::vector<int>>::Read(v, triangles, ctx);
        } else if (key == "uv") {
            FieldTraits<std::vector<Vector2>>::Read(v, uv, ctx);
        } else if (key == "colors") {
            FieldTraits<std::vector<Color>>::Read(v, colors, ctx);
        } else {
            ctx.Fail("unknown mesh field (one of: name, vertices, triangles, uv, colors)");
        }
    }
    try {
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles));
        mesh->SetUV(std::move(uv));
        mesh->SetColors(std::move(colors));
    } catch (const std::invalid_argument& e) {
        // The setters know nothing of the file, so their message is passed on through the context,
        // which does.
        ctx.Fail(e.what());
    }
    // The bounds are already up to date from SetVertices; the normals need the triangles and so
    // come last.
    mesh->RecalculateNormals();
    out = std::move(mesh);
}

}  // namespace eng
