#pragma once

namespace game {

// Tolerant comparisons used by every geometry and fraction rule of the game.
//
// Two numbers are equal within tolerance when -0.001 < a - b < 0.001, strictly on both
// sides. The `precision` argument is kept for callers that pass it (they pass PRECISION,
// one passes 1); it does not change the tolerance, which is always 1 / PRECISION.
class FloatHelper {
  public:
    static constexpr double PRECISION = 1000.0;

    static constexpr bool AreEqual(double left, double right, double precision = PRECISION) {
        (void)precision;
        const double diff = left - right;
        return diff > -kTolerance && diff < kTolerance;
    }
    static constexpr bool LowerOrEqual(double number1, double number2, double precision = PRECISION) {
        return number1 < number2 || AreEqual(number1, number2, precision);
    }
    static constexpr bool Lower(double number1, double number2, double precision = PRECISION) {
        return number1 < number2 && !AreEqual(number1, number2, precision);
    }
    static constexpr bool HigherOrEqual(double number1, double number2, double precision = PRECISION) {
        return number1 > number2 || AreEqual(number1, number2, precision);
    }
    static constexpr bool Higher(double number1, double number2, double precision = PRECISION) {
        return number1 > number2 && !AreEqual(number1, number2, precision);
    }

  private:
    static constexpr double kTolerance = 1.0 / PRECISION;
};

}  // namespace game
