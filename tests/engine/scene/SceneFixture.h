/*
 * Gives each test its own temporary asset root and writes JSON into it, on top of the engine
 * fixture; the destructor removes the folder and resets the root.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/TestRecorder.h"
#include "engine/scene/Resources.h"

namespace enginetest {

// A private asset folder the test writes scenes and templates into.
class SceneFixture : public EngineFixture {
  public:
    SceneFixture() {
        // The process id separates processes, and this counter separates fixtures within one
        // process.
        static int serial = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("icefall_scene_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        std::filesystem::create_directories(root_);
        eng::Resources::SetAssetRoot(root_);
    }
    ~SceneFixture() {
        std::filesystem::remove_all(root_);
        eng::Resources::SetAssetRoot({});
    }

    void Write(const std::string& relative, const std::string& text) {
        const auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
        // The temporary stream closed at the end of the previous statement, so the text is on
        // disk, and the next load reads it instead of a cached version.
        eng::Resources::ClearCache();
    }
    void WriteScene(const std::string& name, const std::string& text) {
        Write("scenes/" + name + ".json", text);
    }
    void WriteTemplate(const std::string& path, const std::string& text) {
        Write("templates/" + path + ".json", text);
    }

  private:
    std::filesystem::path root_;
};

inline std::size_t LiveObjects(const eng::Runtime& rt) {
    std::size_t n = 0;
    // The list may contain null entries, so its size is not the number of objects.
    for (const auto* go : rt.objects())
        n += go ? 1 : 0;
    return n;
}

}  // namespace enginetest
