/*
 * Runs GameState and GameStateIO against an in-memory store and compares what is saved as exact
 * text. A test typically seeds the store, loads it, checks which SavedGameFound value the load
 * reports, and then checks what a save does to the store. Where the text is unusable, the IO also
 * gets a folder for copies, and the load has to come before the save, because the load decides
 * whether a copy must exist before the store may be written over.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GameStateTestSupport.h"
#include "engine/core/Log.h"
#include "game/progress/GameState.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/GameStateJSON.h"

namespace {

using game::GameState;
using game::GameStateIO;
using game::SavedGameFound;
using gamestatetest::FIRST_SAVE;
using gamestatetest::MemoryContentIO;
using gamestatetest::ReadBytes;
using gamestatetest::TempFolder;

constexpr const char* START = "FunMammothIntro";
// Expected for an Unreadable save only; a save of another version is also replaced by a new game
// but must not log this line.
const std::string LOST = "Error while loading game persisted state. User data is lost!: ";

// A save as it would be written, with one field's text swapped for `replacement`.
std::string SaveWith(const std::string& from, const std::string& to) {
    std::string text = FIRST_SAVE;
    const auto at = text.find(from);
    // EXPECT_NE does not stop the test, but replace then throws std::out_of_range for npos, so a
    // case cannot run on an unchanged save by mistake.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
}

// Flattens a map in its own iteration order, so one comparison covers keys, flags and order: Zebra
// true then Apple false gives "Zebra=1", "Apple=0".
std::vector<std::string> Flags(const game::FlagMap& map) {
    std::vector<std::string> out;
    for (const auto& [id, flag] : map)
        out.push_back(id + (flag ? "=1" : "=0"));
    return out;
}

TEST(GameStateTest, ANewGameHasItsStartLevelUnlockedAndNothingElse) {
    GameState state(START);
    EXPECT_EQ(state.CurrentLevel(), START);
    // A state built directly is not a first launch. The flag is true on the state that a load
    // returns when it had no usable save.
    EXPECT_FALSE(state.FirstLaunch());
    EXPECT_EQ(Flags(state.UnblockedLevels()), std::vector<std::string>{"FunMammothIntro=1"});
    EXPECT_TRUE(state.CompletedLevels().empty());
    EXPECT_TRUE(state.UnblockedHats().empty());
    EXPECT_FALSE(state.CurrentHatID().has_value());
    EXPECT_EQ(state.DateFirstLaunchInMS(), 0);

    // A flag set false keeps its key, so the saved map still names it.
    EXPECT_FALSE(state.IsLevelCompleted("Never"));
    state.SetLevelCompleted("Once", true);
    state.SetLevelCompleted("Once", false);
    EXPECT_FALSE(state.IsLevelCompleted("Once"));
    EXPECT_EQ(Flags(state.CompletedLevels()), std::vector<std::string>{"Once=0"});
}

TEST(GameStateIOTest, AFreshGamesFirstSaveIsTheCompactTextWithKeysInOrder) {
    MemoryContentIO store;
    GameStateIO io(store, START);
    const auto state = io.LoadGameState();
    EXPECT_EQ(io.LastLoadFound(), SavedGameFound::None);
    EXPECT_TRUE(state->FirstLaunch());
    EXPECT_EQ(store.commits, 0) << "a load writes nothing";
    io.SaveGameState(*state);
    // The whole text is compared, so a change in key order, spacing or the way an absent value is
    // written fails here even if it would still load.
    EXPECT_EQ(store.committed, FIRST_SAVE);
}

TEST(GameStateIOTest, ARoundTripKeepsEveryFieldAndTheOrderOfEveryMap) {
    MemoryContentIO store;
    GameStateIO io(store, START);
    GameState state(START);
    state.SetCurrentLevel("FunWorld02Level03");
    // The ids go in against alphabetical order, Zebra before Apple, so a map that sorted its keys
    // would fail the order checks below.
    state.SetLevelUnblocked("Zebra", true);
    state.SetLevelUnblocked("Apple", false);
    state.SetLevelCompleted("Zebra", true);
    state.SetLevelCompleted("FunMammothIntro", true);
    state.SetHatUnblocked("hat_crown", true);
    state.SetHatUnblocked("hat_beanie", false);
    state.SetCurrentHatID("hat_crown");
    // A real time in milliseconds: beyond 32 bits.
    const std::int64_t date = std::int64_t{1} << 40;
    state.SetDateFirstLaunchInMS(date);
    io.SaveGameState(state);
    const std::string saved = store.committed;
    // 1 << 40 is 1099511627776. Looking for the digits themselves shows that the date is neither
    // cut to 32 bits nor written with an exponent.
    EXPECT_NE(saved.find(R"("dateFirstLaunch":1099511627776,)"), std::string::npos) << saved;

    // The second store and IO start from the text alone, so nothing can pass from the first state
    // to the loaded one through memory.
    MemoryContentIO again(saved);
    GameStateIO io2(again, START);
    const auto loaded = io2.LoadGameState();
    EXPECT_EQ(io2.LastLoadFound(), SavedGameFound::Valid);
    EXPECT_FALSE(loaded->FirstLaunch());
    EXPECT_EQ(loaded->CurrentLevel(), "FunWorld02Level03");
    EXPECT_EQ(loaded->CurrentHatID(), std::optional<std::string>("hat_crown"));
    EXPECT_EQ(loaded->DateFirstLaunchInMS(), date);
    // The start level leads because the GameState constructor unlocked it before the two calls
    // that added Zebra and Apple.
    EXPECT_EQ(Flags(loaded->UnblockedLevels()),
              (std::vector<std::string>{"FunMammothIntro=1", "Zebra=1", "Apple=0"}));
    EXPECT_EQ(Flags(loaded->CompletedLevels()), (std::vector<std::string>{"Zebra=1", "FunMammothIntro=1"}));
    EXPECT_EQ(Flags(loaded->UnblockedHats()), (std::vector<std::string>{"hat_crown=1", "hat_beanie=0"}));
    // Read back and written again, a save is the same text.
    io2.SaveGameState(*loaded);
    EXPECT_EQ(again.committed, saved);
}

TEST(GameStateIOTest, ASavedMapReplacesTheStartLevelAndMissingFieldsTakeTheirDefaults) {
    // Version 100 with no current level, no date and no hat: current level none, 0, none.
    MemoryContentIO store(
        R"({"version":100,"allUnblockedLevels":"{\"B\":true}","allCompletedLevels":"{}","allUnblockedHats":"{}","extra":[1,2]})");
    GameStateIO io(store, START);
    const auto state = io.LoadGameState();
    EXPECT_EQ(io.LastLoadFound(), SavedGameFound::Valid);
    EXPECT_EQ(state->CurrentLevel(), "");
    EXPECT_EQ(state->DateFirstLaunchInMS(), 0);
    EXPECT_FALSE(state->CurrentHatID().has_value());
    EXPECT_FALSE(state->IsLevelUnblocked(START)) << "only what was saved counts";
    io.SaveGameState(*state);
    // The unknown key "extra" did not stop the load, but it is dropped here: a save writes just
    // the known fields. The absent level, read as an empty string, goes back out as null, as does
    // the absent hat.
    EXPECT_EQ(store.committed,
              R"({"version":100,"currentLevel":null,"dateFirstLaunch":0,"allUnblockedLevels":"{\"B\":true}",)"
              R"("allCompletedLevels":"{}","currentHatID":null,"allUnblockedHats":"{}"})");
}

// One text the load must refuse, with the result, log line and copy name it has to lead to.
struct Unusable {
    const char* name;
    std::string text;
    // OtherVersion when the version is a whole number other than 100 or is absent; Unreadable when
    // the version has the wrong type or another part of the text cannot be used.
    SavedGameFound found;
    const char* logged;     // part of the line that says why
    const char* asidePart;  // the copy's name holds this
};

TEST(GameStateIOTest, AnUnusableSaveStartsANewGameAndIsKeptAsideByteForByte) {
    // Most rows change a single field of a good save, so the expected reason can come from that
    // field alone. The maps are saved as strings that hold JSON, so they can fail at two levels:
    // "{\"A\":tru" does not parse, while "null" parses but is no map. The large date is 2^64 - 1,
    // which fits an unsigned 64-bit integer but not the signed one the date is kept in.
    const std::vector<Unusable> cases = {
        {"version 99", SaveWith("\"version\":100", "\"version\":99"), SavedGameFound::OtherVersion,
         "version 99", ".version-99-"},
        {"version 101", SaveWith("\"version\":100", "\"version\":101"), SavedGameFound::OtherVersion,
         "version 101", ".version-101-"},
        {"no version", SaveWith("\"version\":100,", ""), SavedGameFound::OtherVersion, "version none",
         ".version-none-"},
        {"nested text not JSON",
         SaveWith(R"("allCompletedLevels":"{}")", R"("allCompletedLevels":"{\"A\":tru")"),
         SavedGameFound::Unreadable, "\"allCompletedLevels\" is not JSON", ".unreadable-"},
        {"nested null", SaveWith(R"("allUnblockedHats":"{}")", R"("allUnblockedHats":"null")"),
         SavedGameFound::Unreadable, "\"allUnblockedHats\" holds no map", ".unreadable-"},
        {"nested missing", SaveWith(R"(,"allUnblockedHats":"{}")", ""), SavedGameFound::Unreadable,
         "\"allUnblockedHats\" is missing", ".unreadable-"},
        {"flag not a bool", SaveWith(R"("allCompletedLevels":"{}")", R"("allCompletedLevels":"{\"A\":1}")"),
         SavedGameFound::Unreadable, "the flag of \"A\" is not true or false", ".unreadable-"},
        {"cut short", FIRST_SAVE.substr(0, 60), SavedGameFound::Unreadable, "the saved game is not JSON",
         ".unreadable-"},
        {"not an object", "[1,2,3]", SavedGameFound::Unreadable, "not a JSON object", ".unreadable-"},
        {"date not whole", SaveWith("\"dateFirstLaunch\":0", "\"dateFirstLaunch\":1.5"),
         SavedGameFound::Unreadable, "\"dateFirstLaunch\" is not a whole number", ".unreadable-"},
        {"date beyond 64 bits", SaveWith("\"dateFirstLaunch\":0", "\"dateFirstLaunch\":18446744073709551615"),
         SavedGameFound::Unreadable, "\"dateFirstLaunch\" is not a whole number", ".unreadable-"},
        {"level not text", SaveWith("\"FunMammothIntro\",", "7,"), SavedGameFound::Unreadable,
         "\"currentLevel\" is not text", ".unreadable-"},
        {"version text", SaveWith("\"version\":100", "\"version\":\"100\""), SavedGameFound::Unreadable,
         "\"version\" is not a whole number", ".unreadable-"},
    };
    for (const Unusable& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so the count of one copy below cannot include a copy left by
        // an earlier row.
        TempFolder aside;
        MemoryContentIO store(c.text);
        GameStateIO io(store, START, aside.path());
        eng::LogCapture log;
        const auto state = io.LoadGameState();
        EXPECT_EQ(io.LastLoadFound(), c.found);
        EXPECT_TRUE(state->FirstLaunch());
        EXPECT_EQ(state->CurrentLevel(), START);
        EXPECT_TRUE(state->CompletedLevels().empty());
        // Comparing the two booleans checks both directions: the line must be there for Unreadable
        // and must be absent for version 99, 101 or none.
        EXPECT_EQ(log.Contains(LOST), c.found == SavedGameFound::Unreadable);
        EXPECT_TRUE(log.Contains(c.logged)) << (log.lines().empty() ? "" : log.lines()[0].message);

        // The copy: written before anything could write over the store, and named in the log.
        ASSERT_EQ(aside.Names().size(), 1u);
        // The assertion above ends the test unless there is exactly one name, so index 0 exists
        // here.
        const std::string name = aside.Names()[0];
        // rfind with position 0 can match at the start only, so this is a prefix test: the name
        // must begin "fractionsGame_GameState.version-99-" for the first row, and whatever follows
        // is left open.
        EXPECT_EQ(name.rfind(std::string("fractionsGame_GameState") + c.asidePart, 0), 0u) << name;
        EXPECT_EQ(ReadBytes(aside.path() / name), c.text);
        EXPECT_TRUE(log.Contains("kept aside as \"" + (aside.path() / name).string() + "\""));
        // The load has written the copy but not the store, so quitting at this point would still
        // leave the old text in place.
        EXPECT_EQ(store.commits, 0);
        EXPECT_EQ(store.committed, c.text);

        // Later saves write over the store; the copy stays as it was.
        io.SaveGameState(*state);
        // The unusable save contributed nothing to the new state, so saving it gives the same text
        // as a fresh game.
        EXPECT_EQ(store.committed, FIRST_SAVE);
        EXPECT_EQ(ReadBytes(aside.path() / name), c.text);
        EXPECT_EQ(aside.Names().size(), 1u);
    }
}

TEST(GameStateIOTest, AStoreThatCouldNotBeReadIsAnUnreadableSaveAndIsNotWrittenOver) {
    // The second argument is the read error the store reports; its text has to reach the log.
    MemoryContentIO store("", "read: Input/output error");
    TempFolder aside;
    GameStateIO io(store, START, aside.path());
    eng::LogCapture log;
    const auto state = io.LoadGameState();
    EXPECT_EQ(io.LastLoadFound(), SavedGameFound::Unreadable);
    EXPECT_TRUE(state->FirstLaunch());
    EXPECT_TRUE(log.Contains(LOST));
    EXPECT_TRUE(log.Contains("read: Input/output error"));
    EXPECT_TRUE(aside.Names().empty()) << "nothing was read, so there is nothing to copy";
    // The store may still hold a good game that merely could not be read, and there is no copy of
    // it, so the save has to refuse.
    EXPECT_THROW(io.SaveGameState(*state), game::ContentIOError);
}

TEST(GameStateIOTest, WhileTheCopyCannotBeWrittenTheStoreIsNotSavedOver) {
    TempFolder temp;
    // The aside folder's place is taken by a file, so the folder cannot be made.
    const auto blocked = temp.path() / "data";
    { std::ofstream(blocked) << "x"; }
    const std::string broken = FIRST_SAVE.substr(0, 40);
    MemoryContentIO store(broken);
    GameStateIO io(store, START, blocked);
    eng::LogCapture log;
    const auto state = io.LoadGameState();
    EXPECT_TRUE(log.Contains("could not be kept aside"));
    // An empty path means that no copy exists yet, which is the condition that blocks the save and
    // the reset below.
    EXPECT_TRUE(io.KeptAside().empty());

    // A try block rather than EXPECT_THROW, because the store name and the cause carried by the
    // exception are checked too.
    try {
        io.SaveGameState(*state);
        ADD_FAILURE() << "saved over a save that has no copy";
    } catch (const game::ContentIOError& e) {
        EXPECT_EQ(e.store(), "fractionsGame_GameState");
        EXPECT_NE(e.cause().find("could not be kept aside"), std::string::npos) << e.cause();
    }
    // A reset is held to the same rule as a save: emptying the store would destroy the only text
    // there is.
    EXPECT_THROW(io.ResetUserData(), game::ContentIOError);
    EXPECT_EQ(store.committed, broken);
    EXPECT_EQ(store.commits, 0);

    // The folder can be made again: the next save writes the copy first, then the store.
    std::filesystem::remove(blocked);
    // The same IO object tries the copy again, so it must have held on to the broken text since
    // the load; no second load is needed.
    io.SaveGameState(*state);
    EXPECT_EQ(store.committed, FIRST_SAVE);
    ASSERT_FALSE(io.KeptAside().empty());
    // The copy holds the broken text and not the new game, which shows that it was taken from what
    // the load had read.
    EXPECT_EQ(ReadBytes(io.KeptAside()), broken);
}

TEST(GameStateIOTest, AFailedCommitRaisesAndTheNextSaveWritesEverything) {
    MemoryContentIO store;
    GameStateIO io(store, START);
    auto state = io.LoadGameState();
    state->SetLevelCompleted(START, true);
    store.failCommits = true;
    EXPECT_THROW(io.SaveGameState(*state), game::ContentIOError);
    EXPECT_TRUE(state->IsLevelCompleted(START)) << "memory keeps the change";
    EXPECT_EQ(store.committed, "");
    store.failCommits = false;
    io.SaveGameState(*state);
    // The state was not touched between the two saves, so a failed save must not leave the change
    // marked as already written.
    EXPECT_NE(store.committed.find(R"("allCompletedLevels":"{\"FunMammothIntro\":true}")"),
              std::string::npos);
}

TEST(GameStateIOTest, ResetEmptiesTheStoreAndTheNextLoadIsNoSave) {
    MemoryContentIO store(FIRST_SAVE);
    GameStateIO io(store, START);
    // Shows that this text counts as a save, so the first launch seen at the end can come from the
    // reset alone.
    ASSERT_FALSE(io.LoadGameState()->FirstLaunch());
    io.ResetUserData();
    EXPECT_EQ(store.committed, "");
    // Starts from what the reset left behind, as a restart would; that has to load as no save, not
    // as a broken one.
    MemoryContentIO again(store.committed);
    GameStateIO io2(again, START);
    EXPECT_TRUE(io2.LoadGameState()->FirstLaunch());
    EXPECT_EQ(io2.LastLoadFound(), SavedGameFound::None);
}

}  // namespace
