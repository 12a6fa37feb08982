/*
 * Keeps preferences as a JSON object in memory, loaded from disk on first use and written back
 * whole by Save. EnsureLoaded ends in one of three states: values taken from the file, an empty
 * store (file missing or renamed aside), or an empty store with unreadable_ set. In that last
 * state setters and deletes also log their changes in pending_, and Save goes through RetryLoad,
 * which replays them over the file's content once it can be read. PlayerPrefs forwards its static
 * calls to one lazily created store.
 */
#include "engine/platform/PreferenceStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "engine/core/JsonDocument.h"
#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"

namespace eng {

namespace {

using json = nlohmann::json;

// "prefs.json.invalid-20261223-004512", numbered when that name is taken by anything, a
// dangling link included, so the rename never replaces an entry. Empty when no free name can
// be told (the folder cannot be looked into).
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside = file.string() + ".invalid-" + stamp;
    const auto taken = [](const std::filesystem::path& p) {
        struct stat st {};
        // Anything but "no such entry" counts as taken: the rename must never replace.
        return FileSystem::Current().Status(p, st, false) == 0 || errno != ENOENT;
    };
    // Names run "...-004512", "...-004512-2", "...-004512-3" and so on. The limit also ends the
    // loop when every lookup fails for another reason, such as a folder without permission, where
    // each name counts as taken.
    for (int n = 2; taken(aside); ++n) {
        if (n > 1000) return {};
        aside = file.string() + ".invalid-" + stamp + "-" + std::to_string(n);
    }
    return aside;
}

// Null means the key is absent. The pointer aims into `values`, so it is good only until that
// object changes.
const json* Find(const json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

// A whole number that fits an int, else nothing. The parser keeps non-negative numbers
// unsigned, so 18446744073709551615 must be read as unsigned, never through a signed get
// that wraps it to -1.
std::optional<int> AsInt(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(u);
    } else if (v.is_number_integer()) {
        // Parsed negatives arrive here, and so does whatever SetInt stored, since a json built
        // from an int is signed whatever its value.
        const auto i = v.get<std::int64_t>();
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// A number with a fraction or exponent that stays finite as a float (1e39 does not), else
// nothing.
std::optional<float> AsFloat(const json& v) {
    // Integers are refused too, so GetFloat on a key written by SetInt returns the fallback.
    if (!v.is_number_float()) return std::nullopt;
    const float f = static_cast<float>(v.get<double>());
    if (!std::isfinite(f)) return std::nullopt;
    return f;
}

// "" when `root` is a store this class could have written, else why not, naming the field.
std::string WhyNotAStore(const json& root) {
    // A root that is not an object gives null here and stops at the next test, so the later Find
    // calls can count on an object.
    const json* format = root.is_object() ? Find(root, "format") : nullptr;
    if (!format || !format->is_string() || format->get_ref<const std::string&>() != PreferenceStore::FORMAT)
        return "no \"format\": \"" + std::string(PreferenceStore::FORMAT) + "\"";
    const json* version = Find(root, "version");
    if (!version) return "\"version\" is missing";
    const std::optional<int> v = AsInt(*version);
    if (!v) return "\"version\" is " + QuoteJson(*version) + ", not a version number";
    if (*v < PreferenceStore::FIRST_VERSION)
        return "\"version\" is " + std::to_string(*v) + ", older than the first, " +
               std::to_string(PreferenceStore::FIRST_VERSION);
    if (*v > PreferenceStore::VERSION)
        return "\"version\" is " + std::to_string(*v) + ", newer than " +
               std::to_string(PreferenceStore::VERSION);
    const json* values = Find(root, "values");
    if (!values || !values->is_object()) return "\"values\" is not an object";
    for (auto it = values->begin(); it != values->end(); ++it) {
        const json& value = it.value();
        if (value.is_string()) continue;
        const std::string field = "\"values\"." + QuoteJson(it.key());
        // is_number_integer is true for signed and unsigned alike, so 3000000000 and -3000000000
        // are both refused here.
        if (value.is_number_integer() && !AsInt(value))
            return field + " is " + QuoteJson(value) + ", outside the range of an integer preference";
        if (value.is_number_float() && !AsFloat(value))
            return field + " is " + QuoteJson(value) + ", too large for a float preference";
        if (!value.is_number()) return field + " is neither text nor a number";
    }
    return {};
}

// Parser messages quote the bad token whole, which may be megabytes long.
std::string Clip(const std::string& text) {
    constexpr std::size_t MAX_CHARS = 2 * MAX_QUOTED_CHARS;
    if (text.size() <= MAX_CHARS) return text;
    std::size_t end = MAX_CHARS;
    // A byte of the form 10xxxxxx continues a character. If the first byte to be dropped is one,
    // the cut moves back to where that character starts, and the character is left out whole.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;  // never cut a UTF-8 sequence in two
    return text.substr(0, end) + "...";
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

// Reads the file once, until Reload or RetryLoad clears loaded_. Every return leaves values_ an
// object, so the accessors can search it without checking its type.
void PreferenceStore::EnsureLoaded() {
    if (loaded_) return;
    // Set before the outcome is known: a failed load counts as done, and getters then answer from
    // the empty store instead of going to the disk on each call.
    loaded_ = true;
    values_ = json::object();
    unreadable_.clear();
    struct stat st {};
    if (FileSystem::Current().Status(file_, st, true) != 0) {
        // A missing file is no failure: unreadable_ stays empty, so Save is free to create it.
        if (errno != ENOENT) {
            unreadable_ = "Cannot look for " + file_.string() + ": " + std::strerror(errno);
            Log::Error("The preference store cannot be read, so it will not be saved over: " + unreadable_);
        }
        return;
    }
    // Refused before it is read into memory. A folder fails below, as a file that cannot be
    // read.
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > MAX_JSON_DOCUMENT_BYTES) {
        SetAside("larger than " + std::to_string(MAX_JSON_DOCUMENT_BYTES) + " bytes");
        return;
    }
    std::string text;
    try {
        text = Files::ReadAllText(file_);
    } catch (const std::exception& e) {
        unreadable_ = e.what();
        Log::Error(std::string("The preference store cannot be read, so it will not be saved over: ") +
                   e.what());
        return;
    }
    JsonParseResult parsed = ParseJsonDocument(text);
    if (!parsed.ok()) {
        SetAside("not JSON: " + parsed.error);
        return;
    }
    std::string why;
    try {
        why = WhyNotAStore(parsed.value);
    } catch (const json::exception& e) {
        // Every check above looks before it reads; this is the backstop for the load path.
        why = std::string("unexpected content (") + e.what() + ")";
    }
    if (!why.empty()) {
        SetAside(why);
        return;
    }
    // WhyNotAStore has established that "values" exists and is an object. Only that inner object
    // is kept; Save puts "format" and "version" around it again.
    values_ = std::move(parsed.value["values"]);
}

// Renames a rejected file so that the next Save can write a new one under the old name. After a
// successful rename unreadable_ stays empty and the store is simply empty; after a failed one
// unreadable_ is set, which makes Save refuse until a retry succeeds.
void PreferenceStore::SetAside(const std::string& reason) {
    const std::string why = Clip(reason);
    const std::filesystem::path aside = AsideName(file_);
    // No rename is attempted without a name, so errno is set by hand to give the message below a
    // reason.
    if (aside.empty()) errno = EEXIST;
    if (aside.empty() || FileSystem::Current().Rename(file_, aside) != 0) {
        unreadable_ = file_.string() + " is not a valid preference store (" + why +
                      ") and cannot be moved aside (" + std::strerror(errno) + ")";
        Log::Error(unreadable_ + ": it will not be saved over");
        return;
    }
    Log::Warning(file_.string() + " is not a valid preference store (" + why + "); kept as " +
                 aside.string() + ", starting with empty preferences");
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) {
    EnsureLoaded();
    const json* v = Find(values_, key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

int PreferenceStore::GetInt(std::string_view key, int fallback) {
    EnsureLoaded();
    const json* v = Find(values_, key);
    // No conversion between kinds: a stored 2.0 is a float, so AsInt gives nothing and the caller
    // gets the fallback.
    return v ? AsInt(*v).value_or(fallback) : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) {
    EnsureLoaded();
    const json* v = Find(values_, key);
    return v ? AsFloat(*v).value_or(fallback) : fallback;
}

bool PreferenceStore::HasKey(std::string_view key) {
    EnsureLoaded();
    return Find(values_, key) != nullptr;
}

// Logs one change for RetryLoad to replay; a null `value` stands for a deletion. It tests
// unreadable_, so EnsureLoaded must have run before. An entry left by DeleteAll is not removed
// here, because it still has to clear the file's other keys.
void PreferenceStore::Remember(std::string_view key, const json* value) {
    if (unreadable_.empty()) return;
    // Only the last change of a key matters: a game saving again and again while the file
    // cannot be read keeps one entry per key, not one per save.
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [&](const Change& c) { return !c.all && c.key == key; }),
                   pending_.end());
    Change change;
    change.key = std::string(key);
    if (value) change.value = *value;
    // Appended last, so a key set after DeleteAll is replayed after the clearing and survives it.
    pending_.push_back(std::move(change));
}

// On success the old in-memory values are dropped and only the logged changes are carried over. If
// the file holds a=1, b=2, c=3 and the game meanwhile set a to 5 and deleted b, the result is a=5,
// c=3. A file that has since vanished, or was moved aside as invalid, also counts as success, with
// the changes applied to an empty store.
bool PreferenceStore::RetryLoad() {
    EnsureLoaded();
    if (unreadable_.empty()) return true;
    // EnsureLoaded resets values_, so what the game has set so far is held here in case the file
    // still cannot be read.
    json memory = std::move(values_);
    loaded_ = false;
    EnsureLoaded();
    if (!unreadable_.empty()) {
        values_ = std::move(memory);  // still unreadable: memory stays as it was
        return false;
    }
    for (Change& change : pending_) {
        if (change.all)
            values_ = json::object();
        else if (change.value)
            values_[change.key] = std::move(*change.value);
        else if (auto it = values_.find(change.key); it != values_.end())
            values_.erase(it);
    }
    // Reached only after a successful load; a failed retry returns earlier and keeps the log for
    // the next one.
    pending_.clear();
    return true;
}

const std::string& PreferenceStore::loadError() {
    EnsureLoaded();
    return unreadable_;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    EnsureLoaded();
    json v = std::string(value);
    json k = std::string(key);
    // dump throws type_error on text that is not UTF-8. Trying it here refuses the bad text before
    // the log or values_ change; otherwise one bad entry would make every later Save fail.
    try {
        (void)v.dump();
        (void)k.dump();
    } catch (const json::type_error&) {
        throw std::invalid_argument("Preference \"" + std::string(key) +
                                    "\": text that is not UTF-8 cannot be saved");
    }
    // Has to come before the move below, since Remember copies from `v`.
    Remember(key, &v);
    values_[std::string(key)] = std::move(v);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    const json v = value;
    Remember(key, &v);
    values_[std::string(key)] = v;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // The JSON library writes NaN and infinities as null, which WhyNotAStore would reject on the
    // next load, along with the whole file.
    if (!std::isfinite(value))
        throw std::invalid_argument("Preference \"" + std::string(key) +
                                    "\": a float must be finite to be saved");
    EnsureLoaded();
    // Every finite float is exact as a double, so the cast back in AsFloat returns the same
    // number.
    const json v = static_cast<double>(value);
    Remember(key, &v);
    values_[std::string(key)] = v;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    // Logged even when the key is not in memory, because the unread file may hold it.
    Remember(key, nullptr);
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PreferenceStore::DeleteAll() {
    EnsureLoaded();
    // Emptying values_ is not enough while the file is unread: the replay must also clear what the
    // file turns out to hold.
    if (!unreadable_.empty()) {
        pending_.clear();  // nothing before it matters
        Change all;
        all.all = true;
        pending_.push_back(std::move(all));
    }
    values_ = json::object();
}

// Works without an earlier read, as RetryLoad loads the file first. That keeps keys already on
// disk from being lost when a game sets one value and saves.
SaveResult PreferenceStore::Save() {
    if (!RetryLoad()) return {"Not saving over a store that could not be read: " + unreadable_};
    json root = json::object();
    root["format"] = FORMAT;
    root["version"] = VERSION;
    root["values"] = values_;
    std::string text;
    try {
        text = root.dump(1) + "\n";
    } catch (const json::exception& e) {
        return {std::string("Cannot write the preferences: ") + e.what()};
    }
    try {
        if (file_.has_parent_path()) Files::CreateDirectories(file_.parent_path());
    } catch (const std::exception& e) {
        return {"Cannot save " + file_.string() + ": " + e.what()};
    }
    // The returned text becomes SaveResult::error, so an empty string means saved.
    return {Files::ReplaceAtomically(file_, text)};
}

// Unsaved changes are lost, those waiting in pending_ included. values_ and unreadable_ keep their
// old content until the next EnsureLoaded resets them.
void PreferenceStore::Reload() {
    loaded_ = false;
    pending_.clear();
}

namespace {

// Held by pointer so that Reset can destroy the store and a later call can build another.
std::unique_ptr<PreferenceStore>& Default() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

// The folder is asked for only when the store is created, so PersistentData::SetPath has no effect
// on an open store until Reset. If Path throws, no store is kept and the next call tries again.
PreferenceStore& PlayerPrefs::Store() {
    auto& store = Default();
    if (!store) store = std::make_unique<PreferenceStore>(PersistentData::Path() / FILE_NAME);
    return *store;
}

// References obtained earlier from Store dangle after this.
void PlayerPrefs::Reset() {
    Default().reset();
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
int PlayerPrefs::GetInt(std::string_view key, int fallback) {
    return Store().GetInt(key, fallback);
}
float PlayerPrefs::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    Store().SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
}
void PlayerPrefs::DeleteAll() {
    Store().DeleteAll();
}
SaveResult PlayerPrefs::Save() {
    return Store().Save();
}

}  // namespace eng
