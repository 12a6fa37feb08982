/*
 * Checks how typed values are read from XML attributes and how a node is written back as text.
 * Most tests build a one-element document, read its attribute through one of the typed getters and
 * compare the outcome. Three outcomes are kept apart: a well-formed value is returned, a malformed
 * one throws DataError, and an absent attribute gives the caller's default.
 */
#include "game/common/XmlExtensions.h"

#include <gtest/gtest.h>

#include <string>

#include "game/common/DataError.h"

namespace {

using game::DataError;
using game::XmlExtensions;

// A <v> element with attribute a="text".
pugi::xml_document Element(const std::string& text) {
    // pugixml nodes are handles into their document, so callers keep the returned document in a
    // local for as long as they use its child.
    pugi::xml_document doc;
    doc.append_child("v").append_attribute("a").set_value(text.c_str());
    return doc;
}

struct FloatCase {
    const char* text;
    float expected;
};

TEST(XmlExtensionsTest, ReadsFloatsTheInvariantWay) {
    const FloatCase cases[] = {
        {"1.5", 1.5f},  {"-0.866025", -0.866025f}, {"+0.25", 0.25f},
        {"  7 ", 7.0f}, {"2e-3", 0.002f},          {"-1E2", -100.0f},
    };
    for (const FloatCase& c : cases) {
        const auto doc = Element(c.text);
        // The default 99 equals none of the expected values, so a getter that fell back to it
        // would fail here.
        EXPECT_FLOAT_EQ(XmlExtensions::GetFloatAttribute(doc.child("v"), "a", 99.0f), c.expected) << c.text;
    }
}

TEST(XmlExtensionsTest, MalformedPresentAttributesAreFormatErrorsNamingElementAndAttribute) {
    // A decimal comma (a French or German device) must not read as 1 or 15.
    for (const char* text : {"1,5", "abc", "", "1.5x", "--1", "+-1", "1e50"}) {
        // Signs may not be doubled, trailing text is not ignored, and 1e50 is refused because it
        // exceeds the float range of about 3.4e38.
        const auto doc = Element(text);
        try {
            XmlExtensions::GetFloatAttribute(doc.child("v"), "a", 0.0f);
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const DataError& e) {
            EXPECT_EQ(e.field(), "a");
            EXPECT_EQ(e.value(), text);
            EXPECT_NE(std::string(e.what()).find("<v>"), std::string::npos) << e.what();
        }
    }
    for (const char* text : {"1.0", "2147483648", "-2147483649", "0x10", "seven"}) {
        // The two long numbers lie one step outside the int range on either side, and 1.0 is
        // refused although its value is whole.
        const auto doc = Element(text);
        EXPECT_THROW(XmlExtensions::GetIntAttribute(doc.child("v"), "a", 0), DataError) << text;
    }
    for (const char* text : {"yes", "1", "truex", ""}) {
        const auto doc = Element(text);
        EXPECT_THROW(XmlExtensions::GetBoolAttribute(doc.child("v"), "a", false), DataError) << text;
    }
}

TEST(XmlExtensionsTest, IntsAndBools) {
    const std::pair<const char*, int> ints[] = {
        {"42", 42}, {"-7", -7}, {" +3 ", 3}, {"2147483647", 2147483647}};
    for (const auto& [text, expected] : ints) {
        const auto doc = Element(text);
        EXPECT_EQ(XmlExtensions::GetIntAttribute(doc.child("v"), "a", 0), expected) << text;
    }
    const std::pair<const char*, bool> bools[] = {
        {"true", true}, {"TRUE", true}, {"False", false}, {" true ", true}};
    for (const auto& [text, expected] : bools) {
        const auto doc = Element(text);
        // The default is the opposite of the expected value, so returning it by mistake cannot
        // pass.
        EXPECT_EQ(XmlExtensions::GetBoolAttribute(doc.child("v"), "a", !expected), expected) << text;
    }
}

TEST(XmlExtensionsTest, AbsentAttributesGiveTheDefaultAndNamesAreCaseSensitive) {
    const auto doc = Element("5");
    const pugi::xml_node v = doc.child("v");
    // The element holds "a" but not "A", so a lookup that ignored case would return 5 instead of
    // the default.
    EXPECT_EQ(XmlExtensions::GetStringAttribute(v, "A", "none"), "none");
    EXPECT_EQ(XmlExtensions::GetFloatAttribute(v, "b", 2.5f), 2.5f);
    EXPECT_EQ(XmlExtensions::GetIntAttribute(v, "b", -1), -1);
    EXPECT_TRUE(XmlExtensions::GetBoolAttribute(v, "b", true));
    EXPECT_EQ(XmlExtensions::GetStringAttribute(v, "a", "none"), "5");
    // Present but empty is the empty text, not the default.
    const auto empty = Element("");
    EXPECT_EQ(XmlExtensions::GetStringAttribute(empty.child("v"), "a", "none"), "");
}

TEST(XmlExtensionsTest, ToStringWritesTheNodeIndented) {
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_string("<a x=\"1\"><b><c/></b></a>"));
    EXPECT_EQ(XmlExtensions::ToString(doc.child("a"), 2), "<a x=\"1\">\n  <b>\n    <c />\n  </b>\n</a>\n");
    // The second argument is the number of spaces per level, and an inner node starts at column
    // zero whatever its depth in the document.
    EXPECT_EQ(XmlExtensions::ToString(doc.child("a").child("b"), 1), "<b>\n <c />\n</b>\n");
}

}  // namespace
