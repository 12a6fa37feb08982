#pragma once

#include "game/fractions/Fraction.h"
#include "game/fractions/FractionHolderDef.h"

namespace game {

class FractionsDB;

// A block's live fraction, built from its definition. The Fraction is replaced, never
// changed in place, when the block's value changes.
class FractionHolder {
  public:
    // Uses the game's fractions database (loaded on first use).
    explicit FractionHolder(const FractionHolderDef& def);
    FractionHolder(const FractionHolderDef& def, const FractionsDB& db);

    void UpdateFraction(Fraction f) { fraction = std::move(f); }
    const Fraction& GetFraction() const { return fraction; }

  private:
    Fraction fraction;
};

}  // namespace game
