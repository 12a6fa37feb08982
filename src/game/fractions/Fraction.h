#pragma once

#include <array>
#include <cstdint>

#include "game/common/UnitArea.h"
#include "game/fractions/FractionData.h"

namespace game {

// A block's fraction: a value held against the block's acceptable values, to which the
// results of cuts, additions and subtractions are snapped when they land within 0.001 of
// one. Immutable: every operation returns a new Fraction sharing this one's list.
class Fraction {
  public:
    // The unit area (common/UnitArea.h), reached through the fraction as blocks expect.
    static constexpr double SLICE_FRACTION_UNIT_AREA = game::SLICE_FRACTION_UNIT_AREA;

    // `data` may be an element of `acceptableValues` itself; both are shared, not copied.
    // Throws FractionException when data's denominator is 0.
    Fraction(FractionDataPtr data, SharedFractionDataList acceptableValues, bool replaceFractionByUnits);

    // Only the factories re-initialise, on a Fraction nobody else holds yet.
    void Reinit(FractionDataPtr data, SharedFractionDataList acceptableValues, bool replaceFractionByUnits);

    // Snapped to the nearest acceptable value (that element itself).
    static Fraction CreatePrettyFraction(double value, SharedFractionDataList acceptableValues,
                                         bool replaceFractionByUnits);
    // numerator / denominator as given, no snapping.
    static Fraction CreateUnprettyFraction(std::int32_t numerator, std::int32_t denominator,
                                           SharedFractionDataList acceptableValues,
                                           bool replaceFractionByUnits);
    // How a block's starting value is made from its definition: n/d as written (2/4 stays
    // 2/4) when it lies within 0.001 of an acceptable value, else the nearest acceptable value.
    static Fraction CreateUnreducedPrettyFraction(std::int32_t numerator, std::int32_t denominator,
                                                  SharedFractionDataList acceptableValues,
                                                  bool replaceFractionByUnits);

    std::int32_t Numerator() const { return data->Numerator(); }
    std::int32_t Denominator() const { return data->Denominator(); }
    double Number() const { return data->Number(); }
    bool ReplaceFractionByUnits() const { return replaceFractionByUnits; }
    const FractionDataPtr& Data() const { return data; }
    const SharedFractionDataList& AcceptableValues() const { return acceptableValues; }

    // Exact equality of the values, no tolerance.
    bool Equals(const Fraction& other) const { return Number() == other.Number(); }

    // With `simplify` the result snaps to the acceptable values; without it the result keeps
    // this fraction's denominator when it can be written with it (3/4 - 1/4 = 2/4). A result
    // that fits neither is the exact reduced value. Subtract throws when other is larger.
    Fraction Subtract(const Fraction& other, bool simplify) const;
    Fraction Add(const Fraction& other, bool simplify) const;
    Fraction Multiply(double multiplier) const;

    // Shares this fraction between two pieces holding `proportions` and 1 - proportions of
    // the area. The larger piece snaps to an acceptable value and the smaller gets what is
    // left, so nothing is created or lost. Element 0 belongs to the piece of share
    // `proportions`. Throws FractionException when a piece would be empty or smaller than
    // the smallest non-zero acceptable value.
    std::array<Fraction, 2> Split(double proportions) const;

    // |n| / d reduced by their GCD, with this fraction's list and flag; no snapping.
    Fraction CreateReducedFraction(std::int32_t numerator, std::int32_t denominator) const;

    // The acceptable value nearest to `fraction` (an element of the list); a midpoint goes
    // to the larger value. Below the first value gives the first; within 0.001 above the
    // last gives the last; further above throws FractionException.
    static const FractionDataPtr& GetPrettyFraction(double fraction,
                                                    const FractionDataList& acceptableValues);
    // fraction * denominator rounded to the nearest whole numerator, halves away from zero.
    static FractionDataPtr GetFractionWithDenominator(double fraction, std::int32_t denominator);
    // Greatest common divisor of |m| and |n|; neither may be 0.
    static std::int32_t GCD(std::int32_t m, std::int32_t n);

  private:
    Fraction Reduced(std::int64_t numerator, std::int64_t denominator) const;
    Fraction SnappedOrExact(double exact, bool simplify, std::int64_t exactNumerator,
                            std::int64_t exactDenominator) const;

    FractionDataPtr data;
    SharedFractionDataList acceptableValues;
    bool replaceFractionByUnits = true;
};

}  // namespace game
