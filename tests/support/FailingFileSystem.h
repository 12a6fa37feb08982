#pragma once

// A file system for tests that makes a chosen step fail with a chosen errno (ENOSPC, EIO,
// EACCES, ...), for root too, and otherwise does the real thing. Installed for as long as it
// lives:
//
//     testsupport::FailingFileSystem fs;
//     fs.Fail(eng::FileStep::Flush, ENOSPC);           // every flush fails
//     fs.Fail(eng::FileStep::Read, EIO, "prefs.json");  // only reads of that file
//     ...
//     fs.Heal();                                        // the fault clears
//
// It also records every call (step and path), so a test can find the steps a save takes and
// fail each in turn.

#include <cerrno>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/FileSystem.h"

namespace testsupport {

class FailingFileSystem : public eng::FileSystem {
  public:
    struct Call {
        eng::FileStep step;
        std::string path;
    };

    FailingFileSystem() { eng::FileSystem::Install(this); }
    ~FailingFileSystem() override { eng::FileSystem::Install(nullptr); }
    FailingFileSystem(const FailingFileSystem&) = delete;
    FailingFileSystem& operator=(const FailingFileSystem&) = delete;

    // From now on `step` fails with `error` for paths containing `pathPart` (any path when
    // empty), after `skip` such calls have gone through. One fault at a time.
    void Fail(eng::FileStep step, int error, std::string pathPart = {}, int skip = 0) {
        fault_ = Fault{step, error, std::move(pathPart), skip};
    }
    void Heal() { fault_.reset(); }
    int failures() const { return failures_; }
    const std::vector<Call>& calls() const { return calls_; }
    void ClearCalls() { calls_.clear(); }
    // The distinct steps recorded, in the order first seen.
    std::vector<eng::FileStep> Steps() const {
        std::vector<eng::FileStep> steps;
        for (const Call& c : calls_) {
            bool seen = false;
            for (eng::FileStep s : steps)
                seen = seen || s == c.step;
            if (!seen) steps.push_back(c.step);
        }
        return steps;
    }

    int Status(const std::filesystem::path& path, struct stat& out, bool followLinks) override {
        if (Fails(eng::FileStep::Status, path.string())) return -1;
        return eng::FileSystem::Status(path, out, followLinks);
    }
    int OpenForReading(const std::filesystem::path& file) override {
        if (Fails(eng::FileStep::OpenForReading, file.string())) return -1;
        return Track(eng::FileSystem::OpenForReading(file), file);
    }
    ssize_t Read(int fd, void* buffer, std::size_t size) override {
        if (Fails(eng::FileStep::Read, PathOf(fd))) return -1;
        return eng::FileSystem::Read(fd, buffer, size);
    }
    int MakeFolder(const std::filesystem::path& folder) override {
        if (Fails(eng::FileStep::MakeFolder, folder.string())) return -1;
        return eng::FileSystem::MakeFolder(folder);
    }
    int CreateNew(const std::filesystem::path& file) override {
        if (Fails(eng::FileStep::CreateTemporary, file.string())) return -1;
        return Track(eng::FileSystem::CreateNew(file), file);
    }
    ssize_t Write(int fd, const void* bytes, std::size_t size) override {
        if (Fails(eng::FileStep::Write, PathOf(fd))) return -1;
        return eng::FileSystem::Write(fd, bytes, size);
    }
    int Flush(int fd) override {
        if (Fails(eng::FileStep::Flush, PathOf(fd))) return -1;
        return eng::FileSystem::Flush(fd);
    }
    int Close(int fd) override {
        const std::string path = PathOf(fd);
        paths_.erase(fd);
        // A failed close still releases the descriptor, as the system's does.
        const int result = eng::FileSystem::Close(fd);
        if (Fails(eng::FileStep::Close, path)) return -1;
        return result;
    }
    int Rename(const std::filesystem::path& from, const std::filesystem::path& to) override {
        if (Fails(eng::FileStep::Rename, from.string() + " -> " + to.string())) return -1;
        return eng::FileSystem::Rename(from, to);
    }
    int OpenFolder(const std::filesystem::path& folder) override {
        if (Fails(eng::FileStep::OpenFolder, folder.string())) return -1;
        return Track(eng::FileSystem::OpenFolder(folder), folder);
    }
    int FlushFolder(int fd) override {
        if (Fails(eng::FileStep::FlushFolder, PathOf(fd))) return -1;
        return eng::FileSystem::FlushFolder(fd);
    }
    int Remove(const std::filesystem::path& path) override {
        if (Fails(eng::FileStep::Remove, path.string())) return -1;
        return eng::FileSystem::Remove(path);
    }

  private:
    struct Fault {
        eng::FileStep step;
        int error;
        std::string pathPart;
        int skip;
    };

    bool Fails(eng::FileStep step, const std::string& path) {
        calls_.push_back({step, path});
        if (!fault_ || fault_->step != step) return false;
        if (!fault_->pathPart.empty() && path.find(fault_->pathPart) == std::string::npos) return false;
        if (fault_->skip > 0) {
            --fault_->skip;
            return false;
        }
        ++failures_;
        errno = fault_->error;
        return true;
    }
    int Track(int fd, const std::filesystem::path& path) {
        if (fd >= 0) paths_[fd] = path.string();
        return fd;
    }
    std::string PathOf(int fd) const {
        const auto it = paths_.find(fd);
        return it == paths_.end() ? std::string() : it->second;
    }

    std::optional<Fault> fault_;
    int failures_ = 0;
    std::vector<Call> calls_;
    std::map<int, std::string> paths_;
};

}  // namespace testsupport
