/*
 * Checks that a block's starting fraction is worked out from its definition and from the template
 * that the definition names. One test ties template identifiers to their text names without a
 * database. The others build a FractionHolder from a definition and a small in-memory FractionsDB,
 * then read the result through GetFraction. The holder looks up its template while it is
 * constructed, so a bad definition shows up as an exception from the constructor.
 */
#include "game/fractions/FractionHolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FractionTestHelpers.h"
#include "game/fractions/FractionException.h"
#include "game/fractions/FractionsDB.h"

namespace game {
namespace {

using testing::MessageOf;
using testing::Text;
using TemplateID = FractionHolderDef::FractionTemplateID;

TEST(FractionHolderDefTest, TemplateNamesMatchTheIdentifiersBothWays) {
    struct Case {
        TemplateID id;
        std::string name;
    };
    const std::vector<Case> table = {
        {TemplateID::LegacyDefault, "legacy_default"},
        {TemplateID::LowFractionValues, "low_fraction_values"},
        {TemplateID::SimpleBaseTwo, "simple_base_two"},
        {TemplateID::Reduced16Denom, "reduced_16_denom"},
        {TemplateID::Reduced15Denom, "reduced_15_denom"},
        {TemplateID::Reduced12Denom, "reduced_12_denom"},
        {TemplateID::Denom21, "21_denom"},
        {TemplateID::Denom16, "16_denom"},
        {TemplateID::Denom14, "14_denom"},
        {TemplateID::Denom12, "12_denom"},
        {TemplateID::Denom9, "9_denom"},
        {TemplateID::Denom8, "8_denom"},
        {TemplateID::Denom6, "6_denom"},
        {TemplateID::Reduced6Denom, "reduced_6_denom"},
        {TemplateID::Denom5, "5_denom"},
        {TemplateID::Denom4, "4_denom"},
        {TemplateID::Denom3, "3_denom"},
        {TemplateID::BigFractions, "big_fractions"},
        {TemplateID::Reduced4Denom, "reduced_4_denom"},
        {TemplateID::Denom10, "10_denom"},
        {TemplateID::Reduced10Denom, "reduced_10_denom"},
        {TemplateID::Reduced8Denom, "reduced_8_denom"},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        // The order of the table is itself checked: row i must hold the enumerator whose number is
        // i, so LegacyDefault is 0 and Denom16 is 7. Inserting an enumerator in the middle shifts
        // the later numbers and fails here.
        EXPECT_EQ(static_cast<std::size_t>(table[i].id), i);
        FractionHolderDef def;
        def.fractionTemplateID = table[i].id;
        EXPECT_EQ(def.GetFractionTemplateString(), table[i].name);
        EXPECT_EQ(FractionHolderDef::GetFractionTemplateEnum(table[i].name), table[i].id);
    }
    // Stored values and names the table does not know fall back to sixteenths.
    for (int stored : {22, -1, 1000}) {
        FractionHolderDef def;
        // The last named identifier is 21, so 22 is the first number past the end, and -1 covers
        // the other side.
        def.fractionTemplateID = static_cast<TemplateID>(stored);
        EXPECT_EQ(def.GetFractionTemplateString(), "16_denom") << stored;
    }
    // Matching is exact: other letter case, a trailing blank or a mere prefix of a name counts as
    // unknown.
    for (const char* name : {"", "4_DENOM", "4_denom ", "legacy"}) {
        EXPECT_EQ(FractionHolderDef::GetFractionTemplateEnum(name), TemplateID::Denom16) << name;
    }
    // An untouched definition means legacy_default, which differs from the sixteenths used for
    // unknown identifiers.
    EXPECT_EQ(FractionHolderDef{}.GetFractionTemplateString(), "legacy_default");
}

class FractionHolderTest : public ::testing::Test {
  protected:
    // Loading adds 0/1 and 1/1 to a template that lacks them, so the empty legacy_default offers
    // just those two values. The 16_denom template is cut down to three entries, and 9_denom is
    // left out on purpose for the failing lookup.
    const FractionsDB db = FractionsDB::FromXml(R"(
        <Root>
          <DefaultTemplate ID="legacy_default"/>
          <FractionObjectTemplate ID="legacy_default"><PrettyFractions/></FractionObjectTemplate>
          <FractionObjectTemplate ID="reduced_4_denom"><PrettyFractions>
            <Fraction num="1" den="4"/><Fraction num="1" den="2"/><Fraction num="3" den="4"/>
          </PrettyFractions></FractionObjectTemplate>
          <FractionObjectTemplate ID="16_denom"><PrettyFractions>
            <Fraction num="1" den="16"/><Fraction num="5" den="16"/><Fraction num="6" den="16"/>
          </PrettyFractions></FractionObjectTemplate>
          <FractionObjectTemplate ID="low_fraction_values"><PrettyFractions>
            <Fraction num="1" den="8"/>
          </PrettyFractions></FractionObjectTemplate>
        </Root>)");

    static FractionHolderDef Def(std::int32_t num, std::int32_t den, TemplateID id) {
        FractionHolderDef def;
        def.num = num;
        def.den = den;
        def.fractionTemplateID = id;
        return def;
    }
};

TEST_F(FractionHolderTest, StartingValueComesFromTheDefinitionAndItsTemplate) {
    struct Case {
        FractionHolderDef def;
        std::string expected;
    };
    // 2/4 equals the listed 1/2 and keeps its own writing. 1/3 is 0.333, below the midpoint
    // 0.34375 between 5/16 and 6/16, so it becomes 5/16. With only 0 and 1 to choose from, 1/5
    // drops to 0/1.
    for (const Case& c : std::vector<Case>{{Def(2, 4, TemplateID::Reduced4Denom), "2/4"},
                                           {Def(1, 3, TemplateID::Denom16), "5/16"},
                                           {Def(1, 1, TemplateID::LegacyDefault), "1/1"},
                                           {Def(1, 5, TemplateID::LegacyDefault), "0/1"}}) {
        EXPECT_EQ(Text(FractionHolder(c.def, db).GetFraction()), c.expected) << Text(c.def.num, c.def.den);
    }

    // Both switches are set before the holder is built, because the constructor reads them from
    // the definition.
    FractionHolderDef shown = Def(1, 4, TemplateID::Reduced4Denom);
    shown.replaceFractionByUnits = false;
    shown.allowSmallFractionValuesOnSplit = true;
    const Fraction quarter = FractionHolder(shown, db).GetFraction();
    EXPECT_FALSE(quarter.ReplaceFractionByUnits());
    // The plain template has five values after loading. The sixth is 1/8, taken from
    // low_fraction_values because it lies below the smallest piece, 1/4.
    EXPECT_EQ(quarter.AcceptableValues()->size(), 6u);  // 0, 1/8, 1/4, 1/2, 3/4, 1
}

TEST_F(FractionHolderTest, BadDefinitionsReportTheirFault) {
    // The template 16_denom exists in the fixture, so the zero denominator is the sole fault here.
    // The second definition is the reverse: a valid fraction with an absent template.
    EXPECT_EQ(MessageOf<FractionException>([&] { FractionHolder(Def(1, 0, TemplateID::Denom16), db); }),
              "Fraction denominator cannot be 0");
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { FractionHolder(Def(1, 9, TemplateID::Denom9), db); }),
              "Unable to find the fraction template ID: 9_denom");
}

TEST_F(FractionHolderTest, TwoBlocksOfOneTemplateGetDistinctListsAndUpdatesReplaceTheValue) {
    FractionHolder a(Def(1, 2, TemplateID::Reduced4Denom), db);
    const FractionHolder b(Def(3, 4, TemplateID::Reduced4Denom), db);
    // These compare pointers. The two lists are separate objects, while the FractionData elements
    // inside them are shared between the blocks.
    EXPECT_NE(a.GetFraction().AcceptableValues(), b.GetFraction().AcceptableValues());
    EXPECT_EQ(a.GetFraction().AcceptableValues()->at(2).get(),
              b.GetFraction().AcceptableValues()->at(2).get());

    // 1/2 + 1/2 is snapped to the listed 1/1. Add returns a new Fraction, so the holder changes
    // only once UpdateFraction is given the sum.
    const Fraction sum = a.GetFraction().Add(a.GetFraction(), true);
    a.UpdateFraction(sum);
    EXPECT_EQ(Text(a.GetFraction()), "1/1");
}

}  // namespace
}  // namespace game
