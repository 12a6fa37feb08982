/*
 * Computes a fraction's value once, at construction, so that later reads and comparisons use a
 * stored double.
 */
#include "game/fractions/FractionData.h"

namespace game {
namespace {

// Testing for zero first makes 0/0 give 0.0 instead of NaN.
double ValueOf(std::int32_t numerator, std::int32_t denominator) {
    if (numerator == 0) return 0.0;
    if (numerator == denominator) return 1.0;
    return static_cast<double>(numerator) / static_cast<double>(denominator);
}

}  // namespace

FractionData::FractionData(std::int32_t numerator, std::int32_t denominator)
    : numerator(numerator), denominator(denominator), number(ValueOf(numerator, denominator)) {}

std::shared_ptr<const FractionData> FractionData::Clone() const {
    return std::make_shared<const FractionData>(numerator, denominator);
}

}  // namespace game
