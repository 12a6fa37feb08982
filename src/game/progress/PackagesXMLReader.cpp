/*
 * Turns catalogue XML into package, concept and level records, nested as the elements are, except
 * that worlds are flattened into their concept's single level list. LoadFromXml walks the packages
 * and hands each concept down to ReadConcept, which calls ReadLevel. A textual path grows along
 * the way, so a missing required attribute is reported with its place. That error leaves the whole
 * read, so a partial list is never returned.
 */
#include "game/progress/PackagesXMLReader.h"

#include <string>

#include <pugixml.hpp>

#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"

namespace game {
namespace {

using R = PackagesXMLReader;

std::string Step(const char* element, int oneBasedIndex) {
    return std::string(element) + "[" + std::to_string(oneBasedIndex) + "]";
}

// A required attribute, taken as written; its absence names the file, the element's path
// and the attribute.
std::string Required(const pugi::xml_node& node, const char* attribute, std::string_view fileName,
                     const std::string& path) {
    const pugi::xml_attribute a = node.attribute(attribute);
    // A missing attribute comes back as a null handle that tests false; one that is present but
    // empty passes and yields "".
    if (!a) {
        throw DataError(std::string(fileName) + ": " + path + " attribute " + attribute + " is missing",
                        std::string(fileName), path, std::string("attribute ") + attribute);
    }
    return a.value();
}

// The type test comes first because children() also yields comments and text.
bool IsElement(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::string_view(node.name()) == name;
}

std::shared_ptr<const LevelObject> ReadLevel(const pugi::xml_node& node, const std::string& worldID,
                                             std::string_view fileName, const std::string& path) {
    auto level = std::make_shared<LevelObject>();
    level->ID = Required(node, R::XML_ID_ATTRIBUTE_NAME, fileName, path);
    level->worldID = worldID;
    const pugi::xml_attribute reward = node.attribute(R::XML_HAS_REWARD_ATTRIBUTE_NAME);
    // Only the exact text "true" counts; "True", "1" or no attribute all give false.
    level->hasReward = reward && std::string_view(reward.value()) == "true";
    if (const pugi::xml_attribute hat = node.attribute(R::XML_HAT_ID_ATTRIBUTE_NAME)) level->hatID = hat.value();
    return level;
}

std::shared_ptr<const ConceptObject> ReadConcept(const pugi::xml_node& node, int idx, std::string_view fileName,
                                                 const std::string& path) {
    auto conceptRecord = std::make_shared<ConceptObject>();
    conceptRecord->ID = Required(node, R::XML_ID_ATTRIBUTE_NAME, fileName, path);
    // Zero-based, unlike the path: the third concept has idx 2 but is reported as [3].
    conceptRecord->idx = idx;
    int worlds = 0;
    for (const pugi::xml_node& world : node.children()) {
        if (!IsElement(world, R::XML_WORLD_NODE_NAME)) continue;
        const std::string worldPath = path + "/" + Step(R::XML_WORLD_NODE_NAME, ++worlds);
        const std::string worldID = Required(world, R::XML_ID_ATTRIBUTE_NAME, fileName, worldPath);
        // Restarts for each world while the list runs on: after a world of three levels, the next
        // world's first level is entry 3 in the list but [1] in its path. The worldID stored on
        // each level is what still tells the worlds apart.
        int levels = 0;
        for (const pugi::xml_node& level : world.children()) {
            if (!IsElement(level, R::XML_LEVEL_NODE_NAME)) continue;
            const std::string levelPath = worldPath + "/" + Step(R::XML_LEVEL_NODE_NAME, ++levels);
            conceptRecord->levels.push_back(ReadLevel(level, worldID, fileName, levelPath));
        }
    }
    return conceptRecord;
}

}  // namespace

std::vector<std::shared_ptr<const PackageObject>> PackagesXMLReader::LoadFromXml(std::string_view packagesXml,
                                                                                 std::string_view fileName) {
    // The nodes below are handles into this document, so it must stay alive until the walk ends;
    // Required returns string copies that outlast it.
    const pugi::xml_document doc = LibraryXml::ParseLibraryDocument(packagesXml, fileName);
    std::vector<std::shared_ptr<const PackageObject>> packages;
    int packageIndex = 0;
    for (const pugi::xml_node& node : LibraryXml::FindAllElements(doc, XML_PACKAGE_NODE_NAME)) {
        const std::string path = Step(XML_PACKAGE_NODE_NAME, ++packageIndex);
        // When both attributes are missing, which one is reported is unspecified, as C++ does not
        // fix the order in which arguments are evaluated.
        auto package = std::make_shared<PackageObject>(Required(node, XML_ID_ATTRIBUTE_NAME, fileName, path),
                                                       Required(node, XML_TITLE_ATTRIBUTE_NAME, fileName, path));
        int concepts = 0;
        for (const pugi::xml_node& conceptRecord : node.children()) {
            if (!IsElement(conceptRecord, XML_CONCEPT_NODE_NAME)) continue;
            const std::string conceptPath = path + "/" + Step(XML_CONCEPT_NODE_NAME, concepts + 1);
            package->concepts.push_back(ReadConcept(conceptRecord, concepts, fileName, conceptPath));
            // Raised only after a matching element was stored, so idx equals the concept's
            // position in the list.
            ++concepts;
        }
        packages.push_back(std::move(package));
    }
    return packages;
}

}  // namespace game
