#pragma once

#include <memory>

namespace game {

// The process-wide copy of a catalogue that is read once and shared (shapes, jagged-edge
// profiles, fraction templates): loaded whole on the first `Get`, or not at all.
//
// A load that throws publishes nothing and the error reaches the caller; the next `Get` loads
// again, so it meets the same error while the asset stays as it is, and never answers from
// half a catalogue. Once loaded, every `Get` returns the same object for the rest of the run.
template <class T>
class LazyLibrary {
  public:
    // Reads the whole catalogue; throws on the first fault.
    using Loader = T (*)();

    explicit LazyLibrary(Loader load) : load_(load) {}
    LazyLibrary(const LazyLibrary&) = delete;
    LazyLibrary& operator=(const LazyLibrary&) = delete;

    T& Get() {
        if (!loaded_) loaded_ = std::make_unique<T>(load_());
        return *loaded_;
    }
    bool IsLoaded() const { return loaded_ != nullptr; }

    // Forgets the loaded catalogue so the next `Get` reads the assets again. For tests that
    // change the asset folder; nothing may still hold the old catalogue.
    void Reset() { loaded_.reset(); }

  private:
    Loader load_;
    std::unique_ptr<T> loaded_;
};

}  // namespace game
