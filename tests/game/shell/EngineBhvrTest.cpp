#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "ShellFixture.h"
#include "engine/platform/FileSystem.h"
#include "engine/render/Screen.h"
#include "game/common/ICurrentHatService.h"
#include "game/progress/IContentIOFactory.h"
#include "game/services/PMAnalyticsLocator.h"
#include "game/shell/EngineBhvr.h"
#include "support/FailingFileSystem.h"

namespace {

using eng::FileStep;
using eng::LogSeverity;
using game::EngineBhvr;
using game::IEngine;

// A player part-way through the game.
const std::string SAVED_GAME =
    R"({"version":100,"currentLevel":"FunJenga","dateFirstLaunch":0,)"
    R"("allUnblockedLevels":"{\"FunMammothIntro\":true,\"FunJenga\":true}","allCompletedLevels":"{}",)"
    R"("currentHatID":null,"allUnblockedHats":"{}"})";

class EngineBhvrTest : public shelltest::ShellFixture {
  protected:
    ~EngineBhvrTest() override { eng::Screen::SetSleepTimeout(eng::SleepTimeout::SystemSetting); }

    std::filesystem::path PrefsFile() const { return data.path() / eng::PlayerPrefs::FILE_NAME; }
    // The preference file as an earlier run of the game left it.
    void SaveGame() const {
        eng::PreferenceStore store(PrefsFile());
        store.SetString("fractionsGame_GameState", SAVED_GAME);
        ASSERT_TRUE(store.Save().ok());
    }
    std::string ReadPrefs() const {
        std::ifstream in(PrefsFile(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    template <class T = EngineBhvr>
    T* MakeManagers() {
        return eng::GameObject::Create("Managers")->AddComponent<T>();
    }
    // The service root is up and usable: the game state answers and a save returns.
    static void ExpectServing(EngineBhvr* engine) {
        ASSERT_NE(nullptr, engine);
        ASSERT_EQ(static_cast<IEngine*>(engine), EngineBhvr::Instance());
        EXPECT_EQ(static_cast<IEngine*>(engine), IEngine::Instance());
        EXPECT_FALSE(IEngine::Instance()->GameStateManager().GameState().CurrentLevel().empty());
        EXPECT_NO_THROW(IEngine::Instance()->Analytics().LogLevelStarted("FunMammothIntro"));
        // The level scripts, below the service root, reach the same facade.
        EXPECT_EQ(&engine->Analytics(), game::PMAnalyticsLocator::Get());
        EXPECT_EQ(eng::SleepTimeout::NeverSleep, eng::Screen::sleepTimeout());
    }
};

TEST_F(EngineBhvrTest, TheServiceRootIsSetAndSurvivesSceneLoadsWhateverTheStorageDoes) {
    struct Case {
        const char* name;
        bool savedBefore;
        FileStep failingStep;
        int error;
    };
    const Case cases[] = {
        {"first launch, nothing on disk", false, FileStep::Status, 0},
        {"a save that cannot be read", true, FileStep::Read, EIO},
        {"a save that cannot be opened", true, FileStep::OpenForReading, EACCES},
        {"first launch on a full disk", false, FileStep::Flush, ENOSPC},
        {"a save that cannot be written", true, FileStep::CreateTemporary, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime run;  // each case its own run, with its own service root
        run.UseVirtualClock();
        eng::Engine::InstallSystems(run, "");
        eng::PlayerPrefs::Reset();
        std::filesystem::remove(PrefsFile());
        if (c.savedBefore) SaveGame();
        const std::string before = ReadPrefs();

        testsupport::FailingFileSystem fs;
        if (c.error != 0) fs.Fail(c.failingStep, c.error, eng::PlayerPrefs::FILE_NAME);
        auto* engine = MakeManagers();
        ExpectServing(engine);
        if (c.savedBefore && c.failingStep == FileStep::CreateTemporary) {
            EXPECT_EQ("FunJenga", engine->GameStateManager().GameState().CurrentLevel())
                << "the save was read";
        }
        EXPECT_EQ(0, log.Count(LogSeverity::Exception)) << "creation never throws for storage";
        // The root outlives the scene it was made in.
        eng::SceneManager::LoadScene("EngineSmoke");
        run.RunFrame();
        ExpectServing(engine);
        if (c.error != 0) {
            // Saving through the failure is reported to the caller, and what is on disk stays whole.
            EXPECT_THROW(engine->GameStateManager().Save(), game::ContentIOError);
            EXPECT_EQ(before, ReadPrefs()) << "a store that failed is left as it was";
        }
        log.Clear();
    }
}

TEST_F(EngineBhvrTest, ASecondServiceRootRaisesAndTheFirstStays) {
    auto* first = MakeManagers();
    auto* second = MakeManagers();
    EXPECT_EQ(1, log.Count(LogSeverity::Exception, EngineBhvr::ALREADY_HAVE_ENGINE));
    EXPECT_EQ(static_cast<IEngine*>(first), EngineBhvr::Instance());
    // The one that refused has no services of its own to hand out.
    EXPECT_THROW(second->GameStateManager(), std::logic_error);
    ExpectServing(first);
}

// The mammoth, below the saved progress, wears and puts on hats through the service root.
TEST_F(EngineBhvrTest, TheWornHatIsTheSavedGamesAndAHatPutOnIsSavedAtOnce) {
    SaveGame();
    auto* first = MakeManagers();
    MakeManagers();  // refused: the first stays the hat service
    log.Clear();
    game::ICurrentHatService* hats = game::ICurrentHatService::Instance();
    ASSERT_EQ(hats, static_cast<game::ICurrentHatService*>(first));
    EXPECT_EQ(hats->CurrentHatID(), std::nullopt) << "the saved game wears none";

    hats->SetCurrentHatAndSave("TopHat");
    EXPECT_EQ(first->GameStateManager().GameState().CurrentHatID(), std::optional<std::string>("TopHat"));
    EXPECT_NE(ReadPrefs().find("TopHat"), std::string::npos) << "written before the app can close";
    EXPECT_EQ(log.Count(LogSeverity::Error), 0);
}

// Content stores that cannot even be opened: building the game state throws.
class UnopenableFactory : public game::IContentIOFactory {
  public:
    void RegisterContentIOName(const std::string&) override {}
    bool IsContentIONameRegistered(const std::string&) const override { return true; }
    game::IContentIO& GetContentIO(const std::string& name) override {
        throw game::ContentIOError(name, "the preference folder is gone");
    }
};

class EngineOverUnopenableStorage : public EngineBhvr {
  protected:
    std::unique_ptr<game::IContentIOFactory> CreateIoFactory() override {
        return std::make_unique<UnopenableFactory>();
    }
};

TEST_F(EngineBhvrTest, WhenTheGameStateCannotBeBuiltTheRunGoesOnInMemoryAndTouchesNoFile) {
    SaveGame();
    const std::string before = ReadPrefs();
    auto* engine = MakeManagers<EngineOverUnopenableStorage>();
    ExpectServing(engine);
    EXPECT_EQ(1, log.Count(LogSeverity::Error, "in memory only"));
    EXPECT_TRUE(log.Contains("the preference folder is gone")) << "the cause is logged";

    game::IGameStateManager& state = engine->GameStateManager();
    state.GameState().SetCurrentLevel("FunJenga");
    EXPECT_NO_THROW(state.Save());
    EXPECT_EQ("FunJenga", state.GameState().CurrentLevel()) << "progress is kept for the run";
    EXPECT_EQ(before, ReadPrefs()) << "the file that could not be opened is not written over";
}

}  // namespace
