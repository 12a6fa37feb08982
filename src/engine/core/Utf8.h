#pragma once

#include <cstddef>
#include <string_view>

namespace eng {

// UTF-8 helpers for cutting text without splitting a character.
struct Utf8 {
    // A byte that continues a multi-byte character (10xxxxxx).
    static constexpr bool IsContinuationByte(char c) {
        return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
    }

    // The first `count` code points of `text` (a broken sequence counts byte by byte).
    static constexpr std::string_view Prefix(std::string_view text, std::size_t count) {
        std::size_t i = 0;
        for (std::size_t points = 0; i < text.size(); ++points) {
            if (points == count) return text.substr(0, i);
            ++i;
            while (i < text.size() && IsContinuationByte(text[i]))
                ++i;
        }
        return text;
    }
};

}  // namespace eng
