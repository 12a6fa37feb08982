#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Bounds.h"

namespace eng {

// A triangle mesh in its object's local frame, changed freely at run time (blocks rebuild
// theirs after every resize and cut). Triangles are index triples into `vertices`; those
// wound clockwise as seen from the camera face it, the others are culled. `uv` and `colors`
// are either empty or one per vertex.
class Mesh {
  public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<int>& triangles() const { return triangles_; }
    const std::vector<Vector2>& uv() const { return uv_; }
    const std::vector<Color>& colors() const { return colors_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const Bounds& bounds() const { return bounds_; }

    // Setting vertices keeps triangles only while they stay in range (like a fresh mesh);
    // triangles must be a multiple of 3 and within the vertices, else std::invalid_argument.
    void SetVertices(std::vector<Vector3> vertices);
    void SetTriangles(std::vector<int> triangles);
    void SetUV(std::vector<Vector2> uv);
    void SetColors(std::vector<Color> colors);
    void Clear();
    void RecalculateBounds();
    // Area-weighted face normals averaged per vertex; flat 2D meshes get (0, 0, -1).
    void RecalculateNormals();
    // Marks the mesh as built at run time, never written into a scene file.
    bool dontSave = false;

  private:
    std::vector<Vector3> vertices_;
    std::vector<int> triangles_;
    std::vector<Vector2> uv_;
    std::vector<Color> colors_;
    std::vector<Vector3> normals_;
    Bounds bounds_;
};

// Meshes in level files, inline: {"vertices": [[x, y], ...], "triangles": [0, 1, 2, ...],
// "uv": [[u, v], ...], "colors": [...]}. A clone gets its own copy.
template <>
struct FieldTraits<std::shared_ptr<Mesh>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<Mesh>& out, ReadContext& ctx);
    static void Copy(std::shared_ptr<Mesh>& dst, const std::shared_ptr<Mesh>& src, CloneContext&) {
        dst = src ? std::make_shared<Mesh>(*src) : nullptr;
    }
};

}  // namespace eng
