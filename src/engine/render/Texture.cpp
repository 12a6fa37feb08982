#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <stdexcept>

#include "engine/render/internal/SvgImage.h"

namespace eng {
namespace {

std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

}  // namespace

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface), name_(std::move(name)), id_(NextTextureId()) {}

Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) throw std::runtime_error("Texture " + name + ": no pixels (" + SDL_GetError() + ")");
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!converted)
            throw std::runtime_error("Texture " + name + ": cannot convert (" + SDL_GetError() + ")");
        surface = converted;
    }
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error("Texture " + name + ": cannot allocate (" + SDL_GetError() + ")");
    SDL_FillRect(s, nullptr, 0);
    return FromSurface(s, std::move(name));
}

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, int svgHeight) {
    const std::string name = file.string();
    SDL_Surface* surface = nullptr;
    if (file.extension() == ".svg") {
        const SvgImage svg = SvgImage::Read(file);
        surface = svg.Rasterise(svgHeight > 0 ? svgHeight : svg.height());
    } else {
        surface = IMG_Load(name.c_str());
        if (!surface) throw std::runtime_error("Cannot read image " + name + ": " + IMG_GetError());
    }
    return FromSurface(surface, name);
}

int Texture::width() const {
    return surface_->w;
}
int Texture::height() const {
    return surface_->h;
}

}  // namespace eng
