/*
 * Runs PreferenceStore against real files in a temporary folder: what survives a save, which
 * values and files are refused, and what is left on disk when a save fails. A typical test saves a
 * good file, disturbs the file, its folder or the temporary's path, and saves again. Results are
 * read through a second store on the same path, because the first one also knows its unsaved
 * changes. The tests at the end cover PlayerPrefs, which keeps one shared store in the persistent
 * data folder, and how Files treats UTF-8 text.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "support/FailingFileSystem.h"

namespace {

using eng::PreferenceStore;
using testsupport::TempFolder;

// Each test gets its own folder and log capture, so the exact counts of files and log lines below
// include nothing from another test.
class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStoreTest() { eng::Log::SetEcho(false); }
    ~PreferenceStoreTest() override { eng::Log::SetEcho(true); }

    // Puts the bytes on disk as given, without the store's checks or its temporary file. The
    // folder must already exist.
    void WriteRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    TempFolder folder;
    // Uses the folder's path, so the folder has to be declared first.
    std::filesystem::path file = folder.path() / "prefs.json";
    eng::LogCapture log;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndAFreshStoreReadsThem) {
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("fractionsGame_GameState"));
        EXPECT_EQ(store.GetString("fractionsGame_GameState"), "");
        // The value is itself JSON with quotes and non-ASCII text, so it comes back unchanged only
        // if it is escaped correctly inside the store's own JSON.
        store.SetString("fractionsGame_GameState", "{\"version\":100, \"name\":\"Zoë ❄\"}");
        store.SetInt("volume", -7);
        store.SetFloat("zoom", 0.1f);
        store.SetString("gone", "x");
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Save().ok());
    }
    PreferenceStore again(file);
    EXPECT_EQ(again.GetString("fractionsGame_GameState"), "{\"version\":100, \"name\":\"Zoë ❄\"}");
    EXPECT_EQ(again.GetInt("volume"), -7);
    // Compared with EXPECT_EQ on purpose: a tolerance would hide digits lost on the way through
    // text.
    EXPECT_EQ(again.GetFloat("zoom"), 0.1f);  // exactly: floats round-trip
    EXPECT_FALSE(again.HasKey("gone"));
    // Kinds are kept apart: another kind reads as the fallback.
    EXPECT_EQ(again.GetInt("zoom", 5), 5);
    EXPECT_EQ(again.GetFloat("volume", 2.5f), 2.5f);
    EXPECT_EQ(again.GetString("volume", "none"), "none");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));  // no temporary left
    // Nothing reaches the disk without Save.
    again.SetInt("volume", 3);
    // A third store sees the saved -7 while the one above already holds 3 in memory.
    EXPECT_EQ(PreferenceStore(file).GetInt("volume"), -7);
}

// Bad values are refused when they are set, not when they are saved. The refused key is not
// stored, so one bad call does not spoil the next save.
TEST_F(PreferenceStoreTest, ValuesThatCouldNotBeSavedFaithfullyAreRefused) {
    PreferenceStore store(file);
    // The bytes FF and FE never occur in valid UTF-8.
    EXPECT_THROW(store.SetString("name", "\xFF\xFE broken"), std::invalid_argument);
    // JSON has no way to write infinity or NaN as a number.
    EXPECT_THROW(store.SetFloat("zoom", std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(store.SetFloat("zoom", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_TRUE(store.Save().ok());
}

// The cases are broken in different ways: JSON cut short, a wrong top-level type, a foreign format
// name, an unknown version, a value of an unsupported kind, and an empty file. Unlike a missing
// file, an empty one is not taken as a fresh start.
TEST_F(PreferenceStoreTest, AnInvalidFileIsRenamedAsideWithAWarningNeverOverwrittenUnread) {
    const std::string cases[] = {
        "{\"format\": \"icefall-preferences\", \"version\": 1, \"values\": {\"a\": ",  // cut short
        "[1, 2, 3]",
        "{\"format\": \"something else\", \"version\": 1, \"values\": {}}",
        "{\"format\": \"icefall-preferences\", \"version\": 99, \"values\": {}}",
        "{\"format\": \"icefall-preferences\", \"version\": 1, \"values\": {\"a\": [1]}}",
        "",
    };
    for (const std::string& bad : cases) {
        SCOPED_TRACE(bad);
        // A new folder and a cleared log for each case, so the counts below belong to this case
        // alone.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        log.Clear();
        WriteRaw(bad);
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "not a valid preference store"), 1);
        const auto names = folder.Names();
        ASSERT_EQ(names.size(), 1u);
        // Only the start of the name is fixed; what follows the dash is left open here.
        EXPECT_TRUE(names[0].starts_with("prefs.json.invalid-")) << names[0];
        EXPECT_EQ(eng::Files::ReadAllText(folder.path() / names[0]), bad);  // kept as it was
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save().ok());
        EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
        // The new store and the file that was set aside lie next to each other, so saving did not
        // touch the latter.
        EXPECT_EQ(folder.Names().size(), 2u);
    }
}

// A store file around `values` (the text of a JSON object) with the given version.
std::string StoreText(const std::string& values, const std::string& version = "1") {
    // Both parts are pasted in without escaping, so a case can pass text that is not valid JSON.
    return "{\"format\": \"icefall-preferences\", \"version\": " + version + ", \"values\": " + values + "}";
}

// Opening brackets followed by as many closing ones: a depth of 3 gives "[[[]]]".
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

// One bad value condemns the whole file. Keeping the good keys and saving again would lose the bad
// one for good, so even "s", which is fine in itself, must not be loaded.
TEST_F(PreferenceStoreTest, AFileWhoseValuesWouldNotReadBackAsWrittenIsSetAsideWhole) {
    struct BadFile {
        const char* what;
        std::string text;
        std::string field;  // what the warning must name besides the file
    };
    // Long enough to show whether a warning repeats the player's data in full.
    const std::string longKey(200000, 'k');
    // The numbers lie just outside a limit or far beyond it. 2147483648 is one more than the
    // largest int, and 18446744073709551615 is 2^64 - 1, which would turn into -1 as a signed
    // 64-bit number. 1e39 is a valid double but above the largest float, about 3.4e38, and 1e400
    // is too large even for a double. 17u << 20 is 17825792 bytes, over the limit of 16777216.
    const BadFile cases[] = {
        {"a number beyond a double", StoreText("{\"a\": 1e400, \"s\": \"kept\"}"), "1e400"},
        {"a version beyond a double", StoreText("{\"s\": \"kept\"}", "1e400"), "1e400"},
        {"an integer beyond 64 bits", StoreText("{\"a\": 18446744073709551615}"),
         "\"values\".\"a\" is 18446744073709551615"},
        {"an integer above int", StoreText("{\"a\": 2147483648, \"s\": \"kept\"}"),
         "\"values\".\"a\" is 2147483648"},
        {"an integer below int", StoreText("{\"a\": -2147483649}"), "\"values\".\"a\" is -2147483649"},
        {"a float infinite as a float", StoreText("{\"a\": 1e39, \"s\": \"kept\"}"),
         "\"values\".\"a\" is 1e+39"},
        {"a negative float infinite as a float", StoreText("{\"a\": -3.5e38}"), "\"values\".\"a\""},
        {"a negative version", StoreText("{}", "-5"), "\"version\" is -5"},
        {"version zero", StoreText("{}", "0"), "\"version\" is 0"},
        {"a version that wraps to -1", StoreText("{}", "18446744073709551615"),
         "\"version\" is 18446744073709551615"},
        {"a version in text", StoreText("{}", "\"1\""), "\"version\" is \"1\""},
        {"a version with a fraction", StoreText("{}", "1.5"), "\"version\" is 1.5"},
        {"no version", "{\"format\": \"icefall-preferences\", \"values\": {}}", "\"version\" is missing"},
        {"a format that is a number", "{\"format\": 5, \"version\": 1, \"values\": {}}", "\"format\""},
        {"a value nested too deep", StoreText("{\"a\": " + Nested(70) + "}"), "nested deeper than 64"},
        {"nesting 100000 deep", StoreText("{\"a\": " + Nested(100000) + "}"), "nested deeper than 64"},
        {"a long key with a bad value", StoreText("{\"" + longKey + "\": [1]}"), "\"values\".\"kkkk"},
        {"a long string cut short", StoreText("{\"a\": \"" + longKey), "invalid JSON"},
        {"a file above 16 MB", StoreText("{\"s\": \"" + std::string(17u << 20, 's') + "\"}"),
         "larger than 16777216 bytes"},
    };
    for (const BadFile& bad : cases) {
        SCOPED_TRACE(bad.what);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        log.Clear();
        WriteRaw(bad.text);
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_FALSE(store.HasKey("s"));
        // Asserted, not just expected, because the next line takes the first entry.
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string& line = log.lines()[0].message;
        // Failure messages are cut to 500 characters, since a warning that is wrongly long could
        // carry the entire bad value.
        EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "not a valid preference store"), 1)
            << line.substr(0, 500);
        EXPECT_NE(line.find(file.string()), std::string::npos) << line.substr(0, 500);
        EXPECT_NE(line.find(bad.field), std::string::npos) << line.substr(0, 500);
        EXPECT_LT(line.size(), 1000u) << "the bad value is quoted, not dumped";
        // The player's file is kept byte for byte under its new name ...
        const auto names = folder.Names();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("prefs.json.invalid-")) << names[0];
        // A plain comparison inside EXPECT_TRUE, because EXPECT_EQ would print both texts on
        // failure, and one case is 17 MB long.
        EXPECT_TRUE(eng::Files::ReadAllText(folder.path() / names[0]) == bad.text);
        // ... and the store saves a good file beside it.
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save().ok());
        EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
        EXPECT_EQ(folder.Names().size(), 2u);
    }
}

// The counterpart to the test above: values exactly on the limits are valid, and a file holding
// them must not be set aside.
TEST_F(PreferenceStoreTest, TheEdgesOfEachKindReadBackExactlyAndAreNotSetAside) {
    // The smallest positive float, about 1.4e-45. It would become 0 if small values were flushed
    // on the way.
    const float tiny = std::numeric_limits<float>::denorm_min();
    {
        PreferenceStore store(file);
        store.SetInt("max", std::numeric_limits<int>::max());
        store.SetInt("min", std::numeric_limits<int>::min());
        store.SetFloat("big", std::numeric_limits<float>::max());
        store.SetFloat("low", -std::numeric_limits<float>::max());
        store.SetFloat("tiny", tiny);
        ASSERT_TRUE(store.Save().ok());
    }
    // Written by hand the same values read the same; a float above the largest one that
    // still rounds to it is finite as a float, hence kept.
    const std::string handWritten = StoreText(
        "{\"max\": 2147483647, \"min\": -2147483648, \"big\": 3.4028235e38, "
        "\"low\": -3.4028234663852886e38, \"tiny\": 1.4e-45}");
    // The first round reads the file saved above, so it has to come before the round that
    // overwrites it by hand.
    for (const bool byHand : {false, true}) {
        SCOPED_TRACE(byHand ? "written by hand" : "written by the store");
        if (byHand) WriteRaw(handWritten);
        const std::string before = eng::Files::ReadAllText(file);
        log.Clear();
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("max"), std::numeric_limits<int>::max());
        EXPECT_EQ(store.GetInt("min"), std::numeric_limits<int>::min());
        // The hand-written 3.4028235e38 is slightly above the largest float,
        // 3.4028234663852886e38, but rounds to it, so the range check must look at the value after
        // conversion.
        EXPECT_EQ(store.GetFloat("big"), std::numeric_limits<float>::max());
        EXPECT_EQ(store.GetFloat("low"), -std::numeric_limits<float>::max());
        EXPECT_EQ(store.GetFloat("tiny"), tiny);
        EXPECT_EQ(log.lines().size(), 0u);
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));
        // Opening and reading a store must not rewrite its file, not even to bring the numbers
        // into its own notation.
        EXPECT_EQ(eng::Files::ReadAllText(file), before);
    }
}

TEST_F(PreferenceStoreTest, AFailedWriteIsReportedAndTheOldFileStays) {
    // Through the file-system seam: a full disk mid-write, for every user, root included.
    {
        PreferenceStore store(file);
        store.SetInt("level", 4);
        ASSERT_TRUE(store.Save().ok());
    }
    const std::string old = eng::Files::ReadAllText(file);
    testsupport::FailingFileSystem fs;
    fs.Fail(eng::FileStep::Write, ENOSPC);
    // Opened with the fault already set, which does no harm because loading reads and never
    // writes.
    PreferenceStore store(file);
    store.SetInt("level", 5);
    const eng::SaveResult result = store.Save();
    EXPECT_NE(result.error.find("Cannot write"), std::string::npos) << result.error;
    EXPECT_NE(result.error.find("prefs.json.tmp"), std::string::npos) << result.error;
    EXPECT_EQ(eng::Files::ReadAllText(file), old);
    // The fault is still active here; it affects Write alone, so the old value can be read back.
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 4);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));  // the partial temporary is gone
}

TEST_F(PreferenceStoreTest, AFileSizeLimitFailsTheWriteAndTheOldFileStays) {
    // A real write failure for every user, root included: a file-size limit in a child
    // process, with SIGXFSZ ignored so that the write returns EFBIG.
    {
        PreferenceStore store(file);
        store.SetInt("level", 4);
        ASSERT_TRUE(store.Save().ok());
    }
    const std::string old = eng::Files::ReadAllText(file);
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    // The size limit holds for a whole process and cannot be raised again without privileges, so
    // it is set in a child and leaves the test program unaffected.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        // 4096 bytes for both the soft and the hard limit. The 64 KB record below is far larger,
        // so the write has to fail partway.
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        PreferenceStore store(file);
        store.SetInt("level", 5);
        store.SetString("record", std::string(64 * 1024, 'x'));
        const eng::SaveResult result = store.Save();
        // A failed expectation in the child would not reach the parent's test result, so the child
        // sends back the text and the parent checks it.
        const std::string text = result.ok() ? "saved" : result.error;
        (void)::write(report[1], text.data(), text.size());
        // Leaves without running destructors or the rest of the tests. A normal return would have
        // the child clean up objects, such as the temporary folder, that the parent still needs.
        std::_Exit(0);
    }
    ::close(report[1]);
    std::string error;
    char buffer[512];
    // Reads until the pipe reports its end, which comes only when no write end is open. That is
    // why the parent closes its own copy first; otherwise it would wait forever.
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        error.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A normal exit shows that the write returned an error and that SIGXFSZ did not kill the
    // child.
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_NE(error.find("Cannot write"), std::string::npos) << error;
    EXPECT_NE(error.find("prefs.json.tmp"), std::string::npos) << error;
    EXPECT_EQ(eng::Files::ReadAllText(file), old);
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 4);
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));  // the partial temporary is gone
}

// A save must remove what it finds at the temporary's path and create a new file there. Opening
// the existing entry instead would follow a link and write into a file that has nothing to do with
// the store.
TEST_F(PreferenceStoreTest, WhateverLiesAtTheTemporaryPathIsReplacedNeverWrittenThrough) {
    TempFolder outside;
    const auto victim = outside.path() / "victim";
    const auto nowhere = outside.path() / "nowhere";
    const auto temp = folder.path() / "prefs.json.tmp";
    struct Entry {
        const char* what;
        // Run between two saves, so the entry appears beside a store that already has a good file.
        std::function<void()> make;
    };
    // Writing through the last link would fail with "no space left", so a successful save there
    // proves that the link was not followed.
    const Entry entries[] = {
        {"a leftover from a crash", [&] { std::ofstream(temp) << "{\"format\": \"icefall-pref"; }},
        {"a link to another file", [&] { std::filesystem::create_symlink(victim, temp); }},
        {"a link to nowhere", [&] { std::filesystem::create_symlink(nowhere, temp); }},
        {"a link to a full disk", [&] { std::filesystem::create_symlink("/dev/full", temp); }},
    };
    for (const Entry& entry : entries) {
        SCOPED_TRACE(entry.what);
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        std::ofstream(victim, std::ios::trunc) << "precious";
        PreferenceStore store(file);
        store.SetInt("level", 4);
        ASSERT_TRUE(store.Save().ok());
        entry.make();
        store.SetInt("level", 5);
        const eng::SaveResult result = store.Save();
        EXPECT_TRUE(result.ok()) << result.error;
        EXPECT_EQ(PreferenceStore(file).GetInt("level"), 5);
        // symlink_status looks at the entry itself. With status, a prefs.json that had become a
        // link to a regular file would pass unnoticed.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(file)));
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));
        EXPECT_EQ(eng::Files::ReadAllText(victim), "precious");
        // Following the dangling link would have created its target.
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
    }
}

TEST_F(PreferenceStoreTest, AFolderAtTheTemporaryPathFailsTheSaveAndTheOldFileStays) {
    // Cannot be removed as a leftover (unlink refuses folders, for root too), so it is reported.
    PreferenceStore store(file);
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save().ok());
    const auto temp = folder.path() / "prefs.json.tmp";
    std::filesystem::create_directories(temp);
    // Content inside the folder shows that the save does not clear the way by deleting a whole
    // tree.
    std::ofstream(temp / "keep") << "precious";
    store.SetInt("level", 5);
    const eng::SaveResult result = store.Save();
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("Cannot create " + temp.string()), std::string::npos) << result.error;
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 4);
    EXPECT_EQ(eng::Files::ReadAllText(temp / "keep"), "precious");
}

TEST_F(PreferenceStoreTest, AFailedWriteIntoAFolderThatCannotExistIsReported) {
    // A plain file where the folder should be: fails for every user, root included.
    WriteRaw("I am a file");
    // The path runs through a regular file, so no folder can be made there. Making the store must
    // not throw; the problem is reported by Save.
    PreferenceStore store(file / "prefs.json");
    store.SetInt("level", 5);
    const eng::SaveResult result = store.Save();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeReadIsNeverSavedOver) {
    // A folder where the file should be cannot be read as text nor renamed over.
    std::filesystem::create_directories(file);
    // The file inside keeps the folder from being empty, and it is what would be lost if the save
    // cleared the path by force.
    std::ofstream(file / "keep") << "precious";
    PreferenceStore store(file);
    // Reading still works without a loaded file and gives the fallback.
    EXPECT_EQ(store.GetInt("a", 9), 9);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save().ok());
    EXPECT_EQ(eng::Files::ReadAllText(file / "keep"), "precious");
}

// PlayerPrefs keeps a store between calls, so a new path takes effect only after Reset has dropped
// the old one. The order is therefore path first, then Reset, then use.
TEST_F(PreferenceStoreTest, PlayerPrefsLivesInThePersistentDataFolder) {
    eng::PersistentData::SetPath(folder.path() / "data");
    eng::PlayerPrefs::Reset();
    eng::PlayerPrefs::SetString("fractionsGame_GameState", "{}");
    ASSERT_TRUE(eng::PlayerPrefs::Save().ok());
    EXPECT_TRUE(eng::Files::Exists(folder.path() / "data" / "prefs.json"));
    // Without this the value could come from memory, and the check would say nothing about the
    // file.
    eng::PlayerPrefs::Reset();
    EXPECT_EQ(eng::PlayerPrefs::GetString("fractionsGame_GameState"), "{}");
    // Dropped once more so that later users do not go on with a store that points into this test's
    // folder.
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
}

TEST(FilesTest, TextIsUtf8WithoutAByteOrderMark) {
    TempFolder folder;
    const auto file = folder.path() / "PMPersist1" / "fractionsGame_GameState";
    eng::Files::WriteAllText(file, "é ❄");  // creates the missing folder
    EXPECT_EQ(eng::Files::ReadAllText(file), "é ❄");
    std::ifstream in(file, std::ios::binary);
    // The letter é is C3 A9 in UTF-8, so the first byte is C3. A byte order mark would put EF
    // there.
    EXPECT_EQ(in.get(), 0xC3);  // no mark in front
    // A file from another program may start with the mark. Reading drops it, so the text begins
    // with its first real character.
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFwith mark";
    EXPECT_EQ(eng::Files::ReadAllText(file), "with mark");
    try {
        // A missing file is an error that names the path; an empty result would look like an empty
        // file.
        eng::Files::ReadAllText(folder.path() / "missing.txt");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
}

}  // namespace
