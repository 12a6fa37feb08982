#pragma once

#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace game {

// Attribute readers shared by the game's XML catalogues.
//
// Each reader returns `defaultValue` when the attribute is absent; a present attribute
// whose text is not a value of the asked type throws DataError naming the element (its
// record), the attribute (its field) and the text (its value). Numbers are read the
// invariant way whatever the device's locale: a point as decimal separator, an optional
// sign and exponent, surrounding whitespace ignored.
class XmlExtensions {
  public:
    static std::string GetStringAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                          std::string_view defaultValue);
    // 32-bit float.
    static float GetFloatAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                   float defaultValue);
    // 32-bit integer; a value outside its range is a format error too.
    static int GetIntAttribute(const pugi::xml_node& node, std::string_view attributeName, int defaultValue);
    // The words true and false in any letter case.
    static bool GetBoolAttribute(const pugi::xml_node& node, std::string_view attributeName,
                                 bool defaultValue);

    // The node itself (its tag, attributes and everything below it) written as XML text,
    // one element a line, each level indented by `indentation` spaces. Used for log lines
    // that show the record a reader complains about.
    static std::string ToString(const pugi::xml_node& node, int indentation);
};

}  // namespace game
