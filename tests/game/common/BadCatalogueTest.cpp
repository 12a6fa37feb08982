// Broken catalogue files of every kind the game reads (shapes, jagged-edge profiles, fraction
// templates): each is refused with a DataError whose message and fields name the file, the
// record and the field, quoting at most an excerpt of the bad value; huge and deeply nested
// documents are refused before they cost time.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"
#include "game/fractions/FractionsDB.h"
#include "game/shapes/JaggedEdgesLibrary.h"
#include "game/shapes/ShapeLibrary.h"

namespace game {
namespace {

using Reader = std::function<void(const std::string&)>;

struct Catalogue {
    const char* file;
    Reader read;
    // A well-formed record of the catalogue, to be nested or padded.
    const char* record;
};

const std::vector<Catalogue>& Catalogues() {
    static const std::vector<Catalogue> all = {
        {"Xml/shapes.xml", [](const std::string& xml) { ShapeLibrary::FromText(xml); },
         R"(<VertShape ID="Square"><vert x="-1" y="-1"/><vert x="1" y="-1"/><vert x="1" y="1"/></VertShape>)"},
        {"Xml/jagged_edges.xml", [](const std::string& xml) { JaggedEdgesLibrary::FromText(xml); },
         R"(<JaggedEdges ID="small"><vert x="0" y="0"/><vert x="0.8" y="0"/></JaggedEdges>)"},
        {"Xml/fractions.xml", [](const std::string& xml) { FractionsDB::FromXml(xml); },
         R"(<FractionObjectTemplate ID="q"><PrettyFractions><Fraction num="1" den="4"/></PrettyFractions>
            </FractionObjectTemplate>)"},
    };
    return all;
}

std::string Nested(int depth, const std::string& inner) {
    std::string open, close;
    for (int i = 0; i < depth; ++i) {
        open += "<g>";
        close += "</g>";
    }
    return open + inner + close;
}

DataError Refusal(const Reader& read, const std::string& xml) {
    try {
        read(xml);
    } catch (const DataError& e) {
        return e;
    }
    ADD_FAILURE() << "accepted";
    return DataError("", "", "", "");
}

// The document bounds hold for every catalogue alike.
TEST(BadCatalogueTest, HugeAndDeeplyNestedDocumentsAreRefusedNamingTheFile) {
    struct Case {
        const char* what;
        std::function<std::string(const Catalogue&)> xml;
        std::string field;
        const char* mentions;
    };
    const std::vector<Case> cases = {
        // The root element and 63 around the record: 65 levels with the record's own verts.
        {"65 levels", [](const Catalogue& c) { return Nested(63, c.record); }, "nesting", "deeper than 64"},
        // Would take gigabytes to print and a deep recursion in any tree walk.
        {"100,000 levels", [](const Catalogue&) { return Nested(100000, ""); }, "nesting", "deeper than 64"},
        {"over 16 MB",
         [](const Catalogue& c) {
             return "<r>" + std::string(c.record) + "<!--" + std::string(LibraryXml::MAX_FILE_BYTES, ' ') +
                    "--></r>";
         },
         "file size", "at most 16777216"},
    };
    for (const Catalogue& catalogue : Catalogues()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(catalogue.file) + ": " + c.what);
            const DataError e = Refusal(catalogue.read, c.xml(catalogue));
            EXPECT_EQ(e.fileName(), catalogue.file);
            EXPECT_EQ(e.field(), c.field);
            const std::string message = e.what();
            EXPECT_EQ(message.rfind(std::string(catalogue.file) + ": ", 0), 0u) << message;
            EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
            EXPECT_LE(message.size(), 400u);
        }
        // Up to the bound the record is read as usual.
        EXPECT_NO_THROW(catalogue.read(Nested(61, catalogue.record))) << catalogue.file;
    }
}

// Per catalogue: numbers that do not fit, out of range, or absurdly long. Each error names the
// file, the record and the field, and quotes no more than an excerpt of the value.
TEST(BadCatalogueTest, BadNumbersNameTheFileTheRecordAndTheField) {
    const std::string longNumber = "1" + std::string(100000, '0');
    struct Case {
        const char* what;
        std::size_t catalogue;
        std::string xml;
        std::string record, field, mentions;
    };
    const std::vector<Case> cases = {
        // Reached the renderer before and crashed it.
        {"profile offset 2^31", 1,
         R"(<JaggedEdges ID="spiky"><vert x="0" y="0"/><vert x="0.4" y="2147483647"/></JaggedEdges>)",
         "JaggedEdges 'spiky'", "vert 2 attribute y", "out of range"},
        {"shape corner beyond a million", 0,
         R"(<VertShape ID="Far"><vert x="0" y="0"/><vert x="-1e7" y="0"/><vert x="0" y="1"/></VertShape>)",
         "VertShape 'Far'", "vert 2 attribute x", "out of range"},
        {"shape corner beyond a float", 0, R"(<VertShape ID="Far"><vert x="0" y="1e39"/></VertShape>)",
         "VertShape 'Far'", "vert 1 attribute y", "not a number"},
        {"a hundred thousand digits", 0,
         "<VertShape ID=\"Long\"><vert x=\"" + longNumber + "\" y=\"0\"/></VertShape>", "VertShape 'Long'",
         "vert 1 attribute x", "not a number"},
        {"numerator above 32 bits", 2,
         R"(<FractionObjectTemplate ID="q"><PrettyFractions><Fraction num="2147483648" den="4"/>
            </PrettyFractions></FractionObjectTemplate>)",
         "FractionObjectTemplate ID=\"q\"", "Fraction 1: attribute \"num\"", "not a whole number"},
        {"denominator below 32 bits", 2,
         R"(<FractionObjectTemplate ID="q"><PrettyFractions><Fraction num="1" den="-2147483649"/>
            </PrettyFractions></FractionObjectTemplate>)",
         "FractionObjectTemplate ID=\"q\"", "Fraction 1: attribute \"den\"", "not a whole number"},
        {"numerator a hundred thousand digits", 2,
         "<FractionObjectTemplate ID=\"q\"><PrettyFractions><Fraction num=\"" + longNumber +
             "\" den=\"4\"/></PrettyFractions></FractionObjectTemplate>",
         "FractionObjectTemplate ID=\"q\"", "Fraction 1: attribute \"num\"", "not a whole number"},
        {"ID a hundred thousand characters, twice", 1,
         "<JaggedEdges ID=\"" + std::string(100000, 'a') +
             "\"><vert x=\"0\" y=\"0\"/><vert x=\"1\" y=\"0\"/>" + "</JaggedEdges><JaggedEdges ID=\"" +
             std::string(100000, 'a') + "\"/>",
         "JaggedEdges '" + std::string(200, 'a') + "... (100000 bytes)'", "attribute ID",
         "Two jagged edges with the same ID in the library: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue& catalogue = Catalogues()[c.catalogue];
        const DataError e = Refusal(catalogue.read, "<r>" + c.xml + "</r>");
        EXPECT_EQ(e.fileName(), catalogue.file);
        EXPECT_EQ(e.record(), c.record);
        EXPECT_EQ(e.field(), c.field);
        const std::string message = e.what();
        EXPECT_NE(message.find(c.mentions), std::string::npos) << message;
        EXPECT_LE(message.size(), 600u) << message.substr(0, 600);
        EXPECT_LE(e.value().size(), DataError::MAX_QUOTED_CHARS + 20);
    }
}

// Lookups that find nothing name the catalogue they searched, as well as the record.
TEST(BadCatalogueTest, UnknownIdsNameTheCatalogueSearched) {
    const FractionsDB fractions = FractionsDB::FromXml("<r/>");
    const JaggedEdgesLibrary edges;
    const std::string longId(5000, 'z');
    struct Case {
        const char* what;
        std::function<void()> lookup;
        std::string file, record;
    };
    const std::vector<Case> cases = {
        {"template", [&] { fractions.getAllowedFractionDataByID(longId, false); }, "Xml/fractions.xml",
         "FractionObjectTemplate ID=\"" + DataError::Excerpt(longId) + "\""},
        {"profile", [&] { edges.GetJaggedEdgesValue(longId, 0); }, "Xml/jagged_edges.xml",
         "JaggedEdges '" + DataError::Excerpt(longId) + "'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            c.lookup();
            ADD_FAILURE() << "found";
        } catch (const DataError& e) {
            EXPECT_EQ(e.fileName(), c.file);
            EXPECT_EQ(e.record(), c.record);
            EXPECT_EQ(e.field(), "ID");
            EXPECT_LT(std::string(e.what()).size(), 400u);
        }
    }
}

}  // namespace
}  // namespace game
