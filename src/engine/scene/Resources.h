#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace eng {

class Template;

// Raised when an asset cannot be found; `fileName()` is the asset's name as asked for,
// relative to the asset folder (for example "Xml/shapes.xml").
class AssetNotFoundError : public std::runtime_error {
  public:
    AssetNotFoundError(const std::string& message, std::string fileName)
        : std::runtime_error(message), fileName_(std::move(fileName)) {}
    const std::string& fileName() const { return fileName_; }

  private:
    std::string fileName_;
};

// No text asset the game reads is larger than this (bytes): a larger file is refused before
// it is read. The shipped files are a few KB; the bound is that of a JSON document.
inline constexpr std::uintmax_t MAX_TEXT_ASSET_BYTES = 16u * 1024u * 1024u;

// Finds and reads the game's assets under one asset folder.
//
// The folder is, in order: the one set with SetAssetRoot (the command line's --assets),
// the ICEFALL_ASSETS environment variable, or the first `assets/` found next to the
// running executable or up to three folders above it (the build keeps a copy there).
class Resources {
  public:
    // An empty path restores the default lookup.
    static void SetAssetRoot(std::filesystem::path root);
    // The resolved asset folder; throws AssetNotFoundError when there is none.
    static const std::filesystem::path& AssetRoot();

    // Text asset by name without extension, the way the game names them: "Xml/shapes"
    // reads assets/Xml/shapes.xml (then .json, .txt, or the name as given).
    static std::optional<std::string> TryLoadText(std::string_view name);
    // Same, but a missing asset throws AssetNotFoundError naming it. Either throws
    // SceneLoadError naming the file when it is larger than MAX_TEXT_ASSET_BYTES.
    static std::string LoadText(std::string_view name);

    // The whole text of an asset given with its extension ("animations/demo/Bob.json"):
    // AssetNotFoundError when missing, SceneLoadError naming it when larger than
    // MAX_TEXT_ASSET_BYTES or unreadable.
    static std::string LoadFile(std::string_view relativePath);

    // Full path of an asset given with its extension; nullopt when missing. Names that
    // leave the asset folder (absolute, or with a ".." part) are never found.
    static std::optional<std::filesystem::path> Find(std::string_view relativePath);

    // Template by path: "engine/Crate" reads assets/templates/engine/Crate.json, parsed
    // once and cached. AssetNotFoundError when missing, SceneLoadError when malformed.
    static std::shared_ptr<const Template> LoadTemplate(std::string_view path);
    // Scene file text by scene name: assets/scenes/<name>.json.
    static std::string LoadSceneText(std::string_view sceneName);
    static bool HasScene(std::string_view sceneName);
    // Forgets cached templates (the asset folder changed, or a test rewrote a file).
    static void ClearCache();

  private:
    static std::optional<std::filesystem::path> FindText(std::string_view name);
};

}  // namespace eng
