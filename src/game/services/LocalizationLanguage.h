#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/SystemLanguage.h"

namespace game {

// The languages a string table may be written for; AUTO picks one from the device.
enum class LocalizationLanguage {
    AUTO = 0,
    DA = 1,
    DE = 2,
    EN = 3,
    ES = 4,
    FR = 5,
    IT = 6,
    JA = 7,
    KO = 8,
    NB = 9,
    PT = 10,
    RU = 11,
    SV = 12,
    TR = 13,
    ZH_CN = 14,
    ZH_TW = 15,
};

struct LocalizationLanguages {
    static constexpr int COUNT = 16;
    // "FR", "ZH_CN", ... as in the enumeration; "?" for a value outside it.
    static const char* NameOf(LocalizationLanguage language);
    // The member named `code` (upper or lower case, "zh_cn" too); AUTO is not a code.
    static std::optional<LocalizationLanguage> FromCode(std::string_view code);
    // The table the game shows for a device language: languages it has no table for, and
    // an unknown one, read English.
    static LocalizationLanguage FromSystemLanguage(eng::SystemLanguage device);
    // A locale the device would report for `language` ("fr", "zh_TW"), for running the game
    // as if the device were set to it.
    static std::string LocaleOf(LocalizationLanguage language);
};

}  // namespace game
