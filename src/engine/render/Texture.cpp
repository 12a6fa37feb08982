/*
 * Holds images as RGBA32 SDL surfaces and shares those read from files through one cache, keyed by
 * path and SVG height and checked against the file's size and write time. Load fills the cache
 * with decoded pixels, while LoadDeferred may store a texture that carries only a Pending record.
 * The first call that needs such a texture's pixels or size goes through surface(), which decodes
 * them and drops the record. Both loaders share entries, so a texture first loaded deferred can
 * later be decoded by Load.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <tuple>

#include "engine/core/Log.h"
#include "engine/render/internal/SvgImage.h"

namespace eng {
namespace {

// Ids start at 1, and the atomic counter keeps them distinct even when textures are built on
// several threads.
std::uint64_t NextTextureId() {
    static std::atomic<std::uint64_t> next{1};
    return next++;
}

// What a file was when it was decoded: a file written again under the same name (a level
// designer's edit, a test's fixture) is decoded again.
struct Stamp {
    std::uintmax_t bytes = 0;
    std::filesystem::file_time_type written{};
    bool operator==(const Stamp&) const = default;
};

// A file that cannot be queried gives the default stamp instead of throwing. It does not match an
// entry stored with a real stamp, so the loaders go on to open the file and report the error from
// there.
Stamp StampOf(const std::filesystem::path& file) {
    std::error_code ec;
    Stamp stamp;
    stamp.bytes = std::filesystem::file_size(file, ec);
    if (ec) return {};
    stamp.written = std::filesystem::last_write_time(file, ec);
    return ec ? Stamp{} : stamp;
}

struct Decoded {
    Stamp stamp;
    std::shared_ptr<Texture> texture;
};

// Each entry holds a shared_ptr, so a cached texture stays alive until its entry is replaced or
// ClearCache runs, even when nobody else uses it.
std::map<std::pair<std::string, int>, Decoded>& Cache() {
    static std::map<std::pair<std::string, int>, Decoded> cache;
    return cache;
}

// RGBA32, taking ownership of `surface` (freed when it must be converted).
SDL_Surface* ToRgba32(SDL_Surface* surface, const std::string& name) {
    if (!surface) throw std::runtime_error("Texture " + name + ": no pixels (" + SDL_GetError() + ")");
    if (surface->format->format == SDL_PIXELFORMAT_RGBA32) return surface;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // The source is freed before the result is checked, so it does not leak when the conversion
    // fails and the next line throws.
    SDL_FreeSurface(surface);
    if (!converted) throw std::runtime_error("Texture " + name + ": cannot convert (" + SDL_GetError() + ")");
    return converted;
}

// `read` is a drawing already parsed by LoadDeferred, which spares a second read of the file; null
// means read it here. An svgHeight of 0 rasterises at the drawing's own height, and other formats
// ignore it.
SDL_Surface* DecodeSurface(const std::filesystem::path& file, int svgHeight, const SvgImage* read) {
    const std::string name = file.string();
    SDL_Surface* surface = nullptr;
    if (file.extension() == ".svg") {
        const SvgImage svg = read ? *read : SvgImage::Read(file);
        surface = svg.Rasterise(svgHeight > 0 ? svgHeight : svg.height());
    } else {
        surface = IMG_Load(name.c_str());
        if (!surface) throw std::runtime_error("Cannot read image " + name + ": " + IMG_GetError());
    }
    return ToRgba32(surface, name);
}

// Each byte is widened to unsigned before its shift, so a high first byte cannot run into an int's
// sign bit. The bytes 0, 0, 1, 0 give 256.
std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace

// What a deferred texture decodes from: the file checked at load, and the size to fall back
// to when its pixels cannot be decoded.
struct Texture::Pending {
    std::filesystem::path file;
    int svgHeight = 0;
    std::optional<SvgImage> svg;  // read (and checked) at load
    int width = 1;
    int height = 1;
};

Texture::Texture(SDL_Surface* surface, std::string name)
    : surface_(surface), name_(std::move(name)), id_(NextTextureId()) {}

Texture::Texture(std::unique_ptr<Pending> pending, std::string name)
    : surface_(nullptr), pending_(std::move(pending)), name_(std::move(name)), id_(NextTextureId()) {}

// An undecoded deferred texture still has a null surface here, which SDL_FreeSurface accepts.
Texture::~Texture() {
    SDL_FreeSurface(surface_);
}

// Const for callers, yet the first call on a deferred texture does the decoding, which is why
// surface_ and pending_ are mutable. Later calls just return the pointer.
SDL_Surface* Texture::surface() const {
    if (pending_) DecodeOrBlank();
    return surface_;
}

void Texture::DecodeNow() const {
    if (!pending_) return;
    // pending_ is released only after decoding succeeds. When DecodeSurface throws, the record
    // survives, so DecodeOrBlank can still read the fallback size and a later Load can try again.
    surface_ = DecodeSurface(pending_->file, pending_->svgHeight, pending_->svg ? &*pending_->svg : nullptr);
    pending_.reset();
}

void Texture::DecodeOrBlank() const {
    try {
        DecodeNow();
    } catch (const std::exception& e) {
        Log::Error(std::string(e.what()) + "; the texture is drawn transparent");
        // A PNG gets a blank of its header's size, so its width() and height() stay right; an
        // SVG's record keeps the default 1 x 1. If that size cannot be allocated, a single pixel
        // is tried before giving up.
        SDL_Surface* blank =
            SDL_CreateRGBSurfaceWithFormat(0, pending_->width, pending_->height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!blank) blank = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32);
        if (!blank)
            throw std::runtime_error("Texture " + name_ + ": cannot allocate (" + SDL_GetError() + ")");
        SDL_FillRect(blank, nullptr, 0);
        surface_ = blank;
        // Dropping the record makes the blank final: the error is logged once, and later calls do
        // not decode again.
        pending_.reset();
    }
}

std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* surface, std::string name) {
    surface = ToRgba32(surface, name);
    return std::shared_ptr<Texture>(new Texture(surface, std::move(name)));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, std::string name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error("Texture " + name + ": cannot allocate (" + SDL_GetError() + ")");
    SDL_FillRect(s, nullptr, 0);
    return FromSurface(s, std::move(name));
}

namespace {

// The cache's key for a file at a size: only an SVG has sizes to choose from.
std::pair<std::string, int> KeyOf(const std::filesystem::path& file, int svgHeight) {
    // Negative heights count as 0, the drawing's own size. For other formats the height is
    // dropped, so asking for a PNG at 64 and at 0 finds the same entry.
    return {file.string(), file.extension() == ".svg" ? std::max(svgHeight, 0) : 0};
}

}  // namespace

std::shared_ptr<Texture> Texture::Load(const std::filesystem::path& file, int svgHeight) {
    auto key = KeyOf(file, svgHeight);
    // The stamp is taken before decoding. If the file is rewritten in the meantime, the entry
    // keeps the older stamp and the next load decodes it again.
    const Stamp stamp = StampOf(file);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end() && it->second.stamp == stamp) {
        // The entry may come from LoadDeferred and still be waiting. Load promises pixels or an
        // exception, so it calls DecodeNow rather than the variant that falls back to blank.
        it->second.texture->DecodeNow();
        return it->second.texture;
    }
    std::shared_ptr<Texture> texture(new Texture(DecodeSurface(file, key.second, nullptr), file.string()));
    // A stale entry is overwritten, but whoever holds the old texture keeps it with its old
    // pixels.
    cache[std::move(key)] = Decoded{stamp, texture};
    return texture;
}

std::shared_ptr<Texture> Texture::LoadDeferred(const std::filesystem::path& file, int svgHeight) {
    auto key = KeyOf(file, svgHeight);
    const Stamp stamp = StampOf(file);
    auto& cache = Cache();
    // Unlike in Load, a hit is returned as it is, decoded or not.
    if (auto it = cache.find(key); it != cache.end() && it->second.stamp == stamp) return it->second.texture;
    // Only PNG and SVG can be checked without decoding; other images are decoded now.
    const std::string extension = file.extension().string();
    if (extension != ".svg" && extension != ".png") return Load(file, svgHeight);
    auto pending = std::make_unique<Pending>();
    pending->file = file;
    pending->svgHeight = key.second;
    if (extension == ".svg") {
        // Reading the drawing or the PNG header throws on a bad file before anything is cached, so
        // a failed check leaves no entry behind.
        pending->svg = SvgImage::Read(file);
    } else {
        std::tie(pending->width, pending->height) = PngSize(file);
    }
    std::shared_ptr<Texture> texture(new Texture(std::move(pending), file.string()));
    cache[std::move(key)] = Decoded{stamp, texture};
    return texture;
}

// Drops only the cache's own references; textures held elsewhere live on, and the next load of
// their file makes a new one.
void Texture::ClearCache() {
    Cache().clear();
}

std::pair<int, int> Texture::PngSize(const std::filesystem::path& file) {
    // The signature, then the IHDR chunk first: length, type, width, height (big-endian).
    unsigned char header[24] = {};
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error("Cannot read image " + file.string());
    in.read(reinterpret_cast<char*>(header), sizeof header);
    static constexpr unsigned char SIGNATURE[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // A file shorter than 24 bytes fails the count. The chunk type sits at offset 12, after the 8
    // signature bytes and the 4 length bytes, with width at 16 and height at 20.
    if (in.gcount() != sizeof header || !std::equal(SIGNATURE, SIGNATURE + 8, header) ||
        std::string_view(reinterpret_cast<const char*>(header + 12), 4) != "IHDR")
        throw std::runtime_error("Cannot read image " + file.string() + ": not a PNG (no PNG header)");
    const std::uint32_t w = BigEndian32(header + 16);
    const std::uint32_t h = BigEndian32(header + 20);
    // The range is checked while the values are unsigned, so a huge side is refused here instead
    // of turning negative in the cast to int below.
    if (w < 1 || h < 1 || w > MAX_PNG_SIDE || h > MAX_PNG_SIDE) {
        throw std::runtime_error("Cannot read image " + file.string() + ": it is " + std::to_string(w) +
                                 " x " + std::to_string(h) + " pixels; a PNG may be 1 to " +
                                 std::to_string(MAX_PNG_SIDE) + " a side");
    }
    return {static_cast<int>(w), static_cast<int>(h)};
}

// Asking for the size goes through surface(), so it decodes a deferred texture just as drawing
// does.
int Texture::width() const {
    return surface()->w;
}
int Texture::height() const {
    return surface()->h;
}

}  // namespace eng
