// Clip and controller files with numbers no animation needs, nesting no reader should walk
// and values a megabyte long: each is a SceneLoadError naming the file and the JSON path and
// quoting at most a few hundred characters.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "AnimFixture.h"
#include "engine/core/JsonDocument.h"
#include "engine/core/ReadContext.h"

namespace {

using animtest::AnimFixture;

class BadAnimationNumbersTest : public AnimFixture {};

// An empty path marks a failure of the whole document, found before any field is reached. The
// reason is matched as a substring, so it only needs the telling part of the message.
struct Case {
    const char* what;
    std::string text;
    const char* path;
    const char* reason;
};

// Builds a clip with one curve holding one key. The property is put in quotes here, but time and
// value are pasted in as raw JSON, so a caller can pass an array, an object or a malformed number
// and must add the quotes for a string itself.
std::string Key(const std::string& property, const std::string& time, const std::string& value) {
    return R"({"curves": [{"property": ")" + property + R"(", "keys": [{"time": )" + time + R"(, "value": )" +
           value + "}]}]}";
}

// Each case overwrites the same file and then loads it, so write has to run before load. A load
// that returns is recorded as a failure and the loop goes on to the next case, while an exception
// of another type leaves the loop and fails the test.
void ExpectEachFails(const std::vector<Case>& cases, const std::function<void()>& load,
                     const std::function<void(const std::string&)>& write, const char* file) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        write(c.text);
        try {
            load();
            ADD_FAILURE() << "accepted";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), file);
            EXPECT_EQ(e.jsonPath(), c.path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.what();
            // The message carries the file and the path besides the quoted value, so the bound is
            // three times the quoting limit. A megabyte value echoed in full would break it.
            EXPECT_LT(std::string(e.what()).size(), 3 * eng::MAX_QUOTED_CHARS) << e.what();
        }
    }
}

const std::string MEGA(1 << 20, 'z');
// The brackets balance, so the text is well-formed JSON and depth is its only fault.
const std::string DEEP = std::string(100000, '[') + std::string(100000, ']');

TEST_F(BadAnimationNumbersTest, ClipNumbersAreFiniteAndInRange) {
    // The magnitudes pick out different checks. 1e400 is beyond a double and fails in parsing, so
    // it has no path. 1e39 fits a double but not a float, whose largest value is about 3.4e38.
    // 1e30, 2e19 and 1e7 fit a float and are refused only by the field's own range.
    const std::vector<Case> cases = {
        {"1e400", Key("alpha", "1e400", "1"), "", "number overflow"},
        {"a negative length", R"({"length": -0.5})", "length", "0 or more"},
        {"a key time of 1e39", Key("alpha", "1e39", "1"), "curves[0].keys[0].time",
         "too large for a 32-bit float"},
        {"a key time beyond the range", Key("alpha", "1e7", "1"), "curves[0].keys[0].time",
         "0 or more and at most 1000000"},
        {"an event time of -1", R"({"events": [{"time": -1, "method": "Step"}]})", "events[0].time",
         "0 or more"},
        {"a position key of 2e19", Key("position", "0", "[2e19, 0, 0]"), "curves[0].keys[0].value[0]",
         "got 2e+19"},
        {"a scale key of 1e30", Key("scale", "0", "[1, 1e30]"), "curves[0].keys[0].value[1]",
         "within -10000 to 10000, got 1e+30"},
        {"a rotation key of 1e39", Key("rotation", "0", "1e39"), "curves[0].keys[0].value",
         "too large for a 32-bit float"},
        {"a colour channel of 1e39", Key("color", "0", R"({"r": 1e39})"), "curves[0].keys[0].value.r",
         "too large for a 32-bit float"},
        {"a string where the time belongs", Key("alpha", "\"soon\"", "1"), "curves[0].keys[0].time",
         "expected a number, got a string \"soon\""},
        {"nesting 100,000 deep", Key("alpha", "0", DEEP), "", "nested deeper than 64 levels"},
        {"a megabyte string where a number belongs", Key("alpha", "0", "\"" + MEGA + "\""),
         "curves[0].keys[0].value", "expected a number, got a string \"zzz"},
        {"a megabyte property", Key(MEGA, "0", "1"), "curves[0].property", "unknown property 'zzz"},
    };
    ExpectEachFails(
        cases, [] { eng::AnimationClip::Load("animations/t/Bad"); },
        [this](const std::string& text) { Write("animations/t/Bad.json", text); }, "animations/t/Bad.json");
}

TEST_F(BadAnimationNumbersTest, ControllerNumbersAreFiniteAndInRange) {
    Write("animations/t/Ok.json", R"({"length": 1})");
    // 18446744073709551615 is 2^64 - 1, a valid JSON integer, so that case fails on its type and
    // not on its size.
    const std::vector<Case> cases = {
        {"1e400", R"({"states": [{"name": "A", "speed": 1e400}]})", "", "number overflow"},
        {"a speed of 1e39", R"({"states": [{"name": "A", "speed": 1e39}]})", "states[0].speed",
         "too large for a 32-bit float"},
        {"a speed of -2e19", R"({"states": [{"name": "A", "speed": -2e19}]})", "states[0].speed",
         "within -1000000 to 1000000"},
        {"a string where the speed belongs", R"({"states": [{"name": "A", "speed": "fast"}]})",
         "states[0].speed", "expected a number, got a string \"fast\""},
        {"the largest unsigned where a flag belongs",
         R"({"states": [{"name": "A", "loop": 18446744073709551615}]})", "states[0].loop",
         "expected a boolean"},
        {"nesting 100,000 deep", R"({"states": )" + DEEP + "}", "", "nested deeper than 64 levels"},
        {"a megabyte state name looked up", R"({"states": [{"name": "A"}], "defaultState": ")" + MEGA + "\"}",
         "defaultState", "no state named 'zzz"},
        {"a clip of its own with a negative length",
         R"({"states": [{"name": "A", "clip": "animations/t/Negative"}]})", "states[0].clip",
         "animations/t/Negative.json: length"},
    };
    // Has to exist before the loads, so that the last case fails on this clip's content. The error
    // still names the controller file and states[0].clip, and the clip's own file and field appear
    // inside the reason.
    Write("animations/t/Negative.json", R"({"length": -1})");
    ExpectEachFails(
        cases, [] { eng::AnimatorController::Load("animations/t/Bad"); },
        [this](const std::string& text) { Write("animations/t/Bad.json", text); }, "animations/t/Bad.json");
}

}  // namespace
