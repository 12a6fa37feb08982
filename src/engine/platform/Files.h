#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace eng {

// File helpers for saved data. Text is UTF-8 without a byte-order mark. Every call to the
// file system goes through FileSystem::Current(), so tests can fail any step.
class Files {
  public:
    // The whole file as text; a leading UTF-8 byte-order mark is dropped.
    // std::runtime_error naming the file when it cannot be read.
    static std::string ReadAllText(const std::filesystem::path& file);
    // Replaces the whole file with `text`, all or nothing (see ReplaceAtomically), creating
    // missing folders. std::runtime_error naming the file and the cause on failure.
    static void WriteAllText(const std::filesystem::path& file, std::string_view text);
    // Writes `bytes` to a temporary file beside `file` ("<file>.tmp", created afresh and never
    // through a symbolic link; a leftover one is removed first), flushes it to the disk,
    // renames it over `file` and flushes the folder: after a crash or power cut the file
    // holds either its old or its new content. Returns "" on success, else what went wrong.
    // A failed folder flush is reported too, though `file` then already holds `bytes`.
    [[nodiscard]] static std::string ReplaceAtomically(const std::filesystem::path& file,
                                                       std::string_view bytes);
    // False also when it cannot be told (see IsPresent).
    static bool Exists(const std::filesystem::path& file);
    // Whether something is at that path; std::runtime_error naming it and the cause when that
    // cannot be told (access denied on the way, an I/O error), which is not the same as missing.
    static bool IsPresent(const std::filesystem::path& file);
    // Creates the folder and its missing parents; std::runtime_error on failure.
    static void CreateDirectories(const std::filesystem::path& folder);
};

}  // namespace eng
