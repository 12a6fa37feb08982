/*
 * Holds a file's text in memory between Load and Commit. A failed read is remembered in
 * loadError_, and Commit then looks at the file again before it replaces anything. Load logs its
 * read failures, while Commit throws them as ContentIOError.
 */
#include "game/progress/FileContentIO.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"

namespace game {

namespace {

// The file's text, "" when there is none; std::runtime_error when it cannot be read.
std::string ReadIfPresent(const std::filesystem::path& file) {
    if (!eng::Files::IsPresent(file)) return {};
    return eng::Files::ReadAllText(file);
}

}  // namespace

FileContentIO::FileContentIO(std::filesystem::path folder, std::string fileName)
    : folder_(std::move(folder)), fileName_(std::move(fileName)) {}

void FileContentIO::Unload() {
    content_.clear();
    loaded_ = false;
}

void FileContentIO::Load() {
    Unload();
    // Unload leaves the error in place, so a new attempt has to clear it itself.
    loadError_.clear();
    try {
        content_ = ReadIfPresent(file());
    } catch (const std::exception& e) {
        eng::Log::Error(std::string("Error opening savegame: ") + e.what());
        Unload();
        loadError_ = e.what();
    }
    // Set after a failure too, so that Commit reaches its check of loadError_ instead of returning
    // at once.
    loaded_ = true;
}

void FileContentIO::ForceReload() {
    // Content set since the last Commit is lost here.
    if (loaded_) Load();
}

void FileContentIO::Commit() {
    if (!loaded_) return;
    const std::filesystem::path path = file();
    if (!loadError_.empty()) {
        // The content was made without what the file held: write only when the file can be
        // read now and holds nothing.
        std::string held;
        try {
            held = ReadIfPresent(path);
        } catch (const std::exception& e) {
            throw ContentIOError(
                path.string(),
                std::string("the file could not be read, so it is not written over: ") + e.what());
        }
        if (!held.empty())
            throw ContentIOError(path.string(),
                                 "the file could not be read when loaded (" + loadError_ +
                                     ") and holds text that was never read; it is not written over");
        // The file is now known to hold nothing, so later commits skip this check, even if the
        // write below fails.
        loadError_.clear();
    }
    try {
        eng::Files::CreateDirectories(folder_);
    } catch (const std::exception& e) {
        throw ContentIOError(path.string(), e.what());
    }
    // A failure comes back as text, not as an exception; empty means the file was replaced.
    const std::string error = eng::Files::ReplaceAtomically(path, content_);
    if (!error.empty()) throw ContentIOError(path.string(), error);
}

}  // namespace game
