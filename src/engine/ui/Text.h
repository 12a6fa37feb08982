#pragma once

#include <string>

#include "engine/render/Font.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class HorizontalWrapMode { Wrap, Overflow };
enum class VerticalWrapMode { Overflow, Truncate };

// A UI text: `fontSize` canvas units tall a line, placed in the element's rectangle by
// `alignment` (upper-left ... lower-right). With `horizontalOverflow` Wrap, lines break
// between words to fit the rectangle's width (a word wider than the rectangle stays whole);
// with Overflow only '\n' breaks lines. With `verticalOverflow` Truncate, only the whole
// lines that fit the rectangle's height are drawn: the first ones for upper and middle
// alignments, the last ones for lower alignments (a log anchored at the bottom keeps its
// newest lines); with Overflow every line is drawn, past the rectangle if need be. Glyphs
// are rasterised at the size the text takes on screen.
class Text : public Graphic {
  public:
    std::string text;
    std::string font = Font::DEFAULT_FONT;
    int fontSize = 14;
    float lineSpacing = 1.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Overflow;

    // Width and height of the text on one line per '\n' (no wrapping), in canvas units:
    // what a layout would give it. 0 when the font cannot be opened (logged once).
    float preferredWidth();
    float preferredHeight();
    // `text` with the line breaks Wrap would give it in a rectangle `width` canvas units wide.
    std::string WrappedText(float width) { return Wrapped(fontSize, width); }
    // The lines drawn in a rectangle `width` x `height` canvas units: wrapped and truncated
    // as the modes say.
    std::string VisibleText(float width, float height) { return Visible(fontSize, width, height); }

    void EmitGraphic(DrawList& list, const CameraView& view, const UiDrawContext& at) override;

  private:
    // `text` broken into lines that fit `widthPixels` at `pixelSize`.
    std::string Wrapped(int pixelSize, float widthPixels);
    std::string Visible(int pixelSize, float widthPixels, float heightPixels);
    bool Measure(std::string_view s, int pixelSize, TextLayout& out);

    std::string fontError_;
    // Last wrap, kept while text, font and sizes stay the same.
    std::string wrapKey_;
    std::string wrapped_;
};

}  // namespace eng
