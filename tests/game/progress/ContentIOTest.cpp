/*
 * Tests two kinds of store for named texts behind one interface: entries in the single preference
 * file, and one file per name in a folder, each kind handed out by its own factory. SetContent
 * changes the text in memory, Commit writes it to disk, and ForceReload replaces it with what the
 * disk holds. FailingFileSystem makes a chosen file step fail with a chosen errno until Heal is
 * called. Two rules run through the tests: a failed commit raises and keeps the text in memory for
 * another try, and stored text that could not be read is not written over until it has been read.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/FileContentIO.h"
#include "game/progress/FileContentIOFactory.h"
#include "game/progress/UserPrefsIOFactory.h"
#include "support/FailingFileSystem.h"
#include "support/TempFolder.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using eng::FileStep;
using testsupport::FailingFileSystem;

// Serves as the registered store name, as the key in the preference file and as the file name in
// the folder.
constexpr const char* GAME_STATE = "fractionsGame_GameState";
// Disk full, input/output error and permission denied. Several values are tried so that the
// system's own text for the error must reach the message, not a fixed phrase.
const int ERRNOS[] = {ENOSPC, EIO, EACCES};

std::vector<std::string> Names(const fs::path& folder) {
    return testsupport::TempFolder::NamesIn(folder);
}

// The persistent data folder in a fresh temporary folder, the preference store reopened.
class ContentIOTest : public ::testing::Test {
  protected:
    ContentIOTest() {
        static int next = 0;
        // The process ID keeps test programs running side by side apart, and the counter separates
        // the tests of one program. A process ID can come round again, so a leftover folder of the
        // same name is removed first.
        data_ = fs::temp_directory_path() /
                ("icefall-content-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        fs::remove_all(data_);
        // The path comes before the reset, so that the store is opened again in this folder and
        // not in the previous one.
        eng::PersistentData::SetPath(data_);
        eng::PlayerPrefs::Reset();
        eng::Log::SetEcho(false);
    }
    ~ContentIOTest() override {
        eng::Log::SetEcho(true);
        eng::PlayerPrefs::Reset();
        eng::PersistentData::SetPath({});
        // The overload with an error code does not throw for a file system error; an exception
        // leaving a destructor would end the program.
        std::error_code ec;
        fs::remove_all(data_, ec);
    }
    // As after a restart of the game: the preference store is read again from its file.
    static void Restart() { eng::PlayerPrefs::Reset(); }
    fs::path prefsFile() const { return data_ / eng::PlayerPrefs::FILE_NAME; }

    fs::path data_;
    eng::LogCapture log;
};

TEST_F(ContentIOTest, APreferenceStoreIsLoadedOnceAndKeepsItsContentUntilCommitted) {
    UserPrefsIOFactory factory;
    EXPECT_TRUE(factory.IsContentIONameRegistered(GAME_STATE));
    EXPECT_FALSE(factory.IsContentIONameRegistered("other"));
    IContentIO& io = factory.GetContentIO(GAME_STATE);
    EXPECT_EQ(io.Content(), "");  // a missing key is empty text, not an error
    EXPECT_EQ(io.LoadError(), "");
    io.SetContent("first");
    IContentIO& again = factory.GetContentIO(GAME_STATE);
    EXPECT_EQ(&again, &io);
    EXPECT_EQ(again.Content(), "first");  // not loaded a second time
    // Not committed: gone after a restart.
    Restart();
    // Needs a new factory, because the old one still holds its loaded text and would answer
    // "first". The temporary factory lives until the end of the full expression, long enough for
    // the comparison.
    EXPECT_EQ(UserPrefsIOFactory().GetContentIO(GAME_STATE).Content(), "");
    // Committed: survives one, and reloading brings the committed text back.
    io.SetContent("{\"version\":100}");
    // This store object was made before the restart, yet its commit must still reach the file, as
    // the read after the next restart shows.
    io.Commit();
    io.SetContent("uncommitted");
    // Drops "uncommitted": a reload takes the stored text and does not merge the two.
    io.ForceReload();
    EXPECT_EQ(io.Content(), "{\"version\":100}");
    Restart();
    EXPECT_EQ(UserPrefsIOFactory().GetContentIO(GAME_STATE).Content(), "{\"version\":100}");
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(ContentIOTest, BothFactoriesRefuseUnknownAndDuplicateNames) {
    eng::Runtime runtime;
    auto* files = eng::GameObject::Create("Persist")->AddComponent<FileContentIOFactory>();
    // The file factory starts in this frame. Before that it has no folder and refuses to register
    // names, as the last test shows.
    runtime.RunFrame();
    UserPrefsIOFactory prefs;
    // Both factories go through the same steps by way of the interface, so callers can swap one
    // for the other.
    for (IContentIOFactory* factory : std::vector<IContentIOFactory*>{&prefs, files}) {
        try {
            factory->GetContentIO("fractionsGame_Hats");
            ADD_FAILURE() << "no error";
        } catch (const ContentIONotRegisteredError& e) {
            EXPECT_STREQ(e.what(), "Content IO is not registered: fractionsGame_Hats");
        }
        // GAME_STATE is already registered in both factories without any call here, so registering
        // it again counts as a duplicate.
        EXPECT_THROW(factory->RegisterContentIOName(GAME_STATE), std::invalid_argument);
        factory->RegisterContentIOName("fractionsGame_Hats");
        IContentIO& io = factory->GetContentIO("fractionsGame_Hats");
        io.SetContent("hats");
        EXPECT_EQ(&factory->GetContentIO("fractionsGame_Hats"), &io);
        // The text set under the other name must not show up here.
        EXPECT_EQ(factory->GetContentIO(GAME_STATE).Content(), "");
    }
}

TEST_F(ContentIOTest, EveryFailedStepOfAPreferenceCommitRaisesAndTheNextCommitWrites) {
    UserPrefsIOFactory factory;
    IContentIO& io = factory.GetContentIO(GAME_STATE);
    io.SetContent("old");
    io.Commit();
    // With no failure set, the probe lets the commit through and records its file steps. The loop
    // below then fails these one at a time, so it follows the writer even if its sequence of steps
    // changes.
    FailingFileSystem probe;
    io.SetContent("probe");
    io.Commit();
    const std::vector<FileStep> steps = probe.Steps();
    probe.ClearCalls();
    // Stops the test if too few steps were recorded; with an empty list the loop would pass
    // without testing anything.
    ASSERT_GE(steps.size(), 6u);
    for (const FileStep step : steps) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(step)) + " fails with " + std::strerror(error));
            // Each round starts from a committed "old", so that `before` is the exact file a
            // failed commit has to leave alone.
            io.SetContent("old");
            io.Commit();
            const std::string before = eng::Files::ReadAllText(prefsFile());
            io.SetContent("new");
            probe.Fail(step, error);
            try {
                io.Commit();
                ADD_FAILURE() << "no error";
            } catch (const ContentIOError& e) {
                // The error names the store by its key, while the file name and the system's text
                // are in the cause.
                EXPECT_EQ(e.store(), GAME_STATE);
                EXPECT_NE(e.cause().find(prefsFile().filename().string()), std::string::npos) << e.what();
                EXPECT_NE(e.cause().find(std::strerror(error)), std::string::npos) << e.what();
            }
            probe.Heal();
            // These two steps come after the new file has been renamed into place, so the old
            // content is already gone. The commit still raises, since an unflushed folder may lose
            // the rename in a crash.
            const bool replaced = step == FileStep::OpenFolder || step == FileStep::FlushFolder;
            if (!replaced) {
                EXPECT_EQ(eng::Files::ReadAllText(prefsFile()), before);
            }
            // A failed commit must not leave its temporary file behind.
            EXPECT_EQ(Names(data_), (std::vector<std::string>{"prefs.json"}));
            // The text stays in memory, so the plain Commit below can repeat the write without
            // another SetContent.
            EXPECT_EQ(io.Content(), "new");
            io.Commit();
            // Without the restart the new factory could be answered from memory, which would prove
            // nothing about the file.
            Restart();
            EXPECT_EQ(UserPrefsIOFactory().GetContentIO(GAME_STATE).Content(), "new");
            Restart();
            // Takes the text from the reopened store again, so that the next round starts from
            // what is on disk.
            io.ForceReload();
        }
    }
}

TEST_F(ContentIOTest, AnUnreadablePreferenceStoreIsNeverWrittenOver) {
    {
        UserPrefsIOFactory factory;
        IContentIO& io = factory.GetContentIO(GAME_STATE);
        io.SetContent("precious progress");
        io.Commit();
    }
    const std::string before = eng::Files::ReadAllText(prefsFile());
    // The three steps at which reading a file can fail. Each must lead to the same refusal to
    // write.
    for (const FileStep step : {FileStep::Status, FileStep::OpenForReading, FileStep::Read}) {
        SCOPED_TRACE(eng::NameOf(step));
        Restart();
        FailingFileSystem fs;
        fs.Fail(step, EIO, "prefs.json");
        UserPrefsIOFactory factory;
        IContentIO& io = factory.GetContentIO(GAME_STATE);
        // A failed load does not throw: the text is empty and LoadError tells why. A caller that
        // ignores LoadError sees the same empty text as in a new game, which is why the commit has
        // to refuse.
        EXPECT_EQ(io.Content(), "");
        EXPECT_NE(io.LoadError().find(prefsFile().string()), std::string::npos) << io.LoadError();
        EXPECT_NE(io.LoadError().find(std::strerror(EIO)), std::string::npos) << io.LoadError();
        io.SetContent("a new game");
        EXPECT_THROW(io.Commit(), ContentIOError);
        fs.Heal();
        // Readable again, but what it holds was never read: still not written over ...
        try {
            io.Commit();
            ADD_FAILURE() << "no error";
        } catch (const ContentIOError& e) {
            EXPECT_NE(e.cause().find("never read"), std::string::npos) << e.what();
        }
        EXPECT_EQ(eng::Files::ReadAllText(prefsFile()), before);
        EXPECT_EQ(io.Content(), "a new game");
        // ... until it is read.
        io.ForceReload();
        EXPECT_EQ(io.LoadError(), "");
        EXPECT_EQ(io.Content(), "precious progress");
        io.Commit();
        // Once the text has been read, committing is allowed again; unchanged text gives the same
        // file byte for byte.
        EXPECT_EQ(eng::Files::ReadAllText(prefsFile()), before);
    }
    // A store that held nothing under the name loses nothing: the first commit once it reads
    // again writes.
    eng::PreferenceStore(prefsFile()).DeleteAll();
    fs::remove(prefsFile());
    Restart();
    {
        // Leaves a file that exists but has no entry for the game state, so there is nothing under
        // that name for a commit to destroy.
        eng::PreferenceStore other(prefsFile());
        other.SetInt("volume", 3);
        ASSERT_TRUE(other.Save().ok());
    }
    FailingFileSystem fs;
    fs.Fail(FileStep::Read, EACCES);
    UserPrefsIOFactory factory;
    IContentIO& io = factory.GetContentIO(GAME_STATE);
    io.SetContent("first save");
    EXPECT_THROW(io.Commit(), ContentIOError);
    fs.Heal();
    // No ForceReload comes first: the commit itself must find that the name holds nothing, then
    // write and clear the load error.
    io.Commit();
    EXPECT_EQ(io.LoadError(), "");
    eng::PreferenceStore written(prefsFile());
    EXPECT_EQ(written.GetString(GAME_STATE), "first save");
    // The other key survives although the first read had failed, so the commit did not write from
    // the empty state it had in memory.
    EXPECT_EQ(written.GetInt("volume"), 3);
}

TEST_F(ContentIOTest, AFileStoreNeverLoadedIgnoresCommitAndReloadAndAFirstCommitMakesTheFolder) {
    const fs::path folder = data_ / "deep" / "PMPersist1";
    FileContentIO io(folder, GAME_STATE);
    io.SetContent("text");
    // Before Load, Commit and ForceReload do nothing: no folder appears and the text set above
    // stays.
    io.Commit();
    io.ForceReload();
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(io.Content(), "text");
    // Loading replaces the text in memory, even if it was never saved.
    io.Load();
    EXPECT_EQ(io.Content(), "");  // missing: empty, no error
    EXPECT_EQ(io.LoadError(), "");
    io.SetContent("é ❄ saved");
    // Both missing levels of the path, "deep" and "PMPersist1", are made by this commit. The
    // characters beyond ASCII show that the text is stored byte for byte.
    io.Commit();
    EXPECT_EQ(eng::Files::ReadAllText(folder / GAME_STATE), "é ❄ saved");
    EXPECT_EQ(Names(folder), (std::vector<std::string>{GAME_STATE}));  // no extension, no temporary
    io.SetContent("changed");
    io.ForceReload();
    EXPECT_EQ(io.Content(), "é ❄ saved");
    // Unloading empties the text in memory; nothing is committed by it.
    io.Unload();
    EXPECT_FALSE(io.Loaded());
    EXPECT_EQ(io.Content(), "");
    EXPECT_EQ(log.lines().size(), 0u);
}

TEST_F(ContentIOTest, EveryFailedStepOfAFileCommitRaisesNamingTheFileAndTheOldFileStays) {
    const fs::path folder = data_ / "PMPersist1";
    const fs::path file = folder / GAME_STATE;
    FileContentIO io(folder, GAME_STATE);
    io.Load();
    io.SetContent("old");
    io.Commit();
    struct Row {
        FileStep step;
        const char* says;
    };
    // Each row pairs a failing step with words the message must contain. The Status row concerns
    // the check of the folder before the write, so its message speaks of creating the folder even
    // though the folder exists by then.
    const Row rows[] = {
        {FileStep::CreateTemporary, "Cannot create"},
        {FileStep::Write, "Cannot write"},
        {FileStep::Flush, "Cannot flush"},
        {FileStep::Close, "Cannot close"},
        {FileStep::Rename, "Cannot replace"},
        {FileStep::FlushFolder, "cannot flush its folder"},
        {FileStep::Status, "Cannot create the folder"},
    };
    FailingFileSystem fs;
    for (const Row& row : rows) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(row.step)) + " fails with " + std::strerror(error));
            // One store object serves all rows, so each round first brings the file back to "old".
            io.SetContent("old");
            io.Commit();
            io.SetContent("new");
            fs.Fail(row.step, error);
            try {
                io.Commit();
                ADD_FAILURE() << "no error";
            } catch (const ContentIOError& e) {
                // A file store is named by its full path, unlike a preference store, which is
                // named by its key.
                EXPECT_EQ(e.store(), file.string());
                EXPECT_NE(e.cause().find(row.says), std::string::npos) << e.what();
                EXPECT_NE(e.cause().find(std::strerror(error)), std::string::npos) << e.what();
            }
            fs.Heal();
            // The folder is flushed after the rename, so in that row alone the file already holds
            // "new".
            if (row.step != FileStep::FlushFolder) {
                EXPECT_EQ(eng::Files::ReadAllText(file), "old");
            }
            EXPECT_EQ(Names(folder), (std::vector<std::string>{GAME_STATE}));
            EXPECT_EQ(io.Content(), "new");
            io.Commit();
            EXPECT_EQ(eng::Files::ReadAllText(file), "new");
        }
    }
    // A folder that cannot be made.
    FileContentIO elsewhere(data_ / "missing", GAME_STATE);
    // The load is needed, since a store that was never loaded ignores Commit. The missing folder
    // counts as empty text and not as an error, so the later commit is allowed.
    elsewhere.Load();
    elsewhere.SetContent("x");
    fs.Fail(FileStep::MakeFolder, ENOSPC);
    EXPECT_THROW(elsewhere.Commit(), ContentIOError);
    fs.Heal();
    // The same object succeeds once the folder can be made; the failed attempt leaves nothing to
    // reset.
    elsewhere.Commit();
    EXPECT_EQ(eng::Files::ReadAllText(data_ / "missing" / GAME_STATE), "x");
}

TEST_F(ContentIOTest, AnUnreadableFileIsLoggedLoadedEmptyAndNeverWrittenOver) {
    const fs::path folder = data_ / "PMPersist1";
    const fs::path file = folder / GAME_STATE;
    eng::Files::WriteAllText(file, "precious progress");
    for (const FileStep step : {FileStep::Status, FileStep::OpenForReading, FileStep::Read}) {
        for (const int error : ERRNOS) {
            SCOPED_TRACE(std::string(eng::NameOf(step)) + " fails with " + std::strerror(error));
            // The log is cleared in each round so that the count of one below applies to this
            // failure alone.
            log.Clear();
            FailingFileSystem fs;
            fs.Fail(step, error, GAME_STATE);
            FileContentIO io(folder, GAME_STATE);
            io.Load();
            // Loaded is true even though reading failed. If it were false, Commit would be
            // silently ignored as for a store never loaded, and the caller would not learn that
            // nothing was saved.
            EXPECT_TRUE(io.Loaded());
            EXPECT_EQ(io.Content(), "");
            EXPECT_NE(io.LoadError().find(file.string()), std::string::npos) << io.LoadError();
            EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Error opening savegame: " + io.LoadError()), 1);
            io.SetContent("a new game");
            EXPECT_THROW(io.Commit(), ContentIOError);
            fs.Heal();
            EXPECT_THROW(io.Commit(), ContentIOError);  // holds text that was never read
            EXPECT_EQ(eng::Files::ReadAllText(file), "precious progress");
            // Reading succeeds now and lifts the refusal, but it also discards "a new game" in
            // favour of the stored text.
            io.ForceReload();
            EXPECT_EQ(io.LoadError(), "");
            EXPECT_EQ(io.Content(), "precious progress");
            io.Commit();
        }
    }
    // Gone meanwhile: nothing to lose, the commit writes.
    FailingFileSystem fs;
    fs.Fail(FileStep::Read, EIO);
    FileContentIO io(folder, GAME_STATE);
    io.Load();
    fs.Heal();
    // The local variable is called fs too, but a name in front of :: is looked up among namespaces
    // and types only, so this is still the file system alias.
    fs::remove(file);
    io.SetContent("first save");
    // The load error is still set here. The commit goes ahead because the file is gone and no
    // unread text can be lost.
    io.Commit();
    EXPECT_EQ(eng::Files::ReadAllText(file), "first save");
}

TEST_F(ContentIOTest, TheFileFactoryIsAComponentWithOneLiveInstance) {
    // The component must be known to the registry under this name.
    ASSERT_NE(eng::TypeRegistry::Find("FileContentIOFactory"), nullptr);
    eng::Runtime runtime;
    EXPECT_EQ(FileContentIOFactory::Instance(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "No FileContentIOFactory instantiated in current scene"), 1);
    eng::GameObject* go = eng::GameObject::Create("Persist");
    auto* first = go->AddComponent<FileContentIOFactory>();
    EXPECT_THROW(first->RegisterContentIOName("early"), std::logic_error);  // no folder before it starts
    // Both components wait for the same frame to start; the one added first becomes the instance.
    auto* second = eng::GameObject::Create("Persist2")->AddComponent<FileContentIOFactory>();
    runtime.RunFrame();
    EXPECT_EQ(FileContentIOFactory::Instance(), first);
    EXPECT_EQ(first->RootFolderPath(), data_ / "PMPersist1");
    EXPECT_TRUE(first->IsContentIONameRegistered(GAME_STATE));
    // The refused component registers no names, not even the default one.
    EXPECT_FALSE(second->IsContentIONameRegistered(GAME_STATE));
    // The count matches part of a message, so it includes the "No FileContentIOFactory" line from
    // above and one more, logged when the second component was refused.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "FileContentIOFactory"), 2);
    IContentIO& io = first->GetContentIO(GAME_STATE);
    io.SetContent("saved");
    io.Commit();
    EXPECT_EQ(eng::Files::ReadAllText(data_ / "PMPersist1" / GAME_STATE), "saved");
    // After disposal the factory no longer knows its names, while the component itself still
    // exists.
    first->Dispose();
    EXPECT_FALSE(first->IsContentIONameRegistered(GAME_STATE));
    eng::Object::Destroy(go);
    // Destroy takes effect with the next frame, so the instance is checked after it. The second
    // component, refused at its start, does not move up into the empty place.
    runtime.RunFrame();
    EXPECT_EQ(FileContentIOFactory::Instance(), nullptr);
}

}  // namespace
}  // namespace game
