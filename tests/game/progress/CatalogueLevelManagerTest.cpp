/*
 * Runs the level manager as a component in a live runtime and checks lookups by ID and by index,
 * the refusal of a second instance, and the empty catalogue that an unreadable file leaves behind.
 * Catalogue text goes into a temporary asset root before the manager is built, because the manager
 * reads its file while it wakes. The captured log is checked alongside the results, since part of
 * the contract is which outcomes are silent and which report an error.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/ILevelManager.h"
#include "game/progress/LevelManager.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

using eng::LogSeverity;

// A LevelManager on a fresh object, its catalogue field set before it wakes, as a scene or
// template sets it.
LevelManager* MakeLevelManager(const std::string& catalogue, const char* name = "Managers") {
    eng::GameObject* go = eng::GameObject::Create(name);
    // Keeps the component from waking as it is added. It wakes at the SetActive(true) below, when
    // the path is already in place.
    go->SetActive(false);
    auto* manager = go->AddComponent<LevelManager>();
    manager->xmlPackages.path = catalogue;
    go->SetActive(true);
    return manager;
}

// Echo is off during a test so that expected errors do not clutter the output. Members are
// destroyed in reverse order, so the asset root outlives the runtime and the objects in it.
class CatalogueLevelManagerTest : public ::testing::Test {
  protected:
    CatalogueLevelManagerTest() { eng::Log::SetEcho(false); }
    ~CatalogueLevelManagerTest() override { eng::Log::SetEcho(true); }

    testsupport::TempAssetRoot assets;
    eng::Runtime runtime;
    eng::LogCapture log;
};

// The two lookups disagree on purpose when an ID is repeated: for "Ice", GetPackageByID gives
// entry 2 ("SECOND") and GetPackageIndex gives 0 ("FIRST"). Indexing the list with the result of
// one is therefore not the same as asking the other.
TEST_F(CatalogueLevelManagerTest, LooksUpPackagesByIDTheLaterOfTwoByMapTheEarlierByIndex) {
    assets.Write("Xml/catalogue.xml", R"(<Packages>
        <Package ID="Ice" title="FIRST"><Concept ID="C"><World ID="w"><Level ID="a"/></World></Concept></Package>
        <Package ID="Lava" title="LAVA"/>
        <Package ID="Ice" title="SECOND"/>
      </Packages>)");
    ASSERT_EQ(LevelManager::Instance(), nullptr);
    LevelManager* manager = MakeLevelManager("Xml/catalogue");
    EXPECT_EQ(LevelManager::Instance(), manager);
    ASSERT_EQ(manager->GetPackages().size(), 3u);
    EXPECT_EQ(&manager->GetPackages(), &LevelManager::Instance()->GetPackages());  // the list itself

    ASSERT_NE(manager->GetPackageByID("Ice"), nullptr);
    EXPECT_EQ(manager->GetPackageByID("Ice")->title, "SECOND");
    EXPECT_EQ(manager->GetPackageByID("Ice"), manager->GetPackages()[2].get());
    EXPECT_EQ(manager->GetPackageIndex("Ice"), 0);
    EXPECT_EQ(manager->GetPackageIndex("Lava"), 1);
    // Nothing has been logged so far, so a repeated ID is accepted silently.
    EXPECT_EQ(log.lines().size(), 0u);

    // Unknown (and differently cased) IDs: none silently, -1 with the error.
    EXPECT_EQ(manager->GetPackageByID("ice"), nullptr);
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(manager->GetPackageIndex("Nope"), -1);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].message, "Package ID = Nope doesn't exist");
}

TEST_F(CatalogueLevelManagerTest, ASecondManagerIsRefusedAndStaysInert) {
    assets.Write("Xml/one.xml", R"(<Packages><Package ID="One" title="T"/></Packages>)");
    // Another count and other IDs than the first file, so that a catalogue read by the wrong
    // manager, or merged, would show below.
    assets.Write("Xml/two.xml",
                 R"(<Packages><Package ID="Two" title="T"/><Package ID="Three" title="T"/></Packages>)");
    LevelManager* first = MakeLevelManager("Xml/one");
    LevelManager* second = MakeLevelManager("Xml/two", "Managers 2");
    EXPECT_EQ(log.Count(LogSeverity::Error,
                        "Multiple instances of script LevelManager in the scene, should be singleton"),
              1);
    EXPECT_EQ(LevelManager::Instance(), first);
    // The layers below reach the same live catalogue through the shared contract.
    EXPECT_EQ(ILevelManager::Instance(), static_cast<ILevelManager*>(first));
    EXPECT_EQ(ILevelManager::Instance()->GetPackageIndex("One"), 0);
    EXPECT_TRUE(second->GetPackages().empty());  // never read its catalogue
    ASSERT_EQ(first->GetPackages().size(), 1u);
    EXPECT_EQ(first->GetPackages()[0]->ID, "One");

    // Removing the inert one leaves the live one registered; removing the live one clears it.
    eng::Object::DestroyImmediate(&second->gameObject());
    // Would be null if the refused manager cleared the registration on its way out without
    // checking that it was its own.
    EXPECT_EQ(LevelManager::Instance(), first);
    EXPECT_EQ(ILevelManager::Instance(), static_cast<ILevelManager*>(first));
    eng::Object::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(LevelManager::Instance(), nullptr);
    EXPECT_EQ(ILevelManager::Instance(), nullptr);
}

// A row gives the file's text and, in `named`, a piece of text that the logged error must contain.
struct BadManagerCase {
    const char* what;
    const char* text;  // nullptr: no such file
    const char* named;
};

TEST_F(CatalogueLevelManagerTest, ABadCatalogueIsLoggedAndTheGameRunsWithAnEmptyOne) {
    // Element positions in the message start at 1 and count siblings of the same name: Level "a"
    // is Level[1], so the one without ID is Level[2].
    const BadManagerCase cases[] = {
        {"not XML", "<Packages><Package", "Xml/bad.xml"},
        {"a level without ID",
         R"(<Packages><Package ID="P" title="T"><Concept ID="C"><World ID="w"><Level ID="a"/><Level/>
            </World></Concept></Package></Packages>)",
         "Xml/bad.xml: Package[1]/Concept[1]/World[1]/Level[2] attribute ID is missing"},
        {"the file is gone", nullptr, "Xml/bad"},
    };
    for (const BadManagerCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A root of its own for each row, so that no row finds the file of the one before it; the
        // last row relies on the file being absent.
        testsupport::TempAssetRoot root;
        if (c.text) root.Write("Xml/bad.xml", c.text);
        log.Clear();
        LevelManager* manager = MakeLevelManager("Xml/bad");
        EXPECT_EQ(LevelManager::Instance(), manager);  // still the live catalogue: boot goes on
        EXPECT_TRUE(manager->GetPackages().empty());
        EXPECT_EQ(manager->GetPackageByID("P"), nullptr);
        // Asserted, not just expected, because the failure messages below take the first log line.
        ASSERT_EQ(log.Count(LogSeverity::Error), 1);
        EXPECT_TRUE(log.Contains("The level catalogue cannot be read")) << log.lines()[0].message;
        EXPECT_TRUE(log.Contains(c.named)) << log.lines()[0].message;
        // Must go before the next round: while it lives, the next row's manager would be refused
        // as a second instance.
        eng::Object::DestroyImmediate(&manager->gameObject());
    }
}

}  // namespace
}  // namespace game
