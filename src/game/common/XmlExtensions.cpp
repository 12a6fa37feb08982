/*
 * Reads typed values out of pugixml attributes and writes a node back as text. Each getter looks
 * the attribute up by name and returns the default when it is absent, so only text that is present
 * can fail. Number and bool texts are trimmed and must match in full; a mismatch goes to
 * ThrowFormat, which builds the DataError. No state is kept between calls.
 */
#include "game/common/XmlExtensions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <sstream>
#include <system_error>
#include <type_traits>

#include "engine/core/DecimalText.h"
#include "game/common/DataError.h"

namespace game {
namespace {

bool IsXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// Only narrows the view, so the result points into the caller's text and must not outlive it.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsXmlSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsXmlSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// The attribute, or an empty handle when absent. Names are case-sensitive as in XML.
pugi::xml_attribute FindAttribute(const pugi::xml_node& node, std::string_view attributeName) {
    // The first match wins if a name is repeated. A null node has no attributes, so the getters
    // then return their defaults.
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute()) {
        if (attributeName == a.name()) return a;
    }
    return {};
}

[[noreturn]] void ThrowFormat(const pugi::xml_node& node, std::string_view attributeName,
                              std::string_view value, std::string_view expected) {
    // The reader does not know the file: callers that do catch this and name it.
    throw DataError("Attribute '" + DataError::Excerpt(attributeName) + "' of element <" +
                        DataError::Excerpt(node.name()) + "> is not " + std::string(expected) + ": '" +
                        DataError::Excerpt(value) + "'",
                    "", DataError::Excerpt(node.name()), DataError::Excerpt(attributeName), value);
}

// Numbers read with no leading '+' and no whitespace; both are accepted in our files.
template <typename T>
bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    // One '+' is dropped because std::from_chars rejects it: "+5" reads as 5. A lone "+" and
    // doubled signs keep theirs, so that "+-5" cannot pass as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    if (text.empty()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        return eng::DecimalText::Parse(text, out);
    } else {
        const char* end = text.data() + text.size();
        const auto [ptr, ec] = std::from_chars(text.data(), end, out);
        // Stopping early is a failure too: "12px" parses 12 but leaves ptr at the 'p'. A number
        // out of range for T is reported through ec.
        return ec == std::errc() && ptr == end;
    }
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, which a plain char
               // can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string XmlExtensions::GetStringAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                              std::string_view defaultValue) {
    const pugi::xml_attribute a = FindAttribute(node, attributeName);
    // Returned untrimmed; an attribute that is present but empty gives an empty string, not the
    // default.
    return a ? std::string(a.value()) : std::string(defaultValue);
}

float XmlExtensions::GetFloatAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                       float defaultValue) {
    const pugi::xml_attribute a = FindAttribute(node, attributeName);
    if (!a) return defaultValue;
    float value = 0.0f;
    if (!ParseNumber(a.value(), value)) ThrowFormat(node, attributeName, a.value(), "a number");
    return value;
}

int XmlExtensions::GetIntAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                   int defaultValue) {
    const pugi::xml_attribute a = FindAttribute(node, attributeName);
    if (!a) return defaultValue;
    int value = 0;
    if (!ParseNumber(a.value(), value)) ThrowFormat(node, attributeName, a.value(), "a whole number");
    return value;
}

bool XmlExtensions::GetBoolAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                     bool defaultValue) {
    const pugi::xml_attribute a = FindAttribute(node, attributeName);
    if (!a) return defaultValue;
    const std::string_view text = Trim(a.value());
    // Words only: "1" or an empty text ends in ThrowFormat.
    if (EqualsIgnoreCase(text, "true")) return true;
    if (EqualsIgnoreCase(text, "false")) return false;
    ThrowFormat(node, attributeName, a.value(), "true or false");
}

std::string XmlExtensions::ToString(const pugi::xml_node& node, int indentation) {
    // A negative indentation counts as 0; cast directly to size_t it would ask for an enormous
    // string.
    const std::string indent(static_cast<std::size_t>(std::max(indentation, 0)), ' ');
    std::ostringstream out;
    node.print(out, indent.c_str(), pugi::format_indent | pugi::format_no_declaration);
    return out.str();
}

}  // namespace game
