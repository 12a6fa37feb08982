#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

// One fraction value as the child sees it: numerator over denominator, not necessarily
// reduced (2/4 stays 2/4). Immutable, so one value is shared by every Fraction that holds
// it and by the template lists of the fractions database.
class FractionData {
  public:
    // The largest numerator or denominator a fraction written in data may have. Within it
    // the exact sum or difference of any two values, n1*d2 +- n2*d1 over d1*d2, still fits
    // 32-bit terms, and the display has room for the digits.
    static constexpr std::int32_t MAX_TERM = 32767;

    // No validation here: a zero denominator is refused when a Fraction is built on it.
    FractionData(std::int32_t numerator, std::int32_t denominator);

    std::int32_t Numerator() const { return numerator; }
    std::int32_t Denominator() const { return denominator; }
    // Exactly 0.0 when the numerator is 0 and exactly 1.0 when numerator equals
    // denominator, so whole values never carry rounding; otherwise numerator / denominator.
    double Number() const { return number; }

    // Exact equality of the values, no tolerance: 2/4 equals 1/2.
    bool Equals(const FractionData& other) const { return number == other.number; }
    std::shared_ptr<const FractionData> Clone() const;

  private:
    std::int32_t numerator;
    std::int32_t denominator;
    double number;
};

using FractionDataPtr = std::shared_ptr<const FractionData>;
// Acceptable values of a block, ascending by Number(), the first one 0 and containing 1.
using FractionDataList = std::vector<FractionDataPtr>;
// Every fraction derived from a block's fraction shares the block's list.
using SharedFractionDataList = std::shared_ptr<const FractionDataList>;

}  // namespace game
