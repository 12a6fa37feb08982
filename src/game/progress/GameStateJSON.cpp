/*
 * Converts between a GameStateJSON record and its saved text, and between a FlagMap and the
 * smaller JSON text held inside that record. Reading goes in steps: ParseObject gives the outer
 * object, FromObject checks the fields but leaves the maps as text, and ParseFlags walks such a
 * text with FlagReader. Writing runs the other way, SerializeFlags before Serialize. Text that
 * fails a check ends in a GameStateFormatError, which names the field where one is to blame.
 */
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

// A null pointer means the key is missing, while a key holding null gives a pointer to a JSON
// null, so callers can tell the two apart. The pointer lasts no longer than the object.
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
        // 9223372036854775807 still fits; 9223372036854775808 gives none instead of turning
        // negative.
        if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(u);
    }
    // Of the parsed whole numbers only negative ones get this far: is_number_integer is true for
    // unsigned ones too, but those have returned above. A float such as 100.0 falls through to
    // none.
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

// Reads one map text (an object of true/false values) as the parser walks it, keeping the
// order in which the identifiers were written; the first thing that is not a flag stops it.
struct FlagReader : nlohmann::json_sax<json> {
    explicit FlagReader(std::string_view fieldName) : field(fieldName) {}

    // Returning false is how a handler tells the parser to stop, so the first refusal is the one
    // reported. At depth 0 no key has been read and the text as a whole is at fault; for {"A":1}
    // the depth is 1 and the message names "A" and 1.
    bool Refuse(const std::string& what) {
        if (depth == 0)
            error = Quoted(field) + " holds no map: " + what;
        else
            error = Quoted(field) + ": the flag of " + Quoted(eng::ClipText(key_)) +
                    " is not true or false: " + what;
        return false;
    }
    bool null() override { return Refuse("null"); }
    bool boolean(bool value) override {
        if (depth != 1) return Refuse(value ? "true" : "false");
        // A repeated identifier keeps its first position and takes its last value:
        // {"A":true,"B":true,"A":false} gives A false, then B true.
        flags.Set(key_, value);
        return true;
    }
    bool number_integer(number_integer_t value) override { return Refuse(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Refuse(std::to_string(value)); }
    bool number_float(number_float_t, const string_t& text) override { return Refuse(eng::ClipText(text)); }
    bool string(string_t& value) override { return Refuse(Quoted(eng::ClipText(value))); }
    bool binary(binary_t&) override { return Refuse("binary"); }
    bool start_object(std::size_t) override {
        // An object inside the map is refused, so depth is only ever 0 or 1 and end_object can set
        // it straight back to 0.
        if (depth != 0) return Refuse("{...}");
        depth = 1;
        return true;
    }
    bool key(string_t& value) override {
        key_ = value;
        return true;
    }
    bool end_object() override {
        depth = 0;
        return true;
    }
    bool start_array(std::size_t) override { return Refuse("[...]"); }
    bool end_array() override { return false; }
    // The parser calls this for broken syntax, which includes an empty text and anything but
    // whitespace after the closing brace.
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        error = Quoted(field) + " is not JSON: invalid JSON near byte " + std::to_string(position) + ": " +
                eng::ClipText(e.what(), 2 * eng::MAX_QUOTED_CHARS);
        return false;
    }

    std::string_view field;
    FlagMap flags;
    std::string error;
    int depth = 0;
    std::string key_;
};

}  // namespace

std::string GameStateJSON::Serialize() const {
    // ordered_json writes keys in the order they were added, so the assignments below fix the key
    // order of the save; plain json would sort them.
    ordered_json out = ordered_json::object();
    out["version"] = version ? ordered_json(*version) : ordered_json(nullptr);
    out["currentLevel"] = OrNull(currentLevel);
    out["dateFirstLaunch"] = dateFirstLaunch;
    // Already JSON text, so the dump escapes it once more: {"A":true} is stored as "{\"A\":true}".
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
    // A member of a local is not moved on return by itself; without std::move the whole document
    // would be copied.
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
    // Here null counts as missing and leaves the date at 0, whereas a null version is refused.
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

// No text is not the same as no flags: "{}" gives an empty map, while none throws, so a save
// lacking one of its maps does not load.
FlagMap GameStateJSON::ParseFlags(const std::optional<std::string>& text, std::string_view field) {
    if (!text) throw GameStateFormatError(Quoted(field) + " is missing");
    FlagReader reader(field);
    // One pass, no document built: the text lies inside the saved text, already bounded in
    // size, and the reader stops at the first value that is not a flag, so nothing nests.
    if (!json::sax_parse(*text, &reader) || !reader.error.empty()) throw GameStateFormatError(reader.error);
    return std::move(reader.flags);
}

}  // namespace game
