/*
 * Tests how the learning concepts manager turns a JSON asset into records that are looked up by
 * ID. MakeManager creates the component, which loads its file on activation and becomes the
 * current instance unless one is already live. A bad file is logged and leaves the manager live
 * but empty, while calling the parser directly throws the same kind of fault as a DataError. Since
 * the current instance is process-wide, a test that makes several managers has to destroy one
 * before the next can take its place.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/common/DataError.h"
#include "game/progress/LearningConceptsManager.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

using eng::LogSeverity;

LearningConceptsManager* MakeManager(const std::string& asset, const char* name = "Managers") {
    eng::GameObject* go = eng::GameObject::Create(name);
    // The object stays inactive until the asset path is set, because activation is what starts the
    // load.
    go->SetActive(false);
    auto* manager = go->AddComponent<LearningConceptsManager>();
    manager->jsonLearningConcepts.path = asset;
    go->SetActive(true);
    return manager;
}

class LearningConceptsManagerTest : public ::testing::Test {
  protected:
    LearningConceptsManagerTest() { eng::Log::SetEcho(false); }
    ~LearningConceptsManagerTest() override { eng::Log::SetEcho(true); }

    testsupport::TempAssetRoot assets;
    // Declared after the asset folder and before the log capture, so on the way out the capture
    // ends first and the files go last.
    eng::Runtime runtime;
    eng::LogCapture log;
};

TEST_F(LearningConceptsManagerTest, ReadsEachRecordAndLeavesWhatItLacksNone) {
    // The first record has just two properties, so the rest must stay without a value. The second
    // gives each property a different text, so two fields filled the wrong way round would show.
    assets.Write("Json/concepts.json", R"({
      "SplitGroups": {"titleStringID": "SG_TITLE", "descriptionStringID": "SG_DESCRIPTION"},
      "Circles": {"unlockedIconImgID": "a", "lockedIconSpritesheetID": "b", "unlockedIconSpritesheetID": "c",
                  "badgeStringID": "d", "titleStringID": "e", "lockedIconImgID": "f", "commonCoreRef": "3.G.A.2",
                  "descriptionStringID": "h", "notAProperty": {"deep": [1, 2]}, "alsoUnknown": 7}
    })");
    LearningConceptsManager* manager = MakeManager("Json/concepts");
    EXPECT_EQ(LearningConceptsManager::Instance(), manager);
    // No line of any severity: neither the missing properties nor the unknown members are worth a
    // warning.
    EXPECT_EQ(log.lines().size(), 0u);
    EXPECT_EQ(manager->GetConcepts().size(), 2u);

    const LearningConcept& minimal = manager->GetConcept("SplitGroups");
    EXPECT_EQ(minimal.titleStringID, "SG_TITLE");
    EXPECT_EQ(minimal.descriptionStringID, "SG_DESCRIPTION");
    // The six properties the record leaves out, gathered by address so that one loop can check
    // them.
    for (const auto* none :
         {&minimal.unlockedIconImgID, &minimal.lockedIconSpritesheetID, &minimal.unlockedIconSpritesheetID,
          &minimal.badgeStringID, &minimal.lockedIconImgID, &minimal.commonCoreRef})
        EXPECT_FALSE(none->has_value());

    // Every property lands in its own field (unknown members of any kind are skipped).
    const LearningConcept& full = manager->GetConcept("Circles");
    EXPECT_EQ(full.unlockedIconImgID, "a");
    EXPECT_EQ(full.lockedIconSpritesheetID, "b");
    EXPECT_EQ(full.unlockedIconSpritesheetID, "c");
    EXPECT_EQ(full.badgeStringID, "d");
    EXPECT_EQ(full.titleStringID, "e");
    EXPECT_EQ(full.lockedIconImgID, "f");
    EXPECT_EQ(full.commonCoreRef, "3.G.A.2");
    EXPECT_EQ(full.descriptionStringID, "h");

    try {
        manager->GetConcept("splitgroups");  // IDs are case-sensitive
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        // The whole message is compared, including the ID as it was asked for.
        EXPECT_STREQ(e.what(), "Unknown concept ID: splitgroups");
    }
}

TEST_F(LearningConceptsManagerTest, InstanceIsLoggedWhenAbsentAndASecondManagerStaysInert) {
    // Asking for the instance when there is none gives null and logs an error on each call.
    EXPECT_EQ(LearningConceptsManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error, "No LearningConceptsManager instantiated in current scene"), 1);

    assets.Write("Json/one.json", R"({"A": {"titleStringID": "T", "descriptionStringID": "D"}})");
    assets.Write("Json/two.json", R"({"B": {"titleStringID": "T", "descriptionStringID": "D"}})");
    LearningConceptsManager* first = MakeManager("Json/one");
    LearningConceptsManager* second = MakeManager("Json/two", "Managers 2");
    EXPECT_EQ(
        log.Count(LogSeverity::Error,
                  "Multiple instances of script LearningConceptsManager in the scene, should be singleton"),
        1);
    EXPECT_EQ(LearningConceptsManager::Instance(), first);
    // The second manager does not load its file at all, and its record B does not reach the first
    // one either.
    EXPECT_TRUE(second->GetConcepts().empty());
    EXPECT_THROW(first->GetConcept("B"), std::invalid_argument);
    // Destroying the extra manager must not clear the instance, which belongs to the first.
    eng::Object::DestroyImmediate(&second->gameObject());
    EXPECT_EQ(LearningConceptsManager::Instance(), first);
    eng::Object::DestroyImmediate(&first->gameObject());
    // Drops the errors logged so far, so the count below covers the one call made after the last
    // manager has gone.
    log.Clear();
    EXPECT_EQ(LearningConceptsManager::Instance(), nullptr);
    EXPECT_EQ(log.Count(LogSeverity::Error), 1);
}

// A depth of 2 gives [[]]: valid JSON, so what is refused is the depth and not the syntax.
std::string NestedArrays(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The text is a std::string because several cases are put together at run time from the good
// record.
struct BadCase {
    const char* what;
    std::string json;
    // The whole fault as logged after the file name.
    const char* fault;
};

TEST_F(LearningConceptsManagerTest, AnUnusableFileIsLoggedWithItsPathAndTheBootGoesOn) {
    // A valid record placed ahead of the fault in several cases. A loader that kept what it had
    // read before the fault would be caught by the check for an empty result.
    const std::string good = R"("Good": {"titleStringID": "T", "descriptionStringID": "D"})";
    // Faults are located by a JSON Pointer, with / alone for the whole document. In a name, ~ is
    // written ~0 and / is written ~1, so a/b~c appears as /a~1b~0c. Text that cannot be parsed, an
    // empty file and 500 nested arrays share one message. A null is refused as well: a property is
    // either absent or a string.
    const BadCase cases[] = {
        {"not JSON", "{\"Good\": ", "Json/concepts.json: / is not a usable JSON document"},
        {"empty", "", "Json/concepts.json: / is not a usable JSON document"},
        {"not an object", R"(["SplitGroups"])", "Json/concepts.json: / is not an object of concept records"},
        {"a record not an object", "{" + good + R"(, "SplitGroups": "SG_TITLE"})",
         "Json/concepts.json: /SplitGroups is not an object"},
        {"a property not a string", "{" + good + R"(, "SplitGroups": {"titleStringID": 3}})",
         "Json/concepts.json: /SplitGroups/titleStringID is not a string"},
        {"a null property", "{" + good + R"(, "SplitGroups": {"commonCoreRef": null}})",
         "Json/concepts.json: /SplitGroups/commonCoreRef is not a string"},
        {"a name that needs escaping in the path", R"({"a/b~c": []})",
         "Json/concepts.json: /a~1b~0c is not an object"},
        {"nested beyond the bound", "{\"A\": " + NestedArrays(500) + "}",
         "Json/concepts.json: / is not a usable JSON document"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh asset folder for each case, so the manager reads this case's file and not the
        // previous one.
        testsupport::TempAssetRoot root;
        root.Write("Json/concepts.json", c.json);
        log.Clear();
        LearningConceptsManager* manager = MakeManager("Json/concepts");
        // Unlike the hats manager, this one becomes the current instance even when its file is
        // refused, so callers find it with no concepts.
        EXPECT_EQ(LearningConceptsManager::Instance(), manager);
        // All or nothing: the good record is not kept either.
        EXPECT_TRUE(manager->GetConcepts().empty());
        ASSERT_EQ(log.Count(LogSeverity::Error), 1);
        EXPECT_TRUE(log.Contains(c.fault)) << log.lines()[0].message;
        // If it stayed, the next case's manager would be a second one and would never read its
        // file.
        eng::Object::DestroyImmediate(&manager->gameObject());
    }
}

TEST(LearningConceptsParseTest, AFaultIsADataErrorWithFileAndPath) {
    try {
        LearningConceptsManager::ParseLearningConcepts(R"({"A": {"badgeStringID": ["x"]}})", "Json/x.json");
        ADD_FAILURE() << "no error";
    } catch (const DataError& e) {
        EXPECT_EQ(e.fileName(), "Json/x.json");
        EXPECT_EQ(e.field(), "/A/badgeStringID");
        // The value is the offending JSON as text, brackets and quotes included.
        EXPECT_EQ(e.value(), R"(["x"])");
    }
    // An object without records is valid and gives no concepts. The file name can be left out.
    EXPECT_TRUE(LearningConceptsManager::ParseLearningConcepts("{}").empty());
}

}  // namespace
}  // namespace game
