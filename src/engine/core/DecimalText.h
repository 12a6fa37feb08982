#pragma once

#include <string>
#include <string_view>

namespace eng {

// Decimal numbers to and from text the same way whatever the process's locale: a point, never a
// comma. The browser's C++ library has no floating-point std::from_chars/to_chars, so this is
// the one place the game converts floating-point text, with their rules:
// - Parse reads a whole text of the form [-]digits[.digits][(e|E)[+|-]digits] (also ".5" and
//   "5."), or inf, infinity and nan in any case. It refuses a leading '+', spaces, hex, a
//   trailing character and a value out of the type's range (overflow, or underflow that
//   loses the value); `out` is left alone then.
// - Shortest(double) is the shortest text that reads back as the same double, in fixed notation
//   ("0.001", "100") or scientific ("1e-10", "1e+22"), whichever is shorter (fixed on a tie).
// - ShortestGeneral(float) is the shortest text that reads back as the same float, in printf's
//   %g style ("1.5", "1e-06", "1e+05").
struct DecimalText {
    static bool Parse(std::string_view text, float& out);
    static bool Parse(std::string_view text, double& out);
    static std::string Shortest(double value);
    static std::string ShortestGeneral(float value);
};

}  // namespace eng
