/*
 * Pins down how numbers are turned into text and back, through fixed cases, a comma-decimal locale
 * and a comparison with the standard library. Parse reports success by its return value and writes
 * through its second argument, so the tests check both the flag and what became of the variable.
 * Shortest is checked with doubles and ShortestGeneral with floats, and text from either format
 * must parse back to the value it came from. The comparison test is compiled only where the
 * standard library offers floating-point to_chars and from_chars.
 */
#include "engine/core/DecimalText.h"

#include <gtest/gtest.h>

#include "support/CommaLocale.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

using eng::DecimalText;

// Some texts and what each must read as (or that it is refused).
TEST(DecimalTextTest, ParseTakesOurFileNumbersAndRefusesTheRest) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // The range is that of the destination type. 1e50 is above the largest float (about 3.4e38)
    // and 1e-50 is below the smallest one (about 1.4e-45), so both are refused instead of becoming
    // infinity or zero.
    const std::vector<Case> cases = {
        {"1.5", true, 1.5},      {"-2", true, -2},        {".5", true, 0.5},     {"5.", true, 5},
        {"1e3", true, 1000},     {"1E-2", true, 0.01},    {"2e+1", true, 20},    {"-0", true, -0.0},
        {"0.000", true, 0},      {"", false, 0},          {"-", false, 0},       {".", false, 0},
        {"+1", false, 0},        {" 1", false, 0},        {"1 ", false, 0},      {"1,5", false, 0},
        {"1.5x", false, 0},      {"--1", false, 0},       {"1e", false, 0},      {"1e+", false, 0},
        {"0x10", false, 0},      {"e5", false, 0},        {"1e50", false, 0},    {"1e-50", false, 0},
        {"abc", false, 0},       {"1..2", false, 0},
    };
    for (const Case& c : cases) {
        // No case expects 42, so a refused text that still wrote a result would show.
        float value = 42.0f;
        EXPECT_EQ(DecimalText::Parse(c.text, value), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(value, static_cast<float>(c.value)) << c.text;
            // -0.0 == 0.0 is true, so the comparison above cannot tell whether "-0" kept its sign.
            EXPECT_EQ(std::signbit(value), std::signbit(c.value)) << c.text;
        } else {
            EXPECT_EQ(value, 42.0f) << c.text << ": a refused text leaves the value alone";
        }
    }
    // The text refused for a float is fine for a double, whose limit is about 1.8e308; 1e400 is
    // beyond that too.
    double wide = 0;
    EXPECT_TRUE(DecimalText::Parse("1e50", wide));
    EXPECT_EQ(wide, 1e50);
    EXPECT_FALSE(DecimalText::Parse("1e400", wide));

    // Infinities and NaN read as such: the callers refuse them with a message of their own.
    for (const char* text : {"inf", "-INF", "Infinity", "nan", "NaN", "nan(1)"}) {
        float value = 0;
        EXPECT_TRUE(DecimalText::Parse(text, value)) << text;
        EXPECT_FALSE(std::isfinite(value)) << text;
    }
}

// A comma locale (as on a French or German machine) changes nothing, both ways.
TEST(DecimalTextTest, TheLocaleNeverChangesTheDecimalPoint) {
    testsupport::CommaLocale comma;
    if (!comma.Active()) GTEST_SKIP() << "no comma-decimal locale can be made here (needs the locales package)";
    float f = 0;
    double d = 0;
    const bool readPoint = DecimalText::Parse("1.25", f);
    // A reader that followed the locale would take this as 1.25 and stop at the point in the text
    // above.
    const bool readComma = DecimalText::Parse("1,25", d);
    const std::string shortest = DecimalText::Shortest(0.1);
    const std::string general = DecimalText::ShortestGeneral(2.5e-7f);
    EXPECT_TRUE(readPoint);
    EXPECT_EQ(f, 1.25f);
    EXPECT_FALSE(readComma);
    EXPECT_EQ(shortest, "0.1");
    EXPECT_EQ(general, "2.5e-07");
}

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
// Where the standard library has the floating-point conversions, ours give the same text and
// the same values, over edge values and a few thousand random bit patterns.
TEST(DecimalTextTest, TextMatchesTheStandardConversions) {
    std::vector<double> doubles = {0.0,   -0.0,   1.0,    1.5,    0.1,     100.0, 1e21, 1e22,  1e-5,
                                   1e-10, 123456789012345678.0, 1.0000000000000002, 0.3, -2.5e-300,
                                   5e-324, 1.7976931348623157e308};
    std::vector<float> floats = {0.0f, -0.0f, 1.0f, 1.5f, 0.1f, 1e-6f, 100000.0f, 123456.0f,
                                 1234567.0f, 3.4028235e38f, 1e-45f, 0.33333334f};
    // A fixed seed gives the same values on every run, so a failure can be repeated.
    std::mt19937_64 random(7);
    // Random bits spread the values over the whole exponent range, which random decimals would
    // not. Each draw gives a double and, from its upper 32 bits, a float; infinities and NaNs are
    // dropped. Only the count of doubles ends the loop.
    while (doubles.size() < 3000) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (std::isfinite(value)) doubles.push_back(value);
        const auto fbits = static_cast<std::uint32_t>(bits >> 32);
        float fvalue;
        std::memcpy(&fvalue, &fbits, sizeof fvalue);
        if (std::isfinite(fvalue)) floats.push_back(fvalue);
    }
    for (const double value : doubles) {
        char buffer[64];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        // to_chars writes no terminating zero, so the end has to come from result.ptr.
        const std::string expected(buffer, result.ptr);
        ASSERT_EQ(DecimalText::Shortest(value), expected);
        double back = 0;
        ASSERT_TRUE(DecimalText::Parse(expected, back)) << expected;
        ASSERT_EQ(back, value) << expected;
    }
    for (const float value : floats) {
        char buffer[64];
        // The general format chooses between fixed and scientific notation by the exponent, as
        // printf's %g does, while the call without a format takes whichever is shorter.
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general);
        const std::string expected(buffer, result.ptr);
        ASSERT_EQ(DecimalText::ShortestGeneral(value), expected);
        float back = 0;
        ASSERT_TRUE(DecimalText::Parse(expected, back)) << expected;
        ASSERT_EQ(back, value) << expected;
        float standard = 0;
        std::from_chars(expected.data(), expected.data() + expected.size(), standard);
        // Parse must also agree with from_chars on the same text, not just undo our own
        // formatting.
        ASSERT_EQ(back, standard) << expected;
    }
}
#endif

}  // namespace
