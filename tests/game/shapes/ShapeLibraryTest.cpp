/*
 * Loads shape definitions from XML text and checks both what comes out and how bad input is
 * reported. Text goes through a static factory or through an instance's own loading method; the
 * second leaves an object to inspect after a failure. Shapes are stored by ID with y flipped and
 * vertices in clockwise order. A lookup that finds nothing gives null, while faulty data throws an
 * error that carries the file name.
 */
#include "game/shapes/ShapeLibrary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Resources.h"
#include "game/common/DataError.h"
#include "support/TempAssetRoot.h"

namespace {

using eng::Vector2;
using game::DataError;
using game::ShapeDef;
using game::ShapeLibrary;

// The wedge's tip at (3, -2) becomes (3, 2) after the flip, and clockwise order then runs (2, 0),
// (3, 2), (4, 0). The comparison is exact, so it also fixes which corner comes first.
TEST(ShapeLibraryTest, ShapesAreFlippedToYUpAndSortedClockwiseWhereverTheyStand) {
    const ShapeLibrary lib = ShapeLibrary::FromText(R"(<Shapes>
      <VertShape ID="Square"><vert x="-1" y="-1"/><vert x="1" y="-1"/><vert x="1" y="1"/><vert x="-1" y="1"/></VertShape>
      <Pack><Deeper>
        <!-- listed counter-clockwise on screen, off-centre, with the y axis pointing down -->
        <VertShape ID="Wedge"><vert x="3" y="-2"/><vert x="2" y="0"/><vert x="4" y="0"/></VertShape>
      </Deeper></Pack>
    </Shapes>)");
    // The wedge sits two elements deep, so a count of 2 shows that shapes are found at any of
    // these depths.
    EXPECT_EQ(lib.Count(), 2u);
    struct Case {
        const char* id;
        std::vector<Vector2> expected;
    };
    const Case cases[] = {
        {"Square", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}},
        {"Wedge", {{2, 0}, {3, 2}, {4, 0}}},
    };
    for (const Case& c : cases) {
        const ShapeDef* shape = lib.getShapeById(c.id);
        ASSERT_NE(shape, nullptr) << c.id;
        EXPECT_EQ(shape->vertices, c.expected) << c.id;
    }
}

TEST(ShapeLibraryTest, UnknownIdsGiveNoShape) {
    // The shape element may itself be the root.
    const ShapeLibrary lib =
        ShapeLibrary::FromText(R"(<VertShape ID="Square"><vert x="0" y="0"/></VertShape>)");
    EXPECT_NE(lib.getShapeById("Square"), nullptr);
    // IDs match exactly: case counts and a trailing space is not trimmed.
    for (const char* id : {"square", "Square ", "", "Circle"})
        EXPECT_EQ(lib.getShapeById(id), nullptr) << id;
}

TEST(ShapeLibraryTest, BadDataIsRefusedNamingTheFileTheShapeAndTheAttribute) {
    struct Case {
        const char* what;
        const char* xml;
        // Fragments that must all occur in the message; the wording around them is free. Verts and
        // shapes are numbered from 1, so the bad second vert is "vert 2".
        std::vector<const char*> mentions;
    };
    const Case cases[] = {
        {"duplicate ID",
         R"(<r><VertShape ID="Square"><vert x="0" y="0"/></VertShape><VertShape ID="Square"/></r>)",
         {"An item with the same key has already been added. Key: Square"}},
        {"x not a number",
         R"(<VertShape ID="Hex"><vert x="0" y="0"/><vert x="0.5.1" y="1"/></VertShape>)",
         {"Xml/shapes.xml", "'Hex'", "vert 2", "attribute x", "'0.5.1'"}},
        {"decimal comma",
         R"(<VertShape ID="Hex"><vert x="0" y="1,5"/></VertShape>)",
         {"Xml/shapes.xml", "'Hex'", "vert 1", "attribute y", "'1,5'"}},
        {"y missing",
         R"(<VertShape ID="Hex"><vert x="0"/></VertShape>)",
         {"Xml/shapes.xml", "'Hex'", "attribute y", "missing"}},
        {"not a finite number",
         R"(<VertShape ID="Hex"><vert x="nan" y="0"/></VertShape>)",
         {"Xml/shapes.xml", "'Hex'", "attribute x", "finite"}},
        {"no ID",
         R"(<r><VertShape ID="A"/><VertShape><vert x="0" y="0"/></VertShape></r>)",
         {"Xml/shapes.xml", "VertShape #2", "ID"}},
        {"not XML", R"(<r><VertShape ID="A"></r>)", {"Xml/shapes.xml", "not well-formed"}},
    };
    for (const Case& c : cases) {
        try {
            ShapeLibrary::FromText(c.xml);
            // Non-fatal, so the remaining cases still run when one input is wrongly accepted.
            ADD_FAILURE() << c.what << ": accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            // Checked for each case, including the duplicate ID, whose expected fragment does not
            // mention the file.
            EXPECT_EQ(e.fileName(), "Xml/shapes.xml") << c.what;
            for (const char* m : c.mentions)
                EXPECT_NE(message.find(m), std::string::npos) << c.what << ": " << message;
        }
    }
}

TEST(ShapeLibraryTest, AFaultStopsLoadingAndKeepsTheShapesReadBefore) {
    // Loaded through an instance because a throwing factory would return nothing to look at
    // afterwards.
    ShapeLibrary lib;
    EXPECT_THROW(lib.InitFromText(R"(<r><VertShape ID="A"><vert x="0" y="0"/></VertShape>
        <VertShape ID="A"><vert x="1" y="1"/></VertShape>
        <VertShape ID="B"><vert x="0" y="0"/></VertShape></r>)"),
                 DataError);
    ASSERT_NE(lib.getShapeById("A"), nullptr);
    // The second A, with its vertex at (1, 1), is what throws, and it must not overwrite the
    // first. B comes after the fault and is never reached.
    EXPECT_EQ(lib.getShapeById("A")->vertices, std::vector<Vector2>({{0, 0}}));  // the first one stays
    EXPECT_EQ(lib.getShapeById("B"), nullptr);
}

TEST(ShapeLibraryTest, MissingAssetIsAFileNotFoundErrorNamingTheFile) {
    // Has to exist before Init and outlive it, so that the lookup finds no shape file.
    testsupport::TempAssetRoot empty;
    ShapeLibrary lib;
    try {
        lib.Init();
        FAIL() << "expected an error";
    } catch (const eng::AssetNotFoundError& e) {
        // The message itself is generic; the name of the file is available through fileName()
        // alone.
        EXPECT_STREQ(e.what(), "Cannot find asset file");
        EXPECT_EQ(e.fileName(), "Xml/shapes.xml");
    }
}

}  // namespace
