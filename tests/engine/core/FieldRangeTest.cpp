// Numbers read through the type registry: finite in their stored type, inside their field's
// range (stated or the default), integers never wrapped, errors naming the JSON path and
// quoting a bounded part of the value.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/JsonDocument.h"
#include "engine/core/Reflect.h"

namespace {

// Registered as a type of its own, to show that a range stated on the field holding it does not
// reach inside.
struct Dial {
    float turn = 0.0f;  // no stated range: WORLD_RANGE
};

// A kind of field whose reader asks the value for a string without looking first.
struct Careless {
    std::string text;
};

// One field for each way a number can arrive: alone, as a vector or colour component, as a list
// element or inside a nested record. GaugeType gives some of them a stated range and leaves the
// others to the defaults.
struct Gauge {
    float level = 0.0f;
    // As a double it can hold 1e308, so only the default range of a million either way can refuse
    // that value.
    double total = 0.0;
    int steps = 0;
    // Has no stated range and accepts both int limits, so the default range of a million does not
    // apply to integers; only the type bounds it.
    int count = 0;
    eng::Vector2 corner;
    eng::Vector3 where;
    eng::Color tint;
    std::vector<float> offsets;
    Dial dial;
    Careless careless;
};

}  // namespace

namespace eng {
// The specialization has to be declared before GaugeType registers the careless field, since that
// is where the template would otherwise be instantiated from the general version.
template <>
struct FieldTraits<Careless> : PlainCopy<Careless> {
    static void Read(const nlohmann::json& v, Careless& out, ReadContext&) {
        // get throws nlohmann's type_error when the value is not a string. The reader must turn
        // that into a SceneLoadError naming the field.
        out.text = v.get<std::string>();
    }
};
}  // namespace eng

namespace {

const eng::TypeInfo& GaugeType() {
    // The static's initializer runs on the first call only, so each type is registered once
    // however many tests call Read.
    static const bool once = [] {
        eng::TypeRegistry::Register<Dial>(
            "RangeTestDial", [](eng::TypeBuilder<Dial>& type) { type.Field("turn", &Dial::turn); });
        eng::TypeRegistry::Register<Gauge>("RangeTestGauge", [](eng::TypeBuilder<Gauge>& type) {
            // Range applies to the field named just before it. On a vector or a list it bounds
            // each component or element: offsets [0.5, -2] is refused at offsets[1].
            type.Field("level", &Gauge::level)
                .Range(0.0, 10.0)
                .Field("total", &Gauge::total)
                .Field("steps", &Gauge::steps)
                .Range(0.0, 100.0)
                .Field("count", &Gauge::count)
                .Field("corner", &Gauge::corner)
                .Range(eng::SCALE_RANGE)
                .Field("where", &Gauge::where)
                .Field("tint", &Gauge::tint)
                .Field("offsets", &Gauge::offsets)
                .Range(-1.0, 1.0)
                // The dial's own field keeps the default, whatever range surrounds it.
                .Field("dial", &Gauge::dial)
                .Range(0.0, 0.0)
                .Field("careless", &Gauge::careless);
        });
        return true;
    }();
    (void)once;
    return *eng::TypeRegistry::Find<Gauge>();
}

// Fields absent from the JSON keep Gauge's defaults, and a SceneLoadError passes through to the
// caller. The file name is just a label for the errors; the values come from the argument.
Gauge Read(const nlohmann::json& fields) {
    Gauge g;
    eng::ReadContext ctx("data/Gauge.json");
    eng::TypeRegistry::ReadFields(GaugeType(), &g, fields, ctx);
    return g;
}

// Stated and default bounds are inclusive: level 10, steps 100, offsets -1 and 1, and total -1e6
// all sit exactly on a limit.
TEST(FieldRangeTest, NumbersWithinTheirRangesAndTheirTypesAreRead) {
    const Gauge g = Read(nlohmann::json::parse(R"({
        "level": 10, "total": -1e6, "steps": 100, "count": -2147483648, "corner": [-1e4, 1e4],
        "where": {"x": 1e6, "y": -1e6, "z": 0.5}, "tint": [1, 0.5, 0, 1], "offsets": [-1, 0, 1],
        "dial": {"turn": 720}, "careless": "ok"})"));
    EXPECT_EQ(g.level, 10.0f);
    EXPECT_EQ(g.total, -1e6);
    EXPECT_EQ(g.steps, 100);
    EXPECT_EQ(g.count, -2147483648);
    EXPECT_EQ(g.corner, eng::Vector2(-1e4f, 1e4f));
    EXPECT_EQ(g.where, eng::Vector3(1e6f, -1e6f, 0.5f));
    EXPECT_EQ(g.offsets, (std::vector<float>{-1.0f, 0.0f, 1.0f}));
    EXPECT_EQ(g.dial.turn, 720.0f);
    EXPECT_EQ(g.careless.text, "ok");
    EXPECT_EQ(Read(nlohmann::json::parse(R"({"count": 2147483647})")).count, 2147483647);
}

TEST(FieldRangeTest, BadNumbersNameThePathAndQuoteTheValue) {
    const std::string mega(1 << 20, '7');
    // path is compared as a prefix and reason as a substring, so a case can leave out the parts of
    // a message it does not care about.
    struct Case {
        const char* what;
        nlohmann::json fields;
        const char* path;
        const char* reason;
    };
    // In nlohmann's initializer lists, a list made up of pairs that each start with a string
    // becomes an object and other lists become arrays, so {1.0, 1e39} is a two-element array. The
    // order of checks shows in the messages: 1e39 is outside the default range too, yet the error
    // must speak of the 32-bit float, while 1e30 fits a float and is refused by the range.
    const Case cases[] = {
        // 1e39 fits a double but is infinity once stored as a float.
        {"1e39 into a float",
         {{"dial", {{"turn", 1e39}}}},
         "dial.turn",
         "1e+39 is too large for a 32-bit float"},
        {"1e39 into a vector", {{"where", {1.0, 1e39}}}, "where[1]", "too large for a 32-bit float"},
        {"1e39 into a colour channel", {{"tint", {{"r", 1e39}}}}, "tint.r", "too large for a 32-bit float"},
        {"beyond the default range", {{"total", 1e308}}, "total", "within -1000000 to 1000000, got 1e+308"},
        {"beyond a stated range", {{"level", 10.5}}, "level", "0 or more and at most 10, got 10.5"},
        {"below a stated range", {{"level", -0.001}}, "level", "0 or more"},
        {"a vector component beyond its range", {{"corner", {{"x", 1e30}}}}, "corner.x", "got 1e+30"},
        {"a list element beyond its range", {{"offsets", {0.5, -2}}}, "offsets[1]", "within -1 to 1, got -2"},
        {"a nested record keeps its own range", {{"dial", {{"turn", 2e6}}}}, "dial.turn", "within -1000000"},
        {"the largest unsigned into an int",
         {{"count", 18446744073709551615ull}},
         "count",
         "integer out of range (-2147483648 to 2147483647), got 18446744073709551615"},
        {"2^31 into an int", {{"count", 2147483648ll}}, "count", "integer out of range"},
        {"-2^31-1 into an int", {{"count", -2147483649ll}}, "count", "integer out of range"},
        {"2^31 as a float into an int", {{"count", 2147483648.0}}, "count", "integer out of range"},
        {"1e300 into an int", {{"count", 1e300}}, "count", "integer out of range"},
        {"an int beyond its stated range",
         {{"steps", 101}},
         "steps",
         "integer out of range (0 to 100), got 101"},
        {"a fraction into an int", {{"steps", 2.5}}, "steps", "expected an integer, got 2.5"},
        {"a string where a number belongs",
         {{"level", "high"}},
         "level",
         "expected a number, got a string \"high\""},
        {"a list where a number belongs",
         {{"total", {1, 2}}},
         "total",
         "expected a number, got a list [1, 2]"},
        {"a megabyte string where an int belongs",
         {{"count", mega}},
         "count",
         "expected an integer, got a string"},
        {"a megabyte string where a vector belongs", {{"where", {1, mega}}}, "where", "expected a Vector3"},
        {"a megabyte enum-like key", {{mega, 1}}, "7777", "unknown field '7777"},
        // A reader that throws nlohmann's type_error still gives a load error at its field.
        {"a JSON exception inside a reader", {{"careless", 3}}, "careless", "unreadable value 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            Read(c.fields);
            // Reached only when Read returns normally. An exception of another type is not caught
            // below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "data/Gauge.json");
            // Only as many characters as the case gives are compared, since the path for the
            // megabyte key is cut short.
            EXPECT_EQ(e.jsonPath().substr(0, std::string(c.path).size()), c.path) << e.what();
            EXPECT_NE(e.reason().find(c.reason), std::string::npos) << e.reason();
            // A key or value of a megabyte is quoted in a few hundred characters (path + reason).
            EXPECT_LT(std::string(e.what()).size(), 3 * eng::MAX_QUOTED_CHARS) << e.what();
        }
    }
}

TEST(FieldRangeTest, AValueNested100000DeepIsQuotedNotDumped) {
    // Built in code, past the parser's depth bound: writing it whole into the error text
    // recursed once per level and overflowed the stack.
    nlohmann::json deep = nlohmann::json::array();
    // Wraps from the inside out: each turn puts the current value into a new one-element array,
    // ending with 100000 arrays around the empty one. No step walks the depth already built.
    for (int i = 0; i < 100000; ++i) {
        nlohmann::json outer = nlohmann::json::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    // Moved, never copied: a copy recurses too.
    nlohmann::json where = nlohmann::json::array();
    where.push_back(1);
    where.push_back(std::move(deep));
    nlohmann::json fields = nlohmann::json::object();
    fields["where"] = std::move(where);
    try {
        Read(fields);
        ADD_FAILURE() << "accepted";
    } catch (const eng::SceneLoadError& e) {
        // A component that is not a number is reported against the whole vector, whereas a number
        // too large for it is reported at its own index, such as where[1].
        EXPECT_EQ(e.jsonPath(), "where");
        EXPECT_NE(e.reason().find("expected a Vector3"), std::string::npos) << e.reason();
        // Written out whole, the brackets alone would take over 200000 characters.
        EXPECT_LT(std::string(e.what()).size(), 3 * eng::MAX_QUOTED_CHARS) << e.what();
    }
}

TEST(FieldRangeTest, AnIdBeyondLongLongIsNotReadAsMinusOne) {
    eng::ReadContext ctx("data/Ids.json");
    // 2^64-1 converted to a signed 64-bit integer becomes -1, which would make this id the same as
    // the real -1 below.
    EXPECT_EQ(ctx.IdOf(nlohmann::json(18446744073709551615ull)), "18446744073709551615");
    EXPECT_EQ(ctx.IdOf(nlohmann::json(-1)), "-1");
}

// Both mistakes are in the registering code, not in the data, so they throw std::logic_error and
// not a SceneLoadError.
TEST(FieldRangeTest, ARangeNeedsAFieldAndAnOrderedPair) {
    // Range comes before any Field here, so there is no field for it to bound.
    struct Empty {};
    EXPECT_THROW(eng::TypeRegistry::Register<Empty>(
                     "RangeTestEmpty", [](eng::TypeBuilder<Empty>& type) { type.Range(0.0, 1.0); }),
                 std::logic_error);
    struct Pair {
        float a = 0.0f;
    };
    // The bounds are reversed. Equal bounds are accepted, as the 0 to 0 range on Gauge's dial
    // shows.
    EXPECT_THROW(
        eng::TypeRegistry::Register<Pair>(
            "RangeTestPair", [](eng::TypeBuilder<Pair>& type) { type.Field("a", &Pair::a).Range(1.0, 0.0); }),
        std::logic_error);
}

}  // namespace
