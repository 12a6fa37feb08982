#pragma once

namespace game {

// The device's back button as code below the input layer reads it (dialogs in services).
// The input layer installs the source when a scene's input manager registers; without one
// the button reads as up.
class BackButton {
  public:
    using Source = bool (*)();

    static bool IsDown() { return source_ ? source_() : false; }
    // Null removes the source.
    static void SetSource(Source source) { source_ = source; }

  private:
    static inline Source source_ = nullptr;
};

}  // namespace game
