// Replay files with positions no screen shows, frame numbers beyond their type, nesting no
// reader should walk and values a megabyte long: each is a ReplayError naming the file and
// the event's field, quoting at most a few hundred characters.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/JsonDocument.h"
#include "engine/input/Replay.h"

namespace {

// The first event is valid and the second takes the given fields, so errors are expected at
// events[1]. The fields are pasted in as raw text, which lets a case carry broken numbers or
// brackets.
std::string Down(const std::string& fields) {
    return R"({"events": [{"frame": 1, "type": "move", "x": 1, "y": 1}, {"type": "down", )" + fields + "}]}";
}

TEST(BadReplayNumbersTest, EveryBadValueIsAReplayErrorNamingTheEventAndField) {
    const std::string mega(1 << 20, 'q');
    std::string tooMany = R"({"events": [)";
    // The <= gives one event more than the limit, 100001; the comma goes before each but the
    // first.
    for (std::size_t i = 0; i <= eng::MAX_REPLAY_EVENTS; ++i)
        tooMany += std::string(i ? "," : "") + R"({"frame":1,"type":"up","x":0,"y":0})";
    tooMany += "]}";
    struct Case {
        const char* what;
        std::string json;
        const char* message;
    };
    // The numbers sit past different limits: 1e400 is too large for a double and is refused as
    // JSON, -1e39 fits a double but not a float, 2147483648 is one more than a 32-bit int holds,
    // and 18446744073709551615 is the largest 64-bit unsigned number. -2147483648 does fit an int,
    // so there the lower bound of 1 must catch it.
    const std::vector<Case> cases = {
        {"1e400", Down(R"("frame": 2, "x": 1e400, "y": 0)"), "r.json: not valid JSON: invalid JSON: "},
        {"a pointer at x = 2e19", Down(R"("frame": 2, "x": 2e19, "y": 0)"),
         "r.json: events[1].x: expected a position within -1000000 to 1000000, got 2e+19"},
        {"a pointer at y = -1e39", Down(R"("frame": 2, "x": 0, "y": -1e39)"),
         "r.json: events[1].y: expected a position"},
        {"a string where a number belongs", Down(R"("frame": 2, "x": "left", "y": 0)"),
         "r.json: events[1].x: expected a number, got \"left\""},
        {"the largest unsigned frame", Down(R"("frame": 18446744073709551615, "x": 0, "y": 0)"),
         "r.json: events[1].frame: expected a whole number from 1 to 1000000000, got 18446744073709551615"},
        {"a frame of 2^31", Down(R"("frame": 2147483648, "x": 0, "y": 0)"), "r.json: events[1].frame"},
        {"a frame of -2^31", Down(R"("frame": -2147483648, "x": 0, "y": 0)"), "r.json: events[1].frame"},
        {"a fractional frame", Down(R"("frame": 2.5, "x": 0, "y": 0)"), "r.json: events[1].frame"},
        {"a finger of 2^31", Down(R"("frame": 2, "finger": 2147483648, "x": 0, "y": 0)"),
         "r.json: events[1].finger"},
        {"nesting 100,000 deep",
         Down(R"("frame": 2, "x": )" + std::string(100000, '[') + std::string(100000, ']')),
         "r.json: not valid JSON: nested deeper than 64 levels"},
        {"a megabyte string where a number belongs", Down(R"("frame": 2, "y": 0, "x": ")" + mega + "\""),
         "r.json: events[1].x: expected a number, got \"qqqq"},
        {"a megabyte event type", R"({"events": [{"frame": 1, "type": ")" + mega + R"("}]})",
         "r.json: events[0].type: unknown event type \"qqqq"},
        {"more events than a replay holds", tooMany, "r.json: events: 100001 events, more than 100000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            eng::Replay::Parse(c.json, "r.json");
            // Reached only if Parse accepted the text. Another exception type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const eng::ReplayError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Keeps the megabyte inputs from being copied into the message whole.
            EXPECT_LT(std::string(e.what()).size(), 3 * eng::MAX_QUOTED_CHARS) << e.what();
        }
    }
}

TEST(BadReplayNumbersTest, AReplayFileBeyondTheBoundIsRefusedUnread) {
    // The process id keeps test runs side by side from sharing a file.
    const auto path =
        std::filesystem::temp_directory_path() / ("icefall_replay_" + std::to_string(::getpid()) + ".json");
    // The padding alone is as long as the limit, so the text around it takes the file over. The
    // stream is a temporary and closes at the end of the statement, so the file is complete before
    // Load opens it.
    std::ofstream(path) << R"({"events": [], "pad": ")" << std::string(eng::MAX_JSON_DOCUMENT_BYTES, ' ')
                        << "\"}";
    try {
        eng::Replay::Load(path.string());
        ADD_FAILURE() << "no error";
    } catch (const eng::ReplayError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string() + ": larger than 16777216 bytes"),
                  std::string::npos)
            << e.what();
    }
    std::filesystem::remove(path);
}

}  // namespace
