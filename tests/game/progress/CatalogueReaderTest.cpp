/*
 * Checks how catalogue text becomes package records, without a runtime or any file: a string goes
 * in, and either shared records or a DataError comes out. Good input is compared through Describe,
 * which flattens the records into one line, so a row also proves that nothing extra was read. Bad
 * input must raise an error that names the file, the path of the element and the attribute at
 * fault. Both tests walk a table and go on to the next row after a failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"
#include "game/progress/PackagesXMLReader.h"

namespace game {
namespace {

// The records in one line: "Package:title{Concept#idx[level@world+reward^hat,...] ...};..."
// so that a row of the table below states the whole result.
std::string Describe(const std::vector<std::shared_ptr<const PackageObject>>& packages) {
    std::string out;
    for (const auto& package : packages) {
        // Works as a "not the first" test because each package adds at least ":{}", even with an
        // empty ID and title, so `out` is empty only before the first one.
        if (!out.empty()) out += ";";
        out += package->ID + ":" + package->title + "{";
        for (std::size_t c = 0; c < package->concepts.size(); ++c) {
            const ConceptObject& conceptRecord = *package->concepts[c];
            if (c > 0) out += " ";
            // Prints the stored idx and not the loop counter, so a wrongly numbered concept shows
            // up in the comparison.
            out += conceptRecord.ID + "#" + std::to_string(conceptRecord.idx) + "[";
            for (std::size_t l = 0; l < conceptRecord.levels.size(); ++l) {
                const LevelObject& level = *conceptRecord.levels[l];
                if (l > 0) out += ",";
                out += level.ID + "@" + level.worldID;
                if (level.hasReward) out += "+reward";
                // An absent hatID prints nothing and an empty one prints a bare "^", which keeps
                // the two apart: "none@w" against "one@w^".
                if (level.hatID) out += "^" + *level.hatID;
            }
            out += "]";
        }
        out += "}";
    }
    return out;
}

// `records` is the complete line that Describe must return for `xml`.
struct ReadCase {
    const char* what;
    const char* xml;
    const char* records;
};

TEST(CatalogueReaderTest, ReadsPackagesConceptsWorldsAndLevelsInDocumentOrder) {
    // Two rows worth tracing: in the second, "nested" is left out because it sits inside Level "b"
    // and not directly in the World, and "y" because its element is called Levels. In the idx row
    // a loose World stands between concepts "z" and "y" without using up a number, so "y" is 1 and
    // "a" is 2.
    const ReadCase cases[] = {
        {"a package without concepts has none", R"(<Packages><Package ID="P" title="T"/></Packages>)",
         "P:T{}"},
        {"only the Level elements of a world, in order",
         R"(<Packages><Package ID="P" title="T"><Concept ID="C"><World ID="w">
              <!-- a comment --> some text <Other ID="x"/><Level ID="a"/><![CDATA[cdata]]>
              <Levels ID="y"/><Level ID="b"><Level ID="nested"/></Level><?pi x?>
            </World></Concept></Package></Packages>)",
         "P:T{C#0[a@w,b@w]}"},
        {"two worlds of a concept are concatenated",
         R"(<Packages><Package ID="P" title="T"><Concept ID="C">
              <World ID="w1"><Level ID="a"/><Level ID="b"/></World>
              <Level ID="outside"/>
              <World ID="w2"><Level ID="c"/></World>
            </Concept></Package></Packages>)",
         "P:T{C#0[a@w1,b@w1,c@w2]}"},
        {"hasReward is exactly \"true\"; hatID is copied only when present",
         R"(<Packages><Package ID="P" title="T"><Concept ID="C"><World ID="w">
              <Level ID="t" hasReward="true" hatID="TopHat"/><Level ID="upper" hasReward="True"/>
              <Level ID="one" hasReward="1" hatID=""/><Level ID="spaced" hasReward=" true"/>
              <Level ID="none"/>
            </World></Concept></Package></Packages>)",
         "P:T{C#0[t@w+reward^TopHat,upper@w,one@w^,spaced@w,none@w]}"},
        {"idx counts Concept elements only",
         R"(<Packages><Package ID="P" title="T"><Concept ID="z"/><World ID="loose"><Level ID="x"/></World>
              <Concept ID="y"/><!-- c --><Concept ID="a"><World ID="w"><Level ID="l"/></World></Concept>
            </Package></Packages>)",
         "P:T{z#0[] y#1[] a#2[l@w]}"},
        {"levels outside a World are not read",
         R"(<Packages><Package ID="P" title="T"><Level ID="p"/><Concept ID="C"><Level ID="c"/></Concept>
            </Package></Packages>)",
         "P:T{C#0[]}"},
        {"attribute values are not trimmed",
         R"(<Packages><Package ID=" P " title="T "><Concept ID=" C"><World ID="w "><Level ID=" a b "/>
            </World></Concept></Package></Packages>)",
         " P :T { C#0[ a b @w ]}"},
        {"the root element's name is free and packages are found at any depth, in order",
         R"(<Catalogue><Package ID="1" title="A"/><Group><Package ID="2" title="B"/></Group>
              <Package ID="3" title="C"/></Catalogue>)",
         "1:A{};2:B{};3:C{}"},
        {"a document without packages is an empty catalogue", "<Packages/>", ""},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole string is compared, so order, spaces and absent optional parts all count.
        EXPECT_EQ(Describe(PackagesXMLReader::LoadFromXml(c.xml)), c.records);
    }
}

// `xml` is a std::string, unlike in ReadCase, because some rows are joined from `good` or built by
// Nested at run time.
struct BadCase {
    const char* what;
    std::string xml;
    // Each must appear in the message.
    std::vector<std::string> names;
    // The element path the error points at ("" for the file as a whole).
    const char* record;
};

// Nested(2) gives "<a><a></a></a>". The tags always balance, so the text is well formed at any
// depth and the depth is the only thing left to refuse.
std::string Nested(int depth) {
    std::string xml;
    for (int i = 0; i < depth; ++i)
        xml += "<a>";
    for (int i = 0; i < depth; ++i)
        xml += "</a>";
    return xml;
}

TEST(CatalogueReaderTest, ABadCatalogueNamesTheFileTheElementAndTheAttribute) {
    // A complete package to put in front of a faulty one. The fault then lies in Package[2], which
    // shows that the position is really counted and not fixed at 1.
    const std::string good = R"(<Package ID="P1" title="T"><Concept ID="C"><World ID="w"><Level ID="a"/>
                                </World></Concept></Package>)";
    // Positions count from 1 among siblings of the same name. In the row with Other between two
    // concepts the faulty one is Concept[2], not [3]; in the level row, "a", "b" and the one
    // without ID make Level[3], with x skipped. Text that fails as a whole has no element to point
    // at, so its record is empty.
    const BadCase cases[] = {
        {"not XML", "this is not xml", {"Xml/test.xml", "offset"}, ""},
        {"empty text", "", {"Xml/test.xml", "offset"}, ""},
        {"cut short", "<Packages><Package ID=\"P\" title=\"T\">", {"Xml/test.xml", "offset"}, ""},
        {"a package without ID",
         "<Packages>" + good + "<Package title=\"T\"/></Packages>",
         {"Xml/test.xml", "Package[2]", "ID"},
         "Package[2]"},
        {"a package without title",
         "<Packages>" + good + "<Package ID=\"P2\"/></Packages>",
         {"Xml/test.xml", "Package[2]", "title"},
         "Package[2]"},
        {"a concept without ID",
         "<Packages><Package ID=\"P\" title=\"T\"><Concept ID=\"a\"/><Other/><Concept/></Package></Packages>",
         {"Xml/test.xml", "Package[1]/Concept[2]", "ID"},
         "Package[1]/Concept[2]"},
        {"a world without ID",
         "<Packages><Package ID=\"P\" title=\"T\"><Concept ID=\"C\"><World ID=\"w\"/><World/></Concept>"
         "</Package></Packages>",
         {"Xml/test.xml", "Package[1]/Concept[1]/World[2]", "ID"},
         "Package[1]/Concept[1]/World[2]"},
        {"a level without ID",
         "<Packages>" + good +
             "<Package ID=\"P2\" title=\"T\"><Concept ID=\"C\"><World ID=\"w\"><Level ID=\"a\"/><x/>"
             "<Level ID=\"b\"/><Level hasReward=\"true\"/></World></Concept></Package></Packages>",
         {"Xml/test.xml", "Package[2]/Concept[1]/World[1]/Level[3]", "ID"},
         "Package[2]/Concept[1]/World[1]/Level[3]"},
        {"nested beyond the bound", Nested(200), {"Xml/test.xml", "nested deeper"}, ""},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Only DataError is caught. An exception of another type leaves the loop and fails the
        // test, so parser errors must arrive wrapped.
        try {
            PackagesXMLReader::LoadFromXml(c.xml, "Xml/test.xml");
            // Reached only if nothing was thrown. It records the failure without ending the test,
            // so the remaining rows still run.
            ADD_FAILURE() << "no error";
        } catch (const DataError& e) {
            // Looks for fragments only, so the wording of a message may change as long as it keeps
            // the file, the path and the attribute.
            for (const std::string& name : c.names)
                EXPECT_NE(std::string(e.what()).find(name), std::string::npos)
                    << e.what() << " lacks " << name;
            // The accessors are compared exactly, since they carry the bare values without the
            // wording around them.
            EXPECT_EQ(e.fileName(), "Xml/test.xml");
            EXPECT_EQ(e.record(), c.record);
        }
    }
}

TEST(CatalogueReaderTest, ATextAboveTheSizeBoundIsRefusedUnparsed) {
    const std::string huge(LibraryXml::MAX_FILE_BYTES + 1, ' ');
    EXPECT_THROW(PackagesXMLReader::LoadFromXml(huge, "Xml/test.xml"), DataError);
}

}  // namespace
}  // namespace game
