/*
 * Maps each file operation onto one POSIX call and returns its result untouched, with errno as the
 * system left it, so retries, short counts and clean-up are the caller's work. The calls are
 * virtual: callers fetch Current(), which gives the installed replacement or else the real one,
 * and a replacement can override single steps and inherit the rest.
 */
#include "engine/platform/FileSystem.h"

#include <fcntl.h>
#include <unistd.h>

namespace eng {

const char* NameOf(FileStep step) {
    switch (step) {
        case FileStep::Status:
            return "status";
        case FileStep::OpenForReading:
            return "open for reading";
        case FileStep::Read:
            return "read";
        case FileStep::MakeFolder:
            return "make folder";
        case FileStep::CreateTemporary:
            return "create temporary";
        case FileStep::Write:
            return "write";
        case FileStep::Flush:
            return "flush";
        case FileStep::Close:
            return "close";
        case FileStep::Rename:
            return "rename";
        case FileStep::OpenFolder:
            return "open folder";
        case FileStep::FlushFolder:
            return "flush folder";
        case FileStep::Remove:
            return "remove";
    }
    return "unknown step";
}

int FileSystem::Status(const std::filesystem::path& path, struct stat& out, bool followLinks) {
    return followLinks ? ::stat(path.c_str(), &out) : ::lstat(path.c_str(), &out);
}

int FileSystem::OpenForReading(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
}

ssize_t FileSystem::Read(int fd, void* buffer, std::size_t size) {
    return ::read(fd, buffer, size);
}

int FileSystem::MakeFolder(const std::filesystem::path& folder) {
    // Makes one level only, so the parent must exist; the process umask can narrow 0755.
    return ::mkdir(folder.c_str(), 0755);
}

int FileSystem::CreateNew(const std::filesystem::path& file) {
    // O_EXCL makes an existing entry, even a dangling link, fail with EEXIST instead of being
    // opened.
    return ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

ssize_t FileSystem::Write(int fd, const void* bytes, std::size_t size) {
    return ::write(fd, bytes, size);
}

int FileSystem::Flush(int fd) {
    return ::fsync(fd);
}

int FileSystem::Close(int fd) {
    return ::close(fd);
}

int FileSystem::Rename(const std::filesystem::path& from, const std::filesystem::path& to) {
    // Replaces an existing target file in one step; both paths must be on the same file system,
    // else it fails with EXDEV.
    return ::rename(from.c_str(), to.c_str());
}

int FileSystem::OpenFolder(const std::filesystem::path& folder) {
    return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int FileSystem::FlushFolder(int fd) {
    return ::fsync(fd);
}

int FileSystem::Remove(const std::filesystem::path& path) {
    return ::unlink(path.c_str());
}

namespace {

FileSystem*& Installed() {
    static FileSystem* installed = nullptr;
    return installed;
}

}  // namespace

FileSystem& FileSystem::Current() {
    // Function-local, so it is built on first use and stays available whatever is installed.
    static FileSystem real;
    FileSystem* fs = Installed();
    return fs ? *fs : real;
}

void FileSystem::Install(FileSystem* fs) {
    Installed() = fs;
}

}  // namespace eng
