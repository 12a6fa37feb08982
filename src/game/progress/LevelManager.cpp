/*
 * Publishes one component as the live catalogue, under its own type and as ILevelManager, then
 * turns its XML asset into an ordered list and an ID map sharing the same records. All of this
 * happens within Awake, so a component woken later finds the catalogue already filled.
 */
#include "game/progress/LevelManager.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "game/progress/PackagesXMLReader.h"

namespace game {

ICEFALL_REFLECT(LevelManager, eng::Behaviour) {
    type.Field("xmlPackages", &LevelManager::xmlPackages);
}

void LevelManager::Awake() {
    if (instance) {
        eng::Log::Error("Multiple instances of script LevelManager in the scene, should be singleton");
        return;
    }
    instance = this;
    SetInstance(eng::Ref<ILevelManager>(this));
    // Stays false on a duplicate that returned early above, so destroying that duplicate leaves
    // the first instance's registration alone.
    registered = true;
    eng::DontDestroyOnLoad(&gameObject());
    Initialise();
}

void LevelManager::OnDestroy() {
    if (registered && instance == this) instance.reset();
    if (registered && ILevelManager::Instance() == this) SetInstance(nullptr);
}

void LevelManager::Initialise() {
    const std::string fileName = xmlPackages.empty() ? std::string("xmlPackages") : xmlPackages.path + ".xml";
    try {
        // Thrown inside the try so that an unset field ends like unreadable XML: one logged error
        // and an empty catalogue.
        if (xmlPackages.empty()) {
            throw std::runtime_error("LevelManager on '" + gameObject().name +
                                     "' has no catalogue: its field xmlPackages is not set");
        }
        packages = PackagesXMLReader::LoadFromXml(xmlPackages.text(), fileName);
    } catch (const std::exception& e) {
        packages.clear();
        eng::Log::Error(std::string("The level catalogue cannot be read; the game runs without levels: ") +
                        e.what());
    }
    // With IDs A, B, A the map ends up holding the third package for A, while GetPackageIndex
    // still answers 0.
    for (const auto& package : packages)
        packagesByID[package->ID] = package;
}

const PackageObject* LevelManager::GetPackageByID(const std::string& packageID) const {
    const auto it = packagesByID.find(packageID);
    return it == packagesByID.end() ? nullptr : it->second.get();
}

int LevelManager::GetPackageIndex(const std::string& packageID) const {
    for (std::size_t i = 0; i < packages.size(); ++i) {
        if (packages[i]->ID == packageID) return static_cast<int>(i);
    }
    eng::Log::Error("Package ID = " + packageID + " doesn't exist");
    return -1;
}

}  // namespace game
