#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace eng {

// What a save came to: ok, or why not. The caller must look: a lost save is a lost game.
struct [[nodiscard]] SaveResult {
    std::string error;  // empty when saved
    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// Key-value store of strings, integers and floats kept in one JSON file. Values live in
// memory; Save writes them all at once, atomically (temporary file, flush, rename), so the
// file always holds one whole earlier save. Read lazily on first use.
//
// Every value reads back as what was written, or the file is not a valid store. Not valid:
// text that is not one JSON document (bad syntax, a number beyond a double such as 1e400,
// more than 16 MB, nested deeper than 64); no "format": FORMAT; a "version" that is not a
// whole number from FIRST_VERSION to VERSION; "values" not an object; a value that is not
// text, an integer that fits an int, or a float that stays finite as a float
// (18446744073709551615 and 1e39 are not). Such a file is renamed aside whole as
// "<file>.invalid-<date>-<time>", with a warning naming the file and the field, and the store
// starts empty. The whole file rather than the one bad key: a key dropped on load would be
// gone from the file at the next save, while the file kept aside holds every byte the player
// had; it is never overwritten or deleted. A file that cannot be read at all (a folder, no
// permission, an I/O error) is left alone and never saved over: the store starts empty,
// loadError() says why, and each Save first tries to read the file again; once it can, the
// changes made meanwhile are applied over what the file holds and saved.
class PreferenceStore {
  public:
    static constexpr const char* FORMAT = "icefall-preferences";
    static constexpr int FIRST_VERSION = 1;
    static constexpr int VERSION = 1;

    explicit PreferenceStore(std::filesystem::path file);

    const std::filesystem::path& file() const { return file_; }

    // A missing key, or one holding another kind of value, reads as `fallback`.
    std::string GetString(std::string_view key, std::string_view fallback = {});
    int GetInt(std::string_view key, int fallback = 0);
    float GetFloat(std::string_view key, float fallback = 0.0f);
    bool HasKey(std::string_view key);

    // std::invalid_argument for text that is not UTF-8 and for non-finite floats: neither
    // could be saved faithfully.
    void SetString(std::string_view key, std::string_view value);
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    SaveResult Save();
    // Why the file could not be read; empty when it was read or is missing (a missing file
    // or key is an empty store, not an error). Reads the file on first use.
    const std::string& loadError();
    // When the file could not be read, tries again (keeping the changes made meanwhile, as
    // Save does); true when the store now holds what the file holds.
    bool RetryLoad();
    // Forgets the values in memory; the next use reads the file again.
    void Reload();

  private:
    // A change made while the file could not be read: a key set (value) or deleted (none),
    // or every key deleted (all).
    struct Change {
        std::string key;
        std::optional<nlohmann::json> value;
        bool all = false;
    };

    void EnsureLoaded();
    void SetAside(const std::string& why);
    void Remember(std::string_view key, const nlohmann::json* value);

    std::filesystem::path file_;
    nlohmann::json values_ = nlohmann::json::object();
    bool loaded_ = false;
    std::string unreadable_;       // why the file could not be read; saves are refused
    std::vector<Change> pending_;  // while unreadable_ is set
};

// The game's preference store: "prefs.json" in the persistent data folder.
class PlayerPrefs {
  public:
    static constexpr const char* FILE_NAME = "prefs.json";

    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static bool HasKey(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static SaveResult Save();

    // The store behind the calls above; opened on first use in PersistentData::Path().
    static PreferenceStore& Store();
    // Drops the open store (after PersistentData::SetPath, in tests); unsaved values are lost.
    static void Reset();
};

}  // namespace eng
