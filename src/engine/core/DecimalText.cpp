#include "engine/core/DecimalText.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace eng {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// "nan", or "nan(" n-char-sequence ")" with letters, digits and '_' inside.
bool IsNan(std::string_view text) {
    if (text.size() < 3 || !EqualsIgnoreCase(text.substr(0, 3), "nan")) return false;
    if (text.size() == 3) return true;
    if (text[3] != '(' || text.back() != ')') return false;
    for (char c : text.substr(4, text.size() - 5)) {
        if (!IsDigit(c) && !(Lower(c) >= 'a' && Lower(c) <= 'z') && c != '_') return false;
    }
    return true;
}

// Whether `body` (no sign) is digits[.digits][(e|E)[+|-]digits] with a digit in the mantissa;
// `nonZero` tells whether any mantissa digit is not 0 (to tell an underflow from a real zero).
bool IsDecimal(std::string_view body, bool& nonZero) {
    std::size_t i = 0;
    bool digits = false;
    nonZero = false;
    while (i < body.size() && IsDigit(body[i])) {
        digits = true;
        nonZero = nonZero || body[i] != '0';
        ++i;
    }
    if (i < body.size() && body[i] == '.') {
        ++i;
        while (i < body.size() && IsDigit(body[i])) {
            digits = true;
            nonZero = nonZero || body[i] != '0';
            ++i;
        }
    }
    if (!digits) return false;
    if (i < body.size() && (body[i] == 'e' || body[i] == 'E')) {
        ++i;
        if (i < body.size() && (body[i] == '+' || body[i] == '-')) ++i;
        if (i == body.size()) return false;
        while (i < body.size() && IsDigit(body[i]))
            ++i;
    }
    return i == body.size();
}

// The text with '.' as the C library's current decimal point, for strtod/strtof.
std::string ForCLibrary(std::string_view text) {
    const char* point = std::localeconv()->decimal_point;
    const std::string_view localPoint = point && *point ? point : ".";
    std::string out;
    out.reserve(text.size() + 4);
    for (char c : text) {
        if (c == '.') {
            out.append(localPoint);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

template <typename T>
T ConvertWithCLibrary(const std::string& text, char** end) {
    if constexpr (sizeof(T) == sizeof(float)) {
        return std::strtof(text.c_str(), end);
    } else {
        return std::strtod(text.c_str(), end);
    }
}

template <typename T>
bool ParseDecimal(std::string_view text, T& out) {
    std::string_view body = text;
    const bool negative = !body.empty() && body.front() == '-';
    if (negative) body.remove_prefix(1);
    if (EqualsIgnoreCase(body, "inf") || EqualsIgnoreCase(body, "infinity")) {
        out = negative ? -INFINITY : INFINITY;
        return true;
    }
    if (IsNan(body)) {
        out = negative ? -static_cast<T>(NAN) : static_cast<T>(NAN);
        return true;
    }
    bool nonZero = false;
    if (!IsDecimal(body, nonZero)) return false;
    const std::string local = ForCLibrary(text);
    char* end = nullptr;
    const T value = ConvertWithCLibrary<T>(local, &end);
    if (end != local.c_str() + local.size()) return false;
    // Out of range: an overflow reads as infinity, an underflow that loses everything as 0
    // (a subnormal result is a value, as std::from_chars takes it, whatever errno says).
    if (std::isinf(value) || (nonZero && value == 0)) return false;
    out = value;
    return true;
}

std::string NonFinite(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    return value < 0 ? "-inf" : "inf";
}

// The fewest significant digits that read back as the same value, and the decimal exponent
// of the first: 0.0125 is {"125", -2}.
struct ShortestDigits {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

template <typename T>
ShortestDigits ShortestDigitsOf(T value) {
    constexpr int maxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char buffer[64];
    for (int precision = 1; precision <= maxDigits; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        char* end = nullptr;
        if (ConvertWithCLibrary<T>(buffer, &end) == value) break;
    }
    ShortestDigits out;
    out.negative = std::signbit(value);
    const char* c = buffer;
    for (; *c && *c != 'e'; ++c) {
        if (IsDigit(*c)) out.digits.push_back(*c);
    }
    if (*c == 'e') out.exponent = std::atoi(c + 1);
    return out;
}

// d.ddde+XX, the exponent with at least two digits ("1e-06", "1.5e+22").
std::string Scientific(const ShortestDigits& n) {
    std::string out = n.negative ? "-" : "";
    out += n.digits.substr(0, 1);
    if (n.digits.size() > 1) out += "." + n.digits.substr(1);
    const int magnitude = n.exponent < 0 ? -n.exponent : n.exponent;
    out += n.exponent < 0 ? "e-" : "e+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
    return out;
}

// The same digits with the point in place ("0.0125", "125", "1.25", "100").
std::string Fixed(const ShortestDigits& n) {
    std::string out = n.negative ? "-" : "";
    if (n.exponent < 0) {
        out += "0." + std::string(static_cast<std::size_t>(-n.exponent - 1), '0') + n.digits;
    } else {
        const auto whole = static_cast<std::size_t>(n.exponent) + 1;
        if (n.digits.size() <= whole) {
            out += n.digits + std::string(whole - n.digits.size(), '0');
        } else {
            out += n.digits.substr(0, whole) + "." + n.digits.substr(whole);
        }
    }
    return out;
}

}  // namespace

bool DecimalText::Parse(std::string_view text, float& out) { return ParseDecimal(text, out); }

bool DecimalText::Parse(std::string_view text, double& out) { return ParseDecimal(text, out); }

std::string DecimalText::Shortest(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    const ShortestDigits shortest = ShortestDigitsOf(value);
    std::string fixed;
    if (shortest.exponent >= 0 && shortest.digits.size() <= static_cast<std::size_t>(shortest.exponent) + 1) {
        // A whole number: its exact digits are as short as the shortest digits padded with
        // zeros, and nearer the value ("53165205877497296", not "...300").
        char buffer[400];
        std::snprintf(buffer, sizeof buffer, "%.0f", std::fabs(value));
        fixed = (std::signbit(value) ? "-" : "") + std::string(buffer);
    } else {
        fixed = Fixed(shortest);
    }
    const std::string scientific = Scientific(shortest);
    return scientific.size() < fixed.size() ? scientific : fixed;
}

std::string DecimalText::ShortestGeneral(float value) {
    if (!std::isfinite(value)) return NonFinite(value);
    // printf's %g switch at its default precision: fixed from 1e-4 up to 1e6.
    const ShortestDigits shortest = ShortestDigitsOf(value);
    return shortest.exponent >= -4 && shortest.exponent < 6 ? Fixed(shortest) : Scientific(shortest);
}

}  // namespace eng
