/*
 * Turns a block's definition into its live Fraction: the template name and the small-values flag
 * select the allowed list, and num/den is built against that list.
 */
#include "game/fractions/FractionHolder.h"

#include "game/fractions/FractionsDB.h"

namespace game {

FractionHolder::FractionHolder(const FractionHolderDef& def) : FractionHolder(def, FractionsDB::Instance()) {}

FractionHolder::FractionHolder(const FractionHolderDef& def, const FractionsDB& db)
    : fraction(Fraction::CreateUnreducedPrettyFraction(
          def.num, def.den,
          db.getAllowedFractionDataByID(def.GetFractionTemplateString(), def.allowSmallFractionValuesOnSplit),
          def.replaceFractionByUnits)) {}

}  // namespace game
