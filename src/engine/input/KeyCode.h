#pragma once

#include <optional>
#include <string_view>

namespace eng {

// The keys the game reads. Escape and Backspace (and a phone's back key) are the back button.
enum class KeyCode {
    Escape,
    Backspace,
    Return,
    Space,
    LeftArrow,
    RightArrow,
    UpArrow,
    DownArrow,
    Tab,
    // Designers' helpers in development builds (the level's screenshot key, 2x with Shift).
    K,
    LeftShift,
    Count
};

// "Escape", "Backspace", ... as written in replay files; nullopt for an unknown name.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);

}  // namespace eng
