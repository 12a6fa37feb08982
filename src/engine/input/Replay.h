#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "engine/input/KeyCode.h"

namespace eng {

// One raw input event. Pointer events come from the mouse (buttons 0 and 1) or a finger
// (fingerId); positions in screen pixels, origin bottom-left, y up.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    enum class Source { Mouse, Touch };
    Type type = Type::PointerMove;
    Source source = Source::Touch;
    int button = 0;
    int fingerId = 0;
    Vector2 position;
    KeyCode key = KeyCode::Escape;
    // Replays only: the frame it belongs to (1 = the first frame played).
    std::int64_t frame = 0;
};

// A replay file could not be read: names the file and the JSON path of the bad value.
class ReplayError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Bounds of a replay file. A replay is a recorded session; the shipped ones hold a few dozen
// events, and this is about half an hour of one event every frame.
inline constexpr std::size_t MAX_REPLAY_EVENTS = 100'000;
// Positions, in screen pixels or world units; beyond this no screen shows them.
inline constexpr double MAX_REPLAY_COORDINATE = 1e6;
// Frame numbers, finger ids: about six months of frames at 60 per second.
inline constexpr long long MAX_REPLAY_WHOLE_NUMBER = 1'000'000'000;

// Timed input read from JSON:
//   { "units": "world" | "screen",            (optional, default "screen")
//     "events": [ { "frame": 3, "type": "down" | "move" | "up", "x": 1.5, "y": 2,
//                   "source": "touch" | "mouse", "finger": 0, "button": 0 },
//                 { "frame": 9, "type": "keydown" | "keyup", "key": "Escape" } ] }
// Positions in world units are mapped to the screen through Input's mapping when played.
// Events are played in frame order (file order within a frame).
class Replay {
  public:
    bool worldUnits = false;
    std::vector<InputEvent> events;

    // ReplayError naming `fileName` and the field for malformed input: bad JSON, a document
    // beyond the engine's JSON bounds, a position that is not finite or beyond
    // MAX_REPLAY_COORDINATE, a whole number beyond MAX_REPLAY_WHOLE_NUMBER, more than
    // MAX_REPLAY_EVENTS events.
    static Replay Parse(std::string_view json, const std::string& fileName);
    // Reads a file from disk; ReplayError when it cannot be opened or read.
    static Replay Load(const std::string& path);
};

}  // namespace eng
