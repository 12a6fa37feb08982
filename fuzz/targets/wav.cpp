// A sound (assets/sounds/*.wav) as the game loads one: AudioClip reads its length from the
// file, then the open (dummy) sound device decodes it for playing.
#include <stdexcept>

#include "FuzzHarness.h"
#include "engine/audio/AudioClip.h"

namespace {
constexpr const char* INPUT = "sounds/fuzz/input.wav";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Init keeps the (dummy) sound device open, which clips decode for.
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ScratchAssets::Write(INPUT, data, size);
    // AudioClip documents std::runtime_error naming the file for a sound it cannot read.
    fuzz::Accept<std::runtime_error>::Run([] {
        auto clip = eng::AudioClip::FromFile(fuzz::ScratchAssets::Root() / INPUT, "fuzz");
        (void)clip->length();
        (void)clip->Chunk();
    });
    return 0;
}
