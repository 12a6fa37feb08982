/*
 * Loads the images lying directly in one asset folder as sprites that are looked up by name. Load
 * checks the folder, sorts its files and passes each image it keeps to Sprite::Load, so the
 * sprites are shared with other code that loads the same path with the same settings. The folder
 * is listed once per cache entry: files added later appear only after ClearCache and a new Load.
 * ClearCache leaves the sprites' own cache alone.
 */
#include "engine/render/SpriteCollection.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/scene/Resources.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::shared_ptr<SpriteCollection>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<SpriteCollection>, std::less<>> cache;
    return cache;
}

// Folder names come from level data: they must stay inside the asset folder.
bool StaysInside(const fs::path& relative) {
    // An empty path would mean the asset folder itself. The root name test also catches a Windows
    // path such as "C:hats", which has a drive but is not absolute.
    if (relative.empty() || relative.is_absolute() || relative.has_root_name()) return false;
    // The comparison is by whole path parts, so a folder named "a..b" passes while "hats/../.."
    // does not.
    return std::none_of(relative.begin(), relative.end(), [](const fs::path& part) { return part == ".."; });
}

}  // namespace

std::shared_ptr<SpriteCollection> SpriteCollection::Load(std::string_view folder, float pixelsPerUnit,
                                                         Vector2 pivot) {
    const std::string key = std::string(folder) + "|" + std::to_string(pixelsPerUnit) + "|" +
                            std::to_string(pivot.x) + "," + std::to_string(pivot.y);
    if (auto it = Cache().find(key); it != Cache().end()) return it->second;
    const fs::path relative(folder);
    std::error_code ec;
    const fs::path dir = Resources::AssetRoot() / relative;
    // The path is checked first, so a folder outside the asset folder is not even looked up on
    // disk. With an error code passed in, a failed lookup counts as a missing folder instead of
    // throwing.
    if (!StaysInside(relative) || !fs::is_directory(dir, ec)) {
        throw AssetNotFoundError("Sprite folder not found: " + std::string(folder) + " (under " +
                                     Resources::AssetRoot().string() + ")",
                                 std::string(folder));
    }
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".svg" || ext == ".png")) files.push_back(entry.path());
    }
    // Directory order is the file system's: sort so the same folder always loads the same way.
    std::sort(files.begin(), files.end());
    auto collection = std::make_shared<SpriteCollection>();
    collection->folder_ = std::string(folder);
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        auto& slot = collection->sprites_[name];
        if (slot && file.extension() == ".png") continue;  // the SVG of that name is already in
        // For hat.png and hat.svg the PNG sorts first and is loaded, then the SVG takes over its
        // slot. The path is rebuilt relative to the asset folder with forward slashes, so the
        // sprite's cache key is the same on every platform.
        slot = Sprite::Load((relative / file.filename()).generic_string(), pixelsPerUnit, pivot);
    }
    // Reached only when no file failed to load, so a partly filled collection is never cached.
    Cache().emplace(key, collection);
    return collection;
}

void SpriteCollection::ClearCache() {
    Cache().clear();
}

std::vector<std::string> SpriteCollection::names() const {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : sprites_)
        out.push_back(name);
    return out;
}

std::shared_ptr<Sprite> SpriteCollection::TryGet(std::string_view name) const {
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

std::shared_ptr<Sprite> SpriteCollection::Get(std::string_view name) const {
    if (auto sprite = TryGet(name)) return sprite;
    std::string known;
    for (const auto& [n, s] : sprites_)
        known += (known.empty() ? "" : ", ") + n;
    throw std::invalid_argument("No sprite '" + std::string(name) + "' in " + folder_ +
                                " (it has: " + (known.empty() ? std::string("none") : known) + ")");
}

void FieldTraits<std::shared_ptr<SpriteCollection>>::Read(const nlohmann::json& value,
                                                          std::shared_ptr<SpriteCollection>& out,
                                                          ReadContext& ctx) {
    out.reset();
    if (value.is_null()) return;
    if (!value.is_string())
        ctx.Fail(std::string("expected a sprite folder path, got ") + JsonKindName(value));
    try {
        // Level data gives only the folder, so these sprites have the default pixels per unit and
        // a centred pivot.
        out = SpriteCollection::Load(value.get<std::string>());
    } catch (const std::exception& e) {
        ctx.Fail(e.what());
    }
}

}  // namespace eng
