/*
 * Looks up the string and the font for a component's settings and writes them into the UI text on
 * the same object. Start and SetKey both go through Init, which can be run again to refresh the
 * text.
 */
#include "game/services/AutoLocalization.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Text.h"
#include "game/services/LocalizationManager.h"

namespace game {

// The constant exists for its initialiser, which registers the enum's names during static
// initialisation; its value is not read.
[[maybe_unused]] static const bool kFontTypesRegistered = [] {
    using F = FontAssetType;
    eng::RegisterEnum<F>({{"FRIENDLY", F::FRIENDLY},
                          {"FORMAL", F::FORMAL},
                          {"JAPANESE_FONT_FIX_ALT_FORMAL", F::JAPANESE_FONT_FIX_ALT_FORMAL}});
    return true;
}();

ICEFALL_REFLECT(AutoLocalization, eng::Behaviour) {
    type.Field("font", &AutoLocalization::font)
        .Field("key", &AutoLocalization::key)
        .Field("toUpperCase", &AutoLocalization::toUpperCase)
        .Method("Init", &AutoLocalization::Init);
}

void AutoLocalization::SetKey(const std::string& value) {
    key = value;
    Init();
}

void AutoLocalization::Init() {
    auto* text = gameObject().GetComponent<eng::Text>();
    if (!text) {
        eng::Log::Error("AutoLocalization error : No UI Text component on object " + gameObject().name);
        return;
    }
    // Both the text component and the manager are found before the first write, so a failed lookup
    // changes neither string nor font.
    LocalizationManager* manager = LocalizationManager::Instance();
    if (!manager) {
        eng::Log::Error("AutoLocalization on '" + gameObject().name + "' cannot show '" + key +
                        "': there are no string tables");
        return;
    }
    const std::string value = manager->GetString(key);
    text->text = toUpperCase ? eng::Utf8::ToUpper(value) : value;
    text->font = manager->GetFont(font);
}

}  // namespace game
