// The save an earlier generation of the game left on the device, read once at a first
// launch by the Android and the iPhone/iPad upgrades. Any file must end in a game a child can
// play (a current level, never an exception), and the file is only read, never changed.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

#include "FuzzHarness.h"
#include "game/progress/GameState.h"
#include "game/progress/GooglePlayGameStateUpgrade.h"
#include "game/progress/iOSGameStateUpgrade.h"

namespace {

namespace fs = std::filesystem;

fs::path& Folder() {
    static fs::path folder;
    return folder;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::Init();
    Folder() = fs::path(std::getenv("XDG_DATA_HOME")) / "legacy";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    std::error_code ec;
    fs::remove_all(Folder(), ec);
    fs::create_directories(Folder());
    const fs::path file = Folder() / "fractionsGame_GameState";
    std::ofstream(file, std::ios::binary) << bytes;
    fuzz::Accept<>::Run([&] {
        game::GameState android("FunMammothIntro");
        game::GooglePlayGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(android, Folder());
        game::GameState ios("FunMammothIntro");
        game::iOSGameStateUpgrade::UpgradeFromAdobeAirIfNeeded(ios, Folder());
        if (android.CurrentLevel().empty() || ios.CurrentLevel().empty())
            fuzz::Finding("an upgrade left the game with no current level");
        if (ReadBytes(file) != bytes) fuzz::Finding("an upgrade changed the legacy file");
    });
    return 0;
}
