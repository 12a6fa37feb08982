#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "game/fractions/FractionScaleAlgoType.h"

namespace game {

// What a level designer sets on a fraction-bearing block: its starting value, the template
// of values its pieces may take, and display options. Copied with the block when it is cut.
struct FractionHolderDef {
    // Stored in level data as a 32-bit value; each names one template of "Xml/fractions".
    enum class FractionTemplateID : std::int32_t {
        LegacyDefault = 0,
        LowFractionValues = 1,
        SimpleBaseTwo = 2,
        Reduced16Denom = 3,
        Reduced15Denom = 4,
        Reduced12Denom = 5,
        Denom21 = 6,
        Denom16 = 7,
        Denom14 = 8,
        Denom12 = 9,
        Denom9 = 10,
        Denom8 = 11,
        Denom6 = 12,
        Reduced6Denom = 13,
        Denom5 = 14,
        Denom4 = 15,
        Denom3 = 16,
        BigFractions = 17,
        Reduced4Denom = 18,
        Denom10 = 19,
        Reduced10Denom = 20,
        Reduced8Denom = 21,
    };

    std::int32_t num = 1;
    std::int32_t den = 1;
    // Slices after which the fraction display hides; 0 never hides it.
    std::int32_t nbSlicesToInvisibility = std::numeric_limits<std::int32_t>::max();
    // A whole-number value is shown as a single digit instead of n/d.
    bool replaceFractionByUnits = true;
    // Lets a cut leave pieces smaller than the template's smallest value (see FractionsDB).
    bool allowSmallFractionValuesOnSplit = false;
    // Degrees; kept with the level data, nothing reads it.
    float rotationOffsetInDegrees = 0.0f;
    bool hideWithQuestionMark = false;
    // Kept with the level data, nothing reads it.
    float extraScale = 1.0f;
    FractionScaleAlgoType scaleAlgo = FractionScaleAlgoType::DEFAULT;
    FractionTemplateID fractionTemplateID = FractionTemplateID::LegacyDefault;

    // Template name of fractionTemplateID; a stored value outside the table gives "16_denom".
    std::string_view GetFractionTemplateString() const;
    // Identifier of a template name (exact, case-sensitive); an unknown name gives Denom16.
    static FractionTemplateID GetFractionTemplateEnum(std::string_view name);
};

}  // namespace game
