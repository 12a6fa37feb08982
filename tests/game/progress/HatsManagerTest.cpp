/*
 * Runs the hats manager against a game state kept in a memory store, checking which hats are
 * unlocked, what gets saved and how bad catalogues are refused. HatsRun builds the store, then the
 * engine, and Make adds a manager that loads its catalogue and sheet on activation. Winning a hat
 * goes from the manager through the game state to a commit, which the tests read back from the
 * store. HatsFileRun swaps in catalogues and a two-sprite sheet written for the test. The current
 * manager, the sprite caches and the log echo are process-wide, so each run clears up after
 * itself.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "GameStateTestSupport.h"
#include "NavigationTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"
#include "game/common/DataError.h"
#include "game/common/IHatsManager.h"
#include "game/progress/HatsManager.h"
#include "support/CommaLocale.h"
#include "support/TempAssetRoot.h"
#include "support/TempFolder.h"

namespace game {
namespace {

// The name under which the game state looks up its store; content put under another name would not
// be loaded.
constexpr const char* STORE = "fractionsGame_GameState";

// A service root over a memory store and a Managers object with the hats catalogue, made the
// way the game makes it (the root first).
class HatsRun {
  public:
    explicit HatsRun(const std::string& onDisk = {}) {
        eng::Log::SetEcho(false);
        // Cached sheets and sprites outlive a run. Without clearing them, a test could be served
        // pictures loaded from another test's asset folder.
        eng::SpriteCollection::ClearCache();
        eng::Sprite::ClearCache();
        // The store must hold its text before the engine is built on it, so that the game state
        // starts from this save.
        memory.Put(STORE, std::make_unique<gamestatetest::MemoryContentIO>(onDisk));
        engine = std::make_unique<navtest::TestEngine>(memory, trace);
    }
    ~HatsRun() {
        // Managers go while the engine and its game state still exist.
        for (eng::GameObject* go : managers)
            eng::Object::DestroyImmediate(go);
        engine.reset();
        eng::SpriteCollection::ClearCache();
        eng::Sprite::ClearCache();
        eng::Log::SetEcho(true);
    }

    HatsManager& Make(const std::string& xml = "Xml/hats", const std::string& sheet = "sprites/hats") {
        eng::GameObject* go = eng::GameObject::Create("Managers");
        managers.push_back(go);
        // Kept inactive while the paths are filled in, so that the component starts with them when
        // the object is activated. Set later, they would come too late for the load.
        go->SetActive(false);
        auto* hats = go->AddComponent<HatsManager>();
        hats->xmlHats.path = xml;
        hats->spriteSheetHatsPath = sheet;
        go->SetActive(true);
        return *hats;
    }
    gamestatetest::MemoryContentIO& Store() { return memory.Store(STORE); }
    IGameState& State() { return engine->GameStateManager().GameState(); }

    eng::LogCapture log;
    eng::Runtime runtime;
    // The factory and the trace are handed to the engine, so they are declared before it and
    // outlive it.
    gamestatetest::MemoryContentIOFactory memory;
    navtest::Trace trace;
    std::unique_ptr<navtest::TestEngine> engine;
    std::vector<eng::GameObject*> managers;
};

// The IDs come in catalogue order, not in the order the hats were won.
std::vector<std::string> Unlocked(const HatsManager& hats) {
    std::vector<std::string> ids;
    for (const HatDef& hat : hats.AllHatDefs()) {
        if (!hat.isLocked) ids.push_back(hat.ID);
    }
    return ids;
}

TEST(HatsManagerTest, AFreshGameHasOnlyTheBareHeadWhichWearsTheMammothsHair) {
    HatsRun run;
    HatsManager& hats = run.Make();
    ASSERT_EQ(IHatsManager::Instance(), &hats);
    EXPECT_EQ(Unlocked(hats), std::vector<std::string>{"NoHat"});
    EXPECT_EQ(hats.LatestUnlockedHatID(), "NoHat");
    EXPECT_EQ(hats.AllHatDefs().size(), 16u);
    EXPECT_EQ(hats.IdxFromID("NoHat"), 0);
    // Positions count from 0 in catalogue order, so this is the eighth entry. An ID that is not
    // listed gives -1.
    EXPECT_EQ(hats.IdxFromID("TopHat"), 7);
    EXPECT_EQ(hats.IdxFromID("Sombrero"), -1);

    const HatDef& bare = hats.GetHatDef("NoHat");
    EXPECT_EQ(bare.travelerHeadImage, std::optional<std::string>("hairhat"));
    const auto hair = hats.GetSpriteHat("NoHat");
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair, hats.Sprites()->GetSprite("hairhat"));
    // Hats stand on their brim.
    EXPECT_EQ(hair->pivot(), (eng::Vector2{0.5f, 0.0f}));
    EXPECT_EQ(run.Store().commits, 0) << "reading the catalogue saves nothing";
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error), 0);
}

TEST(HatsManagerTest, AWonHatIsSavedAtOnceAndIsTheLatestAndAReadAgainGameStartsWithIt) {
    HatsRun run;
    HatsManager& hats = run.Make();
    EXPECT_TRUE(hats.UnlockHat("TopHat"));
    EXPECT_FALSE(hats.GetHatDef("TopHat").isLocked);
    EXPECT_EQ(hats.LatestUnlockedHatID(), "TopHat");
    EXPECT_TRUE(run.State().IsHatUnblocked("TopHat"));
    EXPECT_EQ(run.Store().commits, 1);
    // The quotes are escaped because the unlocked hats are saved as a JSON text inside the JSON
    // document.
    EXPECT_NE(run.Store().committed.find(R"(\"TopHat\":true)"), std::string::npos) << run.Store().committed;

    // The app closed and opened again: the hat stays won, the latest is back to the bare head.
    const std::string disk = run.Store().committed;
    eng::Object::DestroyImmediate(run.managers.back());
    // Taken off the list, since the destructor of the run would otherwise destroy the same object
    // again.
    run.managers.pop_back();
    run.engine.reset();
    EXPECT_EQ(IHatsManager::Instance(), nullptr);

    // The unlocked hats are read from the save, but which one was won last is not kept there.
    HatsRun again(disk);
    HatsManager& reread = again.Make();
    EXPECT_EQ(Unlocked(reread), (std::vector<std::string>{"NoHat", "TopHat"}));
    EXPECT_EQ(reread.LatestUnlockedHatID(), "NoHat");
}

TEST(HatsManagerTest, UnknownIdsFallBackToTheBareHeadOrDoNothingAndSayWhichIdItWas) {
    HatsRun run;
    HatsManager& hats = run.Make();

    // Addresses are compared, so the fallback must be the catalogue's own entry and not a copy of
    // it.
    EXPECT_EQ(&hats.GetHatDef("Sombrero"), &hats.GetHatDef("NoHat"));
    EXPECT_EQ(&hats.GetHatDef("Sombrero"), &hats.AllHatDefs().front());
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error,
                            "HatsManager was asked for a specific hat, but that hat (Sombrero) is not "
                            "supported in the game. Returning no hat instead. "),
              2)
        << "once per call";

    run.log.Clear();
    EXPECT_FALSE(hats.UnlockHat("Sombrero"));
    EXPECT_FALSE(hats.UnlockHat(""));
    // The quotes are part of the search: they let the message about the empty ID be told from the
    // one about Sombrero.
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "'Sombrero'"), 1);
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "''"), 1);
    EXPECT_EQ(Unlocked(hats), std::vector<std::string>{"NoHat"});
    EXPECT_EQ(hats.LatestUnlockedHatID(), "NoHat");
    EXPECT_TRUE(run.State().UnblockedHats().empty());
    EXPECT_EQ(run.Store().commits, 0);

    run.log.Clear();
    // The sprite lookup does not share the fallback of GetHatDef: an unknown ID gives null, not
    // the bare head's hair.
    EXPECT_EQ(hats.GetSpriteHat("Sombrero"), nullptr);
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "'Sombrero'"), 1);
}

TEST(HatsManagerTest, AFailedSaveKeepsTheHatWonInMemoryForTheNextSave) {
    HatsRun run;
    HatsManager& hats = run.Make();
    run.Store().failCommits = true;
    // The hat counts as won although the commit failed; the failure shows in the log, not in the
    // result.
    EXPECT_TRUE(hats.UnlockHat("VikingHat"));
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "could not be saved"), 1);
    EXPECT_TRUE(run.State().IsHatUnblocked("VikingHat"));
    run.Store().failCommits = false;
    // No hat is unlocked again before this save, so the text it commits comes from the change kept
    // in memory.
    run.engine->GameStateManager().Save();
    EXPECT_NE(run.Store().committed.find(R"(\"VikingHat\":true)"), std::string::npos);
}

TEST(HatsManagerTest, ASecondManagerStepsAsideAndTheFirstStaysLive) {
    HatsRun run;
    HatsManager& first = run.Make();
    run.Make();
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error,
                            "Multiple instances of script HatsManager in the scene, should be singleton"),
              1);
    EXPECT_EQ(IHatsManager::Instance(), &first);
    EXPECT_EQ(HatsManager::Instance(), &first);
}

// Catalogue files and sheets written for the test, with a sheet of two sprites.
class HatsFileRun : public HatsRun {
  public:
    // The base has already built the engine, but no manager exists yet. The sheet's pictures are
    // therefore in place before anything loads them.
    HatsFileRun() {
        const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="20" height="16"></svg>)";
        assets.Write("sprites/testhats/hairhat.svg", svg);
        assets.Write("sprites/testhats/top_hat.svg", svg);
    }
    // Writes the catalogue first, then makes a manager that reads it.
    HatsManager& MakeFrom(const std::string& xml) {
        assets.Write("Xml/hats.xml", xml);
        return Make("Xml/hats", "sprites/testhats");
    }
    testsupport::TempAssetRoot assets;
};

TEST(HatsManagerTest, OffsetsAreReadWithAPointWhateverTheLocaleAndTheLaterRenderChildCounts) {
    testsupport::CommaLocale comma;
    if (!comma.Active())
        GTEST_SKIP() << "no comma-decimal locale can be made here (needs the locales package)";
    HatsFileRun run;
    // The later head render replaces the earlier one as a whole: offsetX is 1.5 instead of 9, and
    // nothing is added up. The unknown Sparkle element is skipped. Neither nohat nor flag is a
    // picture of the sheet, yet the file loads without an error, so not every image name has to be
    // found there.
    HatsManager& hats = run.MakeFrom(R"(<Hats>
      <Hat ID="NoHat"><TravelerHeadRender image="nohat"/></Hat>
      <Hat ID="TopHat">
        <TravelerHeadRender image="hairhat" offsetX="9"/>
        <Sparkle/>
        <TravelerHeadRender image="top_hat" offsetX="1.5"/>
        <TravelNodeRender image="flag" offsetX="-0.25" offsetY="2e-1"/>
      </Hat>
      <Hat ID="Invisible"/>
    </Hats>)");
    ASSERT_EQ(IHatsManager::Instance(), &hats) << run.log.lines().back().message;
    const HatDef& top = hats.GetHatDef("TopHat");
    EXPECT_EQ(top.travelerHeadImage, std::optional<std::string>("top_hat"));
    EXPECT_FLOAT_EQ(top.travelerHeadOffsetX, 1.5f);
    EXPECT_FLOAT_EQ(top.travelerHeadOffsetY, 0.0f) << "an absent offset is 0";
    EXPECT_EQ(top.travelNodeImage, std::optional<std::string>("flag"));
    EXPECT_FLOAT_EQ(top.travelNodeOffsetX, -0.25f);
    EXPECT_FLOAT_EQ(top.travelNodeOffsetY, 0.2f);
    // The hat is drawn with the sheet's own sprite object.
    EXPECT_EQ(hats.GetSpriteHat("TopHat"), hats.Sprites()->GetSprite("top_hat"));

    const HatDef& invisible = hats.GetHatDef("Invisible");
    EXPECT_FALSE(invisible.travelerHeadImage.has_value());
    // A known hat without a head image also gives null, but unlike an unknown ID it logs nothing.
    EXPECT_EQ(hats.GetSpriteHat("Invisible"), nullptr);
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error), 0);
}

TEST(HatsManagerTest, ABadCatalogueIsRefusedWholeNamingTheFileAndTheHat) {
    struct Case {
        const char* name;
        const char* hats;
        const char* record;  // the hat named
        // Empty when the fault concerns the hat as a whole.
        const char* field;
        const char* says;
    };
    // A hat without a usable ID is named by its position counted from 1, so the second entry is
    // Hat #2. A duplicate gives both positions: TopHat stands second and third, hence #2 and #3.
    const Case cases[] = {
        {"duplicate id", R"(<Hats><Hat ID="NoHat"/><Hat ID="TopHat"/><Hat ID="TopHat"/></Hats>)",
         "Hat 'TopHat'", "attribute ID", "listed twice (Hat #2 and Hat #3)"},
        {"no bare head", R"(<Hats><Hat ID="TopHat"><TravelerHeadRender image="top_hat"/></Hat></Hats>)",
         "Hat 'NoHat'", "", "is missing"},
        {"no hats at all", R"(<Hats/>)", "Hat 'NoHat'", "", "is missing"},
        {"head image not in the sheet",
         R"(<Hats><Hat ID="NoHat"/><Hat ID="TopHat"><TravelerHeadRender image="tophat"/></Hat></Hats>)",
         "Hat 'TopHat'", "TravelerHeadRender attribute image", "'tophat'"},
        {"head render without image",
         R"(<Hats><Hat ID="NoHat"><TravelerHeadRender offsetX="1"/></Hat></Hats>)", "Hat 'NoHat'",
         "TravelerHeadRender attribute image", "is missing"},
        {"comma offset",
         R"(<Hats><Hat ID="NoHat"/><Hat ID="TopHat"><TravelerHeadRender image="top_hat" offsetY="1,5"/></Hat></Hats>)",
         "Hat 'TopHat'", "TravelerHeadRender attribute offsetY", "'1,5'"},
        {"offset out of range",
         R"(<Hats><Hat ID="NoHat"/><Hat ID="TopHat"><TravelNodeRender image="x" offsetX="1e9"/></Hat></Hats>)",
         "Hat 'TopHat'", "TravelNodeRender attribute offsetX", "'1e9'"},
        {"id missing", R"(<Hats><Hat ID="NoHat"/><Hat/></Hats>)", "Hat #2", "attribute ID", "is missing"},
        {"id empty", R"(<Hats><Hat ID="NoHat"/><Hat ID=""/></Hats>)", "Hat #2", "attribute ID", "is empty"},
        {"not XML", R"(<Hats><Hat ID="NoHat"></Hats>)", "", "", "not well-formed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HatsFileRun run;
        // Won before the catalogue is loaded, so the checks below can tell that a refused
        // catalogue leaves the player's hats alone.
        run.State().SetHatUnblocked("TopHat", true);
        HatsManager& hats = run.MakeFrom(c.hats);
        EXPECT_EQ(IHatsManager::Instance(), nullptr) << "nothing is registered";
        EXPECT_TRUE(hats.AllHatDefs().empty());
        EXPECT_EQ(hats.Sprites(), nullptr);
        ASSERT_EQ(run.log.Count(eng::LogSeverity::Error), 1);
        const std::string& line = run.log.lines().back().message;
        EXPECT_NE(line.find("Xml/hats.xml: "), std::string::npos) << line;
        // With an empty field this looks for the record followed by a space. In the case that is
        // not XML both are empty, so the file name and the wording carry the check.
        EXPECT_NE(line.find(std::string(c.record) + " " + c.field), std::string::npos) << line;
        EXPECT_NE(line.find(c.says), std::string::npos) << line;
        // The saved hats are the player's: nothing is written or lost.
        EXPECT_TRUE(run.State().IsHatUnblocked("TopHat"));
        EXPECT_EQ(run.Store().commits, 0);

        // The parse on its own throws the same fault, with its parts apart.
        try {
            // The parser asks this function whether a picture exists. It knows the same two names
            // as the test sheet, so both routes meet the same fault.
            HatsManager::ParseHats(c.hats, "Xml/hats.xml",
                                   [](std::string_view n) { return n == "hairhat" || n == "top_hat"; });
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(e.fileName(), "Xml/hats.xml");
            // Text that is not well-formed has no hat to name, so there the file name alone is
            // compared.
            if (*c.record) {
                EXPECT_EQ(e.record(), c.record);
                EXPECT_EQ(e.field(), c.field);
            }
        }
    }
}

TEST(HatsManagerTest, AMissingSheetOrFieldIsRefusedNamingIt) {
    HatsFileRun run;
    run.assets.Write("Xml/hats.xml", R"(<Hats><Hat ID="NoHat"/></Hats>)");
    // One fault for each manager: here the sheet does not exist, in the next the catalogue path is
    // empty. Neither becomes the current manager.
    run.Make("Xml/hats", "sprites/nohats");
    run.Make("", "sprites/testhats");
    EXPECT_EQ(IHatsManager::Instance(), nullptr);
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "sprites/nohats"), 1);
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "xmlHats is not set"), 1);
    EXPECT_EQ(HatsManager::Instance(), nullptr);
    // Both Instance calls found nothing, but there is one message: the call through the interface
    // stays silent and the one on the class logs.
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "No HatsManager instantiated in current scene"), 1);
}

}  // namespace
}  // namespace game
