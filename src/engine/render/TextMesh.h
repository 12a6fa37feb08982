#pragma once

#include <string>

#include "engine/core/Color.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "engine/tween/IColorTarget.h"

namespace eng {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Text placed in the world. A line of `fontSize` is fontSize x characterSize / 10 world units
// tall (so fontSize 10 with characterSize 1 is one unit); glyphs are rasterised at the size
// the text takes on screen and kept in the font's atlas. The anchor is the point of the
// text's box placed at the object.
class TextMesh : public Renderer, public IColorTarget {
  public:
    std::string text;
    std::string font = Font::DEFAULT_FONT;
    int fontSize = 10;
    float characterSize = 1.0f;
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    TextAlignment alignment = TextAlignment::Center;
    Color color = Color::white();

    Color GetColor() const override { return color; }
    void SetColor(const Color& c) override { color = c; }

    // A font that cannot be opened draws nothing and is logged once (not every frame).
    void Emit(DrawList& list, const CameraView& view) override;

  private:
    std::string fontError_;
};

}  // namespace eng
