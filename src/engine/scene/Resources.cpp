#include "engine/scene/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace eng {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& ExplicitRoot() {
    static std::optional<fs::path> root;
    return root;
}

std::optional<fs::path>& ResolvedRoot() {
    static std::optional<fs::path> root;
    return root;
}

bool IsDirectory(const fs::path& p) {
    std::error_code ec;
    return fs::is_directory(p, ec);
}

std::optional<fs::path> SearchNextToExecutable() {
    std::error_code ec;
    fs::path dir = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) return std::nullopt;
    for (int up = 0; up <= 3 && !dir.empty(); ++up) {
        if (IsDirectory(dir / "assets")) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::string ReadWholeFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetNotFoundError("Cannot open asset file: " + path.string(), path.string());
    std::ostringstream text;
    text << in.rdbuf();
    std::string s = text.str();
    // Text assets are UTF-8; a byte-order mark is not part of the text.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
}

}  // namespace

void Resources::SetAssetRoot(std::filesystem::path root) {
    ExplicitRoot() = std::move(root);
    ResolvedRoot().reset();
}

const std::filesystem::path& Resources::AssetRoot() {
    auto& resolved = ResolvedRoot();
    if (resolved) return *resolved;
    if (ExplicitRoot()) {
        resolved = *ExplicitRoot();
    } else if (const char* env = std::getenv("ICEFALL_ASSETS"); env && *env) {
        resolved = fs::path(env);
    } else {
        resolved = SearchNextToExecutable();
    }
    if (!resolved || !IsDirectory(*resolved)) {
        const std::string where = resolved ? resolved->string() : std::string("next to the executable");
        resolved.reset();
        throw AssetNotFoundError("Cannot find the asset folder (" + where +
                                     "); set ICEFALL_ASSETS or pass --assets DIR",
                                 "assets");
    }
    return *resolved;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view relativePath) {
    const fs::path p = AssetRoot() / fs::path(std::string(relativePath));
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

std::optional<std::filesystem::path> Resources::FindText(std::string_view name) {
    static constexpr std::array<const char*, 4> kExtensions = {".xml", ".json", ".txt", ""};
    for (const char* ext : kExtensions) {
        if (auto p = Find(std::string(name) + ext)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(std::string_view name) {
    auto path = FindText(name);
    if (!path) return std::nullopt;
    return ReadWholeFile(*path);
}

std::string Resources::LoadText(std::string_view name) {
    auto text = TryLoadText(name);
    if (!text) {
        throw AssetNotFoundError("Cannot find asset file '" + std::string(name) + "' in " + AssetRoot().string(),
                                 std::string(name));
    }
    return *text;
}

}  // namespace eng
