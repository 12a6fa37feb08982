// The save an earlier generation of the game left on the device, read once at a first
// launch by the Android and the iPhone/iPad upgrades. Any file must end in a game a child can
// play (a current level, never an exception), and the file is only read, never changed.
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzHarness.h"
#include "game/progress/GameState.h"
#include "game/progress/GooglePlayGameStateUpgrade.h"
#include "game/progress/iOSGameStateUpgrade.h"

namespace {

namespace fs = std::filesystem;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fs::path folder = fuzz::EmptyDataFolder("legacy");
    const fs::path file = folder / "fractionsGame_GameState";
    std::ofstream(file, std::ios::binary) << bytes;
    fuzz::Accept<>::Run([&] {
        game::GameState android("FunMammothIntro");
        game::GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(android, folder);
        game::GameState ios("FunMammothIntro");
        game::iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(ios, folder);
        if (android.CurrentLevel().empty() || ios.CurrentLevel().empty())
            fuzz::Finding("an upgrade left the game with no current level");
        if (fuzz::ReadBytes(file) != bytes) fuzz::Finding("an upgrade changed the legacy file");
    });
    return 0;
}
