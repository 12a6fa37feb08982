/*
 * Pins down the arithmetic of fractions that are tied to a list of acceptable values. A Fraction
 * carries its FractionData, the shared list and a units flag, and the results of Add, Subtract and
 * Split take the list and the flag from the object they are called on. Results are snapped to a
 * list element when they are close to one; otherwise they stay exact or the operation throws. The
 * lists must ascend, and the ones built here include 0, since snapping picks between neighbours.
 * Many checks compare the written form, such as 2/4 against 1/2, because equal values can be
 * written differently.
 */
#include "game/fractions/Fraction.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "FractionTestHelpers.h"
#include "game/fractions/FractionException.h"

namespace game {
namespace {

using testing::Denominators;
using testing::List;
using testing::MessageOf;
using testing::Text;

const std::string kTooSmall = "Splitting an object into a fraction that is too small";

// The value arrives as text because its printed form is part of the check: 2.0 must appear as 2,
// and 1.25 without trailing zeros.
std::string NotInRange(const std::string& actual) {
    return "Fraction is not in range. Actual: " + actual +
           ". Expected lower or equal to minimal allowed fraction.";
}

// The ends 0/1 and 1/1 are written out because these lists bypass FractionsDB, which would
// otherwise add them.
SharedFractionDataList Quarters() {
    return List({{0, 1}, {1, 4}, {1, 2}, {3, 4}, {1, 1}});
}
SharedFractionDataList Eighths() {
    return List({{0, 1}, {1, 8}, {1, 4}, {3, 8}, {1, 2}, {5, 8}, {3, 4}, {7, 8}, {1, 1}});
}

// Builds the value exactly as given, without snapping, so a test can start from something outside
// its list, such as 3/8 on quarters.
Fraction Make(std::int32_t n, std::int32_t d, const SharedFractionDataList& list, bool units = true) {
    return Fraction::CreateUnprettyFraction(n, d, list, units);
}

TEST(FractionDataTest, WholeValuesAreExactAndEqualityIsByValue) {
    struct Case {
        std::int32_t n, d;
        double number;
    };
    // Numbers are compared with plain equality, so n/n must give exactly 1.0. A zero numerator
    // gives 0.0 even over a zero denominator, where a floating-point division would yield NaN.
    for (const Case& c : std::vector<Case>{{3, 3, 1.0},
                                           {0, 7, 0.0},
                                           {0, 0, 0.0},
                                           {-4, -4, 1.0},
                                           {1, 3, 1.0 / 3},
                                           {-1, 4, -0.25},
                                           {5, 2, 2.5}}) {
        EXPECT_EQ(FractionData(c.n, c.d).Number(), c.number) << Text(c.n, c.d);
    }
    EXPECT_TRUE(FractionData(2, 4).Equals(FractionData(1, 2)));
    // These differ by about 0.0003. Equality has no tolerance, unlike the test for whether a
    // starting value is acceptable, which lets 333/1000 pass for 1/3.
    EXPECT_FALSE(FractionData(1, 3).Equals(FractionData(333, 1000)));

    const FractionData original(6, 8);
    // A clone is a separate object that keeps the writing: 6/8 is not reduced to 3/4.
    const FractionDataPtr copy = original.Clone();
    EXPECT_NE(copy.get(), &original);
    EXPECT_EQ(Text(*copy), "6/8");
}

TEST(FractionTest, PrettyFractionSnapsToTheNearestElementOfTheList) {
    const auto list = Quarters();
    struct Case {
        double value;
        std::size_t index;  // into `list`
    };
    // The limits are the midpoints between neighbours. 0.3749 is under the midpoint 0.375 and goes
    // to 1/4, while 0.9 is over 0.875 and goes to 1/1. Values below the first element take the
    // first one, and values up to about 0.001 above the last take the last.
    for (const Case& c : std::vector<Case>{
             {-0.5, 0},
             {0.0, 0},
             {0.1, 0},
             {0.125, 1},  // midpoint goes to the larger value
             {0.25, 1},
             {0.3749, 1},
             {0.375, 2},
             {0.9, 4},
             {1.0, 4},
             {1.0 + 1e-12, 4},  // a sum of doubles a hair above the last value
             {1.0009, 4},
         }) {
        // Comparing pointers shows that the list's own element comes back, not an equal copy.
        EXPECT_EQ(Fraction::GetPrettyFraction(c.value, *list).get(), (*list)[c.index].get()) << c.value;
    }
}

TEST(FractionTest, PrettyFractionThrowsWellAboveTheLastValueOrOnAShortList) {
    const auto quarters = Quarters();
    const auto zeroOnly = List({{0, 1}});
    struct Case {
        const FractionDataList* list;
        double value;
        std::string actual;
    };
    // 1.0011 sits just past the tolerance that still admits 1.0009. A null list pointer in a row
    // stands for an empty list, which has nothing to return for 0.25.
    for (const Case& c : std::vector<Case>{{quarters.get(), 1.5, "1.5"},
                                           {quarters.get(), 1.0011, "1.0011"},
                                           {quarters.get(), 2.0, "2"},
                                           {zeroOnly.get(), 0.5, "0.5"},
                                           {nullptr, 0.25, "0.25"}}) {
        const FractionDataList empty;
        const FractionDataList& list = c.list ? *c.list : empty;
        EXPECT_EQ(MessageOf<FractionException>([&] { Fraction::GetPrettyFraction(c.value, list); }),
                  NotInRange(c.actual))
            << c.value;
    }
    // A one-value list still answers for values at or below its value.
    EXPECT_EQ(Fraction::GetPrettyFraction(-1.0, *zeroOnly).get(), zeroOnly->front().get());
    EXPECT_EQ(Fraction::GetPrettyFraction(0.0, *zeroOnly).get(), zeroOnly->front().get());
}

TEST(FractionTest, FractionWithDenominatorRoundsHalvesAwayFromZero) {
    struct Case {
        double value;
        std::int32_t d;
        std::string expected;
    };
    // The numerator is the value times the denominator, rounded: 0.125 x 4 = 0.5 becomes 1, and
    // -0.5 becomes -1. Nothing is reduced, so zero in fifths stays 0/5.
    for (const Case& c : std::vector<Case>{
             {0.375, 8, "3/8"}, {0.125, 4, "1/4"}, {-0.125, 4, "-1/4"}, {0.3, 10, "3/10"}, {0.0, 5, "0/5"}}) {
        EXPECT_EQ(Text(*Fraction::GetFractionWithDenominator(c.value, c.d)), c.expected) << c.value;
    }
}

TEST(FractionTest, StartingValueKeepsTheDesignersWritingOnlyWhenItIsAcceptable) {
    struct Case {
        std::int32_t n, d;
        SharedFractionDataList list;
        std::string expected;
    };
    // 2/4 equals a listed value and keeps its writing, as does 333/1000, which is within 0.001 of
    // 1/3. In contrast, 3/10 is 0.0125 away from its nearest sixteenth, 5/16, and is replaced by
    // it.
    for (const Case& c : std::vector<Case>{{2, 4, Quarters(), "2/4"},
                                           {3, 10, Denominators(16), "5/16"},
                                           {1, 3, Denominators(16), "5/16"},
                                           {4, 4, Quarters(), "4/4"},
                                           {0, 9, Quarters(), "0/9"},
                                           {333, 1000, Denominators(3), "333/1000"}}) {
        const Fraction f = Fraction::CreateUnreducedPrettyFraction(c.n, c.d, c.list, false);
        EXPECT_EQ(Text(f), c.expected) << Text(c.n, c.d);
        EXPECT_EQ(f.AcceptableValues(), c.list);
        EXPECT_FALSE(f.ReplaceFractionByUnits());
    }
    // Not acceptable and not near: the list element itself stands in.
    const auto sixteenths = Denominators(16);
    EXPECT_EQ(Fraction::CreateUnreducedPrettyFraction(3, 10, sixteenths, true).Data().get(),
              (*sixteenths)[5].get());
}

TEST(FractionTest, ZeroDenominatorsAreRefusedWithTheirMessages) {
    const auto list = Quarters();
    // The wording tells where the zero was caught: the unreduced factory has its own message,
    // while the other factory and the constructor share one. FractionData itself accepts 0/0, so
    // the constructor has to refuse it.
    EXPECT_EQ(
        MessageOf<FractionException>([&] { Fraction::CreateUnreducedPrettyFraction(1, 0, list, true); }),
        "Fraction denominator cannot be 0");
    EXPECT_EQ(MessageOf<FractionException>([&] { Fraction::CreateUnprettyFraction(1, 0, list, true); }),
              "Fraction denominator from FractionData should never be 0");
    EXPECT_EQ(MessageOf<FractionException>(
                  [&] { Fraction(std::make_shared<const FractionData>(0, 0), list, true); }),
              "Fraction denominator from FractionData should never be 0");
}

// One row stands for a/ad combined with b/bd, where an/ad is the object called on and bn/bd the
// argument.
struct ArithmeticCase {
    std::int32_t an, ad, bn, bd;
    bool simplify;
    std::string expected;
};

TEST(FractionTest, SubtractKeepsTheDenominatorOrSnapsOrGivesTheExactReducedValue) {
    const auto list = Eighths();
    // Without simplify, 3/4 - 1/4 stays in quarters as 2/4; with it, the listed 1/2 is returned.
    // 1/2 - 1/3 is 1/6, which is not near an eighth, so both modes give the exact reduced value.
    // The same rule turns an empty result into 0/8 or 0/1.
    for (const ArithmeticCase& c : std::vector<ArithmeticCase>{
             {5, 8, 1, 4, false, "3/8"},
             {3, 4, 1, 4, false, "2/4"},
             {3, 4, 1, 4, true, "1/2"},
             {1, 2, 1, 3, false, "1/6"},
             {1, 2, 1, 3, true, "1/6"},
             {3, 8, 3, 8, true, "0/1"},
             {3, 8, 3, 8, false, "0/8"},
             {1, 1, 1, 8, true, "7/8"},
         }) {
        // The left operand has the units flag off and the right one has it on, so the check on the
        // result shows that the left one's flag is kept.
        const Fraction a = Make(c.an, c.ad, list, false);
        const Fraction result = a.Subtract(Make(c.bn, c.bd, list), c.simplify);
        EXPECT_EQ(Text(result), c.expected)
            << Text(a) << " - " << Text(c.bn, c.bd) << " simplify " << c.simplify;
        EXPECT_EQ(result.AcceptableValues(), list);
        EXPECT_FALSE(result.ReplaceFractionByUnits());
        // Subtract must leave its operand untouched, since it returns a new Fraction.
        EXPECT_EQ(Text(a), Text(c.an, c.ad));
    }
    // A negative result is refused rather than raised to 0.
    EXPECT_EQ(MessageOf<FractionException>([&] { Make(1, 4, list).Subtract(Make(1, 2, list), true); }),
              "Fraction must be smaller than this object's fractions.");
}

TEST(FractionTest, AddKeepsTheDenominatorOrSnapsOrGivesTheExactReducedValue) {
    const auto list = Eighths();
    // Without simplify, 3/4 + 1/2 may pass the end of the list and gives 5/4. In the last row, 2/3
    // + 0.3334 is about 1.00007, which is within the tolerance above 1 and therefore snaps to 1/1.
    for (const ArithmeticCase& c : std::vector<ArithmeticCase>{
             {1, 4, 2, 4, false, "3/4"},
             {1, 4, 1, 4, false, "2/4"},
             {1, 4, 1, 4, true, "1/2"},
             {1, 2, 1, 3, false, "5/6"},
             {1, 2, 1, 3, true, "5/6"},
             {5, 8, 3, 8, true, "1/1"},
             {3, 4, 1, 2, false, "5/4"},
             // An exact remainder a hair over a third: the sum is 1 plus rounding.
             {2, 3, 3334, 10000, true, "1/1"},
         }) {
        const Fraction a = Make(c.an, c.ad, list, false);
        const Fraction result = a.Add(Make(c.bn, c.bd, list), c.simplify);
        EXPECT_EQ(Text(result), c.expected)
            << Text(a) << " + " << Text(c.bn, c.bd) << " simplify " << c.simplify;
        EXPECT_EQ(result.AcceptableValues(), list);
        EXPECT_FALSE(result.ReplaceFractionByUnits());
    }
    // The same sum that gives 5/4 without simplify throws here, because snapping has no list
    // element near 1.25.
    EXPECT_EQ(MessageOf<FractionException>([&] { Make(3, 4, list).Add(Make(1, 2, list), true); }),
              NotInRange("1.25"));
}

TEST(FractionTest, ThirdsAddUpToOneWhole) {
    const auto thirds = Denominators(3);
    const Fraction third = Fraction::CreatePrettyFraction(1.0 / 3, thirds, true);
    // Both additions snap to a list element, so rounding errors do not build up: the first gives
    // 2/3 and the second 3/3. That is why the result can be compared with exactly 1.0 and with the
    // list's last pointer.
    const Fraction whole = third.Add(third, true).Add(third, true);
    EXPECT_EQ(whole.Number(), 1.0);
    EXPECT_EQ(whole.Data().get(), thirds->back().get());
}

TEST(FractionTest, MultiplySnapsOrKeepsThousandths) {
    const auto list = Eighths();
    struct Case {
        std::int32_t n, d;
        double m;
        std::string expected;
    };
    // 1/2 x 0.3 is 0.15, which is not near an eighth. It is taken as 150 thousandths and reduced
    // to 3/20.
    for (const Case& c : std::vector<Case>{{1, 4, 2.0, "1/2"}, {1, 2, 0.25, "1/8"}, {1, 2, 0.3, "3/20"}}) {
        EXPECT_EQ(Text(Make(c.n, c.d, list).Multiply(c.m)), c.expected) << Text(c.n, c.d) << " x " << c.m;
    }
    EXPECT_EQ(MessageOf<FractionException>([&] { Make(1, 2, list).Multiply(3.0); }), NotInRange("1.5"));
}

TEST(FractionTest, SplitSharesTheValueByAreaAndOrdersPiecesByShare) {
    struct Case {
        SharedFractionDataList list;
        std::int32_t n, d;
        double p;
        std::string first, second;
    };
    // The larger piece is snapped and the smaller one is what remains. For 1/2 at 0.3 the shares
    // are 0.15 and 0.35; 0.35 snaps to 3/8 and leaves 1/8 for the first piece. For 16/16 at 0.6,
    // 9.6 sixteenths becomes 10/16 and leaves 6/16. The first piece belongs to the share p,
    // whichever of the two is larger.
    for (const Case& c : std::vector<Case>{
             {Quarters(), 1, 2, 0.5, "1/4", "1/4"},
             {Eighths(), 1, 2, 0.75, "3/8", "1/8"},
             {Eighths(), 1, 2, 0.25, "1/8", "3/8"},
             {Eighths(), 1, 2, 0.3, "1/8", "3/8"},
             {Eighths(), 1, 2, 0.7, "3/8", "1/8"},
             // At exactly one half the second piece is the larger one and is snapped.
             {Eighths(), 3, 8, 0.5, "1/8", "1/4"},
             {Denominators(16), 16, 16, 0.6, "10/16", "6/16"},
         }) {
        const Fraction whole = Make(c.n, c.d, c.list, false);
        const auto pieces = whole.Split(c.p);
        EXPECT_EQ(Text(pieces[0]), c.first) << Text(whole) << " split " << c.p;
        EXPECT_EQ(Text(pieces[1]), c.second) << Text(whole) << " split " << c.p;
        // Both pieces must carry the parent's list and units flag, so that they can be split or
        // joined further under the same rules.
        for (const Fraction& piece : pieces) {
            EXPECT_EQ(piece.AcceptableValues(), c.list);
            EXPECT_FALSE(piece.ReplaceFractionByUnits());
        }
    }
}

TEST(FractionTest, SplitRefusesPiecesSmallerThanTheSmallestAcceptableValue) {
    struct Case {
        SharedFractionDataList list;
        std::int32_t n, d;
        double p;
    };
    // In the first row the large share is 0.485, past the midpoint 0.46875, so it snaps to 8/16
    // and leaves nothing. In the second, 0.125 rounds up to 1/4 and again uses up the block. In
    // the fourth, 0.225 becomes 1/4 and the remainder is too small for quarters.
    for (const Case& c : std::vector<Case>{
             {Denominators(16), 8, 16, 0.97},  // the large piece snaps to the whole block
             {Quarters(), 1, 4, 0.5},          // an eighth is not acceptable
             {Quarters(), 0, 1, 0.5},          // nothing to share
             {Quarters(), 3, 8, 0.6},          // the exact remainder 1/8 is below 1/4
             {Quarters(), 1, 2, 1.0},
         }) {
        const Fraction whole = Make(c.n, c.d, c.list);
        EXPECT_EQ(MessageOf<FractionException>([&] { whole.Split(c.p); }), kTooSmall)
            << Text(whole) << " split " << c.p;
    }
}

TEST(FractionTest, GcdAndReductionWorkOnAbsoluteValues) {
    struct GcdCase {
        std::int32_t m, n, gcd;
    };
    // The result is positive whichever argument is negative, and the order of the arguments does
    // not matter.
    for (const GcdCase& c :
         std::vector<GcdCase>{{-12, 18, 6}, {18, -12, 6}, {7, 3, 1}, {5, 5, 5}, {1, 16, 1}}) {
        EXPECT_EQ(Fraction::GCD(c.m, c.n), c.gcd) << c.m << ", " << c.n;
    }
    const auto list = Quarters();
    // CreateReducedFraction is called on an object, so one is needed here; its own value of 1/4
    // plays no part in the expected results.
    const Fraction any = Make(1, 4, list);
    struct ReduceCase {
        std::int32_t n, d;
        std::string expected;
    };
    // Both parts are divided by their common divisor: 6/8 has 2 and gives 3/4, while 5/7 has 1 and
    // stays as it is.
    for (const ReduceCase& c :
         std::vector<ReduceCase>{{-2, 4, "1/2"}, {6, 8, "3/4"}, {3, -6, "1/-2"}, {5, 7, "5/7"}}) {
        EXPECT_EQ(Text(any.CreateReducedFraction(c.n, c.d)), c.expected) << Text(c.n, c.d);
    }
    // Not a structured binding: the browser build's clang cannot capture one in a lambda.
    for (const std::pair<int, int>& c : std::vector<std::pair<int, int>>{{0, 4}, {3, 0}}) {
        // Zero in either position is refused, so a caller has to deal with an empty result before
        // reducing it.
        EXPECT_EQ(MessageOf<FractionException>([&] { any.CreateReducedFraction(c.first, c.second); }),
                  "Internal error: we tried to reduce a fraction that is not reduceable with GCD");
    }
}

TEST(FractionTest, EqualityIsExactAndTheUnitAreaIsSixteen) {
    const auto list = Eighths();
    EXPECT_TRUE(Make(2, 4, list).Equals(Make(1, 2, list)));
    // 0.5 and 0.5001 are closer than the snapping tolerance, yet they must not compare equal.
    EXPECT_FALSE(Make(1, 2, list).Equals(Make(5001, 10000, list)));
    static_assert(Fraction::SLICE_FRACTION_UNIT_AREA == 16.0);
}

}  // namespace
}  // namespace game
