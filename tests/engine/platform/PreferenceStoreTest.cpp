#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <string>

#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"

namespace {

using eng::PreferenceStore;
using platformtest::TempFolder;

class PreferenceStoreTest : public ::testing::Test {
  protected:
    PreferenceStoreTest() { eng::Log::SetEcho(false); }
    ~PreferenceStoreTest() override { eng::Log::SetEcho(true); }

    void WriteRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

    TempFolder folder;
    std::filesystem::path file = folder.path() / "prefs.json";
    eng::LogCapture log;
};

TEST_F(PreferenceStoreTest, ValuesSurviveASaveAndAFreshStoreReadsThem) {
    {
        PreferenceStore store(file);
        EXPECT_FALSE(store.HasKey("fractionsGame_GameState"));
        EXPECT_EQ(store.GetString("fractionsGame_GameState"), "");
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
    EXPECT_EQ(again.GetFloat("zoom"), 0.1f);  // exactly: floats round-trip
    EXPECT_FALSE(again.HasKey("gone"));
    // Kinds are kept apart: another kind reads as the fallback.
    EXPECT_EQ(again.GetInt("zoom", 5), 5);
    EXPECT_EQ(again.GetFloat("volume", 2.5f), 2.5f);
    EXPECT_EQ(again.GetString("volume", "none"), "none");
    EXPECT_EQ(folder.Names(), (std::vector<std::string>{"prefs.json"}));  // no temporary left
    // Nothing reaches the disk without Save.
    again.SetInt("volume", 3);
    EXPECT_EQ(PreferenceStore(file).GetInt("volume"), -7);
}

TEST_F(PreferenceStoreTest, ValuesThatCouldNotBeSavedFaithfullyAreRefused) {
    PreferenceStore store(file);
    EXPECT_THROW(store.SetString("name", "\xFF\xFE broken"), std::invalid_argument);
    EXPECT_THROW(store.SetFloat("zoom", std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(store.SetFloat("zoom", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_FALSE(store.HasKey("name"));
    EXPECT_TRUE(store.Save().ok());
}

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
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        log.Clear();
        WriteRaw(bad);
        PreferenceStore store(file);
        EXPECT_EQ(store.GetInt("a", -1), -1);
        EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "not a valid preference store"), 1);
        const auto names = folder.Names();
        ASSERT_EQ(names.size(), 1u);
        EXPECT_TRUE(names[0].starts_with("prefs.json.invalid-")) << names[0];
        EXPECT_EQ(eng::Files::ReadAllText(folder.path() / names[0]), bad);  // kept as it was
        store.SetInt("a", 1);
        ASSERT_TRUE(store.Save().ok());
        EXPECT_EQ(PreferenceStore(file).GetInt("a"), 1);
        EXPECT_EQ(folder.Names().size(), 2u);
    }
}

TEST_F(PreferenceStoreTest, AFailedWriteIsReportedAndTheOldFileStays) {
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    PreferenceStore store(file);
    store.SetInt("level", 4);
    ASSERT_TRUE(store.Save().ok());
    ::chmod(folder.path().c_str(), 0500);
    store.SetInt("level", 5);
    const eng::SaveResult result = store.Save();
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("prefs.json"), std::string::npos) << result.error;
    EXPECT_EQ(PreferenceStore(file).GetInt("level"), 4);
}

TEST_F(PreferenceStoreTest, AFailedWriteIntoAFolderThatCannotExistIsReported) {
    // A plain file where the folder should be: fails for every user, root included.
    WriteRaw("I am a file");
    PreferenceStore store(file / "prefs.json");
    store.SetInt("level", 5);
    const eng::SaveResult result = store.Save();
    EXPECT_FALSE(result.ok());
    EXPECT_FALSE(result.error.empty());
}

TEST_F(PreferenceStoreTest, AStoreThatCannotBeReadIsNeverSavedOver) {
    // A folder where the file should be cannot be read as text nor renamed over.
    std::filesystem::create_directories(file);
    std::ofstream(file / "keep") << "precious";
    PreferenceStore store(file);
    EXPECT_EQ(store.GetInt("a", 9), 9);
    store.SetInt("a", 1);
    EXPECT_FALSE(store.Save().ok());
    EXPECT_EQ(eng::Files::ReadAllText(file / "keep"), "precious");
}

TEST_F(PreferenceStoreTest, PlayerPrefsLivesInThePersistentDataFolder) {
    eng::PersistentData::SetPath(folder.path() / "data");
    eng::PlayerPrefs::Reset();
    eng::PlayerPrefs::SetString("fractionsGame_GameState", "{}");
    ASSERT_TRUE(eng::PlayerPrefs::Save().ok());
    EXPECT_TRUE(eng::Files::Exists(folder.path() / "data" / "prefs.json"));
    eng::PlayerPrefs::Reset();
    EXPECT_EQ(eng::PlayerPrefs::GetString("fractionsGame_GameState"), "{}");
    eng::PlayerPrefs::Reset();
    eng::PersistentData::SetPath({});
}

TEST(FilesTest, TextIsUtf8WithoutAByteOrderMark) {
    TempFolder folder;
    const auto file = folder.path() / "PMPersist1" / "fractionsGame_GameState";
    eng::Files::WriteAllText(file, "é ❄");  // creates the missing folder
    EXPECT_EQ(eng::Files::ReadAllText(file), "é ❄");
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(in.get(), 0xC3);  // no mark in front
    std::ofstream(file, std::ios::binary) << "\xEF\xBB\xBFwith mark";
    EXPECT_EQ(eng::Files::ReadAllText(file), "with mark");
    try {
        eng::Files::ReadAllText(folder.path() / "missing.txt");
        ADD_FAILURE();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("missing.txt"), std::string::npos);
    }
}

}  // namespace
