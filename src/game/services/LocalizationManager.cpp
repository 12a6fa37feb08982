#include "game/services/LocalizationManager.h"

#include <exception>
#include <utility>

#include <pugixml.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/render/Font.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"

namespace game {

ICEFALL_REFLECT(LanguageDef, void) {
    type.Field("lang", &LanguageDef::lang)
        .Field("xmlLocalization", &LanguageDef::xmlLocalization)
        .Field("friendlyFont", &LanguageDef::friendlyFont)
        .Field("formalFont", &LanguageDef::formalFont)
        .Field("jaFontFixAltFormal", &LanguageDef::jaFontFixAltFormal);
}

ICEFALL_REFLECT(LocalizationManager, eng::Behaviour) {
    type.Field("currentLanguage", &LocalizationManager::currentLanguage)
        .Field("languages", &LocalizationManager::languages);
}

LocalizationManager* LocalizationManager::instance = nullptr;

namespace {

// Keys and errors quote file text: a runaway key is cut in messages.
std::string Excerpt(std::string_view text) {
    constexpr std::size_t MAX = 80;
    return text.size() <= MAX ? std::string(text) : std::string(text.substr(0, MAX)) + "...";
}

// All the text inside `node`, in document order (an entry may hold markup such as <b>);
// walked without recursion, as the file decides how deep markup nests.
void AppendInnerText(const pugi::xml_node& root, std::string& out) {
    // With the middle word of "Hi you all" in markup, the three text nodes "Hi ", "you" and " all"
    // join to the same sentence.
    pugi::xml_node node = root.first_child();
    while (node) {
        if (node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata) out += node.value();
        if (node.first_child()) {
            node = node.first_child();
            continue;
        }
        // Climbs until a node has a next sibling. Stopping at the root matters: past it, the walk
        // would run on into the entries that follow.
        while (node != root && !node.next_sibling())
            node = node.parent();
        if (node == root) break;
        node = node.next_sibling();
    }
}

}  // namespace

std::string LocalizationManager::Unquote(std::string value) {
    // A lone '"' is a value of its own, not an empty quoted one.
    if (value.size() >= 2 && value.front() == '"') return value.substr(1, value.size() - 2);
    return value;
}

std::string LocalizationManager::FileNameOf(const LanguageDef& def) {
    return def.xmlLocalization.empty() ? std::string("xmlLocalization") : def.xmlLocalization.path + ".xml";
}

LocalizationManager::Table LocalizationManager::ParseTable(std::string_view text, std::string_view fileName) {
    Table table;
    pugi::xml_document doc;
    // load_buffer works on a copy, so the text is left unchanged. Under parse_default a text node
    // of nothing but whitespace is dropped, so an entry that is just a space needs the quotes that
    // Unquote removes.
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!result) {
        table.errors.push_back(std::string(fileName) + ": not a well-formed XML document (" +
                               result.description() + " at byte " + std::to_string(result.offset) + ")");
        return table;
    }
    // From here on errors concern single entries; the table counts as parsed and keeps its good
    // ones.
    table.parsed = true;
    std::size_t index = 0;
    // Depth first in document order, without recursion: nesting depth is the file's choice.
    pugi::xml_node node = doc.first_child();
    while (node) {
        if (node.type() == pugi::node_element && std::string_view(node.name()) == XML_STRING_NODE_NAME) {
            // Counted before the checks, so the number in a message is the element's place among
            // those of this name, starting at 1, skipped ones included.
            ++index;
            const pugi::xml_attribute name = node.attribute(XML_NAME_ATTRIBUTE_NAME);
            const std::string entry = "string #" + std::to_string(index);
            if (!name || std::string_view(name.value()).empty()) {
                table.errors.push_back(std::string(fileName) + ": " + entry + " has no attribute " +
                                       XML_NAME_ATTRIBUTE_NAME + "; it is skipped");
            } else {
                std::string value;
                AppendInnerText(node, value);
                const auto [at, added] = table.entries.emplace(name.value(), Unquote(std::move(value)));
                (void)at;
                if (!added) {
                    table.errors.push_back(std::string(fileName) + ": key '" + Excerpt(name.value()) +
                                           "' is given again (" + entry + "); its first value is kept");
                }
            }
        }
        // An entry's own children are walked as well, so an element of the same name nested inside
        // it becomes an entry of its own.
        if (node.first_child()) {
            node = node.first_child();
        } else {
            // Above the last node parent() ends in a null node, which stops both this climb and
            // the outer loop.
            while (node && !node.next_sibling())
                node = node.parent();
            if (node) node = node.next_sibling();
        }
    }
    return table;
}

// Callers get null after the logged error and have to check for it.
LocalizationManager* LocalizationManager::Instance() {
    if (!instance) eng::Log::Error("No LocalizationManager instantiated in current scene");
    return instance;
}

// Of several definitions for one language the first wins. The result points into languages, so it
// holds only while that list is left unchanged.
const LanguageDef* LocalizationManager::GetLanguageDef(LocalizationLanguage lang) const {
    const LanguageDef* found = nullptr;
    std::size_t count = 0;
    for (const LanguageDef& def : languages) {
        if (def.lang != lang) continue;
        if (!found) found = &def;
        ++count;
    }
    const std::string name = LocalizationLanguages::NameOf(lang);
    if (count > 1) eng::Log::Error("Multiple LanguageDef for language " + name);
    if (!found) eng::Log::Error("No LanguageDef for language " + name);
    return found;
}

bool LocalizationManager::LoadTable(const LanguageDef& def,
                                    std::map<std::string, std::string, std::less<>>& into) const {
    const std::string fileName = FileNameOf(def);
    if (def.xmlLocalization.empty()) {
        eng::Log::Error(std::string("The LanguageDef for ") + LocalizationLanguages::NameOf(def.lang) +
                        " names no string table: its field xmlLocalization is not set");
        return false;
    }
    std::string text;
    try {
        text = def.xmlLocalization.text();
    } catch (const std::exception& e) {
        eng::Log::Error(fileName + ": the string table cannot be read: " + e.what());
        return false;
    }
    Table table = ParseTable(text, fileName);
    for (const std::string& error : table.errors)
        eng::Log::Error(error);
    if (!table.parsed) return false;
    // Reached only for a parsed table, so a failed load leaves the target as it was.
    into = std::move(table.entries);
    return true;
}

std::vector<LocalizationLanguage> LocalizationManager::ShippedLanguages() {
    std::vector<LocalizationLanguage> shipped;
    // Starts at 1 to pass over AUTO and relies on the values running without gaps up to COUNT - 1;
    // for FR it looks for localization/FR.xml.
    for (int i = 1; i < LocalizationLanguages::COUNT; ++i) {
        const auto lang = static_cast<LocalizationLanguage>(i);
        if (eng::Resources::Find(std::string("localization/") + LocalizationLanguages::NameOf(lang) + ".xml")) {
            shipped.push_back(lang);
        }
    }
    return shipped;
}

void LocalizationManager::Awake() {
    if (instance) {
        eng::Log::Error("Multiple instances of script LocalizationManager in the scene, should be singleton");
        // A second manager stays unregistered and loads nothing, so its OnDestroy leaves the
        // shared instance in place.
        return;
    }
    instance = this;
    registered = true;
    eng::DontDestroyOnLoad(&gameObject());
    // AUTO has to be replaced before the lookup below, which matches definitions by the exact
    // language.
    if (currentLanguage == LocalizationLanguage::AUTO) {
        currentLanguage = LocalizationLanguages::FromSystemLanguage(eng::SystemLanguages::Current());
    }
    currentLanguageDef = GetLanguageDef(currentLanguage);
    if (currentLanguageDef) currentTableLoaded = LoadTable(*currentLanguageDef, localization);
    if (currentLanguage == LocalizationLanguage::EN) {
        englishDef = currentLanguageDef;
        englishLoaded = false;  // the current table is English itself
    } else {
        englishDef = GetLanguageDef(LocalizationLanguage::EN);
        if (englishDef) englishLoaded = LoadTable(*englishDef, english);
    }
}

void LocalizationManager::OnDestroy() {
    if (registered && instance == this) instance = nullptr;
    registered = false;
}

void LocalizationManager::WarnEnglishStandsIn(const std::string& why) {
    if (warnedEnglishStandsIn) return;
    warnedEnglishStandsIn = true;
    eng::Log::Warning(why + "; English texts are shown in its place");
}

void LocalizationManager::LogMissingOnce(const std::string& key, const std::string& fileName) {
    // insert reports whether the key is new, so a text asked for in each frame logs its error
    // once.
    if (!loggedKeys.insert(key).second) return;
    eng::Log::Error("Can't find stringID " + key + " in file " + fileName);
}

// Looks in the current table, then the English one, then falls back on the key itself. With DA
// current and a key found just in English, the English text is returned, a general warning is
// given once and the key is logged against the Danish file.
std::string LocalizationManager::GetString(std::string_view stringID) {
    const std::string key(stringID);
    const std::string language = LocalizationLanguages::NameOf(currentLanguage);
    if (currentTableLoaded) {
        if (auto it = localization.find(key); it != localization.end()) return it->second;
        if (englishLoaded) {
            if (auto it = english.find(key); it != english.end()) {
                WarnEnglishStandsIn("The " + language + " string table lacks some texts");
                // currentLanguageDef cannot be null here: currentTableLoaded is set only from
                // loading that definition.
                LogMissingOnce(key, FileNameOf(*currentLanguageDef));
                return it->second;
            }
        }
        // Missing from English too (or this is English): only the key can be shown.
        LogMissingOnce(key, FileNameOf(englishLoaded ? *englishDef : *currentLanguageDef));
        return key;
    }
    if (englishLoaded) {
        WarnEnglishStandsIn(currentLanguageDef ? "The " + language + " string table cannot be read"
                                               : "There is no " + language + " string table");
        // With the whole table absent, keys found in English are not logged one by one; the single
        // warning covers them.
        if (auto it = english.find(key); it != english.end()) return it->second;
        LogMissingOnce(key, FileNameOf(*englishDef));
        return key;
    }
    if (loggedKeys.insert(key).second) eng::Log::Error("No xml localization file loaded");
    return key;
}

std::string LocalizationManager::GetFont(FontAssetType font) {
    // English fonts stand in when the language has no definition at all; a definition that lacks
    // the requested font leads to the engine's default font instead.
    const LanguageDef* def = currentLanguageDef ? currentLanguageDef : englishDef;
    if (!def) {
        eng::Log::Error(std::string("No LanguageDef for language ") + LocalizationLanguages::NameOf(currentLanguage) +
                        " nor for EN: texts are drawn in " + eng::Font::DEFAULT_FONT);
        return eng::Font::DEFAULT_FONT;
    }
    const eng::FontAsset* chosen = &def->friendlyFont;
    if (font == FontAssetType::FORMAL) {
        chosen = &def->formalFont;
    } else if (font == FontAssetType::JAPANESE_FONT_FIX_ALT_FORMAL) {
        chosen = &def->jaFontFixAltFormal;
    }
    if (chosen->empty()) {
        eng::Log::Error(std::string("The LanguageDef for ") + LocalizationLanguages::NameOf(def->lang) +
                        " names no font of that type: texts are drawn in " + eng::Font::DEFAULT_FONT);
        return eng::Font::DEFAULT_FONT;
    }
    return chosen->name;
}

}  // namespace game
