#include "game/progress/GameStateJSON.h"

#include <limits>

#include "engine/core/JsonDocument.h"

namespace game {

namespace {

using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

std::string Quoted(std::string_view field) {
    return "\"" + std::string(field) + "\"";
}

const json* Find(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// A string, or none for null and for a missing key.
std::optional<std::string> OptionalString(const json& object, const char* key) {
    const json* v = Find(object, key);
    if (v == nullptr || v->is_null()) return std::nullopt;
    if (!v->is_string()) throw GameStateFormatError(Quoted(key) + " is not text: " + eng::QuoteJson(*v));
    return v->get<std::string>();
}

// The parser keeps non-negative numbers unsigned, so a number above the signed range must be
// refused as unsigned rather than wrapped by a signed read.
std::optional<std::int64_t> WholeNumber(const json& v) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<std::int64_t>();
    return std::nullopt;
}

std::string Dump(const ordered_json& value) {
    try {
        return value.dump();
    } catch (const json::exception& e) {
        // Only text that is not UTF-8 makes dump fail.
        throw GameStateFormatError(std::string("the game state holds text that is not UTF-8: ") + e.what());
    }
}

ordered_json OrNull(const std::optional<std::string>& text) {
    return text ? ordered_json(*text) : ordered_json(nullptr);
}

}  // namespace

std::string GameStateJSON::Serialize() const {
    ordered_json out = ordered_json::object();
    out["version"] = version ? ordered_json(*version) : ordered_json(nullptr);
    out["currentLevel"] = OrNull(currentLevel);
    out["dateFirstLaunch"] = dateFirstLaunch;
    out["allUnblockedLevels"] = OrNull(allUnblockedLevels);
    out["allCompletedLevels"] = OrNull(allCompletedLevels);
    out["currentHatID"] = OrNull(currentHatID);
    out["allUnblockedHats"] = OrNull(allUnblockedHats);
    return Dump(out);
}

json GameStateJSON::ParseObject(std::string_view text) {
    eng::JsonParseResult parsed = eng::ParseJsonDocument(text);
    if (!parsed.ok()) throw GameStateFormatError("the saved game is not JSON: " + parsed.error);
    if (!parsed.value.is_object())
        throw GameStateFormatError("the saved game is not a JSON object: " + eng::QuoteJson(parsed.value));
    return std::move(parsed.value);
}

std::optional<std::int64_t> GameStateJSON::ReadVersion(const json& object) {
    const json* v = Find(object, "version");
    if (v == nullptr) return std::nullopt;
    const auto number = WholeNumber(*v);
    if (!number) throw GameStateFormatError("\"version\" is not a whole number: " + eng::QuoteJson(*v));
    return number;
}

GameStateJSON GameStateJSON::FromObject(const json& object) {
    GameStateJSON record;
    record.version = ReadVersion(object);
    record.currentLevel = OptionalString(object, "currentLevel");
    if (const json* date = Find(object, "dateFirstLaunch"); date != nullptr && !date->is_null()) {
        const auto ms = WholeNumber(*date);
        if (!ms)
            throw GameStateFormatError("\"dateFirstLaunch\" is not a whole number of milliseconds: " +
                                       eng::QuoteJson(*date));
        record.dateFirstLaunch = *ms;
    }
    record.allUnblockedLevels = OptionalString(object, "allUnblockedLevels");
    record.allCompletedLevels = OptionalString(object, "allCompletedLevels");
    record.currentHatID = OptionalString(object, "currentHatID");
    record.allUnblockedHats = OptionalString(object, "allUnblockedHats");
    return record;
}

std::string GameStateJSON::SerializeFlags(const FlagMap& flags) {
    ordered_json out = ordered_json::object();
    for (const auto& [id, flag] : flags)
        out[id] = flag;
    return Dump(out);
}

FlagMap GameStateJSON::ParseFlags(const std::optional<std::string>& text, std::string_view field) {
    if (!text) throw GameStateFormatError(Quoted(field) + " is missing");
    eng::JsonParseResult parsed = eng::ParseJsonDocument(*text);
    if (!parsed.ok()) throw GameStateFormatError(Quoted(field) + " is not JSON: " + parsed.error);
    if (!parsed.value.is_object())
        throw GameStateFormatError(Quoted(field) + " holds no map: " + eng::QuoteJson(parsed.value));
    // nlohmann's plain object sorts its keys; the flags must come back in the order they were
    // saved, so the text (bounded and valid, as just checked) is read once more keeping order.
    const ordered_json ordered = ordered_json::parse(*text);
    FlagMap flags;
    for (auto it = ordered.begin(); it != ordered.end(); ++it) {
        const std::string& id = it.key();
        const ordered_json& v = it.value();
        if (!v.is_boolean())
            throw GameStateFormatError(Quoted(field) + ": the flag of " + Quoted(eng::ClipText(id)) +
                                       " is not true or false: " + eng::QuoteJson(json(v)));
        flags.Set(id, v.get<bool>());
    }
    return flags;
}

}  // namespace game
