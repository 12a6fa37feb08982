#pragma once

#include <filesystem>
#include <string>

#include "game/progress/IContentIO.h"

namespace game {

// A named text store kept in one file, `folder`/`fileName` (no extension added), UTF-8
// without a byte-order mark.
class FileContentIO : public IContentIO {
  public:
    FileContentIO(std::filesystem::path folder, std::string fileName);

    // Reads the whole file ("" when it does not exist). A file that cannot be read is logged
    // ("Error opening savegame: " and why), gives empty content and LoadError(); the store is
    // loaded in every case.
    void Load();
    // Empty content, not loaded.
    void Unload();
    bool Loaded() const { return loaded_; }
    std::filesystem::path file() const { return folder_ / fileName_; }

    const std::string& Content() const override { return content_; }
    void SetContent(std::string content) override { content_ = std::move(content); }
    // Only when loaded: creates the folder and replaces the file with the content,
    // atomically (the file holds the old or the new text, never a part). ContentIOError
    // naming the file and the step that failed; the file is then as it was. A file that could
    // not be read at load is never written over while it still holds text (ForceReload reads
    // it); once it is readable and empty or gone, Commit writes.
    void Commit() override;
    // Only when loaded: Load() again.
    void ForceReload() override;
    const std::string& LoadError() const override { return loadError_; }

  private:
    std::filesystem::path folder_;
    std::string fileName_;
    bool loaded_ = false;
    std::string content_;
    std::string loadError_;
};

}  // namespace game
