/*
 * Prints a text report on the saved game to a stream. PrintForThisDevice finds the data folder and
 * hands it to Print, which has ReadSavedText take the saved text out of the preference file,
 * passes that text to PrintState, and then lists what KeptAside finds, whether or not there was
 * text to show. A save that is absent or cannot be parsed becomes a Status line in the report
 * instead of an exception for the caller.
 */
#include "game/progress/SaveInfo.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/JsonDocument.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"
#include "engine/platform/PreferenceStore.h"
#include "game/progress/GameStateIO.h"
#include "game/progress/GameStateJSON.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// Entries whose flag is false stay in the map, so size() would count too many: {a: true, b: false,
// c: true} gives 2.
int CountTrue(const FlagMap& flags) {
    return static_cast<int>(
        std::count_if(flags.begin(), flags.end(), [](const FlagMap::Entry& e) { return e.second; }));
}

// The saved game's text from the preference file, read as it is on the disk: the preference
// store itself is not opened, since opening one that is not valid moves the file aside.
// Returns false with `problem` set when there is no text to look at.
bool ReadSavedText(const fs::path& prefsFile, std::string& text, std::string& problem) {
    // Tested before reading so that a first run is reported as having no saved game, not as a read
    // error.
    if (!eng::Files::Exists(prefsFile)) {
        problem = "no saved game yet";
        return false;
    }
    std::string file;
    try {
        file = eng::Files::ReadAllText(prefsFile);
    } catch (const std::exception& e) {
        problem = std::string("the preference file cannot be read: ") + e.what();
        return false;
    }
    const eng::JsonParseResult parsed = eng::ParseJsonDocument(file);
    if (!parsed.ok()) {
        problem = "the preference file is not JSON: " + parsed.error;
        return false;
    }
    const auto& root = parsed.value;
    // The order matters: operator[] on a const json needs an object that holds the key, so both
    // are established before root["values"] is used.
    if (!root.is_object() || !root.contains("values") || !root["values"].is_object()) {
        problem = "the preference file holds no values";
        return false;
    }
    const auto found = root["values"].find(GameStateIO::CONTENTIO_NAME);
    // An empty string counts as no saved game, just like an absent key. is_string() comes first
    // because get_ref throws on a value of another type.
    if (found == root["values"].end() ||
        (found->is_string() && found->get_ref<const std::string&>().empty())) {
        problem = "no saved game yet";
        return false;
    }
    // A number or an object under the key stops here, since get<std::string>() below would throw
    // outside the try block.
    if (!found->is_string()) {
        problem = "the saved game is not text";
        return false;
    }
    text = found->get<std::string>();
    return true;
}

// The separator starts as ": " and turns into ", " after the first name, so two unlocked hats a
// and b print "Unlocked hats: 2: a, b" and none prints "Unlocked hats: 0".
void PrintHats(std::ostream& out, const FlagMap& hats) {
    out << "Unlocked hats: " << CountTrue(hats);
    const char* separator = ": ";
    for (const auto& [hat, unlocked] : hats) {
        if (!unlocked) continue;
        out << separator << hat;
        separator = ", ";
    }
    out << "\n";
}

// The version is read and printed on its own before the full parse, so it still shows when the
// rest of the state cannot be used.
void PrintState(std::ostream& out, const std::string& text) {
    std::unique_ptr<GameState> state;
    try {
        const nlohmann::json object = GameStateJSON::ParseObject(text);
        const auto version = GameStateJSON::ReadVersion(object);
        out << "Version: " << (version ? std::to_string(*version) : std::string("none")) << "\n";
        // An empty optional is unequal to any number, so text without a version also ends here,
        // after printing "Version: none".
        if (version != GameStateIO::LATEST_GAME_STATE_VERSION) {
            out << "Status: not read by this build (it reads version "
                << GameStateIO::LATEST_GAME_STATE_VERSION
                << "); the game would keep it aside and start a new game\n";
            return;
        }
        // "Status: ok" waits until this has returned, so a throw leaves a single Status line in
        // the report.
        state = GameStateIO::Parse(text);
    } catch (const std::exception& e) {
        out << "Status: unreadable (" << e.what() << "); the game would keep it aside and start a new game\n";
        return;
    }
    out << "Status: ok\n";
    out << "Current level: " << (state->CurrentLevel().empty() ? std::string("none") : state->CurrentLevel())
        << "\n";
    out << "Unlocked levels: " << CountTrue(state->UnblockedLevels()) << "\n";
    out << "Completed levels: " << CountTrue(state->CompletedLevels()) << "\n";
    out << "Worn hat: " << state->CurrentHatID().value_or("none") << "\n";
    PrintHats(out, state->UnblockedHats());
}

// Copies of unusable saves: the game state's own and the preference files set aside whole.
std::vector<fs::path> KeptAside(const fs::path& dataFolder) {
    std::vector<fs::path> copies;
    // The trailing dot is part of the prefix, so a file named exactly like the store, with nothing
    // after it, does not count as a copy.
    const std::string gameState = std::string(GameStateIO::CONTENTIO_NAME) + ".";
    const std::string prefs = std::string(eng::PlayerPrefs::FILE_NAME) + ".invalid-";
    std::error_code ec;
    // The error_code overloads do not throw for a folder that is missing or cannot be listed: the
    // loop ends and the copies found so far are returned.
    for (fs::directory_iterator it(dataFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // rfind with position 0 can match only at the start of the name, which makes it a prefix
        // test.
        if (name.rfind(gameState, 0) == 0 || name.rfind(prefs, 0) == 0) copies.push_back(it->path());
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(copies.begin(), copies.end());
    return copies;
}

}  // namespace

int SaveInfo::Print(std::ostream& out, const fs::path& dataFolder) {
    const fs::path prefsFile = dataFolder / eng::PlayerPrefs::FILE_NAME;
    out << "Saved game: " << prefsFile.string() << ", key \"" << GameStateIO::CONTENTIO_NAME << "\"\n";
    std::string text;
    std::string problem;
    if (ReadSavedText(prefsFile, text, problem))
        PrintState(out, text);
    else
        out << "Status: " << problem << "\n";
    const std::vector<fs::path> copies = KeptAside(dataFolder);
    out << "Copies kept aside: " << (copies.empty() ? "none" : std::to_string(copies.size())) << "\n";
    for (const fs::path& copy : copies) {
        std::error_code ec;
        // A copy whose size cannot be had, for instance because it has just been removed, is still
        // listed, with "size unknown".
        const auto size = fs::file_size(copy, ec);
        out << "  " << copy.string() << " ("
            << (ec ? std::string("size unknown") : std::to_string(size) + " bytes") << ")\n";
    }
    return 0;
}

int SaveInfo::PrintForThisDevice(std::ostream& out) {
    fs::path folder;
    try {
        folder = eng::PersistentData::Path();
    } catch (const std::exception& e) {
        out << "No folder for saved games: " << e.what() << "\n";
        return 1;
    }
    return Print(out, folder);
}

}  // namespace game
