#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FieldTraits.h"
#include "engine/render/Sprite.h"

namespace eng {

// A folder of sprites looked up by name: "sprites/hats" holds every .svg and .png directly
// in assets/sprites/hats, each named by its file name without the extension (an SVG wins
// over a PNG of the same name). Used for sprite sheets the game picks from by id.
class SpriteCollection {
  public:
    // Loaded once per folder, pixels per unit and pivot. AssetNotFoundError when the folder
    // is missing or leaves the asset folder; std::runtime_error naming a file that cannot be read.
    static std::shared_ptr<SpriteCollection> Load(std::string_view folder,
                                                  float pixelsPerUnit = Sprite::DEFAULT_PIXELS_PER_UNIT,
                                                  Vector2 pivot = {0.5f, 0.5f});
    static void ClearCache();

    const std::string& folder() const { return folder_; }
    // Sorted by name.
    std::vector<std::string> names() const;
    std::size_t size() const { return sprites_.size(); }
    // Null when there is no such sprite.
    std::shared_ptr<Sprite> TryGet(std::string_view name) const;
    // std::invalid_argument naming the folder, the name and the names there are.
    std::shared_ptr<Sprite> Get(std::string_view name) const;

  private:
    std::string folder_;
    std::map<std::string, std::shared_ptr<Sprite>, std::less<>> sprites_;
};

// Collections in level files: the folder's path, "sprites/hats".
template <>
struct FieldTraits<std::shared_ptr<SpriteCollection>> {
    static void Read(const nlohmann::json& value, std::shared_ptr<SpriteCollection>& out, ReadContext& ctx);
    static void Copy(std::shared_ptr<SpriteCollection>& dst, const std::shared_ptr<SpriteCollection>& src,
                     CloneContext&) {
        dst = src;
    }
};

}  // namespace eng
