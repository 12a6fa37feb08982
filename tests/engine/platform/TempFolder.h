/*
 * Gives each object its own empty folder, named from the process id and a counter, which lasts as
 * long as the object does.
 */
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platformtest {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        path_ = std::filesystem::temp_directory_path() /
                ("icefall-platform-" + std::to_string(::getpid()) + "-" + std::to_string(next_++));
        // Process ids come round again, so a folder left by an earlier run may have this name.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ec;
        // Owner rights come back first, since a folder without write permission cannot be emptied.
        // With ec, a failure does not throw from the destructor.
        std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ec);
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path_))
            names.push_back(e.path().filename().string());
        return names;
    }

  private:
    static inline int next_ = 0;
    std::filesystem::path path_;
};

}  // namespace platformtest
