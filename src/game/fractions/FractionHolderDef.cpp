/*
 * Maps template identifiers to template names and back through one table, where a name's position
 * is its identifier. Inserting or reordering entries would therefore change what stored
 * identifiers mean.
 */
#include "game/fractions/FractionHolderDef.h"

#include <array>

namespace game {
namespace {

// Indexed by the identifier's value; the names are the IDs of "Xml/fractions".
constexpr std::array<std::string_view, 22> kTemplateNames = {
    "legacy_default",   "low_fraction_values",
    "simple_base_two",  "reduced_16_denom",
    "reduced_15_denom", "reduced_12_denom",
    "21_denom",         "16_denom",
    "14_denom",         "12_denom",
    "9_denom",          "8_denom",
    "6_denom",          "reduced_6_denom",
    "5_denom",          "4_denom",
    "3_denom",          "big_fractions",
    "reduced_4_denom",  "10_denom",
    "reduced_10_denom", "reduced_8_denom",
};

// Must name the same template as Denom16, the fallback of the reverse lookup.
constexpr std::string_view kFallbackName = "16_denom";

}  // namespace

std::string_view FractionHolderDef::GetFractionTemplateString() const {
    const auto index = static_cast<std::int32_t>(fractionTemplateID);
    // Checked while still signed, before the cast to an unsigned index: -1 and 22 both give the
    // fallback, while 21 still gives "reduced_8_denom".
    if (index < 0 || index >= static_cast<std::int32_t>(kTemplateNames.size())) return kFallbackName;
    return kTemplateNames[static_cast<std::size_t>(index)];
}

FractionHolderDef::FractionTemplateID FractionHolderDef::GetFractionTemplateEnum(std::string_view name) {
    for (std::size_t i = 0; i < kTemplateNames.size(); ++i) {
        if (kTemplateNames[i] == name) return static_cast<FractionTemplateID>(i);
    }
    return FractionTemplateID::Denom16;
}

}  // namespace game
