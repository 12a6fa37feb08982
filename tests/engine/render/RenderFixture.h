#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Resources.h"

namespace rendertest {

// A runtime on the virtual clock with a headless 320 x 180 target and a camera at
// (0, 0, -10) seeing 10 world units from bottom to top (32 pixels a unit at z = 0).
class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int W = 320;
    static constexpr int H = 180;

    RenderFixture() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        runtime_ = std::make_unique<eng::Runtime>();
        runtime_->UseVirtualClock();
        renderer_ = &runtime_->AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    }
    ~RenderFixture() override {
        runtime_.reset();
        eng::Screen::SetSize(1280, 720);
    }

    eng::Camera& AddCamera(eng::Color background = {0.0f, 0.0f, 1.0f, 1.0f}) {
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().localPosition = {0.0f, 0.0f, -10.0f};
        auto* cam = go->AddComponent<eng::Camera>();
        // tan(fov/2) = 5 / 10: ten units tall at z = 0.
        cam->fieldOfView = 2.0f * std::atan(0.5f) * 180.0f / 3.14159265358979f;
        cam->backgroundColor = background;
        return *cam;
    }

    // Draws a frame and returns the pixel at (x, y), y counted from the top.
    SDL_Color PixelAt(int x, int y) {
        SDL_Surface* s = renderer_->ReadPixels();
        const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
        SDL_Color c{p[0], p[1], p[2], p[3]};
        SDL_FreeSurface(s);
        return c;
    }
    void Draw() { renderer_->DrawFrame(); }

    std::unique_ptr<eng::Runtime> runtime_;
    eng::RenderSystem* renderer_ = nullptr;
};

// Asserts a colour within `tolerance` per channel of #RRGGBB.
inline ::testing::AssertionResult Near(SDL_Color c, unsigned rgb, int tolerance = 2) {
    const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    if (std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance)
        return ::testing::AssertionSuccess();
    char buf[64];
    std::snprintf(buf, sizeof buf, "got #%02X%02X%02X, want #%06X", c.r, c.g, c.b, rgb);
    return ::testing::AssertionFailure() << buf;
}

// A private asset folder for files a test writes (bad scenes, materials).
class TempAssets {
  public:
    TempAssets() {
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("icefall_render_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(root_);
        // Keep the real sprites and fonts reachable through a link.
        if (const char* real = std::getenv("ICEFALL_ASSETS")) {
            for (const char* sub : {"sprites", "fonts", "materials"}) {
                std::error_code ec;
                std::filesystem::create_directory_symlink(std::filesystem::path(real) / sub, root_ / sub, ec);
            }
        }
        eng::Resources::SetAssetRoot(root_);
        eng::Resources::ClearCache();
    }
    ~TempAssets() {
        eng::Resources::SetAssetRoot({});
        eng::Resources::ClearCache();
        std::filesystem::remove_all(root_);
    }
    void Write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        eng::Resources::ClearCache();
    }

  private:
    std::filesystem::path root_;
};

}  // namespace rendertest
