#include "engine/render/internal/SvgImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ICEFALL_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ICEFALL_LEAK_CHECKED 1
#endif
#endif
#ifdef ICEFALL_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {
namespace {

// SDL_image 2.6's IMG_LoadSizedSVG_RW returns NULL without freeing the drawing nanosvg parsed
// (its 16-byte NSVGimage) when that drawing has no size; nothing else of the call outlives
// it. Read() refuses every sizeless drawing it can recognise first, but nanosvg's attribute
// reading accepts too many broken forms to mirror them all, so in the sanitizer builds the
// library's own allocations during these two calls are kept out of the leak report. Only
// SDL_image allocates inside the scope (our buffers are made before and freed after), and a
// library-wide suppression (libSDL2) would hide leaks of ours too. SDL is built without frame
// pointers, so a suppression naming the SDL_image function never matches its stack.
class SdlImageLeakScope {
  public:
#ifdef ICEFALL_LEAK_CHECKED
    SdlImageLeakScope() {
        __lsan_disable();
    }
    ~SdlImageLeakScope() {
        __lsan_enable();
    }
#else
    SdlImageLeakScope() = default;
#endif
    SdlImageLeakScope(const SdlImageLeakScope&) = delete;
    SdlImageLeakScope& operator=(const SdlImageLeakScope&) = delete;
};

SDL_Surface* LoadSvg(SDL_RWops* rw, int width, int height) {
    [[maybe_unused]] const SdlImageLeakScope libraryOnly;
    return width > 0 ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadSVG_RW(rw);
}

[[noreturn]] void Refuse(const std::string& file, const std::string& why) {
    throw std::runtime_error("SVG " + file + " " + why);
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Length of the number at the start of `s` in SVG path syntax (sign, digits, one point,
// exponent), 0 when none starts there. "1.5.5" is two numbers, as SVG reads it.
std::size_t NumberLength(std::string_view s) {
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const std::size_t start = i;
    while (i < s.size() && IsDigit(s[i]))
        ++i;
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && IsDigit(s[i]))
            ++i;
    }
    if (i == start || (i == start + 1 && s[start] == '.')) return 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
        if (j < s.size() && IsDigit(s[j])) {
            while (j < s.size() && IsDigit(s[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Numbers each segment of a path command takes; a command repeats while numbers follow.
int Arity(char command) {
    switch (command | 0x20) {
        case 'm':
        case 'l':
        case 't':
            return 2;
        case 'h':
        case 'v':
            return 1;
        case 's':
        case 'q':
            return 4;
        case 'c':
            return 6;
        case 'a':
            return 7;
        default:
            return 0;
    }
}

std::size_t PathDataSegments(std::string_view d) {
    std::size_t segments = 0;
    int arity = 0;
    int have = 0;
    for (std::size_t i = 0; i < d.size();) {
        const char c = d[i];
        if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z' && c != 'e' && c != 'E') {
            arity = Arity(c);
            have = 0;
            if ((c | 0x20) == 'z') ++segments;
            ++i;
        } else if (const std::size_t n = NumberLength(d.substr(i)); n > 0) {
            if (arity > 0 && ++have == arity) {
                ++segments;
                have = 0;
            }
            i += n;
        } else {
            ++i;
        }
    }
    return segments;
}

std::size_t PointPairs(std::string_view points) {
    std::size_t numbers = 0;
    for (std::size_t i = 0; i < points.size();) {
        if (const std::size_t n = NumberLength(points.substr(i)); n > 0) {
            ++numbers;
            i += n;
        } else {
            ++i;
        }
    }
    return numbers / 2;
}

// The value of every `name="..."` (or '...') attribute in `text`, the name standing on its
// own (so "d" does not match inside "id").
template <class F>
void ForEachAttribute(std::string_view text, std::string_view name, F&& f) {
    for (std::size_t at = text.find(name); at != std::string_view::npos; at = text.find(name, at + 1)) {
        if (at == 0 || !IsSpace(text[at - 1])) continue;
        std::size_t i = at + name.size();
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size() || text[i] != '=') continue;
        ++i;
        while (i < text.size() && IsSpace(text[i]))
            ++i;
        if (i >= text.size() || (text[i] != '"' && text[i] != '\'')) continue;
        const std::size_t end = text.find(text[i], i + 1);
        if (end == std::string_view::npos) return;
        f(text.substr(i + 1, end - i - 1));
    }
}

std::size_t CountElements(std::string_view text, std::string_view tag) {
    std::size_t n = 0;
    for (std::size_t at = text.find(tag); at != std::string_view::npos; at = text.find(tag, at + 1)) {
        const std::size_t after = at + tag.size();
        if (after < text.size() && (IsSpace(text[after]) || text[after] == '/' || text[after] == '>')) ++n;
    }
    return n;
}

// The line and curve segments the rasteriser will flatten: path data, polygon points, and
// the curves SDL_image makes of basic shapes (a circle is four, a rounded rectangle eight).
std::size_t PathSegments(std::string_view text) {
    std::size_t segments = 0;
    ForEachAttribute(text, "d", [&](std::string_view d) { segments += PathDataSegments(d); });
    ForEachAttribute(text, "points", [&](std::string_view p) { segments += PointPairs(p); });
    segments += 4 * (CountElements(text, "<circle") + CountElements(text, "<ellipse"));
    segments += 8 * CountElements(text, "<rect");
    segments += CountElements(text, "<line");
    return segments;
}

// The number at the start of `s` in SVG syntax, 0 when none starts there.
double LeadingNumber(std::string_view s, std::size_t& length) {
    length = NumberLength(s);
    if (length == 0) return 0.0;
    const double v = std::strtod(std::string(s.substr(0, length)).c_str(), nullptr);
    return std::isfinite(v) ? v : 0.0;
}

// A width or height in pixels as SDL_image reads it (at 96 pixels an inch, 12 to the em);
// 0 when it is not a length (a percentage of nothing is nothing).
double PixelLength(std::string_view value) {
    while (!value.empty() && IsSpace(value.front()))
        value.remove_prefix(1);
    std::size_t n = 0;
    const double v = LeadingNumber(value, n);
    const std::string_view unit = value.substr(n);
    const auto is = [&](std::string_view u) { return unit.substr(0, u.size()) == u; };
    if (is("%")) return 0.0;
    if (is("pt")) return v * 96.0 / 72.0;
    if (is("pc")) return v * 16.0;
    if (is("mm")) return v * 96.0 / 25.4;
    if (is("cm")) return v * 96.0 / 2.54;
    if (is("in")) return v * 96.0;
    if (is("em")) return v * 12.0;
    if (is("ex")) return v * 12.0 * 0.52;
    return v;
}

// Width and height of a viewBox ("x y w h", commas allowed), 0 when it has not four numbers.
std::pair<double, double> ViewBoxSize(std::string_view value) {
    double box[4] = {};
    std::size_t count = 0;
    for (std::size_t i = 0; i < value.size() && count < 4;) {
        while (i < value.size() && (IsSpace(value[i]) || value[i] == ',' || value[i] == '%'))
            ++i;
        std::size_t n = 0;
        box[count] = LeadingNumber(value.substr(i), n);
        if (n == 0) break;
        ++count;
        i += n;
    }
    if (count < 4) return {0.0, 0.0};
    return {box[2], box[3]};
}

// The drawing's size as SDL_image's parser will see it. Its reader is followed closely:
// text up to the first NUL, tags cut at '<' and '>', "<?...>" and "<!...>" skipped, and
// every <svg> element's width, height and viewBox taken in turn, later ones winning.
// SDL_image leaks its parse of a drawing left without a size (and returns nothing to
// free), so such a drawing must never reach it.
std::pair<double, double> DrawingSize(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    double width = 0.0, height = 0.0;
    std::pair<double, double> box{0.0, 0.0};
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string_view::npos) {
        const std::size_t close = text.find('>', at + 1);
        std::string_view tag = text.substr(at + 1, close == std::string_view::npos ? close : close - at - 1);
        at = close == std::string_view::npos ? text.size() : close + 1;
        while (!tag.empty() && IsSpace(tag.front()))
            tag.remove_prefix(1);
        if (tag.substr(0, 3) != "svg" || (tag.size() > 3 && !IsSpace(tag[3]) && tag[3] != '/')) continue;
        const std::string attributes = " " + std::string(tag.substr(3));
        ForEachAttribute(attributes, "width", [&](std::string_view v) { width = PixelLength(v); });
        ForEachAttribute(attributes, "height", [&](std::string_view v) { height = PixelLength(v); });
        ForEachAttribute(attributes, "viewBox", [&](std::string_view v) { box = ViewBoxSize(v); });
        if (close == std::string_view::npos) break;
    }
    // Width and height, else the viewBox's.
    return {width > 0.0 ? width : box.first, height > 0.0 ? height : box.second};
}

// What SDL_image must never be handed: a drawing without a size, and one that would cost
// more to draw than any of ours. Returns the drawing's size in pixels.
std::pair<double, double> Check(const std::string& file, std::string_view text) {
    const std::size_t open = text.find("<svg");
    const std::size_t close = text.rfind("</svg>");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        Refuse(file, "is truncated or not an SVG: it needs an <svg> element closed by </svg>");
    const auto [width, height] = DrawingSize(text);
    if (!(width >= 1.0) || !(height >= 1.0))
        Refuse(file,
               "has no size: its <svg> element needs a width and height, or a viewBox, of a pixel or more");
    // SDL_image draws the drawing at this size to report it.
    if (width > SvgImage::MAX_SIDE || height > SvgImage::MAX_SIDE) {
        Refuse(file, "is " + std::to_string(std::lround(width)) + " x " +
                         std::to_string(std::lround(height)) + " pixels; an SVG may be at most " +
                         std::to_string(SvgImage::MAX_SIDE) + " a side");
    }
    const std::size_t segments = PathSegments(text);
    if (segments > SvgImage::MAX_PATH_SEGMENTS) {
        Refuse(file, "has " + std::to_string(segments) + " path segments; an SVG may have at most " +
                         std::to_string(SvgImage::MAX_PATH_SEGMENTS));
    }
    return {width, height};
}

}  // namespace

SvgImage SvgImage::Read(const std::filesystem::path& file) {
    SvgImage svg;
    svg.file_ = file.string();
    std::error_code ec;
    const std::uintmax_t bytes = std::filesystem::file_size(file, ec);
    std::ifstream in(file, std::ios::binary);
    if (ec || !in) throw std::runtime_error("Cannot read SVG " + svg.file_);
    if (bytes == 0) Refuse(svg.file_, "is empty");
    if (bytes > MAX_FILE_BYTES) {
        Refuse(svg.file_, "is " + std::to_string(bytes) + " bytes; an SVG may have at most " +
                              std::to_string(MAX_FILE_BYTES));
    }
    std::ostringstream text;
    text << in.rdbuf();
    svg.text_ = text.str();
    const auto [width, height] = Check(svg.file_, svg.text_);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.text_.data(), static_cast<int>(svg.text_.size()));
    if (!rw) throw std::runtime_error("Cannot read SVG " + svg.file_ + ": " + SDL_GetError());
    // SDL_image reads the size itself, and its reader accepts broken attributes ours does not
    // mirror (a height of "99999999wBox=" is a drawing 100 million pixels tall). It is only ever
    // asked to draw into a box of the size read above, so its own reading cannot cost memory;
    // here it draws a thumbnail of that box, to refuse a drawing whose shape it reads otherwise.
    // A thumbnail, not the full size: this check is most of a level's first load.
    const double thumbScale = std::min(1.0, CHECK_SIDE / std::max(width, height));
    const int boxWidth = std::max(1, static_cast<int>(std::lround(width * thumbScale)));
    const int boxHeight = std::max(1, static_cast<int>(std::lround(height * thumbScale)));
    SDL_Surface* thumb = LoadSvg(rw, boxWidth, boxHeight);
    SDL_RWclose(rw);
    if (!thumb || thumb->w < 1 || thumb->h < 1) {
        if (thumb) SDL_FreeSurface(thumb);
        throw std::runtime_error("Cannot read SVG " + svg.file_ + ": " + IMG_GetError());
    }
    svg.width_ = static_cast<int>(std::ceil(width));
    svg.height_ = static_cast<int>(std::ceil(height));
    const int drawnWidth = thumb->w;
    const int drawnHeight = thumb->h;
    SDL_FreeSurface(thumb);
    // Both readers agree on a sound file: a pixel of rounding apart at most.
    if (std::abs(drawnWidth - boxWidth) > 1 || std::abs(drawnHeight - boxHeight) > 1) {
        Refuse(svg.file_, "has a size SDL_image reads differently (" + std::to_string(svg.width_) + " x " +
                              std::to_string(svg.height_) + " from its <svg> element; a " +
                              std::to_string(boxWidth) + " x " + std::to_string(boxHeight) +
                              " thumbnail came out " + std::to_string(drawnWidth) + " x " +
                              std::to_string(drawnHeight) + "): write its width, height and viewBox plainly");
    }
    return svg;
}

SDL_Surface* SvgImage::Rasterise(int pixelHeight) const {
    pixelHeight = std::max(1, pixelHeight);
    double w = static_cast<double>(width_) * pixelHeight / height_;
    // A long thin drawing asked for tall would be a huge raster: it is drawn from a smaller
    // one instead (the quad it is drawn on keeps its size).
    if (w > MAX_RASTER_SIDE) {
        pixelHeight = std::max(1, static_cast<int>(pixelHeight * MAX_RASTER_SIDE / w));
        w = MAX_RASTER_SIDE;
    }
    const int pixelWidth = std::max(1, static_cast<int>(std::lround(w)));
    SDL_RWops* rw = SDL_RWFromConstMem(text_.data(), static_cast<int>(text_.size()));
    if (!rw) throw std::runtime_error("Cannot rasterise SVG " + file_ + ": " + SDL_GetError());
    SDL_Surface* s = LoadSvg(rw, pixelWidth, pixelHeight);
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error("Cannot rasterise SVG " + file_ + ": " + IMG_GetError());
    return s;
}

}  // namespace eng
