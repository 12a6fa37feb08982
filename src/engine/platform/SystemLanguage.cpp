/*
 * Turns a locale text into one of the languages the game tells apart, and a language into a fixed
 * English name. Current picks the source, either the override or the first entry of SDL's
 * preferred list, and passes it to FromLocale. That splits the text into lower-case parts and
 * looks the first one up in a table of codes, with Chinese handled apart because its later parts
 * matter. A locale that is not recognized gives Unknown rather than an error.
 */
#include "engine/platform/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>
#include <vector>

namespace eng {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    // Taking each byte as unsigned char keeps those above 127 within the range std::tolower
    // accepts.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// Splits "zh-Hant-TW.UTF-8@x" into lower-case parts: {"zh", "hant", "tw"}.
std::vector<std::string> Parts(std::string_view locale) {
    // Without an encoding or modifier find_first_of gives npos, and substr keeps the whole text.
    locale = locale.substr(0, locale.find_first_of(".@"));
    std::vector<std::string> parts;
    std::size_t start = 0;
    // After a trailing separator, as in "fr_", start equals the size: the last part is empty, is
    // skipped, and the loop ends.
    while (start <= locale.size()) {
        const std::size_t end = locale.find_first_of("-_", start);
        const std::string_view part = locale.substr(start, end == std::string_view::npos ? end : end - start);
        if (!part.empty()) parts.push_back(Lower(part));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Codes must be lower case, as Parts delivers them. Several may lead to one language, such as "he"
// and "iw". "zh" has no row because FromLocale deals with it before searching.
constexpr std::pair<const char*, SystemLanguage> kLanguages[] = {
    {"ar", SystemLanguage::Arabic},     {"cs", SystemLanguage::Czech},
    {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"fi", SystemLanguage::Finnish},
    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},
    {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian},
    {"it", SystemLanguage::Italian},    {"ja", SystemLanguage::Japanese},
    {"ko", SystemLanguage::Korean},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},
    {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// A language without a row here is named "Unknown" by NameOf, so a new enum value needs one.
constexpr std::pair<SystemLanguage, const char*> kNames[] = {
    {SystemLanguage::Unknown, "Unknown"},
    {SystemLanguage::Arabic, "Arabic"},
    {SystemLanguage::Chinese, "Chinese"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified"},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional"},
    {SystemLanguage::Czech, "Czech"},
    {SystemLanguage::Danish, "Danish"},
    {SystemLanguage::Dutch, "Dutch"},
    {SystemLanguage::English, "English"},
    {SystemLanguage::Finnish, "Finnish"},
    {SystemLanguage::French, "French"},
    {SystemLanguage::German, "German"},
    {SystemLanguage::Greek, "Greek"},
    {SystemLanguage::Hebrew, "Hebrew"},
    {SystemLanguage::Hungarian, "Hungarian"},
    {SystemLanguage::Indonesian, "Indonesian"},
    {SystemLanguage::Italian, "Italian"},
    {SystemLanguage::Japanese, "Japanese"},
    {SystemLanguage::Korean, "Korean"},
    {SystemLanguage::Norwegian, "Norwegian"},
    {SystemLanguage::Polish, "Polish"},
    {SystemLanguage::Portuguese, "Portuguese"},
    {SystemLanguage::Romanian, "Romanian"},
    {SystemLanguage::Russian, "Russian"},
    {SystemLanguage::Spanish, "Spanish"},
    {SystemLanguage::Swedish, "Swedish"},
    {SystemLanguage::Thai, "Thai"},
    {SystemLanguage::Turkish, "Turkish"},
    {SystemLanguage::Ukrainian, "Ukrainian"},
    {SystemLanguage::Vietnamese, "Vietnamese"},
};

std::string& Override() {
    static std::string locale;
    return locale;
}

}  // namespace

SystemLanguage SystemLanguages::FromLocale(std::string_view locale) {
    const std::vector<std::string> parts = Parts(locale);
    if (parts.empty()) return SystemLanguage::Unknown;
    const std::string& language = parts[0];
    if (language == "zh") {
        // The first part recognized decides: "zh-Hant-CN" is traditional, because "hant" is met
        // before "cn".
        for (std::size_t i = 1; i < parts.size(); ++i) {
            const std::string& p = parts[i];
            if (p == "hant" || p == "tw" || p == "hk" || p == "mo") return SystemLanguage::ChineseTraditional;
            if (p == "hans" || p == "cn" || p == "sg") return SystemLanguage::ChineseSimplified;
        }
        return SystemLanguage::Chinese;
    }
    // The whole language part must match, and the region plays no role: "pt_BR" gives Portuguese,
    // while "por" gives Unknown.
    for (const auto& [code, lang] : kLanguages) {
        if (language == code) return lang;
    }
    return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguages::Current() {
    if (!Override().empty()) return FromLocale(Override());
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return SystemLanguage::Unknown;
    SystemLanguage found = SystemLanguage::Unknown;
    // Only the first entry counts; a second choice is not tried even when the first gives Unknown.
    // SDL ends the list with an entry whose language is null, so this test covers an empty list
    // too.
    if (locales[0].language) {
        std::string locale = locales[0].language;
        if (locales[0].country) locale += std::string("_") + locales[0].country;
        found = FromLocale(locale);
    }
    SDL_free(locales);
    return found;
}

void SystemLanguages::SetOverride(std::string_view locale) {
    Override() = std::string(locale);
}

// The names are string literals, so the pointer stays valid for the whole run.
const char* SystemLanguages::NameOf(SystemLanguage language) {
    for (const auto& [lang, name] : kNames) {
        if (lang == language) return name;
    }
    return "Unknown";
}

}  // namespace eng
