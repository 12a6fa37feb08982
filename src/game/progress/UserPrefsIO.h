#pragma once

#include <string>

#include "game/progress/IContentIO.h"

namespace game {

// A named text store kept in the game's preference store (eng::PlayerPrefs) under its name.
class UserPrefsIO : public IContentIO {
  public:
    explicit UserPrefsIO(std::string name);

    // Content = the preference store's text under the name ("" when there is none).
    void Load();
    bool Loaded() const { return loaded_; }
    const std::string& name() const { return name_; }

    const std::string& Content() const override { return content_; }
    void SetContent(std::string content) override { content_ = std::move(content); }
    // Stores the content under the name, then writes the preference store to disk at once.
    // ContentIOError naming the store and the cause when the write fails (the preference
    // store keeps the value in memory, so the next Commit writes it with everything else),
    // and when the preference store could not be read at load and still holds text under the
    // name that was never read: that text is never written over (ForceReload reads it).
    void Commit() override;
    // Content = the preference store's text under the name. When the store could not be read
    // before, it is read again first.
    void ForceReload() override;
    const std::string& LoadError() const override { return loadError_; }

  private:
    void Read();

    std::string name_;
    bool loaded_ = false;
    std::string content_;
    std::string loadError_;
};

}  // namespace game
