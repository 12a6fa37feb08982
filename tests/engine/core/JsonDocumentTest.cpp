/*
 * Checks that ParseJsonDocument turns text into either a value or an error message without
 * throwing, and that QuoteJson keeps its output short. The parsing tests feed in text built in
 * memory, often exactly at a limit or one step past it, and read ok(), error or value from the
 * result. The tests share no state, just the Nested helper, so their order does not matter.
 */
#include "engine/core/JsonDocument.h"

#include <string>

#include <gtest/gtest.h>

namespace eng {
namespace {

std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonDocumentTest, BadTextComesBackAsAnErrorNeverAnException) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // The text that stops after the colon is 6 bytes long and fails at byte 7, and empty text
    // fails at byte 1: positions count from 1, and running out of text is reported one past the
    // last byte. 1e400 overflows because a double ends near 1.8e308.
    const Case cases[] = {
        {"{\"a\": 1e400}", "number overflow"},
        {"{\"a\": -1e400}", "number overflow"},
        {"{\"a\": ", "invalid JSON near byte 7"},
        {"", "invalid JSON near byte 1"},
        {"{} trailing", "invalid JSON near byte"},
        {Nested(MAX_JSON_DEPTH + 1), "nested deeper than 64 levels"},
        {Nested(100000), "nested deeper than 64 levels"},
        {"// note\n{}", "invalid JSON"},
        {"[\"" + std::string(100000, 'x'), "invalid JSON near byte"},
    };
    for (const Case& c : cases) {
        // Cut short because some cases hold 100,000 characters or more.
        SCOPED_TRACE(c.text.substr(0, 40));
        JsonParseResult r;
        EXPECT_NO_THROW(r = ParseJsonDocument(c.text));
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error.find(c.expected), std::string::npos) << r.error.substr(0, 300);
        EXPECT_LE(r.error.size(), 2 * MAX_QUOTED_CHARS + 203);
    }
}

TEST(JsonDocumentTest, ShippedShapesParseUpToTheLimits) {
    EXPECT_TRUE(ParseJsonDocument(Nested(MAX_JSON_DEPTH)).ok());
    EXPECT_TRUE(ParseJsonDocument("// note\n{\"a\": [1, 2]} /* end */", /*allowComments=*/true).ok());
    // 18446744073709551615 is 2^64 - 1, which fits neither a signed 64-bit integer nor, exactly, a
    // double.
    const JsonParseResult r = ParseJsonDocument(R"({"big": 18446744073709551615, "f": 1e38})");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.value["big"].is_number_unsigned());
}

TEST(JsonDocumentTest, BracketsInStringsAndCommentsAreNotNesting) {
    const std::string brackets(MAX_JSON_DEPTH + 10, '[');
    // The escaped quote stands between the two runs. Taken for the end of the string, it would
    // expose the second run to the depth count.
    EXPECT_TRUE(ParseJsonDocument("{\"a\": \"" + brackets + "\\\"" + brackets + "\"}").ok());
    EXPECT_TRUE(ParseJsonDocument("// " + brackets + "\n{}", /*allowComments=*/true).ok());
    EXPECT_TRUE(ParseJsonDocument("/* " + brackets + " **/ {}", /*allowComments=*/true).ok());
    // A line break ends a line comment, so the brackets after it are nesting again.
    const JsonParseResult r = ParseJsonDocument("// note\r" + Nested(MAX_JSON_DEPTH + 1), true);
    EXPECT_NE(r.error.find("nested deeper"), std::string::npos) << r.error;
}

TEST(JsonDocumentTest, AListOfManySmallObjectsParses) {
    // 200,000 objects: a parser that rescans the list after each one never finishes.
    std::string text = "[";
    for (int i = 0; i < 200000; ++i)
        text += i ? ",{\"a\":1}" : "{\"a\":1}";
    text += "]";
    const JsonParseResult r = ParseJsonDocument(text);
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.value.size(), 200000u);
}

TEST(JsonDocumentTest, OversizedTextIsRefusedUnread) {
    const std::string text(MAX_JSON_DOCUMENT_BYTES + 1, ' ');
    const JsonParseResult r = ParseJsonDocument(text);
    EXPECT_FALSE(r.ok());
    EXPECT_NE(r.error.find("larger than 16777216 bytes"), std::string::npos) << r.error;
}

TEST(JsonDocumentTest, QuotesAreBoundedWhateverTheValue) {
    const std::string longText(1'000'000, 'x');
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        deep = nlohmann::json::array({deep});
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 10000; ++i)
        wide.push_back(i);
    for (const nlohmann::json& v : {nlohmann::json(longText), deep, wide}) {
        const std::string q = QuoteJson(v);
        // The 3 is the length of the "..." that marks a cut.
        EXPECT_LE(q.size(), MAX_QUOTED_CHARS + 3);
        EXPECT_NE(q.find("..."), std::string::npos) << q;
    }
    // The input has "x" first, but nlohmann::json keeps object keys sorted by default, so "s" is
    // written first.
    EXPECT_EQ(QuoteJson(nlohmann::json::parse(R"({"x": [1, 2.5], "s": "a\"b"})")),
              R"({"s": "a\"b", "x": [1, 2.5]})");
}

}  // namespace
}  // namespace eng
