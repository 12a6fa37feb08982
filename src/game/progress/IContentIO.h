#pragma once

#include <stdexcept>
#include <string>

namespace game {

// A store could not be read or written. Carries the store's name and the cause (the step
// that failed and the system's reason), so the message tells a parent or a developer which
// save failed and why. The text in memory is kept: the next Commit() tries again.
class ContentIOError : public std::runtime_error {
  public:
    ContentIOError(std::string store, std::string cause)
        : std::runtime_error("Content IO \"" + store + "\": " + cause),
          store_(std::move(store)),
          cause_(std::move(cause)) {}
    const std::string& store() const { return store_; }
    const std::string& cause() const { return cause_; }

  private:
    std::string store_;
    std::string cause_;
};

// One named text store: the text lives in memory and reaches persistent storage only on
// Commit().
class IContentIO {
  public:
    virtual ~IContentIO() = default;
    // The text in memory (empty when nothing was stored).
    virtual const std::string& Content() const = 0;
    // Replaces the text in memory; nothing is written.
    virtual void SetContent(std::string content) = 0;
    // Writes the text in memory to persistent storage. Throws ContentIOError when it could
    // not, and when the storage could not be read at load: a store that could not be read is
    // never written over, so what it holds is not lost.
    virtual void Commit() = 0;
    // Reads the text again from persistent storage, discarding the text in memory.
    virtual void ForceReload() = 0;
    // Why the storage could not be read at the last load or reload; empty when it was read
    // (a missing file or key reads as empty text and is not an error).
    virtual const std::string& LoadError() const = 0;
};

}  // namespace game
