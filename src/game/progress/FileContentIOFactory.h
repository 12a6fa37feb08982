#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "game/progress/FileContentIO.h"
#include "game/progress/IContentIOFactory.h"

namespace game {

// The stores kept as files in "PMPersist1" under the persistent data folder: a component a
// scene may carry. When it starts it becomes the scene's factory and registers
// "fractionsGame_GameState"; a second one in the scene logs an error and stays unregistered.
class FileContentIOFactory : public eng::Behaviour, public IContentIOFactory {
  public:
    static constexpr const char* FOLDER_NAME = "PMPersist1";
    static constexpr const char* GAME_STATE = "fractionsGame_GameState";

    ~FileContentIOFactory() override;

    // The live factory; with none, logs "No FileContentIOFactory instantiated in current
    // scene" and returns null.
    static FileContentIOFactory* Instance();
    const std::filesystem::path& RootFolderPath() const { return rootFolderPath_; }

    void Start() override;
    void OnDestroy() override;

    void RegisterContentIOName(const std::string& name) override;
    bool IsContentIONameRegistered(const std::string& name) const override;
    IContentIO& GetContentIO(const std::string& name) override;
    // Unloads every store and forgets them.
    void Dispose();

  private:
    static inline FileContentIOFactory* instance = nullptr;

    std::filesystem::path rootFolderPath_;
    std::map<std::string, std::unique_ptr<FileContentIO>> contentIOs_;
};

}  // namespace game
