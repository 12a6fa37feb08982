#include "engine/platform/PreferenceStore.h"

#include <chrono>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Files.h"
#include "engine/platform/PersistentData.h"

namespace eng {

namespace {

using json = nlohmann::json;

// "prefs.json.invalid-20261223-004512", numbered when that name is taken.
std::filesystem::path AsideName(const std::filesystem::path& file) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path aside = file.string() + ".invalid-" + stamp;
    for (int n = 2; Files::Exists(aside); ++n)
        aside = file.string() + ".invalid-" + stamp + "-" + std::to_string(n);
    return aside;
}

const json* Find(const json& values, std::string_view key) {
    auto it = values.find(key);
    return it == values.end() ? nullptr : &*it;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {}

void PreferenceStore::EnsureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    values_ = json::object();
    unreadable_.clear();
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        if (ec) unreadable_ = "Cannot look for " + file_.string() + ": " + ec.message();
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
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        SetAside(std::string("not JSON (") + e.what() + ")");
        return;
    }
    if (!root.is_object() || root.value("format", "") != FORMAT) {
        SetAside("no \"format\": \"" + std::string(FORMAT) + "\"");
        return;
    }
    if (!root.contains("version") || !root["version"].is_number_integer() ||
        root["version"].get<int>() > VERSION) {
        SetAside("\"version\" is missing or newer than " + std::to_string(VERSION));
        return;
    }
    if (!root.contains("values") || !root["values"].is_object()) {
        SetAside("\"values\" is not an object");
        return;
    }
    for (const auto& [key, value] : root["values"].items()) {
        if (!value.is_string() && !value.is_number()) {
            SetAside("\"values\".\"" + key + "\" is neither text nor a number");
            return;
        }
    }
    values_ = std::move(root["values"]);
}

void PreferenceStore::SetAside(const std::string& why) {
    const std::filesystem::path aside = AsideName(file_);
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    if (ec) {
        unreadable_ = file_.string() + " is not a valid preference store (" + why +
                      ") and cannot be moved aside (" + ec.message() + ")";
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
    if (!v || !v->is_number_integer()) return fallback;
    const auto i = v->get<long long>();
    return i < INT32_MIN || i > INT32_MAX ? fallback : static_cast<int>(i);
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) {
    EnsureLoaded();
    const json* v = Find(values_, key);
    return v && v->is_number_float() ? v->get<float>() : fallback;
}

bool PreferenceStore::HasKey(std::string_view key) {
    EnsureLoaded();
    return Find(values_, key) != nullptr;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    EnsureLoaded();
    json v = std::string(value);
    json k = std::string(key);
    try {
        (void)v.dump();
        (void)k.dump();
    } catch (const json::type_error&) {
        throw std::invalid_argument("Preference \"" + std::string(key) +
                                    "\": text that is not UTF-8 cannot be saved");
    }
    values_[std::string(key)] = std::move(v);
}

void PreferenceStore::SetInt(std::string_view key, int value) {
    EnsureLoaded();
    values_[std::string(key)] = value;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value))
        throw std::invalid_argument("Preference \"" + std::string(key) +
                                    "\": a float must be finite to be saved");
    EnsureLoaded();
    values_[std::string(key)] = static_cast<double>(value);
}

void PreferenceStore::DeleteKey(std::string_view key) {
    EnsureLoaded();
    if (auto it = values_.find(key); it != values_.end()) values_.erase(it);
}

void PreferenceStore::DeleteAll() {
    EnsureLoaded();
    values_ = json::object();
}

SaveResult PreferenceStore::Save() {
    EnsureLoaded();
    if (!unreadable_.empty()) return {"Not saving over a store that could not be read: " + unreadable_};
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
        return {e.what()};
    }
    return {Files::ReplaceAtomically(file_, text)};
}

void PreferenceStore::Reload() {
    loaded_ = false;
}

namespace {

std::unique_ptr<PreferenceStore>& Default() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

}  // namespace

PreferenceStore& PlayerPrefs::Store() {
    auto& store = Default();
    if (!store) store = std::make_unique<PreferenceStore>(PersistentData::Path() / FILE_NAME);
    return *store;
}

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
