/*
 * Feeds small broken catalogues to the shape, jagged-edge and fraction readers and checks where
 * each DataError places the fault. A table pairs each bad input with the file, record, field and
 * value expected, and one loop runs every row and compares the caught error with it. Two of the
 * rows look up an unknown ID instead of reading a bad document.
 */
#include "game/common/DataError.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/fractions/FractionsDB.h"
#include "game/shapes/JaggedEdgesLibrary.h"
#include "game/shapes/ShapeLibrary.h"

namespace game {
namespace {

// Every bad catalogue says where the fault is: the file, the record in it and the field of
// that record, besides its message.
TEST(DataErrorTest, BadCataloguesNameTheFileTheRecordAndTheField) {
    // An empty record means the fault belongs to no record, as when the text is not XML. An empty
    // value means that the error quotes none, for instance because the attribute is missing.
    struct Case {
        const char* what;
        std::function<void()> read;
        std::string file, record, field, value;
    };
    // Each helper returns a function that parses later, inside the loop's try block, so building
    // the table throws nothing. Only the pointer is captured, so the text must outlive the table,
    // as string literals do.
    const auto shapes = [](const char* xml) { return [xml] { ShapeLibrary::FromText(xml); }; };
    const auto edges = [](const char* xml) { return [xml] { JaggedEdgesLibrary::FromText(xml); }; };
    const auto fractions = [](const char* xml) { return [xml] { FractionsDB::FromXml(xml); }; };
    // Verts, fractions and records without an ID are counted from 1, so the second shape, lacking
    // an ID, is "VertShape #2". Offsets count from 0: "<r>" breaks off at its last character,
    // offset 2, and "<r><q>" at offset 5.
    const std::vector<Case> cases = {
        {"shape coordinate not a number",
         shapes(R"(<r><VertShape ID="Hex"><vert x="0" y="0"/><vert x="0.5.1" y="1"/></VertShape></r>)"),
         "Xml/shapes.xml", "VertShape 'Hex'", "vert 2 attribute x", "0.5.1"},
        {"shape coordinate missing", shapes(R"(<VertShape ID="Hex"><vert x="0"/></VertShape>)"),
         "Xml/shapes.xml", "VertShape 'Hex'", "vert 1 attribute y", ""},
        {"shape without an ID", shapes(R"(<r><VertShape ID="A"/><VertShape/></r>)"), "Xml/shapes.xml",
         "VertShape #2", "attribute ID", ""},
        {"shape ID twice", shapes(R"(<r><VertShape ID="A"/><VertShape ID="A"/></r>)"), "Xml/shapes.xml",
         "VertShape 'A'", "attribute ID", ""},
        {"shapes not XML", shapes("<r>"), "Xml/shapes.xml", "", "offset 2", ""},
        {"profile too short", edges(R"(<JaggedEdges ID="one"><vert x="0" y="0"/></JaggedEdges>)"),
         "Xml/jagged_edges.xml", "JaggedEdges 'one'", "vert", ""},
        {"profile coordinate infinite",
         edges(R"(<JaggedEdges ID="inf"><vert x="0" y="0"/><vert x="inf" y="0"/></JaggedEdges>)"),
         "Xml/jagged_edges.xml", "JaggedEdges 'inf'", "vert 2 attribute x", "inf"},
        {"profile ID twice",
         edges(R"(<r><JaggedEdges ID="p"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges>
                 <JaggedEdges ID="p"/></r>)"),
         "Xml/jagged_edges.xml", "JaggedEdges 'p'", "attribute ID", ""},
        {"unknown profile", [] { JaggedEdgesLibrary().GetJaggedEdgesValue("rough", 0); },
         "Xml/jagged_edges.xml", "JaggedEdges 'rough'", "ID", ""},
        {"fraction numerator not whole",
         fractions(R"(<FractionObjectTemplate ID="q"><PrettyFractions><Fraction num="1.5" den="4"/>
                      </PrettyFractions></FractionObjectTemplate>)"),
         "Xml/fractions.xml", "FractionObjectTemplate ID=\"q\"", "Fraction 1: attribute \"num\"", "1.5"},
        {"fraction denominator 0",
         fractions(R"(<FractionObjectTemplate ID="q"><PrettyFractions><Fraction num="1" den="4"/>
                      <Fraction num="1" den="0"/></PrettyFractions></FractionObjectTemplate>)"),
         "Xml/fractions.xml", "FractionObjectTemplate ID=\"q\"", "Fraction 2: attribute \"den\"", "0"},
        {"template without values", fractions(R"(<FractionObjectTemplate ID="q"/>)"), "Xml/fractions.xml",
         "FractionObjectTemplate ID=\"q\"", "PrettyFractions", ""},
        {"fractions not XML", fractions("<r><q>"), "Xml/fractions.xml", "", "offset 5", ""},
        {"unknown template", [] { FractionsDB::FromXml("<r/>").getAllowedFractionDataByID("halves", false); },
         "Xml/fractions.xml", "FractionObjectTemplate ID=\"halves\"", "ID", ""},
    };
    for (const Case& c : cases) {
        // Names the row in any failure, as all rows share the same checks.
        SCOPED_TRACE(c.what);
        try {
            c.read();
            // Reached only when the read did not throw. It marks the row as failed and lets the
            // remaining rows run.
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.fileName(), c.file);
            EXPECT_EQ(e.record(), c.record);
            EXPECT_EQ(e.field(), c.field);
            EXPECT_EQ(e.value(), c.value);
            EXPECT_NE(std::string(e.what()), "");
        }
    }
}

}  // namespace
}  // namespace game
