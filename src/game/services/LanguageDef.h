#pragma once

#include "engine/render/FontAsset.h"
#include "engine/scene/Template.h"
#include "game/services/LocalizationLanguage.h"

namespace game {

// One language of the game: its string table (an XML text asset, see LocalizationManager)
// and its three fonts. Asset data; a font the asset folder lacks is a load error naming the
// file and the field.
struct LanguageDef {
    LocalizationLanguage lang = LocalizationLanguage::EN;
    eng::TextAsset xmlLocalization;
    eng::FontAsset friendlyFont;
    eng::FontAsset formalFont;
    eng::FontAsset jaFontFixAltFormal;
};

}  // namespace game
