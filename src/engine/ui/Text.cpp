/*
 * Wraps, truncates and places a text, then emits its glyph quads. EmitGraphic picks a raster size
 * from the size on screen, converts the rectangle to raster pixels, asks Visible for the lines to
 * show, measures them and maps the result back to canvas units. Visible goes through Wrapped,
 * which caches its last result because it measures once for nearly each word. Font failures end in
 * Measure, which turns them into a false result.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextQuads.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderMath.h"
#include "engine/ui/RectTransform.h"

namespace eng {

namespace {

TextAlignment HorizontalOf(TextAnchor anchor) {
    // Relies on the anchors being numbered row by row, three to a row: value 5 is column 5 % 3 =
    // 2, so Right, and row 5 / 3 = 1, the middle one.
    switch (static_cast<int>(anchor) % 3) {
        case 0:
            return TextAlignment::Left;
        case 1:
            return TextAlignment::Center;
        default:
            return TextAlignment::Right;
    }
}

// The first (or, `fromEnd`, the last) `keep` lines of `s`.
std::string KeepLines(const std::string& s, std::size_t keep, bool fromEnd) {
    if (keep == 0) return {};
    if (!fromEnd) {
        std::size_t at = 0;
        for (std::size_t n = 0; n < keep; ++n) {
            at = s.find('\n', at);
            if (at == std::string::npos) return s;
            // Steps past this line break only when another line is wanted, so the result ends
            // before the last break: keeping 2 of "a\nb\nc" gives "a\nb".
            if (n + 1 < keep) ++at;
        }
        return s.substr(0, at);
    }
    std::size_t at = s.size();
    for (std::size_t n = 0; n < keep; ++n) {
        if (at == 0) return s;
        // Searches strictly before the break found last, or the same one would be found again.
        // Keeping 1 of "a\nb" finds the break at 1 and returns "b".
        at = s.rfind('\n', at - 1);
        if (at == std::string::npos) return s;
    }
    return s.substr(at + 1);
}

}  // namespace

bool Text::Measure(std::string_view s, int pixelSize, TextLayout& out) {
    try {
        out = LayoutText(s, font, pixelSize, lineSpacing, HorizontalOf(alignment));
        return true;
    } catch (const std::exception& e) {
        // Texts are measured every time they are drawn, so a message is logged only when it
        // differs from the last one.
        if (fontError_ != e.what()) {
            fontError_ = e.what();
            Log::Error("Text on " + gameObject().name + ": " + fontError_);
        }
        return false;
    }
}

float Text::preferredWidth() {
    TextLayout layout;
    if (text.empty() || fontSize <= 0 || !Measure(text, fontSize, layout)) return 0.0f;
    return layout.width;
}

float Text::preferredHeight() {
    TextLayout layout;
    if (text.empty() || fontSize <= 0 || !Measure(text, fontSize, layout)) return 0.0f;
    return layout.height;
}

std::string Text::Wrapped(int pixelSize, float widthPixels) {
    std::string key = font;
    // The separator keeps neighbouring numbers apart: size 1 with width 23 must not give the same
    // key as size 12 with width 3. Anything new that affects line breaks has to join this key, or
    // an outdated wrap is returned.
    key += '\x1f' + std::to_string(pixelSize) + '\x1f' + std::to_string(std::lround(widthPixels)) + '\x1f' +
           std::to_string(lineSpacing) + '\x1f' + text;
    if (key == wrapKey_) return wrapped_;
    std::string out;
    TextLayout probe;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view paragraph(text.data() + start, end - start);
        std::string line;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            const std::size_t space = std::min(paragraph.find(' ', i), paragraph.size());
            const std::string_view word = paragraph.substr(i, space - i);
            i = space + 1;
            // The first word of a line is taken without measuring, which is how a word wider than
            // the rectangle stays whole.
            if (line.empty()) {
                line = word;
                continue;
            }
            const std::string candidate = line + " " + std::string(word);
            // Measures the whole candidate line rather than adding up word widths. If "aa bb" fits
            // and "aa bb cc" does not, the output is "aa bb", a break, then "cc" starts the next
            // line.
            if (Measure(candidate, pixelSize, probe) && probe.width <= widthPixels) {
                line = candidate;
            } else {
                out += line + "\n";
                line = word;
            }
        }
        out += line;
        if (end >= text.size()) break;
        out += "\n";
        start = end + 1;
    }
    wrapKey_ = std::move(key);
    wrapped_ = out;
    return out;
}

std::string Text::Visible(int pixelSize, float widthPixels, float heightPixels) {
    const bool wrap = horizontalOverflow == HorizontalWrapMode::Wrap && widthPixels > 0.0f;
    std::string shown = wrap ? Wrapped(pixelSize, widthPixels) : text;
    if (verticalOverflow != VerticalWrapMode::Truncate) return shown;
    float lineHeight = 0.0f;
    float firstLine = 0.0f;
    try {
        const Font& f = Font::Get(font, pixelSize);
        lineHeight = static_cast<float>(f.lineSkip()) * lineSpacing;
        firstLine = static_cast<float>(f.height());
    } catch (const std::exception&) {
        return shown;  // Measure reports the font once when the text is laid out
    }
    // Laid out, n lines are (n - 1) line skips plus one font height tall.
    if (heightPixels < firstLine) return {};
    if (lineHeight <= 0.0f) return shown;
    // With a height of 50, a first line of 20 and a skip of 12, floor(30 / 12) = 2 more lines fit,
    // so 3 are kept. The checks above rule out a negative result and a division by zero; the cap
    // keeps a huge height within range of the cast.
    const float extra = std::floor((heightPixels - firstLine) / lineHeight);
    const std::size_t fits = 1 + static_cast<std::size_t>(std::min(extra, 1.0e6f));
    const bool lower = static_cast<int>(alignment) / 3 == 2;
    return KeepLines(shown, fits, lower);
}

void Text::EmitGraphic(DrawList& list, const CameraView& view, const UiDrawContext& at) {
    const RectTransform* rt = rectTransform();
    if (!rt || text.empty() || fontSize <= 0) return;
    const SDL_Color c = ToSdlColor(drawColor());
    if (c.a == 0) return;
    const ObjectFrame frame = ObjectFrame::Of(transform());
    const float depth = view.Depth(frame.origin);
    if (depth < view.nearClip) return;

    const float screenLine = static_cast<float>(fontSize) * frame.ey.magnitude() * view.PixelsPerUnit(depth);
    // Rasterising at the on-screen size keeps glyphs sharp. The lower bound of 1 also protects the
    // division below.
    const int rasterSize = std::clamp(Sprite::RasterHeightFor(screenLine), 1, Font::MAX_PIXEL_SIZE);
    // A fontSize of 14 rasterised at 28 gives 0.5 units per pixel, so a rectangle 100 units wide
    // is wrapped at 200 pixels.
    const float unitsPerPixel = static_cast<float>(fontSize) / static_cast<float>(rasterSize);
    const Rect r = rt->rect();

    TextLayout layout;
    if (!Measure(Visible(rasterSize, r.width / unitsPerPixel, r.height / unitsPerPixel), rasterSize, layout))
        return;

    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    // Columns 0, 1 and 2 give the left edge, the centre and the right edge.
    const float anchorX = r.x + 0.5f * r.width * static_cast<float>(column);
    const float height = layout.height * unitsPerPixel;
    // The top of the text block, with y up. For a middle row in a rectangle from -50 to 50, a text
    // 40 tall starts at -50 + 0.5 * 140 = 20 and ends at -20.
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + 0.5f * (r.height + height) : r.y + height;

    EmitTextQuads(list, view, frame, layout, c, at.layer, at.order, at.depth, anchorX, top, unitsPerPixel);
}

}  // namespace eng
