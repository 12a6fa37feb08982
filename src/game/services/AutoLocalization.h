#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "game/services/FontAssetType.h"

namespace game {

// Fills the UI text on its own object from the string tables: the text of `key` (upper-cased
// when `toUpperCase`, Latin accents included) in the current language's `font`. Filled at
// Start, once every object of the scene, the services object too, has been made.
class AutoLocalization : public eng::Behaviour {
  public:
    // Scene data.
    FontAssetType font = FontAssetType::FRIENDLY;
    std::string key;
    bool toUpperCase = false;

    // A new key, and the text filled again.
    void SetKey(const std::string& value);
    // Fills the text. Logs, and leaves the text as it is, when the object has no UI text or
    // there is no string manager.
    void Init();

    void Start() override { Init(); }
};

}  // namespace game
