#pragma once

#include <cmath>

#include <SDL_rect.h>

#include "engine/core/Vector3.h"

namespace eng {

// One camera's projection for one frame, in the render target's pixels with SDL's
// convention (origin at the top-left, y down). The camera looks along +z; its roll (the
// rotation about z) turns the picture.
struct CameraView {
    Vector3 position{0.0f, 0.0f, -10.0f};
    float tanHalfFov = 0.57735026f;  // tan(30 degrees)
    float cosRoll = 1.0f;
    float sinRoll = 0.0f;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Viewport in target pixels, SDL convention.
    float viewX = 0.0f;
    float viewY = 0.0f;
    float viewWidth = 1280.0f;
    float viewHeight = 720.0f;
    int cullingMask = -1;

    float aspect() const { return viewWidth / viewHeight; }
    // Distance along the view axis; points at or in front of nearClip are drawn.
    float Depth(Vector3 world) const { return world.z - position.z; }
    // World point to target pixels (valid for depth > 0).
    SDL_FPoint Project(Vector3 world, float depth) const {
        const float dx = world.x - position.x;
        const float dy = world.y - position.y;
        const float x = dx * cosRoll + dy * sinRoll;
        const float y = -dx * sinRoll + dy * cosRoll;
        const float h = tanHalfFov * depth;
        const float ndcX = x / (h * aspect());
        const float ndcY = y / h;
        return {viewX + (ndcX + 1.0f) * 0.5f * viewWidth, viewY + (1.0f - ndcY) * 0.5f * viewHeight};
    }
    // Pixels one world unit spans at `depth`.
    float PixelsPerUnit(float depth) const { return viewHeight / (2.0f * tanHalfFov * depth); }
};

}  // namespace eng
