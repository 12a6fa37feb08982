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

namespace eng {
namespace {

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

// A positive length as SDL_image reads a width or height (a percentage of nothing is zero).
bool PositiveLength(std::string_view value) {
    const std::string s(value);
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (end == s.c_str() || !(v > 0.0) || !std::isfinite(v)) return false;
    return std::string_view(end).find('%') == std::string_view::npos;
}

bool PositiveViewBox(std::string_view value) {
    double box[4] = {};
    std::size_t count = 0;
    for (std::size_t i = 0; i < value.size() && count < 4;) {
        if (const std::size_t n = NumberLength(value.substr(i)); n > 0) {
            box[count++] = std::strtod(std::string(value.substr(i, n)).c_str(), nullptr);
            i += n;
        } else {
            ++i;
        }
    }
    return count == 4 && box[2] > 0.0 && box[3] > 0.0 && std::isfinite(box[2]) && std::isfinite(box[3]);
}

// What SDL_image must never be handed: it leaks its parse when a drawing has no size, and
// rasterises a file of any length at whatever cost.
void Check(const std::string& file, std::string_view text) {
    const std::size_t open = text.find("<svg");
    const std::size_t close = text.rfind("</svg>");
    if (open == std::string_view::npos || close == std::string_view::npos || close < open)
        Refuse(file, "is truncated or not an SVG: it needs an <svg> element closed by </svg>");
    const std::size_t tagEnd = text.find('>', open);
    const std::string_view root = text.substr(open, tagEnd - open);
    bool width = false, height = false, viewBox = false;
    ForEachAttribute(root, "width", [&](std::string_view v) { width = PositiveLength(v); });
    ForEachAttribute(root, "height", [&](std::string_view v) { height = PositiveLength(v); });
    ForEachAttribute(root, "viewBox", [&](std::string_view v) { viewBox = PositiveViewBox(v); });
    if (!(width && height) && !viewBox)
        Refuse(file, "has no size: its <svg> element needs a positive width and height, or a viewBox");
    const std::size_t segments = PathSegments(text);
    if (segments > SvgImage::MAX_PATH_SEGMENTS) {
        Refuse(file, "has " + std::to_string(segments) + " path segments; an SVG may have at most " +
                         std::to_string(SvgImage::MAX_PATH_SEGMENTS));
    }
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
    Check(svg.file_, svg.text_);
    SDL_RWops* rw = SDL_RWFromConstMem(svg.text_.data(), static_cast<int>(svg.text_.size()));
    if (!rw) throw std::runtime_error("Cannot read SVG " + svg.file_ + ": " + SDL_GetError());
    SDL_Surface* nominal = IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!nominal || nominal->w < 1 || nominal->h < 1) {
        if (nominal) SDL_FreeSurface(nominal);
        throw std::runtime_error("Cannot read SVG " + svg.file_ + ": " + IMG_GetError());
    }
    svg.width_ = nominal->w;
    svg.height_ = nominal->h;
    SDL_FreeSurface(nominal);
    return svg;
}

SDL_Surface* SvgImage::Rasterise(int pixelHeight) const {
    pixelHeight = std::max(1, pixelHeight);
    const int pixelWidth =
        std::max(1, static_cast<int>(std::lround(static_cast<double>(width_) * pixelHeight / height_)));
    SDL_RWops* rw = SDL_RWFromConstMem(text_.data(), static_cast<int>(text_.size()));
    if (!rw) throw std::runtime_error("Cannot rasterise SVG " + file_ + ": " + SDL_GetError());
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight);
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error("Cannot rasterise SVG " + file_ + ": " + IMG_GetError());
    return s;
}

}  // namespace eng
