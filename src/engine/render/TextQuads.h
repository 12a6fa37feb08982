#pragma once

#include <SDL.h>

#include "engine/render/Font.h"

namespace eng {

struct CameraView;
class DrawList;
struct ObjectFrame;

// Draws a laid-out text in an object's frame: one draw item per atlas page (usually one),
// one quad per glyph. A glyph at layout pixel (x, y), y pointing down, lands at the local
// point (originX + x * unitsPerPixel, originY - y * unitsPerPixel).
void EmitTextQuads(DrawList& list, const CameraView& view, const ObjectFrame& frame, const TextLayout& layout,
                   SDL_Color color, int layer, int order, float depth, float originX, float originY,
                   float unitsPerPixel);

}  // namespace eng
