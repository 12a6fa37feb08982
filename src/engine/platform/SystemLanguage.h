#pragma once

#include <string_view>

namespace eng {

// The device's language as the game tells them apart. Chinese comes in three: plain
// (script unknown), simplified and traditional.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

class SystemLanguages {
  public:
    // From a locale: "fr", "pt_BR", "zh-Hant-TW", "zh_CN.UTF-8", "nb_NO". The language part
    // decides; for Chinese the script or region picks simplified (Hans, CN, SG) or
    // traditional (Hant, TW, HK, MO).
    static SystemLanguage FromLocale(std::string_view locale);
    // The device's first preferred language (SDL's locale list), or the locale set with
    // SetOverride; Unknown when the system says nothing.
    static SystemLanguage Current();
    // An empty text restores the device's.
    static void SetOverride(std::string_view locale);
    static const char* NameOf(SystemLanguage language);
};

}  // namespace eng
