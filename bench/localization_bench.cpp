// What the string tables cost: the manager's start with the shipped tables (French read, with
// English behind it), one lookup, and filling a Japanese text in upper case and its font.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Text.h"
#include "game/services/AutoLocalization.h"
#include "game/services/LocalizationManager.h"

namespace {

using game::LocalizationLanguage;

// Sets up the manager in two phases: the object stays inactive while the four language entries and
// currentLanguage are filled in, then is activated. Each caller constructs an eng::Runtime first.
game::LocalizationManager* MakeManager(LocalizationLanguage lang) {
    eng::GameObject* go = eng::GameObject::Create("Managers");
    go->SetActive(false);
    auto* manager = go->AddComponent<game::LocalizationManager>();
    for (const LocalizationLanguage code :
         {LocalizationLanguage::EN, LocalizationLanguage::FR, LocalizationLanguage::ES, LocalizationLanguage::JA}) {
        game::LanguageDef def;
        def.lang = code;
        def.xmlLocalization.path = std::string("localization/") + game::LocalizationLanguages::NameOf(code);
        // Only JA takes Mplus1-Regular; EN, FR and ES share Andika-Regular. The formal and
        // alternative slots below repeat the same font.
        def.friendlyFont.name = code == LocalizationLanguage::JA ? "Mplus1-Regular" : "Andika-Regular";
        def.formalFont = def.friendlyFont;
        def.jaFontFixAltFormal = def.friendlyFont;
        manager->languages.push_back(def);
    }
    manager->currentLanguage = lang;
    // Must come last, so that whatever activation triggers finds the languages and the current one
    // already set.
    go->SetActive(true);
    return manager;
}

void BM_LocalizationManagerStart(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    for (auto _ : state) {
        game::LocalizationManager* manager = MakeManager(LocalizationLanguage::FR);
        benchmark::DoNotOptimize(manager->localization.size());
        // No frame runs in this loop, so the object is destroyed at once; otherwise each iteration
        // would leave another one in the runtime. Building and destroying are both inside the
        // timed part.
        eng::GameObject::DestroyImmediate(&manager->gameObject());
    }
}
BENCHMARK(BM_LocalizationManagerStart)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    // Built before the loop, so only the lookup is timed, with the same key on each pass.
    game::LocalizationManager* manager = MakeManager(LocalizationLanguage::FR);
    for (auto _ : state)
        benchmark::DoNotOptimize(manager->GetString("CONCEPT_EQUIVALENT_FRACTIONS_DESCRIPTION"));
}
BENCHMARK(BM_GetString);

void BM_AutoLocalizationInitUpperCase(benchmark::State& state) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    // The result is dropped because the label below is given only a key, not a manager.
    MakeManager(LocalizationLanguage::ES);
    eng::GameObject* label = eng::GameObject::Create("Label");
    label->AddComponent<eng::Text>();
    auto* localized = label->AddComponent<game::AutoLocalization>();
    localized->key = "CONCEPT_COMPARING_FRACTIONS_DESCRIPTION";
    localized->toUpperCase = true;
    for (auto _ : state) {
        // The label is reused, so passes after the first work on one that has already been through
        // Init.
        localized->Init();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_AutoLocalizationInitUpperCase);

}  // namespace
