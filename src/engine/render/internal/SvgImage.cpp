#include "engine/render/internal/SvgImage.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace eng {

SvgImage SvgImage::Read(const std::filesystem::path& file) {
    SvgImage svg;
    svg.file_ = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read SVG " + svg.file_);
    std::ostringstream text;
    text << in.rdbuf();
    svg.text_ = text.str();
    SDL_RWops* rw = SDL_RWFromConstMem(svg.text_.data(), static_cast<int>(svg.text_.size()));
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
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, pixelWidth, pixelHeight);
    SDL_RWclose(rw);
    if (!s) throw std::runtime_error("Cannot rasterise SVG " + file_ + ": " + IMG_GetError());
    return s;
}

}  // namespace eng
