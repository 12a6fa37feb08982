/*
 * Turns asset names into files under one folder and reads them whole, up to a size bound. Loads go
 * through Find, which refuses names that lead out of the folder and asks AssetRoot where the
 * folder is; ReadWholeFile then gives the text. Function-local statics hold the shared state: the
 * folder set by the caller, the folder last resolved, and the parsed templates. Changing the first
 * must drop the other two, or later loads would mix the files of two folders.
 */
#include "engine/scene/Resources.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <system_error>
#include <vector>

#include "engine/core/JsonDocument.h"
#include "engine/core/ReadContext.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/Template.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::optional<fs::path>& ExplicitRoot() {
    static std::optional<fs::path> root;
    return root;
}

// Empty until AssetRoot succeeds, and again after SetAssetRoot; while it is set, AssetRoot returns
// it without another look at the disk.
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
    // Four folders are tried: for a program in /a/b/c/d they are /a/b/c/d, /a/b/c, /a/b and /a.
    // The top folder is its own parent, which ends the loop early.
    for (int up = 0; up <= 3 && !dir.empty(); ++up) {
        if (IsDirectory(dir / "assets")) return dir / "assets";
        if (dir == dir.parent_path()) break;
        dir = dir.parent_path();
    }
    return std::nullopt;
}

std::map<std::string, std::shared_ptr<const Template>, std::less<>>& TemplateCache() {
    static std::map<std::string, std::shared_ptr<const Template>, std::less<>> cache;
    return cache;
}

// Asset names come from level data; they must stay inside the asset folder.
bool StaysInside(const fs::path& relative) {
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    // Compared by whole path part: "a..b" passes, while "x/../y" is refused even though it would
    // end up inside.
    for (const auto& part : relative) {
        if (part == "..") return false;
    }
    return true;
}

// `name` is the asset as the game named it, for errors. The size is checked before the
// file is read whole, and the read itself stops past the bound (the file may grow).
std::string ReadWholeFile(const fs::path& path, const std::string& name) {
    std::error_code ec;
    const std::uintmax_t size = fs::file_size(path, ec);
    const std::string tooLarge = "larger than " + std::to_string(MAX_TEXT_ASSET_BYTES) + " bytes";
    if (!ec && size > MAX_TEXT_ASSET_BYTES) throw SceneLoadError(name, "", tooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw AssetNotFoundError("Cannot open asset file: " + path.string(), path.string());
    std::string s;
    if (!ec) s.reserve(static_cast<std::size_t>(size));
    std::vector<char> chunk(64 * 1024);  // on the heap: the browser build's stack is small
    // The last read usually comes up short and sets the fail bit, so gcount decides whether there
    // is data left to add: 100,000 bytes arrive as 65,536, then 34,464 with a failed stream, then
    // 0, which ends the loop.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        s.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        if (s.size() > MAX_TEXT_ASSET_BYTES) throw SceneLoadError(name, "", tooLarge);
    }
    if (in.bad()) throw SceneLoadError(name, "", "cannot be read");
    // Text assets are UTF-8; a byte-order mark is not part of the text.
    if (s.size() >= 3 && s.compare(0, 3, "\xEF\xBB\xBF") == 0) s.erase(0, 3);
    return s;
}

// The asset folder's own name of a file found in it, for errors.
std::string AssetName(const fs::path& full) {
    const fs::path relative = full.lexically_relative(Resources::AssetRoot());
    return relative.empty() ? full.string() : relative.generic_string();
}

}  // namespace

void Resources::SetAssetRoot(std::filesystem::path root) {
    // An empty path goes back to the default lookup (environment, then next to the program).
    if (root.empty()) {
        ExplicitRoot().reset();
    } else {
        ExplicitRoot() = std::move(root);
    }
    // The new folder is not checked here but by the next AssetRoot call. The reset also ends the
    // life of the path that AssetRoot returned by reference, so callers must not keep it across
    // this call.
    ResolvedRoot().reset();
    ClearCache();
}

void Resources::ClearCache() {
    TemplateCache().clear();
}

std::shared_ptr<const Template> Resources::LoadTemplate(std::string_view path) {
    auto& cache = TemplateCache();
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    const std::string file = "templates/" + std::string(path) + ".json";
    auto full = Find(file);
    if (!full)
        throw AssetNotFoundError("Cannot find template '" + ClipText(path) + "' (" + ClipText(file) + ")",
                                 file);
    nlohmann::json root = SceneBuilder::Parse(ReadWholeFile(*full, file), file);
    if (!root.is_object()) throw SceneLoadError(file, "", "a template is one object");
    auto t = std::make_shared<const Template>(std::string(path), file, std::move(root));
    // Reached only after a successful parse, so a missing or malformed template is tried again on
    // the next call.
    cache.emplace(std::string(path), t);
    return t;
}

std::string Resources::LoadSceneText(std::string_view sceneName) {
    const std::string file = "scenes/" + std::string(sceneName) + ".json";
    auto full = Find(file);
    if (!full)
        throw AssetNotFoundError("Cannot find scene '" + ClipText(sceneName) + "' (" + ClipText(file) + ")",
                                 file);
    return ReadWholeFile(*full, file);
}

// A missing scene gives false, but a missing asset folder still throws, because Find goes through
// AssetRoot.
bool Resources::HasScene(std::string_view sceneName) {
    return Find("scenes/" + std::string(sceneName) + ".json").has_value();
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
        // Forget the bad folder, or the next call would return it from the early exit above
        // unchecked. The message text is taken first because it needs the value.
        resolved.reset();
        throw AssetNotFoundError(
            "Cannot find the asset folder (" + where + "); set ICEFALL_ASSETS or pass --assets DIR",
            "assets");
    }
    return *resolved;
}

std::optional<std::filesystem::path> Resources::Find(std::string_view relativePath) {
    const fs::path relative(std::string{relativePath});
    if (!StaysInside(relative)) return std::nullopt;
    const fs::path p = AssetRoot() / relative;
    std::error_code ec;
    if (fs::is_regular_file(p, ec)) return p;
    return std::nullopt;
}

std::string Resources::LoadFile(std::string_view relativePath) {
    const std::string name(relativePath);
    const auto full = Find(name);
    if (!full) throw AssetNotFoundError("Cannot find asset file '" + ClipText(name) + "'", name);
    return ReadWholeFile(*full, name);
}

std::optional<std::filesystem::path> Resources::FindText(std::string_view name) {
    // The order decides between files of the same name: .xml wins over .json. A name given with
    // its extension matches last, after "shapes.xml.xml" and the like were not found.
    static constexpr std::array<const char*, 4> kExtensions = {".xml", ".json", ".txt", ""};
    for (const char* ext : kExtensions) {
        if (auto p = Find(std::string(name) + ext)) return p;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::TryLoadText(std::string_view name) {
    auto path = FindText(name);
    if (!path) return std::nullopt;
    // The name for errors is worked out from the path found, since only FindText knows which
    // extension matched.
    return ReadWholeFile(*path, AssetName(*path));
}

std::string Resources::LoadText(std::string_view name) {
    auto text = TryLoadText(name);
    if (!text) {
        throw AssetNotFoundError("Cannot find asset file '" + ClipText(name) + "' in " + AssetRoot().string(),
                                 std::string(name));
    }
    return *text;
}

}  // namespace eng
