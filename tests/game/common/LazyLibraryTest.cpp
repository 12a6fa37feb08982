/*
 * Checks that a lazily loaded catalogue is held either whole or not at all. The first test drives
 * LazyLibrary with a fake loader that shares a call counter and a failure switch with the test, so
 * each attempt can be counted. The second goes through the Instance() of three real catalogues,
 * feeding each a broken file and then a mended one from a temporary asset root. In both, Get()
 * retries after a failure, keeps the first success, and reads again only after Reset().
 */
#include "game/common/LazyLibrary.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/common/DataError.h"
#include "game/fractions/FractionTestHelpers.h"
#include "game/fractions/FractionsDB.h"
#include "game/shapes/JaggedEdgesLibrary.h"
#include "game/shapes/ShapeLibrary.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

using testing::MessageOf;

// A catalogue whose loads are counted and which fails while `broken` is set.
struct Catalogue {
    // The value of the counter when this object was made, which tells the load attempt it came
    // from.
    int loadNumber = 0;
};
int loads = 0;
bool broken = false;

Catalogue LoadCatalogue() {
    // Counted before the throw, so failed attempts count too: after two failures the first good
    // load carries number 3.
    ++loads;
    if (broken) throw DataError("Xml/catalogue.xml: broken", "Xml/catalogue.xml", "Entry 'a'", "ID");
    return Catalogue{loads};
}

TEST(LazyLibraryTest, AFailedLoadKeepsNothingSoEveryCallMeetsTheErrorUntilTheSourceIsMended) {
    loads = 0;
    broken = true;
    LazyLibrary<Catalogue> library(&LoadCatalogue);
    EXPECT_EQ(MessageOf<DataError>([&] { library.Get(); }), "Xml/catalogue.xml: broken");
    EXPECT_EQ(MessageOf<DataError>([&] { library.Get(); }), "Xml/catalogue.xml: broken")
        << "the same error again";
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(loads, 2) << "each call tries the whole load again";

    broken = false;
    Catalogue& loaded = library.Get();
    EXPECT_EQ(loaded.loadNumber, 3);
    EXPECT_EQ(&library.Get(), &loaded) << "loaded once, then shared";
    EXPECT_EQ(loads, 3);

    // Nothing is read by the reset itself; the fourth load happens in the Get() below.
    library.Reset();
    EXPECT_FALSE(library.IsLoaded());
    EXPECT_EQ(library.Get().loadNumber, 4) << "a reset reads the source again";
}

// The game's three catalogues behind their Instance(): a file whose first record is good and
// whose second is broken leaves no half-read catalogue behind. Each case resets its catalogue
// around the check, so the shipped one is read again by whoever asks next.
TEST(LazyLibraryTest, TheGamesCataloguesLoadWholeOrNotAtAll) {
    // holdsGoodRecord goes through Instance(), so calling it also triggers the load. That is why
    // the same function serves to provoke the error and to check the mended file.
    struct Case {
        std::string file;
        std::string broken;
        std::string mended;
        std::function<void()> reset;
        std::function<bool()> holdsGoodRecord;
    };
    const std::vector<Case> cases = {
        {"Xml/shapes.xml",
         R"(<r><VertShape ID="Good"><vert x="0" y="0"/></VertShape><VertShape ID="Bad"><vert x="?" y="0"/></VertShape></r>)",
         R"(<r><VertShape ID="Good"><vert x="0" y="0"/></VertShape></r>)",
         [] { ShapeLibrary::instance.Reset(); },
         [] { return ShapeLibrary::Instance().getShapeById("Good") != nullptr; }},
        {"Xml/jagged_edges.xml",
         R"(<r><JaggedEdges ID="good"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges><JaggedEdges ID="bad"><vert x="0" y="0"/></JaggedEdges></r>)",
         R"(<r><JaggedEdges ID="good"><vert x="0" y="0"/><vert x="1" y="0"/></JaggedEdges></r>)",
         [] { JaggedEdgesLibrary::instance.Reset(); },
         [] { return JaggedEdgesLibrary::Instance().Contains("good"); }},
        {"Xml/fractions.xml",
         R"(<r><FractionObjectTemplate ID="good"><PrettyFractions><Fraction num="1" den="2"/></PrettyFractions></FractionObjectTemplate><FractionObjectTemplate ID="bad"><PrettyFractions><Fraction num="1" den="0"/></PrettyFractions></FractionObjectTemplate></r>)",
         R"(<r><FractionObjectTemplate ID="good"><PrettyFractions><Fraction num="1" den="2"/></PrettyFractions></FractionObjectTemplate></r>)",
         [] { FractionsDB::instance.Reset(); },
         [] { return FractionsDB::Instance().AllDefinitions().count("good") == 1; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testsupport::TempAssetRoot assets;
        // An earlier test in the same process may have loaded this catalogue, and a loaded one
        // would never look at the broken file.
        c.reset();
        assets.Write(c.file, c.broken);
        const std::string first = MessageOf<DataError>([&] { c.holdsGoodRecord(); });
        EXPECT_NE(first.find(c.file), std::string::npos) << first;
        EXPECT_EQ(MessageOf<DataError>([&] { c.holdsGoodRecord(); }), first)
            << "no half catalogue the second time";

        // There is deliberately no reset here: the failed loads must have left the catalogue
        // unloaded, or the mended file would not be read.
        assets.Write(c.file, c.mended);
        EXPECT_TRUE(c.holdsGoodRecord());
        c.reset();
    }
}

}  // namespace
}  // namespace game
