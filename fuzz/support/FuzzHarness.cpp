#include "FuzzHarness.h"

#include <cxxabi.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <system_error>

#include "engine/Engine.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

// Small, so a frame is cheap; big enough that the camera's projection is a real one.
constexpr int SCREEN_WIDTH = 320;
constexpr int SCREEN_HEIGHT = 180;

fs::path& ScratchRoot() {
    static fs::path root;
    return root;
}

fs::path& DataHome() {
    static fs::path home;
    return home;
}

void RemoveTemporaries() {
    std::error_code ec;
    if (!ScratchRoot().empty()) fs::remove_all(ScratchRoot(), ec);
    if (!DataHome().empty()) fs::remove_all(DataHome(), ec);
}

// A new empty folder: under ICEFALL_FUZZ_SCRATCH when set (scripts/fuzz keeps them in the
// build folder), else in the system's temporary folder.
fs::path FreshFolder(const char* name) {
    std::error_code ec;
    if (const char* base = std::getenv("ICEFALL_FUZZ_SCRATCH"); base && *base) {
        const fs::path dir = fs::path(base) / (std::string(name) + "-" + std::to_string(::getpid()));
        fs::remove_all(dir, ec);
        fs::create_directories(dir);
        return dir;
    }
    std::string pattern = (fs::temp_directory_path() / (std::string("icefall-") + name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr)
        Finding("cannot make a temporary folder for " + std::string(name));
    return pattern;
}

// Every entry of `real` as a link in `dir`.
void LinkEntries(const fs::path& real, const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(real))
        fs::create_directory_symlink(entry.path(), dir / entry.path().filename());
}

// Makes `dir` (a link to a shipped folder, or nothing) a real folder whose entries link to
// the shipped ones, so a file can be written into it without touching the shipped assets.
void MakeWritable(const fs::path& dir) {
    std::error_code ec;
    if (fs::is_symlink(dir, ec)) {
        const fs::path target = fs::read_symlink(dir);
        fs::remove(dir);
        fs::create_directory(dir);
        LinkEntries(target, dir);
    } else if (!fs::exists(dir, ec)) {
        fs::create_directory(dir);
    }
}

}  // namespace

fs::path EmptyDataFolder(const std::string& name) {
    const fs::path folder = DataHome() / name;
    std::error_code ec;
    fs::remove_all(folder, ec);
    fs::create_directories(folder);
    return folder;
}

std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Init() {
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    ::setenv("SDL_AUDIODRIVER", "dummy", 0);
    const char* echo = std::getenv("ICEFALL_FUZZ_ECHO");
    eng::Log::SetEcho(echo && *echo == '1');
    DataHome() = FreshFolder("fuzz-data");
    ::setenv("XDG_DATA_HOME", DataHome().c_str(), 1);
    // Both folders' names are function statics: they must exist before the exit handler is
    // registered, or they are destroyed before it runs and the folders are left behind.
    ScratchRoot().clear();
    std::atexit(RemoveTemporaries);
    eng::Engine::RegisterBuiltInTypes();
    // The build's asset folder, found next to the program (or from ICEFALL_ASSETS).
    const fs::path shipped = fs::canonical(eng::Resources::AssetRoot());
    ScratchRoot() = FreshFolder("fuzz-assets");
    LinkEntries(shipped, ScratchRoot());
    eng::Resources::SetAssetRoot(ScratchRoot());
    // The sound device is the process's, open while any runtime's audio system holds it.
    // Opening and closing it for every input costs a buffer's wait each time: a runtime
    // kept for the whole run holds it open, as the game's one runtime does.
    static eng::Runtime keeper;
    eng::AudioSystem::Of(keeper);
}

const fs::path& ScratchAssets::Root() {
    return ScratchRoot();
}

void ScratchAssets::Write(std::string_view relativePath, const std::uint8_t* data, std::size_t size) {
    const fs::path relative{std::string(relativePath)};
    fs::path dir = ScratchRoot();
    for (const auto& part : relative.parent_path()) {
        dir /= part;
        MakeWritable(dir);
    }
    // The entry may be a link to the shipped file it stands in for: remove the link itself,
    // so the write never goes through it into the build's assets (which other programs read).
    const fs::path target = ScratchRoot() / relative;
    std::error_code ec;
    fs::remove(target, ec);
    std::ofstream out(target, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) Finding("cannot write the input to " + target.string());
}

void ScratchAssets::Write(std::string_view relativePath, std::string_view text) {
    Write(relativePath, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

void PlayScene(const std::string& sceneName, int frames, const std::function<void(eng::Runtime&)>& setup) {
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    eng::Engine::InstallSystems(runtime, "");
    runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(SCREEN_WIDTH, SCREEN_HEIGHT));
    if (setup) setup(runtime);
    eng::SceneManager::LoadScene(sceneName);
    runtime.RunFrames(frames);
}

void Finding(const std::string& what) {
    std::fprintf(stderr, "FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

std::vector<std::string>& Refusals() {
    static std::vector<std::string> refusals;
    return refusals;
}

void EchoRefusal(const std::exception& e) {
    // Bounded: a fuzzing run refuses millions of inputs; only the case runner clears it.
    if (Refusals().size() < 64) Refusals().push_back(TypeName(e) + ": " + e.what());
    const char* echo = std::getenv("ICEFALL_FUZZ_ECHO");
    if (echo && *echo == '1') std::fprintf(stderr, "refused: %s: %s\n", TypeName(e).c_str(), e.what());
}

bool IsKnown(std::string_view message) {
    const char* known = std::getenv("ICEFALL_FUZZ_KNOWN");
    if (!known || !*known) return false;
    std::string_view list(known);
    while (!list.empty()) {
        const std::size_t bar = list.find('|');
        const std::string_view text = list.substr(0, bar);
        if (!text.empty() && message.find(text) != std::string_view::npos) return true;
        if (bar == std::string_view::npos) break;
        list.remove_prefix(bar + 1);
    }
    return false;
}

std::string TypeName(const std::exception& e) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? name.get() : typeid(e).name();
}

}  // namespace fuzz
