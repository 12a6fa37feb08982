#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/Resources.h"

namespace testsupport {

// Points the asset lookup at a fresh, empty temporary folder for the lifetime of the object
// and puts the previous folder back afterwards, so later tests still find the shipped assets.
class TempAssetRoot {
  public:
    TempAssetRoot() : previous_(eng::Resources::AssetRoot()) {
        static int counter = 0;
        root_ = std::filesystem::temp_directory_path() /
                ("icefall_assets_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root_ / "Xml");
        eng::Resources::SetAssetRoot(root_);
    }
    ~TempAssetRoot() {
        eng::Resources::SetAssetRoot(previous_);
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssetRoot(const TempAssetRoot&) = delete;
    TempAssetRoot& operator=(const TempAssetRoot&) = delete;

    void Write(const std::string& relativePath, const std::string& text) const {
        std::filesystem::create_directories((root_ / relativePath).parent_path());
        std::ofstream(root_ / relativePath, std::ios::binary) << text;
    }

  private:
    std::filesystem::path previous_;
    std::filesystem::path root_;
};

}  // namespace testsupport
