#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/Bounds.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"

namespace testsupport {

// Whether the world box lo..hi lies inside the camera's picture (screen pixels, y up), less
// `margin` of the picture's width and height on each side (0.05: clear of the outer 5 %).
inline ::testing::AssertionResult InPicture(const eng::Camera& camera, eng::Vector3 lo, eng::Vector3 hi,
                                            const std::string& what, float margin = 0.0f) {
    const eng::Rect picture = camera.pixelRect();
    const float left = picture.x + margin * picture.width;
    const float right = picture.x + (1.0f - margin) * picture.width;
    const float bottom = picture.y + margin * picture.height;
    const float top = picture.y + (1.0f - margin) * picture.height;
    for (const eng::Vector3& corner : {lo, hi, eng::Vector3{lo.x, hi.y, lo.z}, eng::Vector3{hi.x, lo.y, lo.z}}) {
        const eng::Vector3 s = camera.WorldToScreenPoint(corner);
        if (s.x < left - 0.5f || s.x > right + 0.5f || s.y < bottom - 0.5f || s.y > top + 0.5f)
            return ::testing::AssertionFailure() << what << " reaches (" << s.x << ", " << s.y
                                                 << "), outside the area " << left << ".." << right << " x "
                                                 << bottom << ".." << top;
    }
    return ::testing::AssertionSuccess();
}

// The same for everything `go` and its children draw (active renderers with a box); a failure
// when it draws nothing.
inline ::testing::AssertionResult DrawnInPicture(const eng::Camera& camera, eng::GameObject& go,
                                                 float margin = 0.0f) {
    int drawn = 0;
    for (const eng::Renderer* renderer : go.GetComponentsInChildren<eng::Renderer>()) {
        if (!renderer->gameObject().activeInHierarchy()) continue;
        const eng::Bounds b = renderer->bounds();
        if (b.extents.x <= 0.0f && b.extents.y <= 0.0f) continue;
        if (auto inside = InPicture(camera, b.min(), b.max(), go.name + "/" + renderer->gameObject().name, margin);
            !inside)
            return inside;
        ++drawn;
    }
    if (drawn == 0) return ::testing::AssertionFailure() << go.name << " draws nothing";
    return ::testing::AssertionSuccess();
}

}  // namespace testsupport
