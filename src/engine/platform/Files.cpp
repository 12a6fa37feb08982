#include "engine/platform/Files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace eng {

namespace {

std::string Errno(const char* what, const std::filesystem::path& p) {
    return std::string(what) + " " + p.string() + ": " + std::strerror(errno);
}

// Writes everything, retrying short writes and interrupted calls.
bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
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
int CreateTemporary(const std::filesystem::path& temp) {
    constexpr int FLAGS = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
    int fd = ::open(temp.c_str(), FLAGS, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), FLAGS, 0644);
    return fd;  // on failure errno says why (EISDIR for a folder in the way)
}

// The rename is durable only once the folder is flushed. "" when flushed; EINVAL means the
// file system cannot flush folders, and the rename is then as durable as it gets there.
std::string FlushFolder(const std::filesystem::path& folder, const std::filesystem::path& file) {
    const auto failed = [&] {
        return "Replaced " + file.string() + " but cannot flush its folder " + folder.string() + ": " +
               std::strerror(errno) + " (the new content may not survive a power cut)";
    };
    const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return failed();
    std::string error;
    if (::fsync(dir) != 0 && errno != EINVAL) error = failed();
    ::close(dir);
    return error;
}

}  // namespace

std::string Files::ReadAllText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(Errno("Cannot open", file));
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) throw std::runtime_error(Errno("Cannot read", file));
    if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
    return text;
}

std::string Files::ReplaceAtomically(const std::filesystem::path& file, std::string_view bytes) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : ".";
    // One writer per file: a fixed temporary name, so a write cut short leaves one leftover
    // that the next write removes.
    const std::filesystem::path temp = file.string() + ".tmp";
    const int fd = CreateTemporary(temp);
    if (fd < 0) return Errno("Cannot create", temp);
    if (!WriteAll(fd, bytes)) {
        const std::string error = Errno("Cannot write", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    if (::fsync(fd) != 0) {
        const std::string error = Errno("Cannot flush", temp);
        ::close(fd);
        ::unlink(temp.c_str());
        return error;
    }
    if (::close(fd) != 0) {
        const std::string error = Errno("Cannot close", temp);
        ::unlink(temp.c_str());
        return error;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        const std::string error = Errno("Cannot replace", file);
        ::unlink(temp.c_str());
        return error;
    }
    return FlushFolder(folder, file);
}

void Files::WriteAllText(const std::filesystem::path& file, std::string_view text) {
    if (file.has_parent_path()) CreateDirectories(file.parent_path());
    const std::string error = ReplaceAtomically(file, text);
    if (!error.empty()) throw std::runtime_error(error);
}

bool Files::Exists(const std::filesystem::path& file) {
    std::error_code ec;
    return std::filesystem::exists(file, ec);
}

void Files::CreateDirectories(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) throw std::runtime_error("Cannot create the folder " + folder.string() + ": " + ec.message());
}

}  // namespace eng
