/*
 * Draws the scene through SDL into a window or into an owned off-screen surface, and saves
 * screenshots. A frame goes through the enabled cameras by depth: each clears its viewport, has
 * the renderers fill the shared draw list, and sends the resulting batches to SDL. Textures are
 * uploaded when first needed and cached by id and version until their source is gone. SDL blend
 * and colour settings outlive a call, so code that changes them puts them back. Render saves
 * pictures between drawing and presenting.
 */
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Font.h"
#include "engine/render/Material.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/internal/RenderMath.h"

namespace eng {
namespace {

bool Finite(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Why nothing can be projected through this camera, or empty when it can.
std::string Unprojectable(const Camera& camera, const CameraView& view) {
    // Written as a negated "is in range" so that NaN, which fails every comparison, is refused
    // too.
    if (!(camera.fieldOfView > 0.0f && camera.fieldOfView < 180.0f) || !(view.tanHalfFov > 0.0f) ||
        !std::isfinite(view.tanHalfFov))
        return "its field of view of " + std::to_string(camera.fieldOfView) +
               " degrees is not between 0 and 180";
    if (!Finite(view.position) || !std::isfinite(view.cosRoll) || !std::isfinite(view.sinRoll))
        return "its position or rotation is not a finite number";
    return {};
}

// Whether every pixel of an RGBA32 surface (locked) has alpha 255.
bool AllOpaque(const SDL_Surface* s) {
    // Another pixel format counts as not opaque, which costs speed in DrawBatch but not
    // correctness.
    if (s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    for (int y = 0; y < s->h; ++y) {
        // Rows are pitch bytes apart, which may be more than 4 * w. Widening y first keeps the
        // product from overflowing int.
        const auto* row = static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
        for (int x = 0; x < s->w; ++x) {
            if (row[x * 4 + 3] != 255) return false;
        }
    }
    return true;
}

// Whether the camera's clear (Clear below) writes every pixel of the target.
bool ClearsWholeTarget(const Camera& camera, int width, int height) {
    if (camera.clearFlags == CameraClearFlags::Nothing) return false;
    const CameraView view = camera.ViewFor(width, height);
    // Rounds like Clear does, so the answer matches the pixels really filled: a height of 719.6
    // counts as 720.
    return view.viewWidth > 0.0f && view.viewHeight > 0.0f && std::lround(view.viewX) == 0 &&
           std::lround(view.viewY) == 0 && std::lround(view.viewWidth) == width &&
           std::lround(view.viewHeight) == height;
}

}  // namespace

namespace {

// A software renderer over a surface of its own, for headless runs; throws when SDL cannot
// make either.
std::pair<SDL_Renderer*, SDL_Surface*> MakeSoftwareTarget(int width, int height) {
    // The caller owns both results. The renderer draws into the surface, so it must be destroyed
    // before the surface is freed.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!target)
        throw std::runtime_error(std::string("Cannot create the headless target: ") + SDL_GetError());
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    if (!renderer) {
        SDL_FreeSurface(target);
        throw std::runtime_error(std::string("Cannot create the software renderer: ") + SDL_GetError());
    }
    return {renderer, target};
}

}  // namespace

std::unique_ptr<RenderSystem> RenderSystem::CreateHeadless(int width, int height) {
    if (width < 1 || height < 1) throw std::invalid_argument("The headless target needs a positive size");
    const auto [renderer, target] = MakeSoftwareTarget(width, height);
    return std::unique_ptr<RenderSystem>(new RenderSystem(renderer, target));
}

RenderSystem::RenderSystem(SDL_Renderer* windowRenderer) : RenderSystem(windowRenderer, nullptr) {}

// An owned target means the renderer is owned as well; a window's renderer comes with a null
// target and stays its creator's to destroy.
RenderSystem::RenderSystem(SDL_Renderer* renderer, SDL_Surface* ownedTarget)
    : renderer_(renderer), target_(ownedTarget), ownsRenderer_(ownedTarget != nullptr) {
    if (!renderer_) throw std::invalid_argument("RenderSystem needs a renderer");
    SDL_RendererInfo info;
    // If SDL cannot describe the renderer it counts as not software, and the sky is then stretched
    // by the renderer itself.
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    EnsureRenderTypes();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    // The screen is told at least 1x1, so a size of 0 does not reach the code that lays out from
    // it.
    Screen::SetSize(std::max(width_, 1), std::max(height_, 1));
}

void RenderSystem::ResizeHeadless(int width, int height) {
    if (!target_)
        throw std::invalid_argument("Only a headless target can be resized; a window has its own size");
    if (width < 1 || height < 1 || width > 8192 || height > 8192)
        throw std::invalid_argument("A headless target is 1 to 8192 pixels each way, not " +
                                    std::to_string(width) + "x" + std::to_string(height));
    // Made before anything old is released, so a failure throws with the current target still
    // whole.
    const auto [renderer, target] = MakeSoftwareTarget(width, height);
    // Textures belong to the renderer that made them: they are uploaded again on first use.
    DropStretchedSky();
    for (auto& [id, entry] : textures_)
        SDL_DestroyTexture(entry.texture);
    textures_.clear();
    // Uploads that failed on the old renderer get another try on the new one.
    failedUploads_.clear();
    // The cached textures are gone by now and the surface is freed after the renderer that draws
    // into it; keep this order.
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    renderer_ = renderer;
    target_ = target;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    width_ = width;
    height_ = height;
    Screen::SetSize(width_, height_, Screen::pixelScale());
}

// The textures are destroyed even when the renderer is not ours, as a window's renderer lives on
// and would keep them.
RenderSystem::~RenderSystem() {
    DropStretchedSky();
    for (auto& [id, entry] : textures_)
        SDL_DestroyTexture(entry.texture);
    if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

void RenderSystem::Render() {
    DrawFrame();
    const std::int64_t frame = Time::frameCount();
    // "At or after" rather than "equal": if frame 100 was asked for and the first one drawn is
    // 103, that one is saved. The taken flag stops it from repeating.
    if (screenshotFile_ && !screenshotTaken_ && frame >= screenshotFrame_) {
        try {
            SaveScreenshot(*screenshotFile_);
            screenshotTaken_ = true;
            Log::Debug("Screenshot of frame " + std::to_string(frame) + " written to " +
                       screenshotFile_->string());
        } catch (const std::exception& e) {
            Log::Error(e.what());
            // Forgetting the file after a failure keeps the same error from being logged on each
            // later frame.
            screenshotFile_.reset();
        }
    }
    // Before the present: a window's back buffer is undefined once presented.
    auto captures = std::move(captures_);
    // A moved-from vector has no promised contents, hence the clear. Requests that arrive while
    // these are written wait in the emptied list for the next frame.
    captures_.clear();
    for (const Capture& c : captures) {
        try {
            if (c.scale == 1) {
                SaveScreenshot(c.file);
            } else {
                SaveScaledScreenshot(c.file, c.scale);
            }
            Log::Debug("Screenshot at " + std::to_string(c.scale) + "x written to " + c.file.string());
        } catch (const std::exception& e) {
            // One picture that cannot be written does not stop the others or the present.
            Log::Error(e.what());
        }
    }
    // A headless target has no window to show; its pixels are already in the surface.
    if (!target_) SDL_RenderPresent(renderer_);
}

void RenderSystem::CaptureNextFrame(std::filesystem::path file, int scale) {
    // Checked on request, so the caller gets the exception; once queued, a failure is only logged.
    if (scale != 1 && scale != 2)
        throw std::invalid_argument("A screenshot is taken at 1x or 2x the screen's size, not " +
                                    std::to_string(scale) + "x");
    captures_.push_back({std::move(file), scale});
}

// Draws the scene again in a larger temporary RenderSystem instead of enlarging the pixels: a
// 1280x720 screen at scale 2 is drawn at 2560x1440. That system uploads its own textures, since
// they cannot be shared between renderers.
void RenderSystem::SaveScaledScreenshot(const std::filesystem::path& file, int scale) {
    if (scale < 1 || scale > 2)
        throw std::invalid_argument("A screenshot is taken at 1x or 2x the screen's size");
    if (scale == 1) {
        SaveScreenshot(file);
        return;
    }
    // The larger target tells the screen its size while it draws (canvases lay out from
    // it); the screen gets its own back whatever happens.
    const float pixelScale = Screen::pixelScale();
    // Set up before the large system exists, because its constructor already changes the screen's
    // size. Being declared first, it is destroyed last, also when something throws.
    struct RestoreScreen {
        int w, h;
        float pixelScale;
        ~RestoreScreen() { Screen::SetSize(std::max(w, 1), std::max(h, 1), pixelScale); }
    } restore{width_, height_, pixelScale};
    std::unique_ptr<RenderSystem> large;
    try {
        large = CreateHeadless(width_ * scale, height_ * scale);
    } catch (const std::exception& e) {
        throw std::runtime_error("Cannot write screenshot " + file.string() + ": " + e.what());
    }
    // DrawFrame and not Render: the large system has no captures to handle and nothing to present.
    large->DrawFrame();
    large->SaveScreenshot(file);
}

void RenderSystem::ScreenshotAtFrame(std::filesystem::path file, std::int64_t frame) {
    screenshotFile_ = std::move(file);
    screenshotFrame_ = frame;
    // Arms the request again, so a second call works after an earlier picture was taken.
    screenshotTaken_ = false;
}

// Uses no SDL drawing calls: the list follows from the scene, the camera and the target size
// passed in.
void RenderSystem::BuildDrawList(const Camera& camera, int targetWidth, int targetHeight, DrawList& list) {
    list.Clear();
    const CameraView view = camera.ViewFor(targetWidth, targetHeight);
    // The negated form also turns away a NaN size. The list was cleared above, so the caller finds
    // it empty.
    if (!(view.viewWidth > 0.0f) || !(view.viewHeight > 0.0f)) return;
    if (const std::string why = Unprojectable(camera, view); !why.empty()) {
        // The camera is named as owner so that the reason is recorded against it and not against
        // some renderer.
        list.SetOwner(&camera);
        list.Cull(why);
        return;
    }
    list.SetClip(view.viewX, view.viewY, view.viewWidth, view.viewHeight);
    for (Renderer* r : GameObject::FindObjectsOfType<Renderer>()) {
        if (!r->enabled()) continue;
        const int layer = r->gameObject().layer;
        // Layer 5 is tested with bit 32 of the mask. A layer outside 0 to 31 has no bit and is
        // drawn whatever the mask says; shifting by it would be undefined.
        if (layer >= 0 && layer < 32 && !(view.cullingMask & (1 << layer))) continue;
        // Set before Emit so that what the renderer adds or culls is put down to it.
        list.SetOwner(r);
        r->Emit(list, view);
    }
    list.SetOwner(nullptr);
    list.Finish();
}

// Returns the SDL copy of a texture, made or refreshed as needed, or null when it cannot be made.
// The cache keeps ownership, so callers must not destroy the result.
SDL_Texture* RenderSystem::Upload(const Texture& texture) {
    // A failed texture is not tried again while its entry stands, so the error is logged once and
    // not on each frame.
    if (failedUploads_.count(texture.id())) return nullptr;
    Uploaded& entry = textures_[texture.id()];
    // The version tells whether the pixels changed since the last upload; the usual case ends
    // here.
    if (entry.texture && entry.version == texture.version()) return entry.texture;
    SDL_Surface* s = texture.surface();
    if (entry.texture) {
        int w = 0, h = 0;
        SDL_QueryTexture(entry.texture, nullptr, nullptr, &w, &h);
        // An SDL texture has a fixed size. At the same size the old one is refilled below; at
        // another it must be replaced.
        if (w != s->w || h != s->h) {
            SDL_DestroyTexture(entry.texture);
            entry.texture = nullptr;
        }
    }
    if (!entry.texture) {
        entry.texture =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        if (!entry.texture) {
            // This ends the life of the entry reference, so it must not be used past this point.
            textures_.erase(texture.id());
            failedUploads_.emplace(texture.id(), texture.weak_from_this());
            Log::Error("Cannot upload texture " + texture.name() + " (" + std::to_string(s->w) + "x" +
                       std::to_string(s->h) + "): " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
        // A weak pointer notices when the texture is gone without keeping it alive; SweepTextures
        // relies on it.
        entry.source = texture.weak_from_this();
    }
    SDL_LockSurface(s);
    SDL_UpdateTexture(entry.texture, nullptr, s->pixels, s->pitch);
    // Worked out once per upload, while the surface is still locked, so that DrawBatch need not
    // scan pixels on each draw.
    entry.opaque = AllOpaque(s);
    SDL_UnlockSurface(s);
    entry.version = texture.version();
    return entry.texture;
}

void RenderSystem::SweepTextures() {
    std::erase_if(failedUploads_, [](const auto& entry) { return entry.second.expired(); });
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            // The map holds a plain pointer, so erasing the entry would not free the SDL texture.
            SDL_DestroyTexture(it->second.texture);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Fills the camera's viewport from the first source available: the skybox texture, the skybox
// material's colour, or the background colour.
void RenderSystem::Clear(const Camera& camera, const CameraView& view) {
    const SDL_Rect area{static_cast<int>(std::lround(view.viewX)), static_cast<int>(std::lround(view.viewY)),
                        static_cast<int>(std::lround(view.viewWidth)),
                        static_cast<int>(std::lround(view.viewHeight))};
    if (camera.clearFlags == CameraClearFlags::Nothing) return;
    const Material* sky = camera.clearFlags == CameraClearFlags::Skybox ? camera.skybox.get() : nullptr;
    if (sky && sky->mainTexture) {
        SDL_Texture* t =
            software_ && (area.w != sky->mainTexture->width() || area.h != sky->mainTexture->height())
                ? StretchedSky(*sky->mainTexture, area.w, area.h)
                : nullptr;
        if (!t) t = Upload(*sky->mainTexture);
        if (t) {
            const SDL_Color c = ToSdlColor(sky->color);
            SDL_SetTextureColorMod(t, c.r, c.g, c.b);
            SDL_SetTextureAlphaMod(t, 255);
            // Blending is off so that the sky replaces what was there, even where its picture is
            // transparent.
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
            SDL_RenderCopy(renderer_, t, nullptr, &area);
            // The same upload may be drawn by ordinary batches, which expect blending and no tint.
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureColorMod(t, 255, 255, 255);
            return;
        }
    }
    // Also reached when the sky has a texture that could not be uploaded; the sky's colour then
    // fills the area.
    const SDL_Color c = ToSdlColor(sky ? sky->color : camera.backgroundColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderFillRect(renderer_, &area);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// Keeps a single stretched picture. Asking for another sky or size replaces it, so two cameras
// with different sky sizes would rebuild it in turn.
SDL_Texture* RenderSystem::StretchedSky(const Texture& sky, int width, int height) {
    if (width < 1 || height < 1) return nullptr;
    Stretched& c = sky_;
    // Matches the id, the version and the size, and wants the source still alive, before the kept
    // copy is used.
    if (c.texture && c.id == sky.id() && c.version == sky.version() && c.width == width &&
        c.height == height && !c.source.expired())
        return c.texture;
    DropStretchedSky();
    SDL_Surface* source = sky.surface();
    SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!source || !stretched) {
        // SDL accepts null here, so this is right whichever of the two is missing. The source
        // surface belongs to the sky and is not freed.
        SDL_FreeSurface(stretched);
        return nullptr;
    }
    SDL_Rect from{0, 0, source->w, source->h};
    SDL_Rect to{0, 0, width, height};
    // The same filter the renderer's own stretch uses, so the picture is the one it would draw.
    SDL_Texture* texture = nullptr;
    if (SDL_SoftStretchLinear(source, &from, stretched, &to) == 0)
        texture = SDL_CreateTextureFromSurface(renderer_, stretched);
    // The texture holds its own copy of the pixels, so the surface can go whether or not that
    // worked.
    SDL_FreeSurface(stretched);
    if (!texture) return nullptr;  // drawn stretched each frame instead
    c = {sky.weak_from_this(), sky.id(), sky.version(), width, height, texture};
    return texture;
}

void RenderSystem::DropStretchedSky() {
    if (sky_.texture) SDL_DestroyTexture(sky_.texture);
    // Resetting the whole record keeps a later lookup from matching a destroyed texture.
    sky_ = {};
}

void RenderSystem::DrawCamera(const Camera& camera) {
    const CameraView view = camera.ViewFor(width_, height_);
    if (!(view.viewWidth > 0.0f) || !(view.viewHeight > 0.0f)) return;
    Clear(camera, view);
    // list_ is reused from camera to camera, and DrawBatch reads its vertices and indices from it,
    // so the batches must be drawn before the next build.
    BuildDrawList(camera, width_, height_, list_);
    const SDL_Rect clip{static_cast<int>(std::lround(view.viewX)), static_cast<int>(std::lround(view.viewY)),
                        static_cast<int>(std::lround(view.viewWidth)),
                        static_cast<int>(std::lround(view.viewHeight))};
    // Keeps geometry that reaches past the viewport out of the other cameras' areas and the black
    // bars.
    SDL_RenderSetClipRect(renderer_, &clip);
    for (const DrawList::Batch& b : list_.batches()) {
        SDL_Texture* t = b.texture ? Upload(*b.texture) : nullptr;
        // A batch whose texture cannot be uploaded is left out instead of being drawn as plain
        // colour.
        if (b.texture && !t) continue;
        // Testing t first matters: [] would add an empty entry for an unknown id, whereas after a
        // successful Upload the entry is there.
        DrawBatch(b, t, t && textures_[b.texture->id()].opaque);
    }
    trianglesDrawn_ += list_.triangleCount();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void RenderSystem::DrawBatch(const DrawList::Batch& batch, SDL_Texture* texture, bool opaqueTexture) {
    const SDL_Vertex* vertices = list_.vertices().data() + batch.firstVertex;
    // Where everything the batch draws is opaque, blending gives each pixel exactly the
    // colour drawn (alpha 255 leaves nothing of what was below), so it is drawn without:
    // the same bytes, by SDL's much quicker copying and filling loops.
    bool opaque = !texture || opaqueTexture;
    // One vertex with alpha below 255 is enough to need blending, so the loop stops there.
    for (int k = 0; opaque && k < batch.vertexCount; ++k)
        opaque = vertices[k].color.a == 255;
    const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    // SDL takes the blend mode from the texture when there is one and from the renderer otherwise.
    if (texture) {
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    // SDL counts indices from the vertex pointer it is given, so they must be relative to the
    // batch's first vertex.
    if (SDL_RenderGeometry(renderer_, texture, vertices, batch.vertexCount,
                           list_.indices().data() + batch.firstIndex, batch.indexCount) != 0) {
        Log::Error(std::string("SDL_RenderGeometry failed: ") + SDL_GetError());
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ++geometryCalls_;
}

void RenderSystem::DrawFrame() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    // A size of 0 is ignored and the last good one kept.
    if (w > 0 && h > 0 && (w != width_ || h != height_)) {
        width_ = w;
        height_ = h;
    }
    // Set again on each frame, before any camera draws, because layout depends on the screen size
    // and another RenderSystem may have changed it.
    if (width_ > 0 && height_ > 0) Screen::SetSize(width_, height_, Screen::pixelScale());
    geometryCalls_ = 0;
    trianglesDrawn_ = 0;
    std::vector<Camera*> cameras;
    for (Camera* c : GameObject::FindObjectsOfType<Camera>()) {
        if (c->enabled()) cameras.push_back(c);
    }
    // Lower depths are drawn first and so lie underneath. The stable sort leaves cameras of equal
    // depth in the order they were found.
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    // Outside every viewport (letterbox bars) the picture is black; when the first camera
    // clears the whole target anyway, that would only be written over.
    if (cameras.empty() || !ClearsWholeTarget(*cameras.front(), width_, height_)) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    for (const Camera* c : cameras)
        DrawCamera(*c);
    // Runs after frames 120, 240 and so on. By then the cameras are done, so no batch still needs
    // an SDL texture that is destroyed here.
    if (++framesDrawn_ % 120 == 0) {
        Font::Trim(Time::frameCount());
        SweepTextures();
    }
}

// The caller owns the surface and must free it; on failure it is freed here before the throw.
SDL_Surface* RenderSystem::ReadPixels() const {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) throw std::runtime_error(std::string("Cannot allocate the screenshot: ") + SDL_GetError());
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        throw std::runtime_error(std::string("Cannot read the frame's pixels: ") + SDL_GetError());
    }
    // A screenshot is opaque whatever alpha the target kept.
    for (int y = 0; y < s->h; ++y) {
        auto* row = static_cast<Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
            row[x * 4 + 3] = 255;
    }
    return s;
}

void RenderSystem::SaveScreenshot(const std::filesystem::path& file) const {
    SDL_Surface* s = ReadPixels();
    const int rc = IMG_SavePNG(s, file.string().c_str());
    // Freed before the result is looked at, so that the throw does not leak it.
    SDL_FreeSurface(s);
    if (rc != 0) throw std::runtime_error("Cannot write screenshot " + file.string() + ": " + IMG_GetError());
}

}  // namespace eng
