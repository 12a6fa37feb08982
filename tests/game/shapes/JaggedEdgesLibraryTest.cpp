/*
 * Checks how edge profiles are read from XML and then sampled by position. Most tests parse small
 * texts held in memory, through FromText, which returns a new library, or InitFromText, which
 * fills an existing one, and look profiles up by ID. The failure tests also pin the error text and
 * the file name it carries, because bad data is reported through exceptions. The last two tests go
 * through Init, which reads the asset itself, so their temporary asset root is set up before Init
 * is called.
 */
#include "game/shapes/JaggedEdgesLibrary.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/scene/Resources.h"
#include "game/common/DataError.h"
#include "support/TempAssetRoot.h"

namespace {

using game::DataError;
using game::JaggedEdgesLibrary;

// The profiles differ where two repetitions join: "teeth" ends at the height it started from,
// while "steps" starts at 0 and ends at 0.1, so it shows which end point supplies the height
// there.
const char* const kTeeth = R"(<JaggedEdgesLibrary>
  <JaggedEdges ID="teeth"><vert x="0" y="0"/><vert x="0.1" y="0.05"/><vert x="0.2" y="0"/></JaggedEdges>
  <Group><JaggedEdges ID="steps"><vert x="0" y="0"/><vert x="0.5" y="0.1"/></JaggedEdges></Group>
</JaggedEdgesLibrary>)";

// A profile of n points advances n - 1 positions per repetition, since neighbouring repetitions
// share a point. For "teeth", with 3 points and a period of 0.2, position 9 is four repetitions
// plus point 1: x = 4 * 0.2 + 0.1 = 0.9, y = 0.05. For "steps", position 4 is the end of the
// fourth repetition: x = 4 * 0.5 = 2.0, with the last point's height 0.1 and not the first point's
// 0.
TEST(JaggedEdgesLibraryTest, ValuesRepeatTheProfileShiftedByItsPeriod) {
    const JaggedEdgesLibrary lib = JaggedEdgesLibrary::FromText(kTeeth);
    struct Case {
        const char* id;
        int pos;
        float x, y;
    };
    const Case cases[] = {
        {"teeth", 0, 0.0f, 0.0f},
        {"teeth", 1, 0.1f, 0.05f},
        {"teeth", 2, 0.2f, 0.0f},
        {"teeth", 3, 0.3f, 0.05f},
        {"teeth", 4, 0.4f, 0.0f},
        {"teeth", 9, 0.9f, 0.05f},
        // A two-point profile repeats its single step; elements nested anywhere count.
        {"steps", 0, 0.0f, 0.0f},
        {"steps", 1, 0.5f, 0.1f},
        {"steps", 4, 2.0f, 0.1f},
    };
    for (const Case& c : cases) {
        const eng::Vector2 v = lib.GetJaggedEdgesValue(c.id, c.pos);
        EXPECT_NEAR(v.x, c.x, 1e-5) << c.id << " " << c.pos;
        EXPECT_NEAR(v.y, c.y, 1e-6) << c.id << " " << c.pos;
    }
}

// The two mistakes raise unrelated exception types: std::out_of_range is a logic_error, so a
// handler for runtime_error that covers unknown IDs does not catch a negative position.
TEST(JaggedEdgesLibraryTest, UnknownIdAndNegativePositionAreErrors) {
    const JaggedEdgesLibrary lib = JaggedEdgesLibrary::FromText(kTeeth);
    try {
        lib.GetJaggedEdgesValue("Teeth", 0);  // IDs are case-sensitive
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Cannot find jagged edges ID 'Teeth' in the jagged edges library.");
    }
    EXPECT_THROW(lib.GetJaggedEdgesValue("teeth", -1), std::out_of_range);
}

// The two profiles have different periods, 1 and 2, so silently keeping either one would make the
// sampled positions depend on the order in the file.
TEST(JaggedEdgesLibraryTest, DuplicateIdIsRefusedWithItsMessage) {
    const std::string text = R"(<r><JaggedEdges ID="a"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges>
        <JaggedEdges ID="a"><vert x="0" y="0"/><vert x="2" y="0"/></JaggedEdges></r>)";
    try {
        JaggedEdgesLibrary::FromText(text);
        FAIL() << "expected an error";
    } catch (const DataError& e) {
        // The message holds the ID but not the file, which is why the file name is checked through
        // its own accessor.
        EXPECT_STREQ(e.what(), "Two jagged edges with the same ID in the library: a");
        EXPECT_EQ(e.fileName(), "Xml/jagged_edges.xml");
    }
}

// Profiles that cannot be laid along an edge (repeating them would divide by zero or never
// reach the end of the edge) and malformed data: each error names the file, the profile
// and, for a bad number, the attribute.
TEST(JaggedEdgesLibraryTest, RefusesProfilesThatCannotBeRepeatedAndMalformedData) {
    // The mentions are fragments that must each occur somewhere in the message, which leaves the
    // wording around them free to change.
    struct Case {
        const char* what;
        const char* profile;
        std::vector<const char*> mentions;
    };
    // Messages count from 1: the second point is "vert 2", and a profile without an ID is named by
    // its place, "JaggedEdges #1". The value "0,2" has to be refused as a whole, as a parser that
    // stops at the comma would read 0.
    const Case cases[] = {
        {"no point", R"(<JaggedEdges ID="bad"/>)", {"'bad'", "at least 2"}},
        {"one point", R"(<JaggedEdges ID="bad"><vert x="0" y="0"/></JaggedEdges>)", {"'bad'", "at least 2"}},
        {"x stays put",
         R"(<JaggedEdges ID="bad"><vert x="0" y="0"/><vert x="0" y="1"/></JaggedEdges>)",
         {"'bad'", "never advances"}},
        {"x runs backwards",
         R"(<JaggedEdges ID="bad"><vert x="0" y="0"/><vert x="-0.5" y="0"/></JaggedEdges>)",
         {"'bad'", "never advances"}},
        // Each repetition is shifted by the last x, so a last x of 0 never moves on.
        {"period of zero",
         R"(<JaggedEdges ID="bad"><vert x="-0.5" y="0"/><vert x="0" y="0"/></JaggedEdges>)",
         {"'bad'", "never advances"}},
        {"x not a number",
         R"(<JaggedEdges ID="bad"><vert x="0" y="0"/><vert x="0,2" y="0"/></JaggedEdges>)",
         {"'bad'", "vert 2", "attribute x", "'0,2'"}},
        {"y missing",
         R"(<JaggedEdges ID="bad"><vert x="0" y="0"/><vert x="0.2"/></JaggedEdges>)",
         {"'bad'", "vert 2", "attribute y", "missing"}},
        {"x infinite",
         R"(<JaggedEdges ID="bad"><vert x="0" y="0"/><vert x="inf" y="0"/></JaggedEdges>)",
         {"'bad'", "attribute x", "finite"}},
        {"no ID",
         R"(<JaggedEdges><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges>)",
         {"JaggedEdges #1", "ID"}},
        {"not XML", R"(<JaggedEdges ID="bad"><vert x="0" y="0"></JaggedEdges>)", {"not well-formed"}},
    };
    for (const Case& c : cases) {
        // ADD_FAILURE records the problem and lets the loop go on to the remaining cases, whereas
        // FAIL would leave the test at once.
        try {
            JaggedEdgesLibrary::FromText(std::string("<r>") + c.profile + "</r>");
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.fileName(), "Xml/jagged_edges.xml") << c.what;
            EXPECT_NE(message.find("Xml/jagged_edges.xml"), std::string::npos) << c.what << ": " << message;
            for (const char* m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(JaggedEdgesLibraryTest, AFaultStopsLoadingAndKeepsWhatWasReadBefore) {
    // The library is created first and filled in place so that it outlives the exception and can
    // be inspected; FromText would return nothing here. Profiles are taken in document order:
    // "bad" has a single point and throws, so "later" is not reached.
    JaggedEdgesLibrary lib;
    EXPECT_THROW(
        lib.InitFromText(R"(<r><JaggedEdges ID="good"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges>
        <JaggedEdges ID="bad"><vert x="0" y="0"/></JaggedEdges>
        <JaggedEdges ID="later"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges></r>)"),
        DataError);
    EXPECT_TRUE(lib.Contains("good"));
    EXPECT_FALSE(lib.Contains("bad"));
    EXPECT_FALSE(lib.Contains("later"));
    // The surviving profile is usable, not just registered: its period is 1, so position 3 lies at
    // x = 3.
    EXPECT_EQ(lib.GetJaggedEdgesValue("good", 3).x, 3.0f);
}

TEST(JaggedEdgesLibraryTest, MissingAssetIsAFileNotFoundErrorNamingTheFile) {
    // Nothing is written to this root, so the lookup in Init has no file to find.
    testsupport::TempAssetRoot empty;
    JaggedEdgesLibrary lib;
    try {
        lib.Init();
        FAIL() << "expected an error";
    } catch (const eng::AssetNotFoundError& e) {
        EXPECT_STREQ(e.what(), "Cannot find asset file");
        EXPECT_EQ(e.fileName(), "Xml/jagged_edges.xml");
    }
}

TEST(JaggedEdgesLibraryTest, InitReadsTheAssetFromTheAssetFolder) {
    testsupport::TempAssetRoot root;
    root.Write("Xml/jagged_edges.xml",
               R"(<r><JaggedEdges ID="x"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges></r>)");
    JaggedEdgesLibrary lib;
    lib.Init();
    EXPECT_TRUE(lib.Contains("x"));
}

}  // namespace
