/*
 * Drives level navigation without a display and checks the order of its events, analytics calls,
 * saves and scene loads. A test typically builds a NavigationRun, calls Start() with the text of a
 * save, puts the player in a scene with Enter(), which also empties the trace, and then navigates
 * inside InFrame(), so that the scene load falls at that frame's end. The trace, the in-memory
 * store, the captured log and the static package IDs of the main menu are then compared with the
 * expected values. Reread() builds a second game state from the committed text, so a change that
 * stayed in memory is noticed.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NavigationTestSupport.h"
#include "engine/core/Time.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/MainMenuNavigation.h"
#include "game/progress/UserPrefsIOFactory.h"
#include "support/FailingFileSystem.h"

namespace {

using game::LevelNavigationManager;
using game::MainMenuNavigation;
using navtest::NavigationRun;
using navtest::ONE_PACKAGE;
using navtest::Trace;
using navtest::TWO_PACKAGES;

// A saved game at `current`, with the levels given unlocked and completed.
std::string SaveAt(const std::string& current, const std::vector<std::string>& unlocked,
                   const std::vector<std::string>& completed = {}) {
    // Builds a JSON object whose quotes are already escaped, because the save holds these tables
    // as strings inside its own JSON. For A and B it gives {\"A\":true,\"B\":true}, and for an
    // empty list {}. The opening brace makes the size 1, so a size above 1 means an entry is
    // already there and a comma is due.
    const auto flags = [](const std::vector<std::string>& ids) {
        std::string out = "{";
        for (const std::string& id : ids)
            out += (out.size() > 1 ? "," : "") + std::string("\\\"") + id + "\\\":true";
        return out + "}";
    };
    // The IDs are pasted in unescaped, so they must not contain quotes or backslashes.
    return R"({"version":100,"currentLevel":")" + current +
           R"(","dateFirstLaunch":0,"allUnblockedLevels":")" + flags(unlocked) +
           R"(","allCompletedLevels":")" + flags(completed) +
           R"(","currentHatID":null,"allUnblockedHats":"{}"})";
}

// Counts the save attempts in the trace, to be compared with the commits the store really
// received.
int Saves(const Trace& trace) {
    int n = 0;
    for (const std::string& step : trace)
        n += step == "save" ? 1 : 0;
    return n;
}

// One row of the navigation table: the catalogue and save to launch with, the action, and the
// state expected after the frame.
struct NavigationCase {
    const char* name;
    const char* catalogue;
    std::string onDisk;
    std::function<void(LevelNavigationManager&)> act;
    // The full trace in order; an empty one also demands that nothing was written to the store.
    Trace expected;
    std::string current;
    std::string scene;
    // The package IDs handed to the main menu. Both stay nullopt when the level is loaded
    // directly.
    std::optional<std::string> from;
    std::optional<std::string> to;
    std::vector<std::string> completedAfter;
    // Levels that must not have been completed by the navigation, such as the one just arrived at.
    std::vector<std::string> notCompletedAfter;
};

TEST(LevelNavigationTest, EachNavigationTellsSavesAndLoadsInOrderAndTheSaveHoldsIt) {
    const auto next = [](LevelNavigationManager& nav) { nav.GotoNextLevel(); };
    const auto prev = [](LevelNavigationManager& nav) { nav.GotoPrevLevel(); };
    // The returned lambda keeps the bare pointer, so id has to outlive the table; the string
    // literals passed here do.
    const auto go = [](const char* id) { return [id](LevelNavigationManager& nav) { nav.GotoLevel(id); }; };
    // In the first row the player leaves B, the last level of P1. The completion is reported to
    // analytics, saved and told; then C is saved as the current level, but MainMenu is loaded with
    // P1 and P2 as its package IDs. No level starts yet, so start and changed are absent. On the
    // direct route the second save comes after start and changed instead.
    const std::vector<NavigationCase> cases = {
        {"the last level of a package opens the main menu on the way to the next package",
         TWO_PACKAGES,
         SaveAt("B", {"A", "B"}, {"A"}),
         next,
         {"analytics:B:first", "save", "completed:B:first", "save", "unloaded", "load:MainMenu"},
         "C",
         "MainMenu",
         "P1",
         "P2",
         {"A", "B"},
         {"C"}},
        {"the next level of the same package loads directly, saved twice",
         TWO_PACKAGES,
         SaveAt("A", {"A"}),
         next,
         {"analytics:A:first", "save", "completed:A:first", "unloaded", "start", "changed", "save", "load:B"},
         "B",
         "B",
         std::nullopt,
         std::nullopt,
         {"A"},
         {"B"}},
        {"the catalogue's last level wraps to the first through the main menu",
         TWO_PACKAGES,
         SaveAt("C", {"A", "B", "C"}, {"A", "B"}),
         next,
         {"analytics:C:first", "save", "completed:C:first", "save", "unloaded", "load:MainMenu"},
         "A",
         "MainMenu",
         "P2",
         "P1",
         {"A", "B", "C"},
         {}},
        {"with one package the last level wraps to the first directly",
         ONE_PACKAGE,
         SaveAt("B", {"A", "B"}, {"A"}),
         next,
         {"analytics:B:first", "save", "completed:B:first", "unloaded", "start", "changed", "save", "load:A"},
         "A",
         "A",
         std::nullopt,
         std::nullopt,
         {"A", "B"},
         {}},
        {"a level completed before is completed again, not for the first time",
         TWO_PACKAGES,
         SaveAt("A", {"A", "B"}, {"A"}),
         next,
         {"analytics:A:again", "save", "completed:A:again", "unloaded", "start", "changed", "save", "load:B"},
         "B",
         "B",
         std::nullopt,
         std::nullopt,
         {"A"},
         {"B"}},
        {"a restart reloads the level without a level change and saves it unlocked again",
         TWO_PACKAGES,
         SaveAt("B", {"A"}, {"A"}),
         go("B"),
         {"unloaded", "start", "save", "load:B"},
         "B",
         "B",
         std::nullopt,
         std::nullopt,
         {"A"},
         {"B"}},
        {"a level picked in another package loads directly",
         TWO_PACKAGES,
         SaveAt("A", {"A", "C"}),
         go("C"),
         {"unloaded", "start", "changed", "save", "load:C"},
         "C",
         "C",
         std::nullopt,
         std::nullopt,
         {},
         {"A", "C"}},
        {"going back completes the level left but tells no completion",
         TWO_PACKAGES,
         SaveAt("B", {"A", "B"}),
         prev,
         {"save", "unloaded", "start", "changed", "save", "load:A"},
         "A",
         "A",
         std::nullopt,
         std::nullopt,
         {"B"},
         {"A"}},
        {"going back from the first level does nothing",
         TWO_PACKAGES,
         SaveAt("A", {"A"}),
         prev,
         {},
         "A",
         "A",
         std::nullopt,
         std::nullopt,
         {},
         {"A"}},
    };
    for (const NavigationCase& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationRun run(c.catalogue);
        LevelNavigationManager& nav = run.Start(c.onDisk);
        // The level comes from the save, so entering it puts the active scene and the current
        // level in agreement, as they are during play.
        const std::string start = nav.CurrentLevelID();
        run.Enter(start);
        run.InFrame([&] { c.act(nav); });

        EXPECT_EQ(run.trace, c.expected);
        EXPECT_EQ(nav.CurrentLevelID(), c.current);
        EXPECT_EQ(run.ActiveScene(), c.scene);
        EXPECT_EQ(MainMenuNavigation::packageIDToNavigateFrom, c.from);
        EXPECT_EQ(MainMenuNavigation::packageIDToNavigateTo, c.to);
        // The load has finished by the end of the frame, so the guard against further navigation
        // must be released.
        EXPECT_FALSE(nav.NavigationPending());
        // A save attempt that failed to reach the store would make the two counts differ.
        EXPECT_EQ(run.Store().commits, Saves(run.trace));

        // Reads the committed text into a new game state. The restart row relies on this: its save
        // does not list B as unlocked, yet B must be unlocked here.
        const auto reread = run.Reread();
        const game::IGameState& saved = reread->GameState();
        EXPECT_EQ(saved.CurrentLevel(), c.current);
        EXPECT_TRUE(saved.IsLevelUnblocked(c.current));
        for (const std::string& id : c.completedAfter)
            EXPECT_TRUE(saved.IsLevelCompleted(id)) << id;
        for (const std::string& id : c.notCompletedAfter)
            EXPECT_FALSE(saved.IsLevelCompleted(id)) << id;
        if (c.expected.empty()) {
            EXPECT_EQ(run.Store().commits, 0) << "nothing written";
        }
    }
}

TEST(LevelNavigationTest, TheRunStartsAtTheSavedLevelOrElseAtTheFirst) {
    // Leaves the currentLevel key out altogether, which is a different case from naming a level
    // that the catalogue lacks.
    const std::string noCurrentLevel =
        R"({"version":100,"dateFirstLaunch":0,"allUnblockedLevels":"{}","allCompletedLevels":"{}",)"
        R"("currentHatID":null,"allUnblockedHats":"{}"})";
    struct Case {
        const char* name;
        std::string onDisk;
        std::string current;
        // Whether a warning about the catalogue is expected. A missing current level falls back to
        // A silently, while an unknown one is reported.
        bool warned;
    } cases[] = {
        {"a saved level of the catalogue", SaveAt("C", {"A", "C"}), "C", false},
        {"a saved level the catalogue no longer has", SaveAt("Retired", {"Retired"}), "A", true},
        {"a save without a current level", noCurrentLevel, "A", false},
        {"a first launch (its default level is not in this catalogue)", "", "A", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationRun run;
        const LevelNavigationManager& nav = run.Start(c.onDisk);
        EXPECT_EQ(nav.CurrentLevelID(), c.current);
        // Stops the test before the next line dereferences the pointer.
        ASSERT_NE(nav.CurrentLevel(), nullptr);
        EXPECT_EQ(nav.CurrentLevel()->LevelInfo().ID, c.current);
        // Compares presence and not number, so repeated warnings would pass.
        EXPECT_EQ(run.log.Count(eng::LogSeverity::Warning, "is not in the level catalogue") > 0, c.warned);
        EXPECT_EQ(run.Store().commits, 0) << "choosing the level writes nothing";
    }
}

TEST(LevelNavigationTest, TheChainLinksEveryLevelInCatalogueOrder) {
    NavigationRun run;
    const LevelNavigationManager& nav = run.Start();
    const auto& all = nav.AllLevels();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->Prev(), nullptr);
    EXPECT_EQ(all[2]->Next(), nullptr);
    std::string order;
    // Follows Next() from the first link and writes each as level/concept/package. B reads B/C1/P1
    // and is followed by C/C2/P2, so the chain has to cross the package border without a gap.
    for (const game::LevelNavInfo* link = all[0].get(); link; link = link->Next()) {
        order += link->LevelInfo().ID + "/" + link->ConceptInfo().ID + "/" + link->PackageInfo().ID + " ";
        if (link->Next()) {
            // The backward link must mirror the forward one, or going back would land on another
            // level than the one left.
            EXPECT_EQ(link->Next()->Prev(), link);
        }
    }
    EXPECT_EQ(order, "A/C1/P1 B/C1/P1 C/C2/P2 ");
    EXPECT_EQ(nav.FindLevel("B"), all[1].get());
    EXPECT_EQ(nav.FindLevel("Z"), nullptr);
    EXPECT_EQ(game::ILevelNavigationManager::Instance(), &nav);
}

// Navigations that cannot load anything: nothing is told but the failure, nothing is saved,
// and the player stays in the scene and on the level they were.
TEST(LevelNavigationTest, ANavigationThatCannotLoadChangesNothingAndSaysWhy) {
    // The scenes list decides which scene files exist; leaving one out makes that scene impossible
    // to load.
    struct Case {
        const char* name;
        std::vector<std::string> scenes;
        std::string at;
        std::function<void(LevelNavigationManager&)> act;
        // The ID carried by the load failed event: a level ID, or MainMenu when the menu is what
        // could not be loaded.
        std::string failed;
        eng::LogSeverity severity;
        // Fragments that must each occur in exactly one log entry of the given severity.
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"an ID that is not in the catalogue",
         {"A", "B", "C", "MainMenu"},
         "A",
         [](LevelNavigationManager& nav) { nav.GotoLevel("Nope"); },
         "Nope",
         eng::LogSeverity::Error,
         {"'Nope'", "catalogue"}},
        {"a restart from a scene that is not a level",
         {"A", "B", "C", "MainMenu"},
         "MainMenu",
         [](LevelNavigationManager& nav) { nav.GotoLevel(eng::SceneManager::GetActiveScene()->name()); },
         "MainMenu",
         eng::LogSeverity::Error,
         {"'MainMenu'", "catalogue"}},
        {"a picked level's scene is not built",
         {"A", "MainMenu"},
         "A",
         [](LevelNavigationManager& nav) { nav.GotoLevel("C"); },
         "C",
         eng::LogSeverity::Warning,
         {"'C'", "scenes/C.json"}},
        {"the main menu is not built",
         {"A", "B", "C"},
         "A",
         [](LevelNavigationManager& nav) { nav.LoadMainMenu(); },
         "MainMenu",
         eng::LogSeverity::Warning,
         {"scenes/MainMenu.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationRun run(TWO_PACKAGES, c.scenes);
        // MainMenu is no level and cannot be a saved position, so that case launches at A and is
        // then moved to the menu scene.
        LevelNavigationManager& nav = run.Start(SaveAt(c.at == "MainMenu" ? "A" : c.at, {"A", "B"}));
        const std::string level = nav.CurrentLevelID();
        run.Enter(c.at);
        run.InFrame([&] { c.act(nav); });

        // The absence of unloaded shows that the target is checked before the current level is
        // given up.
        EXPECT_EQ(run.trace, Trace{"failed:" + c.failed});
        for (const std::string& words : c.logged)
            EXPECT_EQ(run.log.Count(c.severity, words), 1) << words;
        EXPECT_EQ(run.Store().commits, 0);
        EXPECT_EQ(nav.CurrentLevelID(), level);
        EXPECT_EQ(run.ActiveScene(), c.at);
        // With the package ID left unset, a later visit to the main menu does not act on a move
        // that never took place.
        EXPECT_FALSE(MainMenuNavigation::packageIDToNavigateTo);
        EXPECT_FALSE(nav.NavigationPending());
        EXPECT_FALSE(run.Reread()->GameState().IsLevelCompleted(level));
    }
}

// A level finished while the way on is not built yet: the completion is saved and told, then
// the navigation fails as above and the player stays.
TEST(LevelNavigationTest, ACompletionCountsEvenWhenTheWayOnIsNotBuilt) {
    struct Case {
        const char* name;
        std::vector<std::string> scenes;
        std::string at;
        std::string failed;
        std::vector<std::string> logged;
    };
    const std::vector<Case> cases = {
        {"the next level's scene is not built", {"A", "MainMenu"}, "A", "B", {"'B'", "scenes/B.json"}},
        {"the main menu between packages is not built",
         {"A", "B", "C"},
         "B",
         "MainMenu",
         {"'MainMenu'", "scenes/MainMenu.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        NavigationRun run(TWO_PACKAGES, c.scenes);
        LevelNavigationManager& nav = run.Start(SaveAt(c.at, {"A", "B"}));
        run.Enter(c.at);
        run.InFrame([&] { nav.GotoNextLevel(); });

        // The completion steps come first and the failure last. There is no unloaded step and no
        // second save, because the missing scene is found before the level is left.
        EXPECT_EQ(run.trace, (Trace{"analytics:" + c.at + ":first", "save", "completed:" + c.at + ":first",
                                    "failed:" + c.failed}));
        for (const std::string& words : c.logged)
            EXPECT_EQ(run.log.Count(eng::LogSeverity::Warning, words), 1) << words;
        // The single commit is the completion; the position in the save does not move on.
        EXPECT_EQ(run.Store().commits, 1);
        EXPECT_EQ(nav.CurrentLevelID(), c.at);
        EXPECT_EQ(run.ActiveScene(), c.at);
        // Matters most for the case between packages, where P2 would have been the target had the
        // menu loaded.
        EXPECT_FALSE(MainMenuNavigation::packageIDToNavigateTo);
        EXPECT_FALSE(nav.NavigationPending());
        EXPECT_TRUE(run.Reread()->GameState().IsLevelCompleted(c.at));
    }
}

TEST(LevelNavigationTest, TwoCallsForTheNextLevelInOneFrameAdvanceOneLevel) {
    NavigationRun run;
    LevelNavigationManager& nav = run.Start(SaveAt("A", {"A"}));
    run.Enter("A");
    // The first call wins and its load waits for the end of the frame. The three calls after it
    // find a navigation pending and are dropped, each leaving one debug entry.
    run.InFrame([&] {
        nav.GotoNextLevel();
        EXPECT_TRUE(nav.NavigationPending());
        nav.GotoNextLevel();  // the level-completed command after the mammoth
        nav.GotoLevel("C");
        nav.LoadMainMenu();
    });
    EXPECT_EQ(run.trace, (Trace{"analytics:A:first", "save", "completed:A:first", "unloaded", "start",
                                "changed", "save", "load:B"}));
    EXPECT_EQ(nav.CurrentLevelID(), "B");
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Debug, "ignored"), 3);
    // The current level moves on within the first call, so a second one that got through would
    // have completed B without it being played.
    EXPECT_FALSE(run.Reread()->GameState().IsLevelCompleted("B"));

    // Once B is up, the guard is gone.
    run.trace.clear();
    // B is the last level of P1, so this step makes C the current level while the scene that opens
    // is the main menu.
    run.InFrame([&] { nav.GotoNextLevel(); });
    EXPECT_EQ(nav.CurrentLevelID(), "C");
    EXPECT_EQ(run.ActiveScene(), "MainMenu");
}

TEST(LevelNavigationTest, AHandlerThatNavigatesWhileNavigationTellsIsIgnored) {
    NavigationRun run;
    LevelNavigationManager& nav = run.Start(SaveAt("A", {"A"}));
    run.Enter("A");
    // The handler runs inside the very navigation it tries to repeat. The guard must therefore be
    // set before the event is raised, or the calls would nest.
    nav.LevelCompletedEvent().Subscribe([&](auto&, auto&) { nav.GotoNextLevel(); });
    nav.LevelStartEvent().Subscribe([&](auto&, auto&) { nav.GotoLevel("C"); });
    run.InFrame([&] { nav.GotoNextLevel(); });
    EXPECT_EQ(nav.CurrentLevelID(), "B");
    EXPECT_EQ(run.ActiveScene(), "B");
    // One ignored call from each of the two handlers.
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Debug, "ignored"), 2);
}

TEST(LevelNavigationTest, LoadsOutsideAFrameAndFailedLoadsReleaseTheGuard) {
    NavigationRun run;
    LevelNavigationManager& nav = run.Start(SaveAt("A", {"A"}));
    // As at boot: no frame runs, each load happens at once.
    nav.GotoLevel("A");
    // Without a frame there is no frame end to wait for, so the guard must already be released
    // when the call returns.
    EXPECT_FALSE(nav.NavigationPending());
    nav.GotoNextLevel();
    EXPECT_EQ(run.ActiveScene(), "B");
    EXPECT_EQ(nav.CurrentLevelID(), "B");

    // A scene file that is there but cannot be read: the load fails at the frame's end.
    run.assets.Write("scenes/C.json", "{ not a scene");
    // Drops cached content, so that the broken text just written is what the next load reads.
    eng::Resources::ClearCache();
    run.trace.clear();
    run.InFrame([&] { nav.GotoLevel("C"); });
    // Unlike a missing scene, a broken one is found only when it is loaded. By then the unload,
    // the start, the change and the save have been told, and the failure comes last.
    EXPECT_EQ(run.trace, (Trace{"unloaded", "start", "changed", "save", "failed:C"}));
    EXPECT_FALSE(nav.NavigationPending());
    EXPECT_EQ(run.ActiveScene(), "B");

    // Outside a frame the same failure is caught and told the same way.
    run.trace.clear();
    nav.GotoLevel("C");
    // Changed appears again, so this second attempt at C is not treated as a restart.
    EXPECT_EQ(run.trace, (Trace{"unloaded", "start", "changed", "save", "failed:C"}));
    EXPECT_FALSE(nav.NavigationPending());

    run.trace.clear();
    run.InFrame([&] { nav.GotoLevel("A"); });
    EXPECT_EQ(run.ActiveScene(), "A");
    // Keeps the next line from calling back() on an empty trace.
    ASSERT_FALSE(run.trace.empty());
    EXPECT_EQ(run.trace.back(), "load:A");
}

TEST(LevelNavigationTest, ASaveThatFailsIsLoggedAndTheLevelStillLoads) {
    NavigationRun run;
    // PlayerPrefs is shared by the whole process, so values left by another test have to go before
    // this one launches.
    eng::PlayerPrefs::Reset();
    {
        // The run's engine keeps a reference to this factory, and the run outlives the block. That
        // is why the engine is taken down by hand before the block ends.
        game::UserPrefsIOFactory prefs;
        LevelNavigationManager& nav = run.Start("", &prefs);
        run.Enter("A");
        testsupport::FailingFileSystem disk;
        // Makes the flush step of a file write fail with the error for a full disk.
        disk.Fail(eng::FileStep::Flush, ENOSPC);
        run.InFrame([&] { nav.GotoNextLevel(); });
        EXPECT_EQ(run.ActiveScene(), "B");
        EXPECT_EQ(nav.CurrentLevelID(), "B");
        // Going from A to B saves twice, once for the completion and once for the new level, and
        // both attempts fail.
        EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "could not be saved"), 2);
        EXPECT_FALSE(nav.NavigationPending());

        // The disk recovers: the next save writes everything memory kept.
        disk.Heal();
        // Restarting B saves again. The completion of A was never written before, so it can reach
        // the disk only if memory kept it through the failures.
        run.InFrame([&] { nav.GotoLevel("B"); });
        eng::Object::DestroyImmediate(run.managers);
        // Cleared so that the run's destructor does not destroy the same object a second time.
        run.managers = nullptr;
        run.engine.reset();
    }
    // Drops what PlayerPrefs holds in memory, so the new manager has to read what reached the
    // disk.
    eng::PlayerPrefs::Reset();
    game::UserPrefsIOFactory again;
    game::GameStateManager reread(again, eng::DevicePlatform::Other, "/nonexistent-legacy");
    EXPECT_EQ(reread.GameState().CurrentLevel(), "B");
    EXPECT_TRUE(reread.GameState().IsLevelCompleted("A"));
    EXPECT_TRUE(reread.GameState().IsLevelUnblocked("B"));
    eng::PlayerPrefs::Reset();
}

// A component that, like a pause menu, puts a time scale back while its scene is unloaded.
class RestoresSlowMotionOnDestroy : public eng::Behaviour {
  public:
    // Called while the old scene is torn down, so it overwrites a time scale that navigation set
    // any earlier.
    void OnDestroy() override { eng::Time::SetTimeScale(0.25f); }
};

// The scale is 0 when navigation is called and becomes 0.25 as the old scene goes. It can be 1 at
// the end only if it is set after the old objects are destroyed.
TEST(LevelNavigationTest, EveryLoadStartsAtTimeScaleOne) {
    const std::vector<std::pair<const char*, std::function<void(LevelNavigationManager&)>>> cases = {
        {"next level", [](LevelNavigationManager& nav) { nav.GotoNextLevel(); }},
        {"restart", [](LevelNavigationManager& nav) { nav.GotoLevel("A"); }},
        {"main menu", [](LevelNavigationManager& nav) { nav.LoadMainMenu(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.first);
        NavigationRun run;
        LevelNavigationManager& nav = run.Start(SaveAt("A", {"A"}));
        run.Enter("A");
        // Created in the active scene, so the load destroys it and its OnDestroy runs.
        eng::GameObject::Create("pause menu")->AddComponent<RestoresSlowMotionOnDestroy>();
        eng::Time::SetTimeScale(0.0f);
        run.InFrame([&] { c.second(nav); });
        EXPECT_EQ(eng::Time::timeScale(), 1.0f);
    }
}

TEST(LevelNavigationTest, WithoutCatalogueOrServiceRootNavigationSaysSoAndDoesWhatItCan) {
    {
        SCOPED_TRACE("a catalogue that cannot be read");
        // The package has no ID, which makes the catalogue unusable and leaves navigation without
        // any level.
        NavigationRun run("<Packages><Package title='no ID'/></Packages>");
        LevelNavigationManager& nav = run.Start();
        EXPECT_EQ(nav.CurrentLevelID(), "");
        EXPECT_EQ(nav.CurrentLevel(), nullptr);
        run.Enter("A");
        // Forgets what was logged during launch, so the counts below belong to the three
        // navigation calls.
        run.log.Clear();
        run.InFrame([&] {
            nav.GotoNextLevel();
            nav.GotoPrevLevel();
            nav.GotoLevel("A");
        });
        // The first two failures carry an empty ID because there is no level to name. All three
        // calls are answered within one frame, so a failure must not leave the guard set.
        EXPECT_EQ(run.trace, (Trace{"failed:", "failed:", "failed:A"}));
        EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "holds no level"), 2);
        EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "no level 'A'"), 1);
        EXPECT_EQ(run.Store().commits, 0);
        // The main menu needs no catalogue.
        run.InFrame([&] { nav.LoadMainMenu(); });
        EXPECT_EQ(run.ActiveScene(), "MainMenu");
    }
    {
        SCOPED_TRACE("no service root");
        NavigationRun run;
        run.engine = nullptr;
        game::IEngine* none = game::IEngine::Instance();
        ASSERT_EQ(none, nullptr);
        // Assembled by hand because Start() would create a service root. As there, the object is
        // inactive until the catalogue path is set and both components are in place.
        run.managers = eng::GameObject::Create("Managers");
        run.managers->SetActive(false);
        run.managers->AddComponent<game::LevelManager>()->xmlPackages.path = "Xml/packages";
        LevelNavigationManager* nav = run.managers->AddComponent<LevelNavigationManager>();
        run.managers->SetActive(true);
        EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, "no service root"), 1);
        // With no game state to ask, navigation begins at the first level of the catalogue.
        EXPECT_EQ(nav->CurrentLevelID(), "A");
        run.Enter("A");
        run.InFrame([&] { nav->GotoNextLevel(); });
        // Moving on still works without a service root; the completion simply has no game state to
        // be saved in.
        EXPECT_EQ(run.ActiveScene(), "B");
        EXPECT_EQ(nav->CurrentLevelID(), "B");
    }
}

TEST(LevelNavigationTest, ASecondNavigationIsRefusedAndTheFirstStaysInCharge) {
    NavigationRun run;
    LevelNavigationManager& first = run.Start();
    eng::GameObject* other = eng::GameObject::Create("Managers (2)");
    // The object is already active, so the refusal is logged as soon as the component is added,
    // with no frame run.
    other->AddComponent<LevelNavigationManager>();
    EXPECT_EQ(run.log.Count(eng::LogSeverity::Error, LevelNavigationManager::SINGLETON_ERROR), 1);
    EXPECT_EQ(game::ILevelNavigationManager::Instance(), &first);
    // The refused component must not clear the shared instance as it goes, since it never owned
    // it.
    eng::Object::DestroyImmediate(other);
    EXPECT_EQ(game::ILevelNavigationManager::Instance(), &first);
    eng::Object::DestroyImmediate(run.managers);
    run.managers = nullptr;
    // The component in charge does clear the instance, so a later run can register its own.
    EXPECT_EQ(game::ILevelNavigationManager::Instance(), nullptr);
}

}  // namespace
