#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class HorizontalWrapMode { Wrap, Overflow };

// A UI text: `fontSize` canvas units tall a line, placed in the element's rectangle by
// `alignment` (upper-left ... lower-right). With `horizontalOverflow` Wrap, lines break
// between words to fit the rectangle's width (a word wider than the rectangle stays whole);
// with Overflow only '\n' breaks lines. Glyphs are rasterised at the size the text takes
// on screen.
class Text : public Graphic {
  public:
    std::string text;
    std::string font = Font::DEFAULT_FONT;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;

    // Width and height of the text on one line per '\n' (no wrapping), in canvas units:
    // what a layout would give it. 0 when the font cannot be opened (logged once).
    float preferredWidth();
    float preferredHeight();
    // `text` with the line breaks Wrap would give it in a rectangle `width` canvas units wide.
    std::string WrappedText(float width) { return Wrapped(fontSize, width); }

    void EmitGraphic(DrawList& list, const CameraView& view, const UiDrawContext& at) override;

  private:
    // `text` broken into lines that fit `widthPixels` at `pixelSize`.
    std::string Wrapped(int pixelSize, float widthPixels);
    bool Measure(std::string_view s, int pixelSize, TextLayout& out);

    std::string fontError_;
    // Last wrap, kept while text, font and sizes stay the same.
    std::string wrapKey_;
    std::string wrapped_;
};

}  // namespace eng
