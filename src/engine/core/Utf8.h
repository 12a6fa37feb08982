#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

// UTF-8 helpers: cutting text without splitting a character, and upper-casing.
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

    // `text` with the letters of the Latin alphabets upper-cased: ASCII, Latin-1 (é -> É,
    // ñ -> Ñ, ü -> Ü, ÿ -> Ÿ) and Latin Extended-A (œ -> Œ, ł -> Ł). Letters without a
    // one-character capital (ß) and every other script (kana, kanji, Cyrillic, ...) are kept
    // as they stand, and so are malformed bytes.
    static std::string ToUpper(std::string_view text);
    // The capital of one code point under the same rule; the code point itself when none.
    static char32_t ToUpper(char32_t codePoint);
};

}  // namespace eng
