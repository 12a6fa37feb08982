#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/render/Sprite.h"

namespace game {

// Every sprite of one sprite sheet, by name. A sheet is a sprite folder of the assets
// ("sprites/hats"), each sprite named by its file; `sprites` and `names` keep the order the
// engine's loader gives them (by name).
class SpriteCollection {
  public:
    // Loads the sheet at that resource path. Throws eng::AssetNotFoundError naming it when
    // there is no such folder, std::runtime_error naming a file that cannot be read.
    explicit SpriteCollection(std::string_view spritesheet,
                              float pixelsPerUnit = eng::Sprite::DEFAULT_PIXELS_PER_UNIT,
                              eng::Vector2 pivot = {0.5f, 0.5f});

    // The first sprite of that name; std::invalid_argument naming the sheet and the name
    // when it has none (asking for a sprite the sheet lacks is the caller's fault).
    std::shared_ptr<eng::Sprite> GetSprite(std::string_view name) const;
    bool HasSprite(std::string_view name) const;

    const std::string& Path() const { return path; }
    const std::vector<std::shared_ptr<eng::Sprite>>& Sprites() const { return sprites; }
    const std::vector<std::string>& Names() const { return names; }

  private:
    std::string path;
    std::vector<std::shared_ptr<eng::Sprite>> sprites;
    std::vector<std::string> names;
};

}  // namespace game
