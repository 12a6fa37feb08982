#pragma once

#include <string>

#include "game/progress/IContentIO.h"

namespace game {

// A store that never reaches persistent storage: the text stays in memory for the run.
// What the service root falls back to when the saved game cannot be opened at all, so the
// child can still play (progress is kept until the game closes) and the file on disk, which
// may hold everything the player had, is left exactly as it was.
class InMemoryContentIO : public IContentIO {
  public:
    const std::string& Content() const override { return content_; }
    void SetContent(std::string content) override { content_ = std::move(content); }
    // Keeps the text; there is nowhere to write it, and nothing is lost by not writing.
    void Commit() override {}
    // The text in memory is all there is.
    void ForceReload() override {}
    const std::string& LoadError() const override { return loadError_; }

  private:
    std::string content_;
    std::string loadError_;
};

}  // namespace game
