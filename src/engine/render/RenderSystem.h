#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/ISubsystem.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Camera;
class Texture;

// Draws every enabled camera's view at step 9 of the frame over an SDL_Renderer: the
// renderers add projected triangles to a draw list, which is sorted and batched, and each
// batch is one SDL_RenderGeometry call. Headless runs draw with SDL's software renderer
// into a surface in memory, which gives the same bytes on every run.
class RenderSystem : public ISubsystem {
  public:
    // Software renderer on a `width` x `height` surface. std::runtime_error when SDL fails.
    static std::unique_ptr<RenderSystem> CreateHeadless(int width, int height);
    // Draws through a renderer someone else owns (the window); presents after each frame.
    explicit RenderSystem(SDL_Renderer* windowRenderer);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void Render() override;
    // Draws one frame now (Render calls it).
    void DrawFrame();

    // Every enabled renderer on an active object the camera sees, sorted and batched.
    static void BuildDrawList(const Camera& camera, int targetWidth, int targetHeight, DrawList& list);

    // A headless target of another size, as a resized window would give: the next frames
    // are drawn at `width` x `height` and the screen takes that size at once (its size-changed
    // subscribers are told). std::invalid_argument for a size below 1 or above 8192, or for
    // a system drawing into a window (the window owns that size); std::runtime_error when SDL
    // fails, the old target then staying as it was.
    void ResizeHeadless(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }
    // SDL_RenderGeometry calls made for the last frame (all cameras).
    int geometryCalls() const { return geometryCalls_; }
    std::size_t trianglesDrawn() const { return trianglesDrawn_; }

    // The last frame's pixels as a new RGBA32 surface (the caller frees it); call before
    // the next frame starts drawing. std::runtime_error when they cannot be read.
    SDL_Surface* ReadPixels() const;
    // Writes the last frame as a PNG. std::runtime_error naming the file on failure.
    void SaveScreenshot(const std::filesystem::path& file) const;
    // Writes a PNG of frame `frame` (Time::frameCount) as soon as it is drawn; a failure is
    // logged as an error naming the file.
    void ScreenshotAtFrame(std::filesystem::path file, std::int64_t frame);
    bool screenshotTaken() const { return screenshotTaken_; }
    // Writes a PNG of the next frame drawn at `scale` (1 or 2) times the target's size: 1
    // reads the frame back, 2 draws it once more into a software target twice as large
    // (so the picture has twice the detail, not doubled pixels). std::invalid_argument
    // for another scale; a failure to write is logged as an error naming the file.
    void CaptureNextFrame(std::filesystem::path file, int scale);
    // Draws the current scene now into a software target `scale` times this one's size and
    // writes it as a PNG; the screen keeps its size. std::runtime_error naming the file.
    void SaveScaledScreenshot(const std::filesystem::path& file, int scale);

  private:
    RenderSystem(SDL_Renderer* renderer, SDL_Surface* ownedTarget);
    SDL_Texture* Upload(const Texture& texture);
    // Draws one batch; `texture` is null for plain fills.
    void DrawBatch(const DrawList::Batch& batch, SDL_Texture* texture, bool opaqueTexture);
    void SweepTextures();
    void DrawCamera(const Camera& camera);
    void Clear(const Camera& camera, const struct CameraView& view);
    // The sky texture stretched once to `width` x `height` (software renderers only), or
    // null when it cannot be made.
    SDL_Texture* StretchedSky(const Texture& sky, int width, int height);
    void DropStretchedSky();

    struct Uploaded {
        std::weak_ptr<const Texture> source;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        bool opaque = false;  // every texel's alpha is 255
    };
    SDL_Renderer* renderer_;
    SDL_Surface* target_;  // headless only
    bool ownsRenderer_;
    int width_ = 0;
    int height_ = 0;
    DrawList list_;
    std::unordered_map<std::uint64_t, Uploaded> textures_;
    std::unordered_map<std::uint64_t, std::weak_ptr<const Texture>> failedUploads_;  // logged once
    int geometryCalls_ = 0;
    std::size_t trianglesDrawn_ = 0;
    std::int64_t framesDrawn_ = 0;
    std::optional<std::filesystem::path> screenshotFile_;
    std::int64_t screenshotFrame_ = 0;
    bool screenshotTaken_ = false;
    struct Capture {
        std::filesystem::path file;
        int scale = 1;
    };
    std::vector<Capture> captures_;
    // SDL's software renderer stretches a texture with a linear filter on every copy, which
    // costs more than the rest of a level's frame; a sky is the same picture every frame, so
    // it is stretched once per texture, version and viewport size and then copied as it is.
    bool software_ = false;
    struct Stretched {
        std::weak_ptr<const Texture> source;
        std::uint64_t id = 0;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
        SDL_Texture* texture = nullptr;
    };
    Stretched sky_;
};

}  // namespace eng
