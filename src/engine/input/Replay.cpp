#include "engine/input/Replay.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using nlohmann::json;

[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& reason) {
    throw ReplayError(file + ": " + path + ": " + reason);
}

float Number(const json& e, const char* key, const std::string& file, const std::string& at) {
    const auto it = e.find(key);
    if (it == e.end()) Fail(file, at + "." + key, "missing");
    if (!it->is_number() || !std::isfinite(it->get<double>()))
        Fail(file, at + "." + key, "expected a number");
    return it->get<float>();
}

int WholeNumber(const json& e, const char* key, int fallback, int min, const std::string& file,
                const std::string& at) {
    const auto it = e.find(key);
    if (it == e.end()) return fallback;
    if (!it->is_number_integer() || it->get<long long>() < min || it->get<long long>() > 1000000000LL) {
        Fail(file, at + "." + key, "expected a whole number of at least " + std::to_string(min));
    }
    return it->get<int>();
}

std::string Text(const json& e, const char* key, const char* fallback, const std::string& file,
                 const std::string& at) {
    const auto it = e.find(key);
    if (it == e.end()) {
        if (!fallback) Fail(file, at + "." + key, "missing");
        return fallback;
    }
    if (!it->is_string()) Fail(file, at + "." + key, "expected a string");
    return it->get<std::string>();
}

}  // namespace

Replay Replay::Parse(std::string_view text, const std::string& file) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw ReplayError(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) Fail(file, "(top)", "expected an object with \"events\"");
    Replay replay;
    const std::string units = Text(doc, "units", "screen", file, "");
    if (units != "screen" && units != "world")
        Fail(file, "units", "expected \"screen\" or \"world\", got \"" + units + "\"");
    replay.worldUnits = units == "world";
    const auto events = doc.find("events");
    if (events == doc.end() || !events->is_array()) Fail(file, "events", "expected a list of events");
    for (std::size_t i = 0; i < events->size(); ++i) {
        const json& e = (*events)[i];
        const std::string at = "events[" + std::to_string(i) + "]";
        if (!e.is_object()) Fail(file, at, "expected an object");
        InputEvent ev;
        ev.frame = WholeNumber(e, "frame", -1, 1, file, at);
        if (ev.frame < 1) Fail(file, at + ".frame", "missing");
        const std::string type = Text(e, "type", nullptr, file, at);
        if (type == "keydown" || type == "keyup") {
            ev.type = type == "keydown" ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            const std::string key = Text(e, "key", nullptr, file, at);
            const auto code = KeyCodeFromName(key);
            if (!code) Fail(file, at + ".key", "unknown key \"" + key + "\"");
            ev.key = *code;
        } else if (type == "down" || type == "move" || type == "up") {
            ev.type = type == "down"   ? InputEvent::Type::PointerDown
                      : type == "move" ? InputEvent::Type::PointerMove
                                       : InputEvent::Type::PointerUp;
            const std::string source = Text(e, "source", "touch", file, at);
            if (source != "touch" && source != "mouse") {
                Fail(file, at + ".source", "expected \"touch\" or \"mouse\", got \"" + source + "\"");
            }
            ev.source = source == "touch" ? InputEvent::Source::Touch : InputEvent::Source::Mouse;
            ev.fingerId = WholeNumber(e, "finger", 0, 0, file, at);
            ev.button = WholeNumber(e, "button", 0, 0, file, at);
            if (ev.button > 1) Fail(file, at + ".button", "expected 0 (primary) or 1 (secondary)");
            ev.position = {Number(e, "x", file, at), Number(e, "y", file, at)};
        } else {
            Fail(file, at + ".type", "unknown event type \"" + type + "\" (down, move, up, keydown, keyup)");
        }
        replay.events.push_back(ev);
    }
    return replay;
}

Replay Replay::Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ReplayError(path + ": cannot open the replay file");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw ReplayError(path + ": cannot read the replay file");
    return Parse(text.str(), path);
}

}  // namespace eng
