// Checks on the templates the game ships in assets/Xml/fractions.xml.
#include <gtest/gtest.h>

#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "FractionTestHelpers.h"
#include "game/common/FloatHelper.h"
#include "game/fractions/FractionException.h"
#include "game/fractions/FractionHolderDef.h"
#include "game/fractions/FractionsDB.h"

namespace game {
namespace {

using testing::Text;

// Instance loads the asset on first use, so these tests read the real file under the current asset
// root.
const FractionsDB& Shipped() {
    return FractionsDB::Instance();
}

std::string Joined(const FractionDataList& values) {
    std::string s;
    for (const auto& v : values)
        s += (s.empty() ? "" : " ") + Text(*v);
    return s;
}

// "0/1 1/d ... 1/1", each k/d as written or in lowest terms.
std::string Expected(int d, bool reduced) {
    // The ends are fixed as 0/1 and 1/1 and only the values between them are computed. For d = 4
    // that gives 0/1 1/4 2/4 3/4 1/1, or with reduction 1/2 in the middle.
    std::string s = "0/1";
    for (int k = 1; k < d; ++k) {
        const int g = reduced ? std::gcd(k, d) : 1;
        s += " " + Text(k / g, d / g);
    }
    return s + " 1/1";
}

TEST(ShippedFractionsTest, EveryTemplateTheGameNamesExistsAndIsWellFormed) {
    const FractionsDB& db = Shipped();
    EXPECT_EQ(db.DefaultID(), "legacy_default");
    // Identifiers run from 0 to 21. Together with the size check after the loop, this shows that
    // the file has no template which the enumeration does not name.
    for (int id = 0; id < 22; ++id) {
        FractionHolderDef def;
        def.fractionTemplateID = static_cast<FractionHolderDef::FractionTemplateID>(id);
        const std::string name(def.GetFractionTemplateString());
        ASSERT_EQ(db.AllDefinitions().count(name), 1u) << name;
    }
    EXPECT_EQ(db.AllDefinitions().size(), 22u);
    for (const auto& [name, def] : db.AllDefinitions()) {
        for (bool allowSmall : {false, true}) {
            const auto values = db.getAllowedFractionDataByID(name, allowSmall);
            // Stops the test on a shorter list, because element 1 is read just below.
            ASSERT_GE(values->size(), 2u) << name;
            EXPECT_EQ(values->front()->Number(), 0.0) << name;
            // Zero first and a positive value second means that element 1 is the smallest real
            // piece. The cutting test further down depends on this.
            EXPECT_GT((*values)[1]->Number(), 0.0) << name;
            bool hasOne = false;
            for (std::size_t i = 0; i < values->size(); ++i) {
                hasOne = hasOne || (*values)[i]->Number() == 1.0;
                // Distinct enough that every snap is unambiguous.
                if (i > 0) {
                    // The gap is more than twice the 0.001 by which a value may miss an element
                    // and still be accepted for it, so two neighbours cannot both claim one value.
                    EXPECT_GT((*values)[i]->Number() - (*values)[i - 1]->Number(), 0.002) << name;
                }
            }
            // The whole list is searched because 1 need not come last: big_fractions runs on to
            // 4/1.
            EXPECT_TRUE(hasOne) << name;
        }
    }
}

TEST(ShippedFractionsTest, TemplatesHoldTheValuesTheirNamesPromise) {
    const FractionsDB& db = Shipped();
    // These eleven plain templates, the seven reduced ones and the four named separately below
    // make up the 22 in the file.
    for (int d : {3, 4, 5, 6, 8, 9, 10, 12, 14, 16, 21}) {
        const std::string name = std::to_string(d) + "_denom";
        EXPECT_EQ(Joined(*db.getAllowedFractionDataByID(name, false)), Expected(d, false)) << name;
    }
    for (int d : {4, 6, 8, 10, 12, 15, 16}) {
        const std::string name = "reduced_" + std::to_string(d) + "_denom";
        EXPECT_EQ(Joined(*db.getAllowedFractionDataByID(name, false)), Expected(d, true)) << name;
    }
    // Written out by hand as a cross-check, so that a mistake in Expected cannot hide a matching
    // one in the data.
    EXPECT_EQ(Joined(*db.getAllowedFractionDataByID("reduced_8_denom", false)),
              "0/1 1/8 1/4 3/8 1/2 5/8 3/4 7/8 1/1");
    EXPECT_EQ(Joined(*db.getAllowedFractionDataByID("legacy_default", false)), Expected(16, true));
    EXPECT_EQ(Joined(*db.getAllowedFractionDataByID("simple_base_two", false)), "0/1 1/16 1/8 1/4 1/2 1/1");
    EXPECT_EQ(Joined(*db.getAllowedFractionDataByID("big_fractions", false)),
              "0/1 1/2 1/1 3/2 2/1 5/2 3/1 7/2 4/1");
    const SharedFractionDataList low = db.getAllowedFractionDataByID("low_fraction_values", false);
    // Apart from a whole block, only zero and unit fractions of at most 1/4 may appear here, since
    // this template supplies the small values for the others.
    for (const auto& v : *low) {
        EXPECT_TRUE(v->Number() == 1.0 || (v->Numerator() <= 1 && v->Number() <= 0.25)) << Text(*v);
    }
}

TEST(ShippedFractionsTest, SmallValuesGoBelowEveryTemplatesSmallestPiece) {
    const FractionsDB& db = Shipped();
    EXPECT_EQ(Joined(*db.getAllowedFractionDataByID("4_denom", true)), "0/1 1/32 1/16 1/8 1/4 2/4 3/4 1/1");
    EXPECT_EQ(Joined(*db.getAllowedFractionDataByID("3_denom", true)), "0/1 1/24 1/12 1/6 1/3 2/3 1/1");
    for (const auto& [name, def] : db.AllDefinitions()) {
        // This template is the source of the small values and gains nothing from itself, so the
        // size comparison would fail for it.
        if (name == FractionsDB::LOW_FRACTION_VALUES_ID) continue;
        // A strictly larger size means that at least one small value joined, so turning the option
        // on has an effect for each of these templates.
        EXPECT_GT(db.getAllowedFractionDataByID(name, true)->size(), def.AcceptableValues.size()) << name;
    }
}

// A cut never creates or loses any fraction: for every template, every acceptable starting
// value and many cut positions, the two pieces add up to the block, or the cut is refused.
TEST(ShippedFractionsTest, CutsKeepTheWholeOrAreRefused) {
    const FractionsDB& db = Shipped();
    // A fixed seed repeats the same cuts from run to run, so a failure can be reproduced.
    std::mt19937 random(20261223);
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // The fixed shares cover the tie at one half and cuts so close to an edge that one piece is
    // next to nothing.
    std::vector<double> shares = {0.5, 1e-9, 1.0 - 1e-9, 0.25, 0.75};
    for (int i = 0; i < 150; ++i) {
        double p = share(random);
        // The distribution can return 0.0 but not 1.0. Drawing again keeps the shares strictly
        // between the two.
        while (p <= 0.0)
            p = share(random);
        shares.push_back(p);
    }

    for (const auto& [name, def] : db.AllDefinitions()) {
        for (bool allowSmall : {false, true}) {
            const SharedFractionDataList values = db.getAllowedFractionDataByID(name, allowSmall);
            // Element 0 is zero in the shipped lists, so element 1 is the least that a piece may
            // be.
            const double smallest = (*values)[1]->Number();
            // The starting values include zero, a block with nothing to share, for which a cut has
            // to be refused.
            for (const FractionDataPtr& start : *values) {
                const Fraction block(start, values, true);
                for (double p : shares) {
                    const std::string what =
                        name + (allowSmall ? " +small " : " ") + Text(block) + " split " + std::to_string(p);
                    try {
                        const auto pieces = block.Split(p);
                        // The sum is compared with a tolerance, because adding two doubles such as
                        // thirds can miss the block's value by a rounding error. The check after
                        // gluing can be exact, since Add snaps to a list element.
                        EXPECT_TRUE(
                            FloatHelper::AreEqual(pieces[0].Number() + pieces[1].Number(), block.Number()))
                            << what;
                        EXPECT_GE(pieces[0].Number(), smallest) << what;
                        EXPECT_GE(pieces[1].Number(), smallest) << what;
                        // Glued back together, the pieces are the block again.
                        EXPECT_EQ(pieces[0].Add(pieces[1], true).Number(), block.Number()) << what;
                    } catch (const FractionException& e) {
                        // Only the refusal of a small piece is an accepted outcome. An exception
                        // from Add while gluing has different wording and would fail here.
                        ASSERT_STREQ(e.what(), "Splitting an object into a fraction that is too small")
                            << what;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace game
