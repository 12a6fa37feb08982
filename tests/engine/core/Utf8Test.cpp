#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Utf8.h"

namespace eng {
namespace {

TEST(Utf8Test, UpperCasesLatinLettersAndLeavesEverythingElse) {
    struct Case {
        std::string in;
        std::string out;
    };
    const std::vector<Case> cases = {
        {"hello, world 1/2", "HELLO, WORLD 1/2"},
        {"été", "ÉTÉ"},
        {"niño añejo", "NIÑO AÑEJO"},
        {"über façade", "ÜBER FAÇADE"},
        {"àâæçèêëîïôœùûÿ", "ÀÂÆÇÈÊËÎÏÔŒÙÛŸ"},
        {"ąćęłńśźż čďěňřšťůž", "ĄĆĘŁŃŚŹŻ ČĎĚŇŘŠŤŮŽ"},
        {"ÉTÉ ÀÑ", "ÉTÉ ÀÑ"},                  // already capitals
        {"÷ ß ı ĸ ŉ ſ", "÷ ß ı ĸ ŉ ſ"},        // no one-letter capital: kept
        {"こおり と ようがん、アイス", "こおり と ようがん、アイス"},  // kana and punctuation
        {"氷 мамонт αβ 😀", "氷 мамонт αβ 😀"},  // other scripts kept
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::ToUpper(c.in), c.out) << c.in;
}

TEST(Utf8Test, MalformedBytesPassThroughUnchanged) {
    const std::vector<std::string> broken = {
        std::string("a\xC3"),            // cut in the middle of é
        std::string("\xC3\x28z"),        // a lead byte without its continuation
        std::string("\xC1\xA9x"),        // overlong form of 'i'
        std::string("\xED\xA0\x80y"),    // a surrogate
        std::string("\x80\xBF\xFF\xFE"), // stray bytes
    };
    const std::vector<std::string> expected = {
        std::string("A\xC3"), std::string("\xC3\x28Z"), std::string("\xC1\xA9X"),
        std::string("\xED\xA0\x80Y"), std::string("\x80\xBF\xFF\xFE"),
    };
    for (std::size_t i = 0; i < broken.size(); ++i)
        EXPECT_EQ(Utf8::ToUpper(broken[i]), expected[i]) << i;
    EXPECT_EQ(Utf8::ToUpper(U'é'), U'É');
    EXPECT_EQ(Utf8::ToUpper(U'ÿ'), U'Ÿ');
    EXPECT_EQ(Utf8::ToUpper(U'ı'), U'ı');
}

}  // namespace
}  // namespace eng
