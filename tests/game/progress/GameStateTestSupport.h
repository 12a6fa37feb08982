/*
 * Stands in for the game's persisted stores with strings in memory, so tests can set up what is on
 * the disk and see what a commit wrote. The factory owns one store per name and hands out
 * references; code under test changes a store's content, and only Commit moves that content to the
 * public committed string. A load error or failCommits makes Commit throw before anything is
 * changed. ReadBytes and FIRST_SAVE serve comparisons of saved text.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/progress/IContentIO.h"
#include "game/progress/IContentIOFactory.h"
#include "support/TempFolder.h"

namespace gamestatetest {

// A store in memory whose "disk" is `committed`: tests read what a commit wrote, make the
// store unreadable, or make commits fail.
class MemoryContentIO : public game::IContentIO {
  public:
    // content_ is copied from committed because onDisk has been moved from by then. This relies on
    // committed being declared first, as members are initialised in declaration order.
    explicit MemoryContentIO(std::string onDisk = {}, std::string loadError = {})
        : committed(std::move(onDisk)), content_(committed), loadError_(std::move(loadError)) {}

    const std::string& Content() const override { return content_; }
    void SetContent(std::string content) override { content_ = std::move(content); }
    void Commit() override {
        // A store that was unreadable at load refuses every commit, even after ForceReload, which
        // leaves the load error in place.
        if (!loadError_.empty()) throw game::ContentIOError("memory", "unreadable at load: " + loadError_);
        if (failCommits) throw game::ContentIOError("memory", "flush: No space left on device");
        committed = content_;
        ++commits;
    }
    // Drops whatever was set since the last commit.
    void ForceReload() override { content_ = committed; }
    const std::string& LoadError() const override { return loadError_; }

    std::string committed;
    int commits = 0;
    bool failCommits = false;

  private:
    std::string content_;
    std::string loadError_;
};

// Stores of MemoryContentIO; a store lives as long as the factory.
class MemoryContentIOFactory : public game::IContentIOFactory {
  public:
    void RegisterContentIOName(const std::string& name) override {
        // emplace leaves an existing store untouched, so a second registration throws without
        // losing content.
        if (!stores_.emplace(name, std::make_unique<MemoryContentIO>()).second)
            throw std::invalid_argument("registered twice: " + name);
    }
    bool IsContentIONameRegistered(const std::string& name) const override {
        return stores_.count(name) != 0;
    }
    game::IContentIO& GetContentIO(const std::string& name) override {
        const auto found = stores_.find(name);
        if (found == stores_.end()) throw game::ContentIONotRegisteredError(name);
        return *found->second;
    }
    MemoryContentIO& Store(const std::string& name) {
        // The cast holds because both ways into the map, registration and Put, store this type.
        return static_cast<MemoryContentIO&>(GetContentIO(name));
    }
    // Replaces a store, as if the app started again with that on the disk.
    void Put(const std::string& name, std::unique_ptr<MemoryContentIO> store) {
        // The former store is destroyed, so references to it must not be used afterwards.
        stores_[name] = std::move(store);
    }

  private:
    std::map<std::string, std::unique_ptr<MemoryContentIO>> stores_;
};

using testsupport::TempFolder;

// Binary mode keeps line ends as they are. A file that cannot be opened reads as an empty string.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh game's first save.
inline const std::string FIRST_SAVE =
    R"({"version":100,"currentLevel":"FunMammothIntro","dateFirstLaunch":0,)"
    R"("allUnblockedLevels":"{\"FunMammothIntro\":true}","allCompletedLevels":"{}",)"
    R"("currentHatID":null,"allUnblockedHats":"{}"})";

}  // namespace gamestatetest
