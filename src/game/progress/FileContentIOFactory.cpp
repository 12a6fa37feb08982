#include "game/progress/FileContentIOFactory.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/platform/PersistentData.h"

namespace game {

// No scene data: the folder comes from the platform when the component starts.
ICEFALL_REFLECT(FileContentIOFactory, eng::Behaviour) {}

FileContentIOFactory::~FileContentIOFactory() {
    if (instance == this) instance = nullptr;
}

FileContentIOFactory* FileContentIOFactory::Instance() {
    if (!instance) eng::Log::Error("No FileContentIOFactory instantiated in current scene");
    return instance;
}

void FileContentIOFactory::Start() {
    if (instance) {
        eng::Log::Error(
            "Multiple instances of script FileContentIOFactory in the scene, should be singleton");
        return;
    }
    std::filesystem::path root;
    try {
        root = eng::PersistentData::Path() / FOLDER_NAME;
    } catch (const std::exception& e) {
        // Without a folder nothing could be kept; the stores stay unregistered rather than
        // land in whatever the working folder is.
        eng::Log::Error(std::string("FileContentIOFactory has no folder to keep its files in: ") + e.what());
        return;
    }
    instance = this;
    rootFolderPath_ = std::move(root);
    RegisterContentIOName(GAME_STATE);
}

void FileContentIOFactory::OnDestroy() {
    Dispose();
    if (instance == this) instance = nullptr;
}

void FileContentIOFactory::RegisterContentIOName(const std::string& name) {
    if (rootFolderPath_.empty())  // its folder is known from Start on; never the working folder
        throw std::logic_error("FileContentIOFactory has not started: cannot register " + name);
    if (contentIOs_.count(name)) throw std::invalid_argument("Content IO is already registered: " + name);
    contentIOs_.emplace(name, std::make_unique<FileContentIO>(rootFolderPath_, name));
}

bool FileContentIOFactory::IsContentIONameRegistered(const std::string& name) const {
    return contentIOs_.count(name) != 0;
}

IContentIO& FileContentIOFactory::GetContentIO(const std::string& name) {
    const auto it = contentIOs_.find(name);
    if (it == contentIOs_.end()) throw ContentIONotRegisteredError(name);
    FileContentIO& io = *it->second;
    if (!io.Loaded()) io.Load();
    return io;
}

void FileContentIOFactory::Dispose() {
    for (auto& entry : contentIOs_)
        entry.second->Unload();
    contentIOs_.clear();
}

}  // namespace game
