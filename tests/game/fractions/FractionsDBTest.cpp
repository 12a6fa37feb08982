/*
 * Checks how template XML becomes lists of acceptable fractions and how those lists are requested.
 * Most tests build a document with Xml, load it through FromXml and compare the list as joined
 * text, so order and writing are checked along with value. The resource tests go through
 * LoadFromResources and Instance instead, with the asset root pointed at a temporary directory.
 * That root is shared by the whole process, so the fixture has to restore it after its tests.
 */
#include "game/fractions/FractionsDB.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FractionTestHelpers.h"
#include "engine/scene/Resources.h"
#include "game/fractions/FractionException.h"

namespace game {
namespace {

using testing::MessageOf;
using testing::Text;

// `templates` as FractionObjectTemplate elements: {id, "1/4 1/2 3/4"}.
std::string Xml(const std::vector<std::pair<std::string, std::string>>& templates,
                const std::string& defaultId = "first") {
    // The text is pasted in without checks, which lets the malformed cases reuse this helper. The
    // default ID need not match a listed template.
    std::string xml = "<Root><DefaultTemplate ID=\"" + defaultId + "\"/>";
    for (const auto& [id, values] : templates) {
        xml += "<FractionObjectTemplate ID=\"" + id + "\"><PrettyFractions>";
        std::size_t start = 0;
        while (start < values.size()) {
            std::size_t end = values.find(' ', start);
            // The last value has no blank after it. Taking the end of the text instead makes the
            // next start lie past the end, which stops the loop.
            if (end == std::string::npos) end = values.size();
            const std::string value = values.substr(start, end - start);
            if (!value.empty()) {
                // "1/" yields an empty den and "/4" an empty num, which the error cases rely on. A
                // value needs its slash: without one, slash + 1 wraps round to 0 and the whole
                // text lands in both attributes.
                const std::size_t slash = value.find('/');
                xml += "<Fraction num=\"" + value.substr(0, slash) + "\" den=\"" + value.substr(slash + 1) +
                       "\"/>";
            }
            start = end + 1;
        }
        xml += "</PrettyFractions></FractionObjectTemplate>";
    }
    return xml + "</Root>";
}

// Fractions are printed as stored, so equal values such as 2/6 and 1/3 remain distinguishable.
std::string Joined(const FractionDataList& values) {
    std::string s;
    for (const auto& v : values)
        s += (s.empty() ? "" : " ") + Text(*v);
    return s;
}

std::string Values(const FractionsDB& db, const std::string& id, bool allowSmall = false) {
    return Joined(*db.getAllowedFractionDataByID(id, allowSmall));
}

TEST(FractionsDBTest, TemplatesGainZeroAndOneAndAreSortedByPlainValue) {
    struct Case {
        std::string file;
        std::string loaded;
    };
    // Zero and one are added only when no equal value is present: "2/2 0/5" keeps its own writing
    // and gains nothing. They are sorted in with the rest, so 1/1 lands before 3/2, and 0/1 after
    // -1/4.
    for (const Case& c : std::vector<Case>{
             {"1/4 1/2 3/4", "0/1 1/4 1/2 3/4 1/1"},
             {"2/2 0/5", "0/5 2/2"},
             {"3/4 1/4 1/2", "0/1 1/4 1/2 3/4 1/1"},
             {"", "0/1 1/1"},
             // Equal values stay side by side in the file's order.
             {"2/6 1/3", "0/1 2/6 1/3 1/1"},
             {"1/3 2/6", "0/1 1/3 2/6 1/1"},
             // Values within 0.001 of each other are still ordered by value.
             {"1/3 333/1000 3331/10000", "0/1 333/1000 3331/10000 1/3 1/1"},
             {"3/2 1/2", "0/1 1/2 1/1 3/2"},
             {"-1/4 1/4", "-1/4 0/1 1/4 1/1"},
         }) {
        const FractionsDB db = FractionsDB::FromXml(Xml({{"first", c.file}}));
        EXPECT_EQ(Values(db, "first"), c.loaded) << c.file;
    }
}

TEST(FractionsDBTest, ReadsTemplatesAnywhereAndLaterOnesWinAndAttributesMayBeSignedOrPadded) {
    // The data contains repeats at three levels. The first DefaultTemplate counts, the last
    // template with a given ID replaces the earlier one as a whole, and within it only the first
    // PrettyFractions is read. Hence neither 1/3 nor 1/5 shows up in the result.
    const FractionsDB db = FractionsDB::FromXml(R"(
        <Anything>
          <DefaultTemplate ID="halves"/>
          <DefaultTemplate ID="ignored"/>
          <Group><FractionObjectTemplate ID="halves">
            <PrettyFractions><Fraction num="1" den="3"/></PrettyFractions>
          </FractionObjectTemplate></Group>
          <FractionObjectTemplate ID="halves">
            <PrettyFractions><Fraction num=" +1 " den="2"/></PrettyFractions>
            <PrettyFractions><Fraction num="1" den="5"/></PrettyFractions>
          </FractionObjectTemplate>
        </Anything>)");
    EXPECT_EQ(db.DefaultID(), "halves");
    EXPECT_EQ(db.AllDefinitions().size(), 1u);
    EXPECT_EQ(Values(db, "halves"), "0/1 1/2 1/1");
    EXPECT_EQ(Values(db, ""), "0/1 1/2 1/1");
}

TEST(FractionsDBTest, EachRequestGetsItsOwnListOfSharedValues) {
    const FractionsDB db = FractionsDB::FromXml(Xml({{"first", "1/4"}}));
    const auto a = db.getAllowedFractionDataByID("first", false);
    const auto b = db.getAllowedFractionDataByID("first", false);
    // These two are assertions that stop the test, because the loop below indexes both lists by
    // the size of the first.
    ASSERT_NE(a.get(), b.get());
    ASSERT_EQ(a->size(), b->size());
    for (std::size_t i = 0; i < a->size(); ++i)
        EXPECT_EQ((*a)[i].get(), (*b)[i].get());
    // An unknown ID throws here, whereas FractionHolderDef maps an unknown name to sixteenths.
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { db.getAllowedFractionDataByID("nope", false); }),
              "Unable to find the fraction template ID: nope");
}

TEST(FractionsDBTest, MalformedTemplatesFailTheLoadNamingFileTemplateAndAttribute) {
    struct Case {
        std::string xml;
        std::string message;
    };
    // The message goes from the outside in: source name, template ID, then the position of the
    // Fraction, counted from 1.
    const std::string prefix = "Xml/fractions.xml: FractionObjectTemplate ID=\"bad\": ";
    // The first case puts its template after the closing Root tag, and it is still read. In "1/2
    // /4" the first fraction is valid, so the fault is reported for number 2. 99999999999 does not
    // fit in 32 bits and is refused as text, not cut down to some other number.
    for (const Case& c : std::vector<Case>{
             {Xml({{"first", "1/2"}}) + "<FractionObjectTemplate ID=\"bad\"/>",
              prefix + "no PrettyFractions element"},
             {Xml({{"bad", "1/2 /4"}}), prefix + "Fraction 2: attribute \"num\" is not a whole number: \"\""},
             {Xml({{"bad", "1/x"}}), prefix + "Fraction 1: attribute \"den\" is not a whole number: \"x\""},
             {Xml({{"bad", "1.5/4"}}),
              prefix + "Fraction 1: attribute \"num\" is not a whole number: \"1.5\""},
             {Xml({{"bad", "1/99999999999"}}),
              prefix + "Fraction 1: attribute \"den\" is not a whole number: \"99999999999\""},
             {Xml({{"bad", "1/0"}}),
              prefix + "Fraction 1: attribute \"den\" is 0; a denominator cannot be 0"},
             {"<Root><FractionObjectTemplate ID=\"bad\"><PrettyFractions><Fraction den=\"4\"/>"
              "</PrettyFractions></FractionObjectTemplate></Root>",
              prefix + "Fraction 1: attribute \"num\" is missing"},
             {"<Root><FractionObjectTemplate ID=\"bad\"><PrettyFractions><Fraction num=\"4\"/>"
              "</PrettyFractions></FractionObjectTemplate></Root>",
              prefix + "Fraction 1: attribute \"den\" is missing"},
             {"<Root><FractionObjectTemplate", "Xml/fractions.xml: not a valid XML document: "},
         }) {
        const std::string message = MessageOf<std::runtime_error>([&] { FractionsDB::FromXml(c.xml); });
        // Only the beginning is compared, because for invalid XML further detail follows the fixed
        // part.
        EXPECT_EQ(message.substr(0, c.message.size()), c.message) << c.xml;
    }
    // The second argument of FromXml replaces the default source name in messages. 14 is the
    // length of "mods/mine.xml:".
    EXPECT_EQ(MessageOf<std::runtime_error>([] {
                  FractionsDB::FromXml(Xml({{"bad", "1/0"}}), "mods/mine.xml");
              }).substr(0, 14),
              "mods/mine.xml:");
}

TEST(FractionsDBTest, SmallValuesJoinOnlyFromTheFamilyOfTheSmallestValue) {
    const FractionsDB db = FractionsDB::FromXml(Xml({
        {"reduced_4_denom", "1/4 1/2 3/4"},
        {"3_denom", "1/3 2/3"},
        {"16_denom", "1/16 15/16"},
        {"low_fraction_values", "1/5 1/6 1/8 1/12 1/16 1/24 1/32 3/32 1/2048"},
    }));
    struct Case {
        std::string id;
        std::string withSmall;
    };
    // A small value joins if it lies below the template's smallest piece and belongs with it. For
    // 1/4, the values 1/32, 1/16, 3/32 and 1/8 join, while 1/5, 1/6, 1/12 and 1/24 stay out. For
    // 1/3 it is the other way round: 1/24, 1/12 and 1/6 join. 1/16 is not doubled in 16_denom, and
    // low_fraction_values gains nothing from itself.
    for (const Case& c : std::vector<Case>{
             {"reduced_4_denom", "0/1 1/32 1/16 3/32 1/8 1/4 1/2 3/4 1/1"},
             {"3_denom", "0/1 1/24 1/12 1/6 1/3 2/3 1/1"},
             {"16_denom", "0/1 1/32 1/16 15/16 1/1"},
             {"low_fraction_values", "0/1 1/2048 1/32 1/24 1/16 1/12 3/32 1/8 1/6 1/5 1/1"},
         }) {
        EXPECT_EQ(Values(db, c.id, true), c.withSmall) << c.id;
    }
    EXPECT_EQ(Values(db, "reduced_4_denom", false), "0/1 1/4 1/2 3/4 1/1");

    const FractionsDB withoutLow = FractionsDB::FromXml(Xml({{"first", "1/2"}}));
    // The small-values template is looked up on request, not at load time, so a database without
    // it loads and fails only when small values are asked for.
    EXPECT_EQ(MessageOf<std::runtime_error>([&] { withoutLow.getAllowedFractionDataByID("first", true); }),
              "Unable to find the fraction template ID: low_fraction_values");
}

TEST(FractionsDBTest, SmallValuesLetAQuarterBeCutInHalf) {
    const FractionsDB db = FractionsDB::FromXml(Xml({{"q", "1/4 1/2 3/4"}, {"low_fraction_values", "1/8"}}));
    const Fraction quarter =
        Fraction::CreatePrettyFraction(0.25, db.getAllowedFractionDataByID("q", true), true);
    // Half of 1/4 is 0.125, which is now in the list, so one piece snaps to 1/8 and 1/8 remains.
    const auto pieces = quarter.Split(0.5);
    EXPECT_EQ(Text(pieces[0]) + " " + Text(pieces[1]), "1/8 1/8");

    const Fraction strict =
        Fraction::CreatePrettyFraction(0.25, db.getAllowedFractionDataByID("q", false), true);
    // Without the small values 0.125 is the midpoint between 0 and 1/4. It rounds up to 1/4,
    // nothing remains for the other piece, and the cut is refused.
    EXPECT_THROW(strict.Split(0.5), FractionException);
}

// Redirects asset loading to a private directory for the length of one test. The Xml folder exists
// from the start but fractions.xml does not, so a test that has not called Write sees a missing
// asset.
class FractionsResourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The old root must be saved before it is replaced, since TearDown and the Instance test
        // both go back to it.
        shippedRoot = eng::Resources::AssetRoot();
        // The process ID keeps test processes that run side by side out of each other's
        // directories.
        root = std::filesystem::temp_directory_path() / ("icefall_fractions_" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "Xml");
        eng::Resources::SetAssetRoot(root);
    }
    void TearDown() override {
        eng::Resources::SetAssetRoot(shippedRoot);
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. A second call replaces the earlier contents.
    void Write(const std::string& text) { std::ofstream(root / "Xml" / "fractions.xml") << text; }

    std::filesystem::path shippedRoot;
    std::filesystem::path root;
};

TEST_F(FractionsResourceTest, MissingOrBrokenAssetIsAnErrorNamingTheFile) {
    // Caught by hand because MessageOf returns only the message, and the file name is held
    // separately in the exception.
    try {
        FractionsDB::LoadFromResources();
        FAIL() << "expected the missing asset to be reported";
    } catch (const eng::AssetNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Cannot find asset file");
        EXPECT_EQ(e.fileName(), "Xml/fractions.xml");
    }

    Write(Xml({{"first", "1/"}}));
    EXPECT_EQ(MessageOf<std::runtime_error>([] { FractionsDB::LoadFromResources(); }).substr(0, 18),
              "Xml/fractions.xml:");

    Write(Xml({{"first", "1/3"}}));
    // LoadFromResources reads the file again on a new call, so the corrected text takes effect
    // after the failure above.
    EXPECT_EQ(Values(FractionsDB::LoadFromResources(), "first"), "0/1 1/3 1/1");
}

// The single instance is process state, so this runs in a fresh child process where it has
// not been loaded yet. A failed load must not leave an empty database behind.
TEST_F(FractionsResourceTest, InstanceRetriesAfterAFailedLoadAndThenStaysLoaded) {
    // The threadsafe style runs the test binary afresh for the child, so an Instance loaded by an
    // earlier test in this process does not carry over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            try {
                FractionsDB::Instance();
                // Reached only if the load did not throw. The child's distinct exit codes tell
                // which step went wrong, and 0 is reached only after the last check.
                std::exit(1);
            } catch (const eng::AssetNotFoundError&) {
            }
            Write(Xml({{"first", "1/0"}}));
            try {
                // The file now exists but holds a zero denominator, so this second attempt must
                // read it and fail for a new reason, instead of returning a database left over
                // from the first.
                FractionsDB::Instance();
                std::exit(2);
            } catch (const std::runtime_error& e) {
                if (std::string(e.what()).find("Xml/fractions.xml") == std::string::npos) std::exit(3);
            }
            eng::Resources::SetAssetRoot(shippedRoot);
            FractionsDB& db = FractionsDB::Instance();
            if (Values(db, "4_denom") != "0/1 1/4 2/4 3/4 1/1") std::exit(4);
            if (&FractionsDB::Instance() != &db) std::exit(5);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace game
