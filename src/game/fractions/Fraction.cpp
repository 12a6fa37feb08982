/*
 * Does the arithmetic of block fractions against a shared, ascending list of acceptable values.
 * Add and Subtract compute a result twice, as a double to find a candidate and as a 64-bit
 * numerator and denominator to fall back on. The candidate is kept when it lies within
 * FloatHelper::PRECISION of the double; otherwise Reduced turns the exact terms into lowest terms.
 * Split builds on the same steps: it snaps the larger piece and subtracts it from the whole. Terms
 * are checked against 32 bits before they are narrowed, so an oversized result throws instead of
 * wrapping.
 */
#include "game/fractions/Fraction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/DecimalText.h"
#include "game/common/FloatHelper.h"
#include "game/fractions/FractionException.h"

namespace game {
namespace {

constexpr const char* kZeroDenominatorInData = "Fraction denominator from FractionData should never be 0";
constexpr const char* kZeroDenominator = "Fraction denominator cannot be 0";
constexpr const char* kSubtractLarger = "Fraction must be smaller than this object's fractions.";
constexpr const char* kNotReducible =
    "Internal error: we tried to reduce a fraction that is not reduceable with GCD";
constexpr const char* kTooSmall = "Splitting an object into a fraction that is too small";
// A std::string, unlike its neighbours, because callers append the offending terms with +.
const std::string kTermsTooLarge = "Fraction terms do not fit 32 bits: ";

bool FitsTerm(std::int64_t term) {
    return term >= std::numeric_limits<std::int32_t>::min() &&
           term <= std::numeric_limits<std::int32_t>::max();
}

// The shortest decimal that reads back to the same double ("1.0000000000000002", "1.5").
std::string ShortestDecimal(double value) {
    return eng::DecimalText::Shortest(value);
}

[[noreturn]] void ThrowNotInRange(double value) {
    throw FractionException("Fraction is not in range. Actual: " + ShortestDecimal(value) +
                            ". Expected lower or equal to minimal allowed fraction.");
}

// Euclid's algorithm on absolute values: for 500 and 3000 the first remainder is 0 and the result
// is 500. The result is 0 only when both inputs are 0, a case Reduced rules out before it divides.
std::int64_t Gcd64(std::int64_t m, std::int64_t n) {
    std::int64_t a = std::max(std::llabs(m), std::llabs(n));
    std::int64_t b = std::min(std::llabs(m), std::llabs(n));
    while (b != 0) {
        const std::int64_t r = a % b;
        a = b;
        b = r;
    }
    return a;
}

}  // namespace

Fraction::Fraction(FractionDataPtr data, SharedFractionDataList acceptableValues,
                   bool replaceFractionByUnits) {
    Reinit(std::move(data), std::move(acceptableValues), replaceFractionByUnits);
}

void Fraction::Reinit(FractionDataPtr newData, SharedFractionDataList newAcceptableValues,
                      bool newReplaceFractionByUnits) {
    // All checks come before the first assignment, so a throw leaves the object as it was. The
    // null test must stay first because the next one dereferences newData.
    if (!newData || !newAcceptableValues) {
        throw std::invalid_argument("Fraction needs a value and a list of acceptable values");
    }
    if (newData->Denominator() == 0) throw FractionException(kZeroDenominatorInData);
    data = std::move(newData);
    acceptableValues = std::move(newAcceptableValues);
    replaceFractionByUnits = newReplaceFractionByUnits;
}

Fraction Fraction::CreatePrettyFraction(double value, SharedFractionDataList acceptableValues,
                                        bool replaceFractionByUnits) {
    if (!acceptableValues) throw std::invalid_argument("Fraction needs a list of acceptable values");
    // Looked up before the list is moved from on the next line. The shared pointer is the list's
    // own element, so no new FractionData is made.
    FractionDataPtr pretty = GetPrettyFraction(value, *acceptableValues);
    return Fraction(std::move(pretty), std::move(acceptableValues), replaceFractionByUnits);
}

Fraction Fraction::CreateUnprettyFraction(std::int32_t numerator, std::int32_t denominator,
                                          SharedFractionDataList acceptableValues,
                                          bool replaceFractionByUnits) {
    return Fraction(std::make_shared<const FractionData>(numerator, denominator), std::move(acceptableValues),
                    replaceFractionByUnits);
}

Fraction Fraction::CreateUnreducedPrettyFraction(std::int32_t numerator, std::int32_t denominator,
                                                 SharedFractionDataList acceptableValues,
                                                 bool replaceFractionByUnits) {
    // Tested before dividing: in doubles a zero denominator would give infinity or NaN rather than
    // an error.
    if (denominator == 0) throw FractionException(kZeroDenominator);
    const double value = static_cast<double>(numerator) / static_cast<double>(denominator);
    // The list is passed as a copy of the pointer here because it may still be moved into Reinit
    // below.
    Fraction fraction = CreatePrettyFraction(value, acceptableValues, replaceFractionByUnits);
    if (FloatHelper::AreEqual(value, fraction.Number(), FloatHelper::PRECISION)) {
        // Keep the designer's writing: 2/4 is shown as 2/4, not as the list's 1/2.
        fraction.Reinit(std::make_shared<const FractionData>(numerator, denominator),
                        std::move(acceptableValues), replaceFractionByUnits);
    }
    return fraction;
}

Fraction Fraction::SnappedOrExact(double exact, bool simplify, std::int64_t exactNumerator,
                                  std::int64_t exactDenominator) const {
    // Picks the candidate: nearest list value, or nearest numerator over this fraction's
    // denominator. Without simplify, 1/2 + 1/3 tries round(0.833 * 2) = 2, so 2/2; that is 0.167
    // off, and the exact terms 5 and 6 give 5/6 instead.
    FractionDataPtr candidate = simplify ? GetPrettyFraction(exact, *acceptableValues)
                                         : GetFractionWithDenominator(exact, Denominator());
    if (FloatHelper::AreEqual(candidate->Number(), exact, FloatHelper::PRECISION)) {
        return Fraction(std::move(candidate), acceptableValues, replaceFractionByUnits);
    }
    return Reduced(exactNumerator, exactDenominator);
}

Fraction Fraction::Subtract(const Fraction& other, bool simplify) const {
    // Keeps results at 0 or above, which matters because Reduced drops the sign: a negative
    // difference could come back as a positive fraction.
    if (Number() < other.Number()) throw FractionException(kSubtractLarger);
    // Cross products in 64 bits: exact remainders can carry large denominators.
    const std::int64_t n =
        std::int64_t{Numerator()} * other.Denominator() - std::int64_t{other.Numerator()} * Denominator();
    const std::int64_t d = std::int64_t{Denominator()} * other.Denominator();
    return SnappedOrExact(Number() - other.Number(), simplify, n, d);
}

Fraction Fraction::Add(const Fraction& other, bool simplify) const {
    const std::int64_t n =
        std::int64_t{Numerator()} * other.Denominator() + std::int64_t{other.Numerator()} * Denominator();
    const std::int64_t d = std::int64_t{Denominator()} * other.Denominator();
    // With simplify, a sum above the list's last value by more than the tolerance throws inside
    // GetPrettyFraction and never reaches the exact terms. Without simplify the list sets no upper
    // limit.
    return SnappedOrExact(Number() + other.Number(), simplify, n, d);
}

Fraction Fraction::Multiply(double multiplier) const {
    const double value = Numerator() * multiplier / Denominator();
    const FractionDataPtr& candidate = GetPrettyFraction(value, *acceptableValues);
    if (FloatHelper::AreEqual(value, candidate->Number(), FloatHelper::PRECISION)) {
        return Fraction(candidate, acceptableValues, replaceFractionByUnits);
    }
    // Thousandths: the exact product to three decimals, then reduced.
    const double thousandths = std::trunc(Numerator() * multiplier * 1000.0);
    // Written as a negated <= so that NaN, for which every comparison is false, is refused too. It
    // also guards the cast below, which is undefined for a double outside the 32-bit range.
    if (!(std::fabs(thousandths) <= std::numeric_limits<std::int32_t>::max())) {
        throw std::invalid_argument("Fraction::Multiply: the product does not fit a fraction (multiplier " +
                                    ShortestDecimal(multiplier) + ")");
    }
    // The factor 1000 in the denominator undoes the scaling above. For 1/3 times 0.5 with no
    // matching list value, thousandths is 500 and 500/3000 reduces to 1/6. A product truncated to
    // 0 throws in Reduced.
    return Reduced(static_cast<std::int32_t>(thousandths), std::int64_t{Denominator()} * 1000);
}

std::array<Fraction, 2> Fraction::Split(double proportions) const {
    // At exactly one half the second piece counts as the larger one.
    const bool firstIsLarger = proportions > 0.5;
    // Snapping the larger piece and deriving the other keeps the two tied to the whole. Cutting
    // 3/4 at a share of 1/3 gives 0.75 * 2/3 = 0.5 for the larger piece; with 1/2 in the list the
    // rest is 1/4, and the result is {1/4, 1/2}.
    const double larger = Number() * (firstIsLarger ? proportions : 1.0 - proportions);
    Fraction largerFraction = CreatePrettyFraction(larger, acceptableValues, replaceFractionByUnits);
    Fraction rest = Subtract(largerFraction, true);

    // Index 1 is the smallest non-zero acceptable value: no piece may be smaller.
    const FractionDataList& values = *acceptableValues;
    // A very uneven cut ends here: 1 cut at 0.99 snaps to 1 in a list of quarters and leaves 0.
    // The size test must come before values[1] is read.
    if (rest.Numerator() == 0 || largerFraction.Numerator() == 0 || values.size() < 2 ||
        rest.Number() < values[1]->Number()) {
        throw FractionException(kTooSmall);
    }
    if (firstIsLarger) return {std::move(largerFraction), std::move(rest)};
    return {std::move(rest), std::move(largerFraction)};
}

Fraction Fraction::CreateReducedFraction(std::int32_t numerator, std::int32_t denominator) const {
    return Reduced(numerator, denominator);
}

Fraction Fraction::Reduced(std::int64_t numerator, std::int64_t denominator) const {
    // A zero has no lowest terms here, so callers must have matched a zero result to a candidate
    // before this point.
    if (numerator == 0 || denominator == 0) throw FractionException(kNotReducible);
    const std::int64_t g = Gcd64(numerator, denominator);
    // The sign of the numerator is dropped; the divisions are exact. Values written in data
    // keep their reduced sums and differences within 32 bits (FractionData::MAX_TERM); a
    // chain of exact results that outgrows them is refused rather than wrapped.
    const std::int64_t reducedNumerator = std::llabs(numerator / g);
    const std::int64_t reducedDenominator = denominator / g;
    if (!FitsTerm(reducedNumerator) || !FitsTerm(reducedDenominator)) {
        throw FractionException(kTermsTooLarge + std::to_string(reducedNumerator) + "/" +
                                std::to_string(reducedDenominator));
    }
    const auto n = static_cast<std::int32_t>(reducedNumerator);
    const auto d = static_cast<std::int32_t>(reducedDenominator);
    return CreateUnprettyFraction(n, d, acceptableValues, replaceFractionByUnits);
}

const FractionDataPtr& Fraction::GetPrettyFraction(double fraction,
                                                   const FractionDataList& acceptableValues) {
    // Also protects front() and begin() + 1 below, which need at least one element.
    if (acceptableValues.empty()) ThrowNotInRange(fraction);
    const FractionDataPtr& first = acceptableValues.front();
    if (fraction < first->Number()) return first;

    // First value at or above `fraction`, searching from the second one (the list ascends).
    const auto next = std::lower_bound(acceptableValues.begin() + 1, acceptableValues.end(), fraction,
                                       [](const FractionDataPtr& v, double x) { return v->Number() < x; });
    if (next == acceptableValues.end()) {
        // Sums of doubles land a hair above the last value (1/3 + 1/3 + 1/3): that is the
        // last value, not an error.
        const FractionDataPtr& last = acceptableValues.back();
        if (FloatHelper::AreEqual(fraction, last->Number(), FloatHelper::PRECISION)) return last;
        ThrowNotInRange(fraction);
    }
    // Starting the search at the second element guarantees that a previous one exists. In 0, 1/4,
    // 1/2 the value 0.375 finds next = 1/2 and prev = 1/4, both 0.125 away, and the <= picks 1/2.
    // The returned reference points into the list and is valid only as long as the list is.
    const FractionDataPtr& prev = *(next - 1);
    return ((*next)->Number() - fraction <= fraction - prev->Number()) ? *next : prev;
}

FractionDataPtr Fraction::GetFractionWithDenominator(double fraction, std::int32_t denominator) {
    const double scaled = std::round(fraction * denominator);
    // The bound, which NaN fails as well, has to hold before the cast to 32 bits. Rounding alone
    // does not make the result close to the input: SnappedOrExact compares the two afterwards.
    if (!(std::fabs(scaled) <= std::numeric_limits<std::int32_t>::max())) {
        throw FractionException(kTermsTooLarge + ShortestDecimal(scaled) + "/" + std::to_string(denominator));
    }
    const auto numerator = static_cast<std::int32_t>(scaled);
    return std::make_shared<const FractionData>(numerator, denominator);
}

std::int32_t Fraction::GCD(std::int32_t m, std::int32_t n) {
    return static_cast<std::int32_t>(Gcd64(m, n));
}

}  // namespace game
