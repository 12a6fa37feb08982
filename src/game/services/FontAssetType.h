#pragma once

namespace game {

// Which of a language's fonts a text is drawn in: the rounded one children read, the plain
// one for parents' texts, and the one Japanese titles use in place of the plain one.
enum class FontAssetType {
    FRIENDLY = 0,
    FORMAL = 1,
    JAPANESE_FONT_FIX_ALT_FORMAL = 2,
};

}  // namespace game
