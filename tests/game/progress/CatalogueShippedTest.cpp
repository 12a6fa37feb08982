/*
 * Checks the game's data files against each other and against the tables of the legacy save
 * upgrade, so that a change to one that forgets another fails here. The catalogue is parsed once
 * for the suite, and the tests share its packages and a flat list of its levels in document order.
 * On these rest the checks of level order, rewards and hats, and of the learning texts belonging
 * to each concept. One test then starts both managers on the same files and expects a silent log,
 * and the last one reports levels without a scene and does not fail because of them.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/scene/Resources.h"
#include "game/progress/LearningConceptsManager.h"
#include "game/progress/LegacyFiles.h"
#include "game/progress/LevelManager.h"
#include "game/progress/PackagesXMLReader.h"

namespace game {
namespace {

// The shipped catalogue and learning concepts, read the way the game reads them.
class CatalogueShippedTest : public ::testing::Test {
  protected:
    // Runs once, before the first test of the suite. Walking packages, then concepts, then levels
    // puts `levels` in document order, which the order checks below depend on.
    static void SetUpTestSuite() {
        packages = PackagesXMLReader::LoadFromXml(eng::Resources::LoadText("Xml/packages"));
        for (const auto& package : packages) {
            for (const auto& conceptRecord : package->concepts) {
                for (const auto& level : conceptRecord->levels)
                    levels.push_back(level.get());
            }
        }
    }
    static void TearDownTestSuite() {
        // The pointers are dropped before the records they point into.
        levels.clear();
        packages.clear();
    }

    // Static because suite set-up and tear-down run without a fixture object. All tests share
    // these lists, so a test must not change them.
    static inline LevelManager::Packages packages;
    // Borrowed pointers into `packages`, valid only as long as its records live.
    static inline std::vector<const LevelObject*> levels;
};

// Searching backwards from position 0 can match only at position 0, so this is a case-sensitive
// prefix test: "Reward1" passes, "MyReward" does not.
bool IsRewardLevel(const std::string& id) {
    return id.rfind("Reward", 0) == 0;
}

TEST_F(CatalogueShippedTest, HoldsEveryLevelOnceInPlayOrderInSixPackages) {
    std::vector<std::string> ids;
    for (const LevelObject* level : levels)
        ids.push_back(level->ID);
    // The catalogue's order is the order the legacy upgrade unlocks: the same 112 levels.
    const std::vector<std::string> expected(legacy::AllLevels().begin(), legacy::AllLevels().end());
    EXPECT_EQ(ids, expected);
    // A set drops duplicates, so equal sizes mean that no ID occurs twice. The comparison above
    // would miss a duplicate that the legacy list has as well.
    EXPECT_EQ(std::set<std::string>(ids.begin(), ids.end()).size(), ids.size());

    std::vector<std::string> firstLevels;
    std::set<std::string> packageIDs, titles, conceptIDs;
    for (const auto& package : packages) {
        packageIDs.insert(package->ID);
        titles.insert(package->title);
        EXPECT_FALSE(package->title.empty());
        // These two are asserted because front() on an empty vector is undefined; the test has to
        // stop before the calls below.
        ASSERT_FALSE(package->concepts.empty()) << package->ID;
        ASSERT_FALSE(package->concepts.front()->levels.empty()) << package->ID;
        firstLevels.push_back(package->concepts.front()->levels.front()->ID);
        for (const auto& conceptRecord : package->concepts) {
            EXPECT_FALSE(conceptRecord->levels.empty()) << conceptRecord->ID;
            conceptIDs.insert(conceptRecord->ID);
        }
    }
    // One opening level per package, in package order, so swapped packages or a new first level
    // fail here.
    EXPECT_EQ(firstLevels, (std::vector<std::string>{"FunMammothIntro", "World2FunIntro", "Ordering1",
                                                     "FunMysteriousEyes", "FunJenga", "BabyMammothExit"}));
    EXPECT_EQ(packageIDs.size(), packages.size());
    EXPECT_EQ(titles.size(), packages.size());
    // Summed over all packages, so a concept ID used in two different packages also fails: the set
    // would hold one ID fewer than the sum.
    std::size_t concepts = 0;
    for (const auto& package : packages)
        concepts += package->concepts.size();
    EXPECT_EQ(conceptIDs.size(), concepts);  // concept IDs key the learning concepts

    // The sixth package is the baby mammoth's exit alone.
    ASSERT_EQ(packages.size(), 6u);
    // Asserted, since the next line indexes the sixth package and its first concept.
    ASSERT_EQ(packages[5]->concepts.size(), 1u);
    EXPECT_EQ(packages[5]->concepts[0]->levels.size(), 1u);

    // Every level a legacy save may be carried over to exists.
    const std::set<std::string> catalogue(ids.begin(), ids.end());
    for (const legacy::RenamedLevel& renamed : legacy::RenamingTable())
        EXPECT_EQ(catalogue.count(std::string(renamed.newLevel)), 1u) << renamed.newLevel;
}

TEST_F(CatalogueShippedTest, RewardLevelsCarryTheLegacyHatsInOrderAndCloseTheirWorlds) {
    std::vector<std::string> hats;
    for (const LevelObject* level : levels) {
        // Ties three things together: the ID's prefix, hasReward and a present hatID. With the
        // next line, a reward without a hat and a hat on a plain level both fail.
        EXPECT_EQ(level->hasReward, IsRewardLevel(level->ID)) << level->ID;
        EXPECT_EQ(level->hatID.has_value(), level->hasReward) << level->ID;
        if (level->hatID) hats.push_back(*level->hatID);
    }
    // Compared as a list, so the hats must come in the legacy order and not merely be the same
    // set.
    EXPECT_EQ(hats, std::vector<std::string>(legacy::LegacyHats().begin(), legacy::LegacyHats().end()));

    // A world is one reward's run of levels: it ends at its reward, except that the last world
    // of a package also holds the story level that closes the package.
    for (const auto& package : packages) {
        if (package->ID == packages.back()->ID) continue;  // the exit level alone, no reward
        // The records keep no world objects, only a worldID on each level, so the worlds are
        // rebuilt here as runs of equal IDs. A run may cross from one concept into the next.
        std::vector<std::pair<std::string, std::vector<const LevelObject*>>> worlds;
        for (const auto& conceptRecord : package->concepts) {
            for (const auto& level : conceptRecord->levels) {
                // A new run starts whenever the ID differs from the previous level's. IDs w1, w1,
                // w2 give runs of two and one; w1, w2, w1 give three runs, and the second w1 is
                // then caught by the insert below.
                if (worlds.empty() || worlds.back().first != level->worldID)
                    worlds.push_back({level->worldID, {}});
                worlds.back().second.push_back(level.get());
            }
        }
        std::set<std::string> worldIDs;
        for (std::size_t w = 0; w < worlds.size(); ++w) {
            const auto& [worldID, worldLevels] = worlds[w];
            SCOPED_TRACE(package->ID + " " + worldID);
            // insert() reports false for an ID already seen in this package. The set is new for
            // each package, so different packages may share a world ID.
            EXPECT_TRUE(worldIDs.insert(worldID).second) << "world split or repeated";
            int rewards = 0;
            for (const LevelObject* level : worldLevels)
                rewards += level->hasReward ? 1 : 0;
            EXPECT_EQ(rewards, 1);
            // The last world needs exactly one reward as well, but the reward need not be its
            // final level.
            const bool lastOfPackage = w + 1 == worlds.size();
            if (!lastOfPackage) {
                EXPECT_TRUE(worldLevels.back()->hasReward) << worldLevels.back()->ID;
            }
        }
    }
}

TEST_F(CatalogueShippedTest, EveryConceptHasItsLearningTextsAndNoRecordIsStale) {
    // Checked in both directions: each concept must have a record with both texts, and each record
    // must belong to a concept. Renaming a concept in one file alone fails twice, once as a
    // missing record and once as a stale one.
    const auto records = LearningConceptsManager::ParseLearningConcepts(
        eng::Resources::LoadFile(LearningConceptsManager::DEFAULT_FILE_NAME));
    std::set<std::string> conceptIDs;
    for (const auto& package : packages) {
        for (const auto& conceptRecord : package->concepts) {
            conceptIDs.insert(conceptRecord->ID);
            const auto it = records.find(conceptRecord->ID);
            // Asserted because the iterator is dereferenced next.
            ASSERT_NE(it, records.end()) << "no learning concept for " << conceptRecord->ID;
            // The string IDs are optional, so presence is tested before the content.
            EXPECT_TRUE(it->second.titleStringID && !it->second.titleStringID->empty()) << conceptRecord->ID;
            EXPECT_TRUE(it->second.descriptionStringID && !it->second.descriptionStringID->empty())
                << conceptRecord->ID;
        }
    }
    for (const auto& record : records)
        EXPECT_EQ(conceptIDs.count(record.first), 1u) << "record for no concept: " << record.first;
}

TEST_F(CatalogueShippedTest, TheManagersReadTheShippedFilesWithoutAnError) {
    eng::Log::SetEcho(false);
    eng::LogCapture log;
    {
        // Lives in an inner block so that it is torn down before the log is checked; errors logged
        // during shutdown count too.
        eng::Runtime runtime;
        eng::GameObject* go = eng::GameObject::Create("Managers");
        // Inactive until both paths are set, since the managers read their files as they wake.
        go->SetActive(false);
        auto* levelManager = go->AddComponent<LevelManager>();
        levelManager->xmlPackages.path = "Xml/packages";
        auto* conceptsManager = go->AddComponent<LearningConceptsManager>();
        conceptsManager->jsonLearningConcepts.path = "Json/learning_concepts";
        go->SetActive(true);
        EXPECT_EQ(levelManager->GetPackages().size(), packages.size());
        // The reference is optional: the first concept has none, the second has one. The pair
        // shows that the file was really read.
        EXPECT_EQ(conceptsManager->GetConcept("SplitGroups").commonCoreRef, std::nullopt);
        EXPECT_EQ(conceptsManager->GetConcept("EquivalentFractions").commonCoreRef, "3.NF.A.3.b");
    }
    eng::Log::SetEcho(true);
    // The streamed message is evaluated only when the check fails, and then there is a first line
    // to show.
    EXPECT_EQ(log.lines().size(), 0u) << log.lines()[0].message;
}

// Not a failure: the levels are built one by one. The list tells what is still to make.
TEST_F(CatalogueShippedTest, ListsTheLevelsWhoseSceneIsNotBuiltYet) {
    std::vector<std::string> missing;
    for (const LevelObject* level : levels) {
        // A level's scene is looked up under the level's ID, so the two names have to match.
        if (!eng::Resources::HasScene(level->ID)) missing.push_back(level->ID);
    }
    std::string list;
    for (const std::string& id : missing)
        list += (list.empty() ? "" : " ") + id;
    std::cout << "[ catalogue ] " << missing.size() << " of " << levels.size()
              << " levels have no scene yet (assets/scenes/<ID>.json)" << (missing.empty() ? "" : ": ")
              << list << "\n";
    // Also puts the list into the test report, where a tool can read it without parsing the
    // console output.
    RecordProperty("levels_without_scene", list);
}

}  // namespace
}  // namespace game
