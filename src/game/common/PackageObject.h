#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/common/ConceptObject.h"

namespace game {

// One package: a world of the world-selection menu.
struct PackageObject {
    PackageObject(std::string id, std::string packageTitle) : ID(std::move(id)), title(std::move(packageTitle)) {}

    // Compared by exact, case-sensitive equality everywhere.
    std::string ID;
    // Localization key of the package's display name.
    std::string title;
    std::vector<std::shared_ptr<const ConceptObject>> concepts;
};

}  // namespace game
