#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>

namespace eng {

// The steps of reading and saving a file, as a failure names them.
enum class FileStep {
    Status,           // stat or lstat: does it exist, what is it, how large
    OpenForReading,   // open an existing file to read it
    Read,             // read from an open file
    MakeFolder,       // mkdir of one folder
    CreateTemporary,  // open a new file, exclusively, never through a link
    Write,            // write to an open file
    Flush,            // fsync of a file
    Close,            // close of a file
    Rename,           // rename over an entry
    OpenFolder,       // open a folder to flush it
    FlushFolder,      // fsync of a folder
    Remove,           // unlink of one entry
};

const char* NameOf(FileStep step);

// Every call Files and PreferenceStore make to the file system goes through the installed
// FileSystem, so tests can make any one step fail with the errno a full disk, a failing card
// or a denied access gives, for root too. Calls keep the system's shape: -1 (or a negative
// count) with errno set on failure.
class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // lstat when `followLinks` is false.
    virtual int Status(const std::filesystem::path& path, struct stat& out, bool followLinks);
    virtual int OpenForReading(const std::filesystem::path& file);
    virtual ssize_t Read(int fd, void* buffer, std::size_t size);
    virtual int MakeFolder(const std::filesystem::path& folder);
    // O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode 0644.
    virtual int CreateNew(const std::filesystem::path& file);
    virtual ssize_t Write(int fd, const void* bytes, std::size_t size);
    virtual int Flush(int fd);
    virtual int Close(int fd);
    virtual int Rename(const std::filesystem::path& from, const std::filesystem::path& to);
    virtual int OpenFolder(const std::filesystem::path& folder);
    virtual int FlushFolder(int fd);
    virtual int Remove(const std::filesystem::path& path);

    // The installed file system; the real one unless a test installed another.
    static FileSystem& Current();
    // Installs `fs` (not owned; it must outlive its installation); nullptr restores the real one.
    static void Install(FileSystem* fs);
};

}  // namespace eng
