// Every file-system step of Files and PreferenceStore failing in turn, through the seam, so
// the failure paths run for root too (CI runs as root, where permissions never fail).

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/PreferenceStore.h"
#include "support/FailingFileSystem.h"

namespace {

using eng::FileStep;
using testsupport::TempFolder;
using testsupport::FailingFileSystem;

// Several causes are tried so that a message must carry the text of the error that really
// happened, not a fixed one.
const int ERRNOS[] = {ENOSPC, EIO, EACCES};

// ReplaceAtomically writes a temporary beside the file, flushes and closes it, and then renames it
// over the file. Up to the rename the old file is untouched, so a failure at any of these steps
// must leave it whole. The result is an empty string on success and the error message otherwise.
TEST(FileSystemSeamTest, EachStepOfAnAtomicReplaceThatFailsLeavesTheOldFileAndNoTemporary) {
    struct Row {
        FileStep step;
        const char* says;  // the step as the error names it
        // The steps before the rename work on the temporary, so a full disk while writing reads
        // "Cannot write", the path with ".tmp", and the system's text. The rename is reported
        // under the name of the file it should have replaced.
        bool onTemporary;  // the error names the temporary rather than the file
    };
    const Row rows[] = {
        {FileStep::CreateTemporary, "Cannot create", true},
        {FileStep::Write, "Cannot write", true},
        {FileStep::Flush, "Cannot flush", true},
        {FileStep::Close, "Cannot close", true},
        {FileStep::Rename, "Cannot replace", false},
    };
    for (const Row& row : rows) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(row.step)) + " fails with " + std::strerror(error));
            TempFolder folder;
            const auto file = folder.path() / "fractionsGame_GameState";
            // Written before the failing file system exists, so this first save cannot be hit by
            // the fault.
            ASSERT_EQ(eng::Files::ReplaceAtomically(file, "old"), "");
            // It is never passed to Files: creating it is enough to put it in the path of the
            // calls that follow.
            FailingFileSystem fs;
            fs.Fail(row.step, error);
            const std::string message = eng::Files::ReplaceAtomically(file, "new");
            // Exactly one failure shows that the step was tried once and not repeated.
            EXPECT_EQ(fs.failures(), 1);
            const std::string named = row.onTemporary ? file.string() + ".tmp" : file.string();
            EXPECT_NE(message.find(std::string(row.says) + " " + named + ": " + std::strerror(error)),
                      std::string::npos)
                << message;
            EXPECT_EQ(eng::Files::ReadAllText(file), "old");
            // The folder holds the file alone, so the temporary was removed even when the step
            // that failed was its own close.
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"fractionsGame_GameState"}));
            fs.Heal();
            // The same call works once the fault is gone, so the failed attempt left nothing
            // behind that blocks the next.
            EXPECT_EQ(eng::Files::ReplaceAtomically(file, "new"), "");
            EXPECT_EQ(eng::Files::ReadAllText(file), "new");
        }
    }
}

// The folder is flushed after the rename, so by then the new text is already in place. The call
// still returns an error, because the rename itself may not survive a power loss; a message
// therefore does not always mean that the old file is still there.
TEST(FileSystemSeamTest, AFolderThatCannotBeFlushedIsReportedThoughTheFileIsReplaced) {
    for (const FileStep step : {FileStep::OpenFolder, FileStep::FlushFolder}) {
        SCOPED_TRACE(eng::NameOf(step));
        TempFolder folder;
        const auto file = folder.path() / "prefs.json";
        FailingFileSystem fs;
        fs.Fail(step, EIO);
        const std::string message = eng::Files::ReplaceAtomically(file, "new");
        EXPECT_NE(message.find("Replaced " + file.string() + " but cannot flush its folder " +
                               folder.path().string() + ": " + std::strerror(EIO)),
                  std::string::npos)
            << message;
        EXPECT_EQ(eng::Files::ReadAllText(file), "new");
        EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));
        // WriteAllText meets the same fault but throws it, where ReplaceAtomically returns it as
        // text.
        EXPECT_THROW(eng::Files::WriteAllText(file, "newer"), std::runtime_error);
    }
    // A file system that cannot flush folders at all (EINVAL) is as durable as it gets.
    TempFolder folder;
    FailingFileSystem fs;
    fs.Fail(FileStep::FlushFolder, EINVAL);
    EXPECT_EQ(eng::Files::ReplaceAtomically(folder.path() / "prefs.json", "new"), "");
}

TEST(FileSystemSeamTest, ReadingAndMakingFoldersReportTheFileAndTheCause) {
    TempFolder folder;
    // The parent folder does not exist yet, so WriteAllText has to make it first and meets the
    // MakeFolder fault before it writes anything.
    const auto file = folder.path() / "PMPersist1" / "fractionsGame_GameState";
    FailingFileSystem fs;
    for (const int error : ERRNOS) {
        SCOPED_TRACE(std::strerror(error));
        fs.Fail(FileStep::MakeFolder, error);
        try {
            eng::Files::WriteAllText(file, "text");
            // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW so
            // that the text of the exception can be checked.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("Cannot create the folder " + file.parent_path().string()),
                      std::string::npos)
                << e.what();
            EXPECT_NE(std::string(e.what()).find(std::strerror(error)), std::string::npos) << e.what();
        }
        EXPECT_FALSE(eng::Files::Exists(file.parent_path()));
    }
    fs.Heal();
    eng::Files::WriteAllText(file, "text");  // the missing folder is made once the fault clears
    for (const FileStep step : {FileStep::OpenForReading, FileStep::Read}) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(step)) + " fails with " + std::strerror(error));
            // A new fault takes the place of the one before: the Read rounds can only report
            // "Cannot read" if opening works again.
            fs.Fail(step, error);
            try {
                (void)eng::Files::ReadAllText(file);
                ADD_FAILURE() << "no error";
            } catch (const std::runtime_error& e) {
                const std::string says = step == FileStep::Read ? "Cannot read " : "Cannot open ";
                EXPECT_NE(std::string(e.what()).find(says + file.string() + ": " + std::strerror(error)),
                          std::string::npos)
                    << e.what();
            }
        }
    }
    fs.Heal();
    EXPECT_EQ(eng::Files::ReadAllText(file), "text");
}

// A trailing slash, as in "c/", must not keep the last folder from being made, and a folder that
// already exists is not an error.
TEST(FileSystemSeamTest, CreatingFoldersMakesEveryMissingParentAndRefusesAFileInTheWay) {
    TempFolder folder;
    eng::Files::CreateDirectories(folder.path() / "a" / "b" / "c/");
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "a" / "b" / "c"));
    eng::Files::CreateDirectories(folder.path() / "a" / "b");  // already there
    // The stream is a temporary, so the file is written and closed by the end of this statement.
    std::ofstream(folder.path() / "plain") << "x";
    EXPECT_THROW(eng::Files::CreateDirectories(folder.path() / "plain" / "sub"), std::runtime_error);
}

// Gives each test its own folder, a path for the store inside it, and a capture of what is logged.
class PreferenceSeamTest : public ::testing::Test {
  protected:
    PreferenceSeamTest() { eng::Log::SetEcho(false); }
    ~PreferenceSeamTest() override { eng::Log::SetEcho(true); }

    TempFolder folder;
    // Built from the folder's path, so it must stay declared after the folder.
    std::filesystem::path file = folder.path() / "prefs.json";
    eng::LogCapture log;
};

// A first start has no file. That must look different from a file that exists but cannot be read:
// no load error and nothing logged.
TEST_F(PreferenceSeamTest, AMissingStoreIsEmptyNotAnError) {
    eng::PreferenceStore store(file);
    EXPECT_EQ(store.loadError(), "");
    EXPECT_FALSE(store.HasKey("fractionsGame_GameState"));
    EXPECT_EQ(log.lines().size(), 0u);
}

// While its file is unreadable the store remembers which keys were set or deleted. A later save
// reads the file and applies just those changes. Here the file holds the game state, volume 7 and
// gone 1; setting level to 5 and deleting gone must end with the game state, volume 7 and level 5.
TEST_F(PreferenceSeamTest, AStoreThatCannotBeReadSaysWhyAndIsNotSavedOverUntilItCanBeReadAgain) {
    {
        eng::PreferenceStore store(file);
        store.SetString("fractionsGame_GameState", "precious");
        store.SetInt("volume", 7);
        store.SetInt("gone", 1);
        ASSERT_TRUE(store.Save().ok());
    }
    const std::string old = eng::Files::ReadAllText(file);
    // These are the steps of loading. A failing Status must count as unreadable, not as a missing
    // file, or the save would replace the player's data with a nearly empty store.
    for (const FileStep step : {FileStep::Status, FileStep::OpenForReading, FileStep::Read}) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(step)) + " fails with " + std::strerror(error));
            FailingFileSystem fs;
            fs.Fail(step, error, "prefs.json");
            eng::PreferenceStore store(file);
            // The key is absent only because nothing could be read; loadError is what tells the
            // two apart.
            EXPECT_FALSE(store.HasKey("fractionsGame_GameState"));
            EXPECT_NE(store.loadError().find(file.string()), std::string::npos) << store.loadError();
            EXPECT_NE(store.loadError().find(std::strerror(error)), std::string::npos) << store.loadError();
            store.SetInt("level", 5);
            // The store cannot see this key at the moment, yet the deletion has to be remembered
            // for the save that succeeds.
            store.DeleteKey("gone");
            const eng::SaveResult refused = store.Save();
            EXPECT_FALSE(refused.ok());
            EXPECT_NE(refused.error.find(file.string()), std::string::npos) << refused.error;
            EXPECT_EQ(store.GetInt("level"), 5);  // memory keeps the change
            // The check below reads through the same failing file system, so the fault has to be
            // cleared first.
            fs.Heal();
            EXPECT_EQ(eng::Files::ReadAllText(file), old);
            // Once it can be read, the save applies the changes over what the file holds.
            ASSERT_TRUE(store.Save().ok());
            // A successful save also clears the load error.
            EXPECT_EQ(store.loadError(), "");
            eng::PreferenceStore again(file);
            EXPECT_EQ(again.GetString("fractionsGame_GameState"), "precious");
            EXPECT_EQ(again.GetInt("volume"), 7);
            EXPECT_EQ(again.GetInt("level"), 5);
            EXPECT_FALSE(again.HasKey("gone"));
            // The save changed the file, so the old text is put back for the next step and cause.
            std::ofstream(file, std::ios::binary | std::ios::trunc) << old;
        }
    }
}

// DeleteAll covers both the changes made before it and the file contents nobody could read. So
// early and volume are gone after the save, while late, set afterwards, stays.
TEST_F(PreferenceSeamTest, DeletingEverythingWhileUnreadableDeletesEverythingOnceSaved) {
    {
        eng::PreferenceStore store(file);
        store.SetInt("volume", 7);
        ASSERT_TRUE(store.Save().ok());
    }
    FailingFileSystem fs;
    fs.Fail(FileStep::Read, EIO);
    eng::PreferenceStore store(file);
    store.SetInt("early", 1);
    store.DeleteAll();
    store.SetInt("late", 2);
    fs.Heal();
    ASSERT_TRUE(store.Save().ok());
    eng::PreferenceStore again(file);
    EXPECT_FALSE(again.HasKey("volume"));
    EXPECT_FALSE(again.HasKey("early"));
    EXPECT_EQ(again.GetInt("late"), 2);
}

// A successful save is run first to record the steps it takes, then each recorded step is made to
// fail in turn. A step added to Save later is thus covered without changing this test.
TEST_F(PreferenceSeamTest, EachStepOfASaveThatFailsIsReportedAndTheNextSaveSucceeds) {
    {
        eng::PreferenceStore store(file);
        store.SetInt("level", 4);
        ASSERT_TRUE(store.Save().ok());
    }
    // Stays in place for the whole test and lets calls through except between Fail and Heal.
    FailingFileSystem probe;
    {
        eng::PreferenceStore store(file);
        store.SetInt("level", 5);
        // Opening the store also calls the file system. Those calls are dropped so that the list
        // holds the steps of Save alone.
        probe.ClearCalls();
        ASSERT_TRUE(store.Save().ok());
    }
    const std::vector<FileStep> steps = probe.Steps();
    // Also guards against an empty list, with which the loop below would check nothing and still
    // pass.
    EXPECT_GE(steps.size(), 6u);  // status, create, write, flush, close, rename, folder flush
    for (const FileStep step : steps) {
        if (step == FileStep::Remove) continue;  // only when a leftover is in the way
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(step)) + " fails with " + std::strerror(error));
            // Each round ends with level 5 on disk, so the file is set back to 4 by hand to make
            // old and new distinguishable again.
            std::ofstream(file, std::ios::trunc) << "{\"format\": \"icefall-preferences\", \"version\": 1, "
                                                    "\"values\": {\"level\": 4}}";
            const std::string old = eng::Files::ReadAllText(file);
            eng::PreferenceStore store(file);
            // Forces the load to be done and correct before the fault is set, so that the fault
            // hits the save.
            ASSERT_EQ(store.GetInt("level"), 4);
            store.SetInt("level", 5);
            probe.Fail(step, error);
            const eng::SaveResult result = store.Save();
            // Cleared before the results are read back, because those reads use the same file
            // system.
            probe.Heal();
            // These two steps come after the rename: the save reports an error although the file
            // already holds 5. A failure at an earlier step leaves 4.
            const bool replaced = step == FileStep::OpenFolder || step == FileStep::FlushFolder;
            EXPECT_FALSE(result.ok());
            EXPECT_NE(result.error.find("prefs.json"), std::string::npos) << result.error;
            EXPECT_NE(result.error.find(std::strerror(error)), std::string::npos) << result.error;
            EXPECT_EQ(eng::PreferenceStore(file).GetInt("level"), replaced ? 5 : 4);
            if (!replaced) {
                EXPECT_EQ(eng::Files::ReadAllText(file), old);
            }
            EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));
            // The failed save does not undo the change in memory, so the next Save can write it
            // without another SetInt.
            EXPECT_EQ(store.GetInt("level"), 5);
            ASSERT_TRUE(store.Save().ok());
            EXPECT_EQ(eng::PreferenceStore(file).GetInt("level"), 5);
        }
    }
}

}  // namespace
