/*
 * Turns the JSON text of a replay into a Replay, or throws ReplayError naming the file and the
 * first value it refuses. Load reads a file in bounded chunks and hands the text to Parse, which
 * parses it and lets Read walk the events in the order they stand. Read takes each field through a
 * helper that checks its type and range, and Fail ends the whole read at the first fault. The
 * Replay is returned only once every event has passed, so a caller never sees a half-filled one.
 */
#include "engine/input/Replay.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/JsonDocument.h"

namespace eng {
namespace {

using nlohmann::json;

// Does not return, so callers use an iterator or optional right after testing it, with no else
// branch.
[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& reason) {
    throw ReplayError(file + ": " + path + ": " + reason);
}

// Reads a required number: there is no fallback, so an absent key is an error, as is a number
// written as a string.
float Number(const json& e, const char* key, const std::string& file, const std::string& at) {
    const auto it = e.find(key);
    if (it == e.end()) Fail(file, at + "." + key, "missing");
    if (!it->is_number()) Fail(file, at + "." + key, "expected a number, got " + QuoteJson(*it));
    // Checked as a double, before it becomes a float: a pointer at 2e19 pixels reached the
    // renderer as a coordinate SDL cannot draw.
    const double d = it->get<double>();
    // The finite test is needed besides the range test, because a NaN compares false with the
    // limit and would pass it. The limit itself is accepted: 1000000 passes, 1000000.5 does not.
    if (!std::isfinite(d) || std::abs(d) > MAX_REPLAY_COORDINATE) {
        Fail(file, at + "." + key,
             "expected a position within " + std::to_string(static_cast<long long>(-MAX_REPLAY_COORDINATE)) +
                 " to " + std::to_string(static_cast<long long>(MAX_REPLAY_COORDINATE)) + ", got " +
                 QuoteJson(*it));
    }
    return static_cast<float>(d);
}

// A whole number in [min, MAX_REPLAY_WHOLE_NUMBER]; `fallback` when the key is absent.
long long WholeNumber(const json& e, const char* key, long long fallback, long long min,
                      const std::string& file, const std::string& at) {
    const auto it = e.find(key);
    // The fallback is returned without a range check, so a caller can pass a value below `min` to
    // recognise an absent key.
    if (it == e.end()) return fallback;
    // An unsigned value is compared as unsigned: 18446744073709551615 must not read as -1.
    const bool fits =
        it->is_number_unsigned()
            ? it->get<unsigned long long>() <= static_cast<unsigned long long>(MAX_REPLAY_WHOLE_NUMBER) &&
                  static_cast<long long>(it->get<unsigned long long>()) >= min
            : it->is_number_integer() && it->get<long long>() >= min &&
                  it->get<long long>() <= MAX_REPLAY_WHOLE_NUMBER;
    // A number with a fraction part, even 3.0, is stored as floating point and matches neither
    // branch above, so it is refused too.
    if (!fits) {
        Fail(file, at + "." + key,
             "expected a whole number from " + std::to_string(min) + " to " +
                 std::to_string(MAX_REPLAY_WHOLE_NUMBER) + ", got " + QuoteJson(*it));
    }
    return it->get<long long>();
}

// Reads a string; a null `fallback` makes the key required.
std::string Text(const json& e, const char* key, const char* fallback, const std::string& file,
                 const std::string& at) {
    const auto it = e.find(key);
    if (it == e.end()) {
        if (!fallback) Fail(file, at + "." + key, "missing");
        return fallback;
    }
    if (!it->is_string()) Fail(file, at + "." + key, "expected a string, got " + QuoteJson(*it));
    return it->get<std::string>();
}

Replay Read(const json& doc, const std::string& file) {
    if (!doc.is_object()) Fail(file, "(top)", "expected an object with \"events\"");
    Replay replay;
    const std::string units = Text(doc, "units", "screen", file, "");
    if (units != "screen" && units != "world")
        Fail(file, "units", "expected \"screen\" or \"world\", got \"" + ClipText(units) + "\"");
    replay.worldUnits = units == "world";
    const auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) Fail(file, "events", "expected a list of events");
    // Checked before the reserve below, so an oversized list is refused before memory is set aside
    // for it.
    if (events->size() > MAX_REPLAY_EVENTS) {
        Fail(file, "events",
             std::to_string(events->size()) + " events, more than " + std::to_string(MAX_REPLAY_EVENTS));
    }
    replay.events.reserve(events->size());
    for (std::size_t i = 0; i < events->size(); ++i) {
        const json& e = (*events)[i];
        const std::string at = "events[" + std::to_string(i) + "]";
        if (!e.is_object()) Fail(file, at, "expected an object");
        InputEvent ev;
        // The fallback -1 lies below the minimum 1, so it can only mean that the key is absent; a
        // written 0 or -1 has already been refused inside WholeNumber.
        ev.frame = WholeNumber(e, "frame", -1, 1, file, at);
        if (ev.frame < 1) Fail(file, at + ".frame", "missing");
        const std::string type = Text(e, "type", nullptr, file, at);
        if (type == "keydown" || type == "keyup") {
            ev.type = type == "keydown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            const std::string key = Text(e, "key", nullptr, file, at);
            const auto code = KeyCodeFromName(key);
            if (!code) Fail(file, at + ".key", "unknown key \"" + ClipText(key) + "\"");
            ev.key = *code;
        } else if (type == "down" || type == "move" || type == "up") {
            ev.type = type == "down"   ? InputEvent::Type::PointerDown
                      : type == "move" ? InputEvent::Type::PointerMove
                                       : InputEvent::Type::PointerUp;
            const std::string source = Text(e, "source", "touch", file, at);
            if (source != "touch" && source != "mouse") {
                Fail(file, at + ".source",
                     "expected \"touch\" or \"mouse\", got \"" + ClipText(source) + "\"");
            }
            ev.source = source == "touch" ? InputEvent::Source::Touch : InputEvent::Source::Mouse;
            // The cast cannot overflow a 32-bit int: WholeNumber lets through at most 1000000000,
            // below 2147483647.
            ev.fingerId = static_cast<int>(WholeNumber(e, "finger", 0, 0, file, at));
            ev.button = static_cast<int>(WholeNumber(e, "button", 0, 0, file, at));
            if (ev.button > 1) Fail(file, at + ".button", "expected 0 (primary) or 1 (secondary)");
            // Braced values are evaluated left to right, so when both are bad the error names x.
            ev.position = {Number(e, "x", file, at), Number(e, "y", file, at)};
        } else {
            Fail(file, at + ".type",
                 "unknown event type \"" + ClipText(type) + "\" (down, move, up, keydown, keyup)");
        }
        // Kept in file order, with no sorting here: frames 5, 3 are stored as 5, 3.
        replay.events.push_back(ev);
    }
    return replay;
}

}  // namespace

// A ReplayError thrown by Read passes through the catch below unchanged, since it is not a
// json::exception, and so keeps its field path.
Replay Replay::Parse(std::string_view text, const std::string& file) {
    JsonParseResult parsed = ParseJsonDocument(text);
    if (!parsed.ok()) throw ReplayError(file + ": not valid JSON: " + parsed.error);
    try {
        return Read(parsed.value, file);
    } catch (const json::exception& e) {
        // The last net: a JSON exception past every check is still this file's error.
        throw ReplayError(file + ": unreadable value (" + e.what() + ")");
    }
}

Replay Replay::Load(const std::string& path) {
    // Bounded before it is read whole, and while it is read (the file may grow).
    std::error_code ec;
    // When the size cannot be read, `ec` is set and the returned size is meaningless, so the test
    // below looks at `ec` first. A missing file then gets the error for a file that cannot be
    // opened.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    const std::string tooLarge = path + ": larger than " + std::to_string(MAX_JSON_DOCUMENT_BYTES) + " bytes";
    if (!ec && size > MAX_JSON_DOCUMENT_BYTES) throw ReplayError(tooLarge);
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot open the replay file");
    std::string text;
    std::vector<char> chunk(64 * 1024);
    // The last, short read fails yet still delivers bytes, which the gcount test keeps. A file of
    // 150000 bytes arrives as 65536, 65536 and 18928; the next read gives 0 and ends the loop.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        text.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        // Tested after each chunk, so the text overshoots the bound by at most one chunk.
        if (text.size() > MAX_JSON_DOCUMENT_BYTES) throw ReplayError(tooLarge);
    }
    // Reaching the end also sets the fail bit, so only bad() tells a real read error from a normal
    // finish.
    if (in.bad()) throw ReplayError(path + ": cannot read the replay file");
    return Parse(text, path);
}

}  // namespace eng
