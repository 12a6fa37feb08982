// The cost of drawing each shipped scene into a 1280 x 720 software target, as headless runs
// and the screenshot tests do, against the floor: the same frame's triangles handed to SDL
// by a plain loop, one SDL_RenderGeometry call per camera and texture, on a second software
// target in the same process. Each iteration draws one frame each way, so both see the same
// machine load; the counters give ms per frame for ours and the raw loop (wall clock, and
// this thread's CPU time), their ratios, and the SDL_RenderGeometry calls each makes per
// frame. Where SDL's time goes: our frame's batches are also drawn one at a time on the
// raw target, in order and with the blend mode ours picks, and timed by kind (fills,
// opaque textures, blended textures, and "tiny" batches: at most 4 triangles, untextured or
// with a texture of at most 32 x 32 texels, which is what a block outline's segments and
// junctions are), so a saving in calls can be weighed against the pixels.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Frames run before measuring: start-up animations settle and every texture is uploaded.
constexpr int kWarmFrames = 60;

using Clock = std::chrono::steady_clock;

// This thread's CPU time in ms: on a shared machine it stays close to the work done while
// wall time also counts the other programs that ran meanwhile.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The frame's triangles regrouped by texture, per camera, for the raw loop.
struct RawCamera {
    SDL_Rect clip{};
    SDL_Color background{};
    struct Group {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    std::vector<Group> groups;
};

class RawTarget {
  public:
    RawTarget() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
        if (!renderer_) throw std::runtime_error(std::string("raw target: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    }
    ~RawTarget() {
        for (auto& [texture, sdl] : textures_)
            SDL_DestroyTexture(sdl);
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    RawTarget(const RawTarget&) = delete;
    RawTarget& operator=(const RawTarget&) = delete;

    SDL_Texture* Upload(const eng::Texture* texture) {
        if (!texture) return nullptr;
        auto found = textures_.find(texture);
        if (found != textures_.end()) return found->second;
        SDL_Surface* s = texture->surface();
        SDL_Texture* t =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, s->w, s->h);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
        SDL_LockSurface(s);
        SDL_UpdateTexture(t, nullptr, s->pixels, s->pitch);
        bool opaque = s->format->format == SDL_PIXELFORMAT_RGBA32;
        for (int y = 0; opaque && y < s->h; ++y) {
            const auto* row =
                static_cast<const Uint8*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
            for (int x = 0; opaque && x < s->w; ++x)
                opaque = row[x * 4 + 3] == 255;
        }
        SDL_UnlockSurface(s);
        textures_.emplace(texture, t);
        opaque_.emplace(t, opaque);
        return t;
    }

    // Milliseconds of SDL work by kind of batch, for one frame drawn batch by batch.
    struct Split {
        double fills = 0.0, opaqueTextures = 0.0, blendedTextures = 0.0, tiny = 0.0;
    };
    struct Batch {
        SDL_Texture* texture = nullptr;
        std::vector<SDL_Vertex> vertices;
        std::vector<int> indices;
    };
    // Draws each batch as its own call, with the blend mode our renderer gives it (none
    // where everything drawn is opaque), each one timed to the end of SDL's work.
    Split DrawOneByOne(const std::vector<Batch>& batches) {
        Split split;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Batch& b : batches) {
            bool opaque = !b.texture || opaque_[b.texture];
            for (const SDL_Vertex& v : b.vertices)
                opaque = opaque && v.color.a == 255;
            const SDL_BlendMode blend = opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
            if (b.texture) {
                SDL_SetTextureBlendMode(b.texture, blend);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, blend);
            }
            SDL_RenderFlush(renderer_);
            const double t0 = ThreadCpuMs();
            SDL_RenderGeometry(renderer_, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()),
                               b.indices.data(), static_cast<int>(b.indices.size()));
            SDL_RenderFlush(renderer_);
            const double ms = ThreadCpuMs() - t0;
            int w = 0, h = 0;
            if (b.texture) SDL_QueryTexture(b.texture, nullptr, nullptr, &w, &h);
            if (b.indices.size() <= 12 && w <= 32 && h <= 32) {
                split.tiny += ms;
            } else if (!b.texture) {
                split.fills += ms;
            } else if (opaque) {
                split.opaqueTextures += ms;
            } else {
                split.blendedTextures += ms;
            }
            if (b.texture) SDL_SetTextureBlendMode(b.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        return split;
    }

    // Clears to black, then each camera's viewport to its background, then one call per
    // texture; returns the SDL_RenderGeometry calls made.
    int Draw(const std::vector<RawCamera>& cameras) {
        int calls = 0;
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const RawCamera& cam : cameras) {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, cam.background.r, cam.background.g, cam.background.b, 255);
            SDL_RenderFillRect(renderer_, &cam.clip);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderSetClipRect(renderer_, &cam.clip);
            for (const RawCamera::Group& g : cam.groups) {
                SDL_RenderGeometry(renderer_, g.texture, g.vertices.data(),
                                   static_cast<int>(g.vertices.size()), g.indices.data(),
                                   static_cast<int>(g.indices.size()));
                ++calls;
            }
            SDL_RenderSetClipRect(renderer_, nullptr);
        }
        SDL_RenderFlush(renderer_);
        return calls;
    }

  private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::map<const eng::Texture*, SDL_Texture*> textures_;
    std::map<SDL_Texture*, bool> opaque_;
};

std::vector<RawCamera> CaptureFrame(RawTarget& raw, std::vector<RawTarget::Batch>* ours = nullptr) {
    std::vector<eng::Camera*> cameras;
    for (eng::Camera* c : eng::GameObject::FindObjectsOfType<eng::Camera>()) {
        if (c->enabled()) cameras.push_back(c);
    }
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const eng::Camera* a, const eng::Camera* b) { return a->depth < b->depth; });
    std::vector<RawCamera> out;
    eng::DrawList list;
    for (const eng::Camera* camera : cameras) {
        const eng::CameraView view = camera->ViewFor(kWidth, kHeight);
        if (!(view.viewWidth > 0.0f) || !(view.viewHeight > 0.0f)) continue;
        eng::RenderSystem::BuildDrawList(*camera, kWidth, kHeight, list);
        RawCamera cam;
        cam.clip = {static_cast<int>(view.viewX), static_cast<int>(view.viewY),
                    static_cast<int>(view.viewWidth), static_cast<int>(view.viewHeight)};
        const eng::Color bg = camera->backgroundColor;
        cam.background = {static_cast<Uint8>(bg.r * 255.0f), static_cast<Uint8>(bg.g * 255.0f),
                          static_cast<Uint8>(bg.b * 255.0f), 255};
        std::map<const eng::Texture*, RawCamera::Group> byTexture;
        for (const eng::DrawList::Batch& b : list.batches()) {
            if (ours) {
                RawTarget::Batch copy;
                copy.texture = raw.Upload(b.texture);
                copy.vertices.assign(list.vertices().begin() + b.firstVertex,
                                     list.vertices().begin() + b.firstVertex + b.vertexCount);
                copy.indices.assign(list.indices().begin() + b.firstIndex,
                                    list.indices().begin() + b.firstIndex + b.indexCount);
                ours->push_back(std::move(copy));
            }
            RawCamera::Group& g = byTexture[b.texture];
            g.texture = raw.Upload(b.texture);
            const int base = static_cast<int>(g.vertices.size());
            g.vertices.insert(g.vertices.end(), list.vertices().begin() + b.firstVertex,
                              list.vertices().begin() + b.firstVertex + b.vertexCount);
            for (int i = b.firstIndex; i < b.firstIndex + b.indexCount; ++i)
                g.indices.push_back(list.indices()[i] + base);
        }
        for (auto& [texture, group] : byTexture)
            cam.groups.push_back(std::move(group));
        out.push_back(std::move(cam));
    }
    return out;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_SceneFrame(benchmark::State& state, const std::string& scene) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::Engine::InstallSystems(runtime, "");
    auto& renderer = runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(kWidth, kHeight));
    eng::SceneManager::LoadScene(scene);
    runtime.RunFrames(kWarmFrames);

    RawTarget raw;
    std::vector<RawTarget::Batch> ourBatches;
    const std::vector<RawCamera> frame = CaptureFrame(raw, &ourBatches);
    raw.Draw(frame);  // the raw target's first draw converts its textures

    Clock::duration ours{}, theirs{};
    double oursCpu = 0.0, theirsCpu = 0.0;
    int rawCalls = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = ThreadCpuMs();
        renderer.DrawFrame();
        const auto t1 = Clock::now();
        const double c1 = ThreadCpuMs();
        rawCalls = raw.Draw(frame);
        const auto t2 = Clock::now();
        const double c2 = ThreadCpuMs();
        ours += t1 - t0;
        theirs += t2 - t1;
        oursCpu += c1 - c0;
        theirsCpu += c2 - c1;
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    // Outside the timed loop: the best of a few frames, each kind on its own.
    RawTarget::Split best = raw.DrawOneByOne(ourBatches);
    for (int k = 0; k < 4; ++k) {
        const RawTarget::Split s = raw.DrawOneByOne(ourBatches);
        best.fills = std::min(best.fills, s.fills);
        best.opaqueTextures = std::min(best.opaqueTextures, s.opaqueTextures);
        best.blendedTextures = std::min(best.blendedTextures, s.blendedTextures);
        best.tiny = std::min(best.tiny, s.tiny);
    }
    state.counters["sdl_fill_ms"] = best.fills;
    state.counters["sdl_opaque_tex_ms"] = best.opaqueTextures;
    state.counters["sdl_blended_tex_ms"] = best.blendedTextures;
    state.counters["sdl_tiny_ms"] = best.tiny;
    state.counters["ours_ms"] = Ms(ours) / n;
    state.counters["raw_ms"] = Ms(theirs) / n;
    state.counters["ours/raw"] = Ms(ours) / std::max(Ms(theirs), 1e-9);
    state.counters["ours_cpu_ms"] = oursCpu / n;
    state.counters["raw_cpu_ms"] = theirsCpu / n;
    state.counters["cpu_ours/raw"] = oursCpu / std::max(theirsCpu, 1e-9);
    state.counters["calls"] = renderer.geometryCalls();
    state.counters["raw_calls"] = rawCalls;
    state.counters["triangles"] = static_cast<double>(renderer.trianglesDrawn());
}

// One benchmark per scene file shipped under assets/scenes, in name order.
const bool kRegistered = [] {
    std::vector<std::string> scenes;
    const std::filesystem::path dir = eng::Resources::AssetRoot() / "scenes";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
    }
    std::sort(scenes.begin(), scenes.end());
    for (const std::string& scene : scenes) {
        benchmark::RegisterBenchmark(("BM_SceneFrame/" + scene).c_str(), BM_SceneFrame, scene)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

}  // namespace
