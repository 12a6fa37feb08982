/*
 * Turns the text of one content store into a GameState and back, and holds on to an unusable text
 * until a copy of it is on disk. A load sorts the store's text into missing, unreadable, other
 * version or valid, and returns a state in each of these cases. When the text cannot be used, its
 * bytes go into pendingBytes_ and the store's text in memory is emptied. Saving and resetting
 * settle that pending copy first, then set the new text and commit it; this order must be kept.
 */
#include "game/progress/GameStateIO.h"

#include <ctime>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"
#include "game/progress/GameStateJSON.h"

namespace game {

namespace {

// "<folder>/fractionsGame_GameState.<kind>-20261225-043012", numbered when that name is taken
// by anything (a dangling link included), so a copy never replaces an earlier one.
std::filesystem::path AsideName(const std::filesystem::path& folder, const std::string& kind) {
    // The stamp is local time to the second, so two copies made within one second share a base
    // name and rely on the numbering below.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = std::string(GameStateIO::CONTENTIO_NAME) + "." + kind + "-" + stamp;
    // symlink_status looks at the link itself; plain status would follow a dangling link and
    // report the name as free.
    const auto taken = [](const std::filesystem::path& p) {
        std::error_code ec;
        return std::filesystem::exists(std::filesystem::symlink_status(p, ec));
    };
    std::filesystem::path aside = folder / base;
    // The first copy has no number; a second one in the same second gets "-2" and a third "-3".
    for (int n = 2; taken(aside); ++n)
        aside = folder / (base + "-" + std::to_string(n));
    return aside;
}

// The state a record describes; GameStateFormatError for a map that cannot be read.
std::unique_ptr<GameState> FromRecord(const GameStateJSON& record, const std::string& defaultLevel) {
    // All three maps are parsed before a state exists, so a bad one throws with nothing half
    // filled; the first bad map in this order is the one reported.
    FlagMap unblockedLevels = GameStateJSON::ParseFlags(record.allUnblockedLevels, "allUnblockedLevels");
    FlagMap completedLevels = GameStateJSON::ParseFlags(record.allCompletedLevels, "allCompletedLevels");
    FlagMap unblockedHats = GameStateJSON::ParseFlags(record.allUnblockedHats, "allUnblockedHats");
    auto state = std::make_unique<GameState>(defaultLevel);
    // A save without a current level keeps none; navigation starts such a game at the beginning.
    state->SetCurrentLevel(record.currentLevel.value_or(std::string()));
    state->SetDateFirstLaunchInMS(record.dateFirstLaunch);
    state->SetCurrentHatID(record.currentHatID);
    // Replacing the maps drops the start level the constructor unlocked: only what was saved counts.
    state->InitUnblockedLevels(std::move(unblockedLevels));
    state->InitCompletedLevels(std::move(completedLevels));
    state->InitUnblockedHats(std::move(unblockedHats));
    return state;
}

std::string VersionText(const std::optional<std::int64_t>& version) {
    return version ? std::to_string(*version) : std::string("none");
}

}  // namespace

GameStateIO::GameStateIO(IContentIO& io, std::string startLevel, std::filesystem::path asideFolder)
    : contentIO(io), defaultLevel(std::move(startLevel)), asideFolder_(std::move(asideFolder)) {}

std::string GameStateIO::Serialize(const GameState& gameState) {
    GameStateJSON record;
    record.version = LATEST_GAME_STATE_VERSION;
    // No level is named "": an empty current level is the none a save without one read as.
    if (!gameState.CurrentLevel().empty()) record.currentLevel = gameState.CurrentLevel();
    record.dateFirstLaunch = gameState.DateFirstLaunchInMS();
    record.allUnblockedLevels = GameStateJSON::SerializeFlags(gameState.UnblockedLevels());
    record.allCompletedLevels = GameStateJSON::SerializeFlags(gameState.CompletedLevels());
    record.currentHatID = gameState.CurrentHatID();
    record.allUnblockedHats = GameStateJSON::SerializeFlags(gameState.UnblockedHats());
    return record.Serialize();
}

// Stricter than LoadGameState: a text that cannot be used reaches the caller as an exception, and
// neither the store nor a pending copy is involved.
std::unique_ptr<GameState> GameStateIO::Parse(const std::string& text) {
    const nlohmann::json object = GameStateJSON::ParseObject(text);
    const auto version = GameStateJSON::ReadVersion(object);
    if (version != LATEST_GAME_STATE_VERSION)
        throw GameStateFormatError("\"version\" is " + VersionText(version) + ", not " +
                                   std::to_string(LATEST_GAME_STATE_VERSION));
    // The empty start level never shows: FromRecord overwrites both the current level and the map
    // it was unlocked in.
    auto state = FromRecord(GameStateJSON::FromObject(object), std::string());
    state->SetFirstLaunch(false);
    return state;
}

void GameStateIO::SaveGameState(const IGameState& gameState) {
    const auto* state = dynamic_cast<const GameState*>(&gameState);
    if (state == nullptr) throw std::invalid_argument("GameStateIO saves only a GameState");
    std::string text;
    try {
        // The text is built before the store is touched, so a state that cannot be written leaves
        // the store's content and any pending copy as they were.
        text = Serialize(*state);
    } catch (const GameStateFormatError& e) {
        throw ContentIOError(CONTENTIO_NAME, e.what());
    }
    RequireCopyKept();
    contentIO.SetContent(std::move(text));
    contentIO.Commit();
}

std::unique_ptr<GameState> GameStateIO::LoadGameState() {
    keptAside_.clear();
    if (!contentIO.LoadError().empty()) {
        // Nothing was read, so there is nothing to copy; the store itself refuses to be written
        // over, so whatever it holds stays where it is.
        eng::Log::Error(std::string(LOAD_ERROR_LINE) + "the store \"" + CONTENTIO_NAME +
                        "\" could not be read: " + contentIO.LoadError());
        lastLoadFound_ = SavedGameFound::Unreadable;
        return NewGame();
    }
    if (contentIO.Content().empty()) {
        lastLoadFound_ = SavedGameFound::None;
        return NewGame();
    }
    try {
        // The version is read before the other fields, which are checked by the rules of version
        // 100 alone: a save of version 99 with different fields is kept as "version-99", not as
        // "unreadable".
        const nlohmann::json object = GameStateJSON::ParseObject(contentIO.Content());
        const auto version = GameStateJSON::ReadVersion(object);
        if (version != LATEST_GAME_STATE_VERSION) {
            eng::Log::Warning("The saved game is of version " + VersionText(version) +
                              ", which this build (version " + std::to_string(LATEST_GAME_STATE_VERSION) +
                              ") does not read: a new game starts");
            lastLoadFound_ = SavedGameFound::OtherVersion;
            // Must run before NewGame, which empties the very content that SetAside copies.
            SetAside("version-" + VersionText(version));
            return NewGame();
        }
        auto state = FromRecord(GameStateJSON::FromObject(object), defaultLevel);
        state->SetFirstLaunch(false);
        lastLoadFound_ = SavedGameFound::Valid;
        return state;
    } catch (const GameStateFormatError& e) {
        eng::Log::Error(std::string(LOAD_ERROR_LINE) + e.what());
    } catch (const nlohmann::json::exception& e) {
        eng::Log::Error(std::string(LOAD_ERROR_LINE) + e.what());
    }
    lastLoadFound_ = SavedGameFound::Unreadable;
    SetAside("unreadable");
    return NewGame();
}

// Unlike NewGame, this neither clears the store's text nor marks a first launch.
std::unique_ptr<GameState> GameStateIO::LoadDefaultGameState() {
    return std::make_unique<GameState>(defaultLevel);
}

// Commits empty text, which a later load takes for no saved game; if a copy is still owed and
// cannot be written, this throws before the store changes.
void GameStateIO::ResetUserData() {
    RequireCopyKept();
    contentIO.SetContent(std::string());
    contentIO.Commit();
}

std::unique_ptr<GameState> GameStateIO::NewGame() const {
    // The store's text is cleared in memory only: what is on the disk stays until a save.
    contentIO.SetContent(std::string());
    auto state = std::make_unique<GameState>(defaultLevel);
    state->SetFirstLaunch(true);
    return state;
}

// A failed copy is logged, not thrown, so the load can still hand back a new game; the bytes stay
// pending and the next save or reset tries again.
void GameStateIO::SetAside(const std::string& kind) {
    pendingBytes_ = contentIO.Content();
    pendingKind_ = kind;
    const std::string error = WritePendingCopy();
    if (!error.empty())
        eng::Log::Error("The saved game could not be kept aside, so it will not be saved over until it is: " +
                        error);
}

std::string GameStateIO::WritePendingCopy() {
    if (!pendingBytes_) return std::string();
    std::filesystem::path name;
    try {
        const std::filesystem::path folder =
            asideFolder_.empty() ? eng::PersistentData::Path() : asideFolder_;
        eng::Files::CreateDirectories(folder);
        name = AsideName(folder, pendingKind_);
    } catch (const std::exception& e) {
        // Preparing the folder or the name may throw; the error becomes returned text, so SetAside
        // can log it and RequireCopyKept can throw it.
        return e.what();
    }
    const std::string error = eng::Files::ReplaceAtomically(name, *pendingBytes_);
    if (!error.empty()) return error;
    // Only a finished write drops the bytes; after a failure they stay, and the next try picks a
    // name from the clock of that moment.
    pendingBytes_.reset();
    keptAside_ = name;
    eng::Log::Warning("The saved game that could not be used is kept aside as \"" + name.string() + "\"");
    return std::string();
}

void GameStateIO::RequireCopyKept() {
    const std::string error = WritePendingCopy();
    if (!error.empty())
        throw ContentIOError(CONTENTIO_NAME,
                             "the earlier save could not be kept aside, so it is not saved over: " + error);
}

}  // namespace game
