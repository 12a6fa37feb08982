#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "game/services/FontAssetType.h"
#include "game/services/LanguageDef.h"
#include "game/services/LocalizationLanguage.h"

namespace game {

// The string tables, on the persistent services object: every text a child reads is looked
// up here by key, in the device's language (or `currentLanguage` when it is forced).
//
// A table is an XML document whose "string" elements, at any depth, are its entries: the
// "name" attribute is the key, the inner text the value. A value of two or more characters
// that begins with '"' loses its first and last characters, so that
//   <string name="GAP">"  spaced  "</string>
// keeps its spaces. A key given twice keeps its first value (logged, naming file and key).
//
// English backs every other language: a device language without a table of its own (German),
// a table that cannot be read, and a key a translation lacks all show the English text. Only a
// key missing from English shows the key itself. Each gap is logged once (once per language
// for the warning that English stands in, once per key for the missing key).
class LocalizationManager : public eng::Behaviour {
  public:
    static constexpr const char* XML_STRING_NODE_NAME = "string";
    static constexpr const char* XML_NAME_ATTRIBUTE_NAME = "name";

    // Scene data.
    LocalizationLanguage currentLanguage = LocalizationLanguage::AUTO;
    std::vector<LanguageDef> languages;

    // The definition of the language shown; null when it has none (English then stands in).
    const LanguageDef* currentLanguageDef = nullptr;
    // Key -> text of the current language's table.
    std::map<std::string, std::string, std::less<>> localization;

    // The live manager, or null after logging "No LocalizationManager instantiated in current
    // scene".
    static LocalizationManager* Instance();
    // The live manager or null, silently.
    static LocalizationManager* TryInstance() { return instance; }

    // The text of `stringID` (see the class comment for what stands in for a missing one).
    std::string GetString(std::string_view stringID);
    // The current language's font of that type: FORMAL, JAPANESE_FONT_FIX_ALT_FORMAL, and
    // FRIENDLY for any other value; English's when the language has no definition, and
    // eng::Font::DEFAULT_FONT (logged) when there is none at all.
    std::string GetFont(FontAssetType font);
    // The first entry of `languages` for `lang`; null (logged) when there is none.
    const LanguageDef* GetLanguageDef(LocalizationLanguage lang) const;

    // A table's entries read from `text`; `fileName` names it in `errors`. `parsed` is false
    // when the document is not well-formed XML (no entries then).
    struct Table {
        std::map<std::string, std::string, std::less<>> entries;
        std::vector<std::string> errors;
        bool parsed = false;
    };
    static Table ParseTable(std::string_view text, std::string_view fileName);
    // The value an entry's inner text stands for (the quoting rule above).
    static std::string Unquote(std::string value);
    // "localization/FR.xml" for a definition; "xmlLocalization" when it names no file.
    static std::string FileNameOf(const LanguageDef& def);

    // The languages whose string table the asset folder holds (localization/<CODE>.xml),
    // in the enumeration's order.
    static std::vector<LocalizationLanguage> ShippedLanguages();

    void Awake() override;
    void OnDestroy() override;

  private:
    // Reads a definition's table; false (logged, naming the file) when it cannot be read.
    bool LoadTable(const LanguageDef& def, std::map<std::string, std::string, std::less<>>& into) const;
    void WarnEnglishStandsIn(const std::string& why);
    void LogMissingOnce(const std::string& key, const std::string& fileName);

    static LocalizationManager* instance;
    bool registered = false;
    bool currentTableLoaded = false;
    const LanguageDef* englishDef = nullptr;
    std::map<std::string, std::string, std::less<>> english;
    bool englishLoaded = false;
    bool warnedEnglishStandsIn = false;
    std::set<std::string, std::less<>> loggedKeys;
};

}  // namespace game
