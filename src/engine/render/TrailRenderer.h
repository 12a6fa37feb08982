#pragma once

#include <deque>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"

namespace eng {

// A ribbon left behind by its moving object: a point is dropped whenever the object has
// moved `minVertexDistance` from the last one, and points older than `time` seconds (game
// time) fade out of it. The start width and colour are at the object, the end ones at the tail.
class TrailRenderer : public Renderer {
  public:
    float time = 0.5f;
    float minVertexDistance = 0.05f;
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    Color startColor = Color::white();
    Color endColor = {1.0f, 1.0f, 1.0f, 0.0f};
    bool emitting = true;
    LineTextureMode textureMode = LineTextureMode::Stretch;

    // Forgets every point (a new swipe starts a new trail).
    void Clear() { points_.clear(); }
    std::size_t positionCount() const { return points_.size(); }
    Vector3 GetPosition(std::size_t index) const { return points_.at(index).position; }

    void OnEnable() override;
    void LateUpdate() override;
    void Emit(DrawList& list, const CameraView& view) override;

  private:
    struct Point {
        Vector3 position;
        double born;
    };
    void DropOld(double now);
    std::deque<Point> points_;  // oldest first
};

}  // namespace eng
