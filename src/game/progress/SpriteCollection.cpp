/*
 * Copies an engine sprite sheet into two parallel vectors, filled once by the constructor:
 * sprites[i] is the sprite called names[i]. Lookups scan `names` from the front, so both vectors
 * must keep the same length and order.
 */
#include "game/progress/SpriteCollection.h"

#include <stdexcept>

#include "engine/render/SpriteCollection.h"

namespace game {

SpriteCollection::SpriteCollection(std::string_view spritesheet, float pixelsPerUnit, eng::Vector2 pivot)
    : path(spritesheet) {
    // The sheet is needed only during construction; the shared pointers in `sprites` keep the
    // sprites alive afterwards.
    const std::shared_ptr<eng::SpriteCollection> sheet =
        eng::SpriteCollection::Load(spritesheet, pixelsPerUnit, pivot);
    names = sheet->names();
    sprites.reserve(names.size());
    for (const std::string& name : names)
        sprites.push_back(sheet->Get(name));
}

bool SpriteCollection::HasSprite(std::string_view name) const {
    for (const std::string& n : names) {
        if (n == name) return true;
    }
    return false;
}

std::shared_ptr<eng::Sprite> SpriteCollection::GetSprite(std::string_view name) const {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return sprites[i];
    }
    // Lists the names for the message: a and b give "(it has: a, b)".
    std::string known;
    for (const std::string& n : names)
        known += (known.empty() ? "" : ", ") + n;
    throw std::invalid_argument("No sprite '" + std::string(name) + "' in the sprite sheet " + path +
                                " (it has: " + (known.empty() ? std::string("none") : known) + ")");
}

}  // namespace game
