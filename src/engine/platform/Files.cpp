#include "engine/platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace eng {

namespace {

std::string Errno(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Writes everything, retrying short writes and interrupted calls.
bool WriteAll(FileSystem& fs, int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = fs.Write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) {  // a write that moves nothing would loop for ever
            errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// Creates the temporary for writing, never through a symbolic link and never into an entry
// it did not create: a link planted at its path would redirect the write. A leftover from a
// crash (or a planted link) is unlinked, which removes the entry itself and never what a link
// points to, and creation is tried once more, so a crash never blocks saving for ever.
int CreateTemporary(FileSystem& fs, const std::filesystem::path& temp) {
    int fd = fs.CreateNew(temp);
    if (fd < 0 && errno == EEXIST && fs.Remove(temp) == 0) fd = fs.CreateNew(temp);
    return fd;  // on failure errno says why (EISDIR for a folder in the way)
}

// The rename is durable only once the folder is flushed. "" when flushed; EINVAL means the
// file system cannot flush folders, and the rename is then as durable as it gets there.
std::string FlushFolder(FileSystem& fs, const std::filesystem::path& folder,
                        const std::filesystem::path& file) {
    const auto failed = [&] {
        return "Replaced " + file.string() + " but cannot flush its folder " + folder.string() + ": " +
               std::strerror(errno) + " (the new content may not survive a power cut)";
    };
    const int dir = fs.OpenFolder(folder);
    if (dir < 0) return failed();
    std::string error;
    if (fs.FlushFolder(dir) != 0 && errno != EINVAL) error = failed();
    fs.Close(dir);
    return error;
}

}  // namespace

std::string Files::ReadAllText(const std::filesystem::path& file) {
    FileSystem& fs = FileSystem::Current();
    const int fd = fs.OpenForReading(file);
    if (fd < 0) throw std::runtime_error(Errno("Cannot open", file));
    std::string text;
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        const ssize_t n = fs.Read(fd, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string error = Errno("Cannot read", file);
            fs.Close(fd);
            throw std::runtime_error(error);
        }
        if (n == 0) break;
        text.append(buffer.data(), static_cast<std::size_t>(n));
    }
    fs.Close(fd);  // nothing was written: a failed close loses nothing
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::string Files::ReplaceAtomically(const std::filesystem::path& file, std::string_view bytes) {
    FileSystem& fs = FileSystem::Current();
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // One writer per file: a fixed temporary name, so a write cut short leaves one leftover
    // that the next write removes.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = CreateTemporary(fs, temp);
    if (fd < 0) return Errno("Cannot create", temp);
    // Each failure is described before the clean-up, whose calls may change errno.
    if (!WriteAll(fs, fd, bytes)) {
        const std::string error = Errno("Cannot write", temp);
        fs.Close(fd);
        fs.Remove(temp);
        return error;
    }
    if (fs.Flush(fd) != 0) {
        const std::string error = Errno("Cannot flush", temp);
        fs.Close(fd);
        fs.Remove(temp);
        return error;
    }
    if (fs.Close(fd) != 0) {
        const std::string error = Errno("Cannot close", temp);
        fs.Remove(temp);
        return error;
    }
    if (fs.Rename(temp, file) != 0) {
        const std::string error = Errno("Cannot replace", file);
        fs.Remove(temp);
        return error;
    }
    return FlushFolder(fs, folder, file);
}

void Files::WriteAllText(const std::filesystem::path& file, std::string_view text) {
    if (file.has_parent_path()) CreateDirectories(file.parent_path());
    const std::string error = ReplaceAtomically(file, text);
    if (!error.empty()) throw std::runtime_error(error);
}

bool Files::Exists(const std::filesystem::path& file) {
    struct stat st {};
    return FileSystem::Current().Status(file, st, true) == 0;
}

bool Files::IsPresent(const std::filesystem::path& file) {
    struct stat st {};
    if (FileSystem::Current().Status(file, st, true) == 0) return true;
    if (errno == ENOENT) return false;
    throw std::runtime_error(Errno("Cannot look for", file));
}

void Files::CreateDirectories(const std::filesystem::path& folder) {
    FileSystem& fs = FileSystem::Current();
    const auto failed = [&](const std::filesystem::path& at) {
        std::string error = "Cannot create the folder " + folder.string();
        if (at != folder) error += " (at " + at.string() + ")";
        return std::runtime_error(error + ": " + std::strerror(errno));
    };
    // The missing folders, deepest first; the walk stops at the first one that exists.
    std::vector<std::filesystem::path> missing;
    std::filesystem::path p = folder.lexically_normal();
    if (p.filename().empty() && p.has_relative_path()) p = p.parent_path();  // "a/b/" → "a/b"
    while (!p.empty()) {
        struct stat st {};
        if (fs.Status(p, st, true) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                errno = ENOTDIR;
                throw failed(p);
            }
            break;
        }
        if (errno != ENOENT) throw failed(p);
        missing.push_back(p);
        if (!p.has_relative_path()) break;  // the root itself is missing
        p = p.parent_path();
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (fs.MakeFolder(*it) == 0) continue;
        if (errno == EEXIST) {  // made meanwhile by someone else: fine if it is a folder
            struct stat st {};
            if (fs.Status(*it, st, true) == 0 && S_ISDIR(st.st_mode)) continue;
            errno = EEXIST;
        }
        throw failed(*it);
    }
}

}  // namespace eng
