#pragma once

#include "game/fractions/FractionData.h"

namespace game {

// One template of "Xml/fractions": its acceptable values, ascending, from 0 up to and
// including 1 (or beyond, for templates of big values).
struct FractionDef {
    FractionDataList AcceptableValues;
};

}  // namespace game
