// The string tables: reading a table, choosing the language from the device, English standing
// in for what a language lacks, texts filled by key, and the shipped tables holding every key
// the game uses.

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/SystemLanguage.h"
#include "engine/render/Font.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/ui/Text.h"
#include "game/services/AutoLocalization.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SetUnderlineScale.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

using L = LocalizationLanguage;
using Entries = std::map<std::string, std::string, std::less<>>;

// A value loses its quotes only if it has one at each end and they are two separate characters. So
// the quoted spaces survive, a pair of quotes becomes an empty text, and a single quote or one at
// the end stays as written.
TEST(LocalizationTableTest, ReadsEntriesAtAnyDepthAndUnquotesOnlyRealQuotedValues) {
    const auto table = LocalizationManager::ParseTable(R"(<?xml version="1.0" encoding="utf-8"?>
<strings>
  <string name="PLAIN">Hello</string>
  <string name="SPACED">"  two spaces  "</string>
  <string name="END_QUOTE">Say it"</string>
  <string name="LONE">"</string>
  <string name="EMPTY_QUOTED">""</string>
  <string name="EMPTY"></string>
  <group><deeper><string name="DEEP">Été</string></deeper></group>
  <string name="MARKUP">Tap <b>here</b> now</string>
  <string name="JA">こおり</string>
  <string name="AMP">Ice &amp; lava</string>
</strings>)",
                                                       "localization/T.xml");
    EXPECT_TRUE(table.parsed);
    EXPECT_TRUE(table.errors.empty()) << table.errors.front();
    // Text inside nested markup is joined to the text around it: "Tap ", "here" and " now" become
    // one value without the tags. The entity in AMP arrives as a plain ampersand.
    const Entries expected = {{"PLAIN", "Hello"}, {"SPACED", "  two spaces  "}, {"END_QUOTE", "Say it\""},
                              {"LONE", "\""},     {"EMPTY_QUOTED", ""},        {"EMPTY", ""},
                              {"DEEP", "Été"},    {"MARKUP", "Tap here now"},  {"JA", "こおり"},
                              {"AMP", "Ice & lava"}};
    EXPECT_EQ(table.entries, expected);
}

// Errors in single entries don't fail the table: parsed stays true, and B, which follows both
// faulty entries, is still read.
TEST(LocalizationTableTest, ARepeatedKeyKeepsItsFirstValueAndLoadingGoesOn) {
    const auto table = LocalizationManager::ParseTable(
        R"(<strings><string name="A">first</string><string>nameless</string>
           <string name="A">second</string><string name="B">after</string></strings>)",
        "localization/FR.xml");
    EXPECT_TRUE(table.parsed);
    EXPECT_EQ(table.entries, (Entries{{"A", "first"}, {"B", "after"}}));
    ASSERT_EQ(table.errors.size(), 2u);
    // The position in the message counts every string element from 1, the nameless one included.
    // The nameless entry is therefore #2 and the second A is #3.
    EXPECT_NE(table.errors[0].find("localization/FR.xml: string #2 has no attribute name"), std::string::npos)
        << table.errors[0];
    EXPECT_NE(table.errors[1].find("localization/FR.xml: key 'A' is given again (string #3)"), std::string::npos)
        << table.errors[1];
}

// The first text holds a readable key A before it breaks off, yet no entry may come out of it. An
// empty text and one without any element count as malformed too, each with exactly one error.
TEST(LocalizationTableTest, MalformedXmlNamesTheFileAndGivesNoEntries) {
    for (const char* text : {"<strings><string name=\"A\">open", "", "<strings></other>", "plain text"}) {
        const auto table = LocalizationManager::ParseTable(text, "localization/ES.xml");
        EXPECT_FALSE(table.parsed) << text;
        EXPECT_TRUE(table.entries.empty()) << text;
        ASSERT_EQ(table.errors.size(), 1u) << text;
        // Searching backwards from position 0 can only match at the start, so the message has to
        // begin with the file's name.
        EXPECT_EQ(table.errors[0].rfind("localization/ES.xml: not a well-formed XML document", 0), 0u)
            << table.errors[0];
    }
}

TEST(LocalizationLanguageTest, TheDeviceLanguagePicksTheTable) {
    using S = eng::SystemLanguage;
    // Czech, Arabic, Vietnamese and an unknown device language fall back to English. Chinese
    // without a script is treated as simplified.
    const std::vector<std::pair<S, L>> table = {
        {S::Chinese, L::ZH_CN},   {S::ChineseSimplified, L::ZH_CN}, {S::ChineseTraditional, L::ZH_TW},
        {S::Danish, L::DA},       {S::French, L::FR},               {S::German, L::DE},
        {S::Italian, L::IT},      {S::Japanese, L::JA},             {S::Korean, L::KO},
        {S::Norwegian, L::NB},    {S::Portuguese, L::PT},           {S::Russian, L::RU},
        {S::Spanish, L::ES},      {S::Swedish, L::SV},              {S::Turkish, L::TR},
        {S::English, L::EN},      {S::Czech, L::EN},                {S::Arabic, L::EN},
        {S::Unknown, L::EN},      {S::Vietnamese, L::EN},
    };
    for (const auto& [device, expected] : table)
        EXPECT_EQ(LocalizationLanguages::FromSystemLanguage(device), expected) << eng::SystemLanguages::NameOf(device);
    // The locale the command line sets reads back as the same language.
    for (int i = 1; i < LocalizationLanguages::COUNT; ++i) {
        // The cast relies on the languages being numbered without gaps up to COUNT. Each one has
        // to survive two round trips, through its locale and through its code. The loop starts at
        // 1, so the language numbered 0 is not tried.
        const auto lang = static_cast<L>(i);
        EXPECT_EQ(LocalizationLanguages::FromSystemLanguage(
                      eng::SystemLanguages::FromLocale(LocalizationLanguages::LocaleOf(lang))),
                  lang)
            << LocalizationLanguages::NameOf(lang);
        EXPECT_EQ(LocalizationLanguages::FromCode(LocalizationLanguages::NameOf(lang)), lang);
    }
    // Codes are matched without regard to case. AUTO is not accepted as a code and gives no
    // language, just like an unknown one.
    EXPECT_EQ(LocalizationLanguages::FromCode("zh_tw"), L::ZH_TW);
    EXPECT_EQ(LocalizationLanguages::FromCode("AUTO"), std::nullopt);
    EXPECT_EQ(LocalizationLanguages::FromCode("XX"), std::nullopt);
}

// Tables of a temporary asset folder: English with three keys, French lacking two of them.
class LocalizationManagerTest : public ::testing::Test {
  protected:
    // The tables are written before any test makes a manager, as the managers load from this
    // folder. BROKEN lacks the closing tag of its string, which makes the whole document
    // malformed.
    LocalizationManagerTest() {
        eng::Log::SetEcho(false);
        assets.Write("localization/EN.xml", R"(<strings><string name="HELLO">Hello</string>
            <string name="BYE">Bye</string><string name="ICE">Ice</string></strings>)");
        assets.Write("localization/FR.xml", R"(<strings><string name="HELLO">Bonjour</string></strings>)");
        assets.Write("localization/BROKEN.xml", R"(<strings><string name="HELLO">Hola</strings>)");
    }
    // The language override and the log echo are static settings that outlive the fixture.
    // Restoring them here also covers a test that stops early at a failed assertion.
    ~LocalizationManagerTest() override {
        eng::SystemLanguages::SetOverride("");
        eng::Log::SetEcho(true);
    }

    // The three font names are built from one prefix, so a test can tell from "Fr-Formal" both the
    // definition and the font type that were used. An empty xml leaves the path empty instead of
    // turning it into the bare folder, which the case of a definition without a table needs.
    static LanguageDef Def(L lang, const std::string& xml, const std::string& font) {
        LanguageDef def;
        def.lang = lang;
        def.xmlLocalization.path = xml.empty() ? "" : "localization/" + xml;
        def.friendlyFont.name = font + "-Friendly";
        def.formalFont.name = font + "-Formal";
        def.jaFontFixAltFormal.name = font + "-JaAlt";
        return def;
    }
    // The object is inactive while the definitions and the forced language are filled in, and
    // waking it comes last. Tests read texts right after this call without running a frame, so the
    // manager must be ready once it is activated.
    LocalizationManager* Make(std::vector<LanguageDef> defs, L forced = L::AUTO) {
        eng::GameObject* go = eng::GameObject::Create("Managers");
        go->SetActive(false);
        auto* manager = go->AddComponent<LocalizationManager>();
        manager->languages = std::move(defs);
        manager->currentLanguage = forced;
        go->SetActive(true);
        return manager;
    }
    std::vector<LanguageDef> EnglishAndFrench() {
        return {Def(L::EN, "EN", "En"), Def(L::FR, "FR", "Fr")};
    }

    // Members are destroyed in reverse order, so the log capture and the runtime are gone before
    // the temporary folder is.
    testsupport::TempAssetRoot assets;
    eng::Runtime runtime;
    eng::LogCapture log;
};

TEST_F(LocalizationManagerTest, TheDeviceLanguageIsUsedUnlessOneIsForced) {
    struct Case {
        const char* locale;
        L forced;
        L expected;
        const char* hello;
    };
    // The nb_NO row keeps Norwegian as the current language although it has no definition, and
    // only the text falls back to English. In the last two rows the forced language wins over the
    // device's.
    const std::vector<Case> cases = {
        {"fr_CA", L::AUTO, L::FR, "Bonjour"}, {"cs_CZ", L::AUTO, L::EN, "Hello"},
        {"nb_NO", L::AUTO, L::NB, "Hello"},   {"", L::AUTO, L::EN, "Hello"},
        {"ja_JP", L::FR, L::FR, "Bonjour"},   {"fr", L::EN, L::EN, "Hello"},
    };
    for (const Case& c : cases) {
        eng::SystemLanguages::SetOverride(c.locale);
        // An empty override reads the device's, which a test cannot know: unknown stands in.
        if (std::string_view(c.locale).empty()) eng::SystemLanguages::SetOverride("xx");
        LocalizationManager* manager = Make(EnglishAndFrench(), c.forced);
        EXPECT_EQ(LocalizationManager::Instance(), manager) << c.locale;
        EXPECT_EQ(manager->currentLanguage, c.expected) << c.locale;
        EXPECT_EQ(manager->GetString("HELLO"), c.hello) << c.locale;
        // The manager is removed at once, so that the one made for the next row can become the
        // instance.
        eng::GameObject::DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(LocalizationManagerTest, EnglishStandsInForAKeyATranslationLacksAndOnlyEnglishGapsShowTheKey) {
    LocalizationManager* manager = Make(EnglishAndFrench(), L::FR);
    EXPECT_EQ(manager->GetString("HELLO"), "Bonjour");
    // Asking three times while expecting one log line below shows that a missing key is reported
    // once and not at each lookup.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(manager->GetString("BYE"), "Bye");
        EXPECT_EQ(manager->GetString("ICE"), "Ice");
        EXPECT_EQ(manager->GetString("NOWHERE"), "NOWHERE");
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "English texts are shown"), 1);
    // BYE and ICE are reported against the French file, since English has them. NOWHERE is missing
    // in English too, so it is reported against the English file and the key itself is returned.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Can't find stringID BYE in file localization/FR.xml"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Can't find stringID ICE in file localization/FR.xml"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Can't find stringID NOWHERE in file localization/EN.xml"), 1);
    // Falling back to English for some texts does not change the font, which still comes from the
    // French definition.
    EXPECT_EQ(manager->GetFont(FontAssetType::FORMAL), "Fr-Formal");
}

TEST_F(LocalizationManagerTest, ALanguageWithoutItsOwnTableShowsEnglish) {
    struct Case {
        std::vector<LanguageDef> defs;
        L forced;
        const char* logged;
        const char* font;
    };
    // The font shows which definition is in force. Without one for German the English font is
    // used, while Spanish and Italian keep their own fonts although their texts come from the
    // English table.
    const std::vector<Case> cases = {
        // German has no definition: English texts, English fonts.
        {{Def(L::EN, "EN", "En"), Def(L::FR, "FR", "Fr")}, L::DE, "No LanguageDef for language DE", "En-Friendly"},
        // Its table is not XML: the error names the file, English still loads.
        {{Def(L::EN, "EN", "En"), Def(L::ES, "BROKEN", "Es")}, L::ES,
         "localization/BROKEN.xml: not a well-formed XML document", "Es-Friendly"},
        // Its definition names no table.
        {{Def(L::EN, "EN", "En"), Def(L::IT, "", "It")}, L::IT, "xmlLocalization is not set", "It-Friendly"},
    };
    for (const Case& c : cases) {
        // The capture is shared by all rows, so it is emptied first to make the counts of one hold
        // for this row alone.
        log.Clear();
        LocalizationManager* manager = Make(c.defs, c.forced);
        EXPECT_EQ(log.Count(eng::LogSeverity::Error, c.logged), 1) << c.logged;
        EXPECT_EQ(manager->GetString("HELLO"), "Hello") << c.logged;
        EXPECT_EQ(manager->GetString("BYE"), "Bye") << c.logged;
        EXPECT_EQ(manager->GetString("ZZZ"), "ZZZ") << c.logged;
        EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "English texts are shown in its place"), 1) << c.logged;
        EXPECT_EQ(manager->GetFont(FontAssetType::FRIENDLY), c.font) << c.logged;
        eng::GameObject::DestroyImmediate(&manager->gameObject());
    }
}

TEST_F(LocalizationManagerTest, FontsByTypeAndWhatHappensWithoutAnyDefinition) {
    LocalizationManager* manager = Make(EnglishAndFrench(), L::FR);
    // Numbers outside the named font types, above or below, fall back to the friendly font.
    const std::vector<std::pair<FontAssetType, const char*>> fonts = {
        {FontAssetType::FRIENDLY, "Fr-Friendly"},
        {FontAssetType::FORMAL, "Fr-Formal"},
        {FontAssetType::JAPANESE_FONT_FIX_ALT_FORMAL, "Fr-JaAlt"},
        {static_cast<FontAssetType>(7), "Fr-Friendly"},
        {static_cast<FontAssetType>(-1), "Fr-Friendly"},
    };
    for (const auto& [type, name] : fonts)
        EXPECT_EQ(manager->GetFont(type), name) << static_cast<int>(type);
    eng::GameObject::DestroyImmediate(&manager->gameObject());

    log.Clear();
    // With no definitions at all, the search for Japanese and then for English both fail, and each
    // is logged. Lookups still work: a text is answered with its key and a font with the default
    // one, while the current definition stays null.
    manager = Make({}, L::JA);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "No LanguageDef for language JA"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "No LanguageDef for language EN"), 1);
    EXPECT_EQ(manager->GetString("HELLO"), "HELLO");
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "No xml localization file loaded"), 1);
    EXPECT_EQ(manager->GetFont(FontAssetType::FORMAL), eng::Font::DEFAULT_FONT);
    EXPECT_EQ(manager->currentLanguageDef, nullptr);
}

TEST_F(LocalizationManagerTest, OneManagerOnlyAndTheFirstOfRepeatedDefinitions) {
    // The two French definitions differ in table and font prefix. "Bonjour" and "First-Friendly"
    // can only come from the first, since the second points to the English table.
    LocalizationManager* manager =
        Make({Def(L::EN, "EN", "En"), Def(L::FR, "FR", "First"), Def(L::FR, "EN", "Second")}, L::FR);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Multiple LanguageDef for language FR"), 1);
    EXPECT_EQ(manager->GetString("HELLO"), "Bonjour");
    EXPECT_EQ(manager->GetFont(FontAssetType::FRIENDLY), "First-Friendly");

    // The first manager stays the instance while the second only logs an error. Destroying the
    // second must not clear the instance either, but destroying the first does.
    LocalizationManager* second = Make(EnglishAndFrench(), L::EN);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error,
                        "Multiple instances of script LocalizationManager in the scene, should be singleton"),
              1);
    EXPECT_EQ(LocalizationManager::Instance(), manager);
    eng::GameObject::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(LocalizationManager::Instance(), manager);
    eng::GameObject::DestroyImmediate(&manager->gameObject());
    EXPECT_EQ(LocalizationManager::TryInstance(), nullptr);
    // The log is emptied so that the one error counted below belongs to the Instance call, which
    // reports a missing manager as well as returning null.
    log.Clear();
    EXPECT_EQ(LocalizationManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "No LocalizationManager instantiated in current scene"), 1);
}

TEST_F(LocalizationManagerTest, AutoLocalizationFillsItsTextByKeyAndNeverReadsThroughNone) {
    // No manager yet: logged, and the text is left as it was.
    eng::GameObject* label = eng::GameObject::Create("Label");
    auto* text = label->AddComponent<eng::Text>();
    text->text = "before";
    auto* auto_ = label->AddComponent<AutoLocalization>();
    auto_->key = "HELLO";
    // Init is called directly, without a frame, to reach the case where no manager exists.
    auto_->Init();
    EXPECT_EQ(text->text, "before");
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "No LocalizationManager instantiated in current scene"), 1);

    Make(EnglishAndFrench(), L::FR);
    auto_->font = FontAssetType::FORMAL;
    auto_->toUpperCase = true;
    // SetKey refills the text at once, so the font and upper case settings have to be in place
    // before it. "Bonjour" then becomes "BONJOUR".
    auto_->SetKey("HELLO");
    EXPECT_EQ(text->text, "BONJOUR");
    EXPECT_EQ(text->font, "Fr-Formal");
    auto_->toUpperCase = false;
    // French lacks ICE, so the label gets the English text through the same fallback as a direct
    // lookup.
    auto_->SetKey("ICE");
    EXPECT_EQ(text->text, "Ice");

    // Filled at Start, after every object of the scene (the manager too) exists.
    eng::GameObject* later = eng::GameObject::Create("Later");
    later->SetActive(false);
    auto* laterText = later->AddComponent<eng::Text>();
    // The key is set while the object is inactive, and no Init or SetKey follows. The frame below
    // has to fill the text by itself.
    later->AddComponent<AutoLocalization>()->key = "HELLO";
    later->SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(laterText->text, "Bonjour");
    EXPECT_EQ(laterText->font, "Fr-Friendly");

    eng::GameObject* bare = eng::GameObject::Create("Bare");
    // This object has no text component. Init must log that with the object's name instead of
    // using a null pointer.
    bare->AddComponent<AutoLocalization>()->Init();
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "AutoLocalization error : No UI Text component on object Bare"), 1);
}

TEST(LanguageDefTest, AnUnknownFontIsALoadErrorNamingFileAndField) {
    struct Case {
        const char* font;
        const char* message;
    };
    // Only the third font of the definition is bad, so the error must name that field and not the
    // two valid ones before it. A path is refused for its form, even though it ends in the name of
    // a real font, and so is an empty name.
    const std::vector<Case> cases = {
        {"NoSuchFont", "unknown font 'NoSuchFont'"},
        {"../fonts/Andika-Regular", "is not a font name"},
        {"", "is not a font name"},
    };
    eng::Runtime runtime;
    for (const Case& c : cases) {
        // The first raw string stops right after an opening quote and the last one begins with the
        // closing quote, so the font name lands inside a JSON string.
        const std::string scene = std::string(R"({"objects": [{"id": 1, "name": "Managers", "components": [
            {"type": "LocalizationManager", "languages": [
              {"lang": "EN", "xmlLocalization": "localization/EN", "friendlyFont": "Andika-Regular",
               "formalFont": "Andika-Regular", "jaFontFixAltFormal": ")") +
                                  c.font + R"("}]}]}]})";
        try {
            eng::SceneBuilder::BuildSceneFromText(scene, "templates/shell/Managers.json");
            // This records the failure and goes on, so the remaining rows are still tried.
            ADD_FAILURE() << "no error for " << c.font;
        } catch (const std::exception& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("templates/shell/Managers.json"), std::string::npos) << what;
            EXPECT_NE(what.find("jaFontFixAltFormal"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
}

// --- the shipped tables ---

std::string ReadAsset(const std::filesystem::path& relative) {
    // A file that can't be opened gives an empty string and no error here. The callers notice it,
    // because an empty text neither parses as JSON nor counts as a parsed table.
    std::ifstream in(eng::Resources::AssetRoot() / relative, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// Every "key" of an AutoLocalization component anywhere in a scene or template document.
void CollectAutoLocalizationKeys(const nlohmann::json& node, std::set<std::string>& keys) {
    if (node.is_object()) {
        // A key that is not a string is passed over. The type, where present, has to be a string,
        // as value() throws on another kind.
        if (node.value("type", "") == "AutoLocalization" && node.contains("key") && node["key"].is_string())
            keys.insert(node["key"].get<std::string>());
        // The search goes on into every value, also below a matching component, so nested objects
        // and lists are covered at any depth.
        for (const auto& item : node.items())
            CollectAutoLocalizationKeys(item.value(), keys);
    } else if (node.is_array()) {
        for (const auto& item : node)
            CollectAutoLocalizationKeys(item, keys);
    }
}

// Keys come from four places: the fixed names in the code, scene and template documents, package
// titles and learning concepts. The set drops repeats. The checks inside are EXPECT ones because
// an ASSERT can't be used in a function that returns a value.
std::set<std::string> KeysInUse() {
    // Keys the game's code asks for by name (the rating dialog's end-of-game texts).
    std::set<std::string> keys = {"RATE_APP_FINAL_TEXT_TOP", "RATE_APP_FINAL_TEXT_BOT"};
    for (const char* folder : {"scenes", "templates"}) {
        for (const auto& file : std::filesystem::recursive_directory_iterator(eng::Resources::AssetRoot() / folder)) {
            if (file.path().extension() != ".json") continue;
            // The last argument turns exceptions off, so a broken document comes back as discarded
            // and is reported with its path, and the other files are still read.
            const auto document = nlohmann::json::parse(ReadAsset(std::filesystem::relative(
                                                            file.path(), eng::Resources::AssetRoot())),
                                                        nullptr, false);
            EXPECT_FALSE(document.is_discarded()) << file.path();
            CollectAutoLocalizationKeys(document, keys);
        }
    }
    pugi::xml_document packages;
    const std::string catalogue = ReadAsset("Xml/packages.xml");
    EXPECT_TRUE(packages.load_buffer(catalogue.data(), catalogue.size()));
    std::size_t titles = 0;
    for (const auto& package : packages.child("Packages").children("Package")) {
        keys.insert(package.attribute("title").value());
        ++titles;
    }
    // The count guards against a catalogue whose elements were renamed or are gone: the loop would
    // then add nothing, and the titles would go unchecked without any failure.
    EXPECT_GE(titles, 6u);
    const auto concepts = nlohmann::json::parse(ReadAsset("Json/learning_concepts.json"));
    for (const auto& record : concepts.items()) {
        for (const auto& field : record.value().items()) {
            const std::string name = field.key();
            // The name must end in the eight letters of "StringID" and have something before them.
            // "titleStringID" has 13 letters, so the comparison starts at 5 and matches, while
            // "StringID" alone is skipped.
            if (name.size() > 8 && name.compare(name.size() - 8, 8, "StringID") == 0)
                keys.insert(field.value().get<std::string>());
        }
    }
    return keys;
}

TEST(LocalizationShippedTest, EveryKeyInUseIsInAllFourTables) {
    const auto managers = nlohmann::json::parse(ReadAsset("templates/shell/Managers.json"));
    std::vector<std::string> files;
    std::set<std::string> codes;
    // The list of tables is taken from the manager's own template. A path such as
    // "localization/EN" is stored without its extension, which is added here.
    for (const auto& component : managers["components"]) {
        if (component.value("type", "") != "LocalizationManager") continue;
        for (const auto& def : component["languages"]) {
            codes.insert(def["lang"].get<std::string>());
            files.push_back(def["xmlLocalization"].get<std::string>() + ".xml");
        }
    }
    EXPECT_EQ(codes, (std::set<std::string>{"EN", "FR", "ES", "JA"}));
    std::vector<std::string> shipped;
    for (const L lang : LocalizationManager::ShippedLanguages())
        shipped.emplace_back(LocalizationLanguages::NameOf(lang));
    // This compares a vector, so the order of the shipped languages matters as well. The codes
    // above are a set and may stand in the template in any order.
    EXPECT_EQ(shipped, (std::vector<std::string>{"EN", "ES", "FR", "JA"}));

    const std::set<std::string> keys = KeysInUse();
    std::set<std::string> englishKeys;
    for (const std::string& file : files) {
        const auto table = LocalizationManager::ParseTable(ReadAsset(file), file);
        EXPECT_TRUE(table.parsed) << file;
        for (const std::string& error : table.errors)
            ADD_FAILURE() << error;
        for (const std::string& key : keys) {
            const auto it = table.entries.find(key);
            // An entry that exists but is empty counts as missing.
            EXPECT_TRUE(it != table.entries.end() && !it->second.empty()) << key << " missing from " << file;
        }
        std::set<std::string> here;
        for (const auto& entry : table.entries)
            here.insert(entry.first);
        // The English keys are kept for the second loop. Comparing inside this one would depend on
        // English coming first in the template.
        if (file.find("EN.xml") != std::string::npos) englishKeys = here;
    }
    // Every table holds the same keys: none is left to English by oversight.
    for (const std::string& file : files) {
        std::set<std::string> here;
        for (const auto& entry : LocalizationManager::ParseTable(ReadAsset(file), file).entries)
            here.insert(entry.first);
        EXPECT_EQ(here, englishKeys) << file;
    }
}

TEST(LocalizationShippedTest, TheJapaneseFontsDrawEveryJapaneseText) {
    const std::string file = "localization/JA.xml";
    const auto table = LocalizationManager::ParseTable(ReadAsset(file), file);
    // With an empty table the loops below would check nothing and pass, so the test stops here.
    ASSERT_FALSE(table.entries.empty());
    for (const char* fontName : {"Mplus1-Regular", "Mplus1-Bold"}) {
        eng::Font& font = eng::Font::Get(fontName, 32);
        for (const auto& [key, value] : table.entries) {
            // The text is decoded first, since a Japanese character takes several bytes in UTF-8
            // and the font is asked for whole code points.
            for (const char32_t ch : eng::DecodeUtf8(value))
                EXPECT_TRUE(font.HasGlyph(ch)) << fontName << " lacks U+" << std::hex << static_cast<unsigned>(ch)
                                               << " of " << key;
        }
    }
    // The Latin tables draw in Andika alone.
    eng::Font& andika = eng::Font::Get("Andika-Regular", 32);
    for (const char* latin : {"localization/EN.xml", "localization/FR.xml", "localization/ES.xml"}) {
        for (const auto& [key, value] : LocalizationManager::ParseTable(ReadAsset(latin), latin).entries) {
            for (const char32_t ch : eng::DecodeUtf8(value))
                EXPECT_TRUE(andika.HasGlyph(ch)) << latin << " " << key << " U+" << std::hex
                                                 << static_cast<unsigned>(ch);
        }
    }
}

}  // namespace
}  // namespace game
