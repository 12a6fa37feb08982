/*
 * Turns a key's written name into its KeyCode by searching a fixed table built at compile time.
 */
#include "engine/input/KeyCode.h"

#include <array>
#include <utility>

namespace eng {

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
    // The size must grow with the list: too small does not compile, too large leaves an entry with
    // an empty name.
    static constexpr std::array<std::pair<std::string_view, KeyCode>, 11> kNames{{
        {"Escape", KeyCode::Escape},
        {"Backspace", KeyCode::Backspace},
        {"Return", KeyCode::Return},
        {"Space", KeyCode::Space},
        {"LeftArrow", KeyCode::LeftArrow},
        {"RightArrow", KeyCode::RightArrow},
        {"UpArrow", KeyCode::UpArrow},
        {"DownArrow", KeyCode::DownArrow},
        {"Tab", KeyCode::Tab},
        {"K", KeyCode::K},
        {"LeftShift", KeyCode::LeftShift},
    }};
    for (const auto& [n, k] : kNames) {
        if (n == name) return k;
    }
    return std::nullopt;
}

}  // namespace eng
