#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/common/PackageObject.h"

namespace game {

// Reads the catalogue of packages, concepts and levels (Xml/packages.xml). Every Package
// element anywhere in the document, in document order, is a package; its direct Concept
// children are its concepts; a concept's levels are the Level children of its direct World
// children, worlds concatenated. Other nodes are skipped. The document order is the game's
// level order.
class PackagesXMLReader {
  public:
    static constexpr const char* XML_PACKAGE_NODE_NAME = "Package";
    static constexpr const char* XML_CONCEPT_NODE_NAME = "Concept";
    static constexpr const char* XML_WORLD_NODE_NAME = "World";
    static constexpr const char* XML_LEVEL_NODE_NAME = "Level";
    static constexpr const char* XML_ID_ATTRIBUTE_NAME = "ID";
    static constexpr const char* XML_TITLE_ATTRIBUTE_NAME = "title";
    static constexpr const char* XML_HAS_REWARD_ATTRIBUTE_NAME = "hasReward";
    static constexpr const char* XML_HAT_ID_ATTRIBUTE_NAME = "hatID";

    static constexpr const char* DEFAULT_FILE_NAME = "Xml/packages.xml";

    // The records, or a DataError naming `fileName`, the element (as a path such as
    // "Package[2]/Concept[1]/World[1]/Level[3]", each index 1-based among the elements of
    // that name) and the missing attribute; text that is not XML names the parser's offset.
    // Attribute values are taken as written (no trimming); hasReward is true only for
    // exactly "true".
    static std::vector<std::shared_ptr<const PackageObject>> LoadFromXml(
        std::string_view packagesXml, std::string_view fileName = DEFAULT_FILE_NAME);
};

}  // namespace game
