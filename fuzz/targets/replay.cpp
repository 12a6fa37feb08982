// A replay file (tests/levels/**.json, assets/replays/*.json) read by Replay::Parse, then
// played into the slicing sandbox for up to a second of frames, so the pointer, the
// slicing input, the trail and the renderer see the positions it holds.
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "FuzzHarness.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Replay.h"

namespace {
constexpr std::int64_t MAX_FRAMES = 60;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    eng::Replay replay;
    if (!fuzz::Accept<eng::ReplayError>::Run([&] { replay = eng::Replay::Parse(text, "FuzzInput.json"); }))
        return 0;
    std::int64_t last = 0;
    for (const eng::InputEvent& e : replay.events)
        last = std::max(last, e.frame);
    const int frames = static_cast<int>(std::clamp<std::int64_t>(last + 1, 1, MAX_FRAMES));
    // The shipped level is good: anything its load throws here is a finding.
    fuzz::Accept<>::Run([&] {
        fuzz::PlayScene("SliceSandbox", frames, [&](eng::Runtime& runtime) {
            eng::InputSystem::Of(runtime).Play(std::move(replay));
        });
    });
    return 0;
}
