/*
 * Translates between the language enumeration and its other forms: member names, codes in either
 * case, the device's language and locale strings. Names and codes come from one table here, and
 * LocaleOf builds on NameOf. The engine's enum registration has a list of its own, so a new
 * language has to be entered in both.
 */
#include "game/services/LocalizationLanguage.h"

#include <array>
#include <cctype>
#include <utility>

#include "engine/core/FieldTraits.h"

namespace game {

namespace {

using L = LocalizationLanguage;

constexpr std::array<std::pair<const char*, L>, LocalizationLanguages::COUNT> kNames{{
    {"AUTO", L::AUTO}, {"DA", L::DA}, {"DE", L::DE}, {"EN", L::EN}, {"ES", L::ES}, {"FR", L::FR},
    {"IT", L::IT}, {"JA", L::JA}, {"KO", L::KO}, {"NB", L::NB}, {"PT", L::PT}, {"RU", L::RU},
    {"SV", L::SV}, {"TR", L::TR}, {"ZH_CN", L::ZH_CN}, {"ZH_TW", L::ZH_TW},
}};

[[maybe_unused]] const bool kEnumRegistered = [] {
    eng::RegisterEnum<L>({{"AUTO", L::AUTO}, {"DA", L::DA}, {"DE", L::DE}, {"EN", L::EN}, {"ES", L::ES},
                          {"FR", L::FR}, {"IT", L::IT}, {"JA", L::JA}, {"KO", L::KO}, {"NB", L::NB},
                          {"PT", L::PT}, {"RU", L::RU}, {"SV", L::SV}, {"TR", L::TR},
                          {"ZH_CN", L::ZH_CN}, {"ZH_TW", L::ZH_TW}});
    return true;
}();

}  // namespace

const char* LocalizationLanguages::NameOf(LocalizationLanguage language) {
    for (const auto& [name, value] : kNames) {
        if (value == language) return name;
    }
    return "?";
}

std::optional<LocalizationLanguage> LocalizationLanguages::FromCode(std::string_view code) {
    std::string upper;
    // toupper is undefined for a negative char, so the bytes go through unsigned char first.
    for (const char c : code)
        upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (const auto& [name, value] : kNames) {
        if (value != L::AUTO && upper == name) return value;
    }
    return std::nullopt;
}

LocalizationLanguage LocalizationLanguages::FromSystemLanguage(eng::SystemLanguage device) {
    using S = eng::SystemLanguage;
    switch (device) {
        // Chinese without a stated script is given the simplified table.
        case S::Chinese:
        case S::ChineseSimplified: return L::ZH_CN;
        case S::ChineseTraditional: return L::ZH_TW;
        case S::Danish: return L::DA;
        case S::French: return L::FR;
        case S::German: return L::DE;
        case S::Italian: return L::IT;
        case S::Japanese: return L::JA;
        case S::Korean: return L::KO;
        case S::Norwegian: return L::NB;
        case S::Portuguese: return L::PT;
        case S::Russian: return L::RU;
        case S::Spanish: return L::ES;
        case S::Swedish: return L::SV;
        case S::Turkish: return L::TR;
        // English itself arrives here too, along with languages that have no case above.
        default: return L::EN;
    }
}

std::string LocalizationLanguages::LocaleOf(LocalizationLanguage language) {
    switch (language) {
        case L::ZH_CN: return "zh_CN";
        case L::ZH_TW: return "zh_TW";
        case L::AUTO: return "";
        default: break;
    }
    // The other names are bare language codes, so lower case is enough: FR gives "fr". The Chinese
    // ones are handled above since their region part stays upper case.
    std::string locale;
    for (const char c : std::string_view(NameOf(language)))
        locale += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return locale;
}

}  // namespace game
