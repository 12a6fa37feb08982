/*
 * Turns XML text into checked IDs and vertices, throwing a DataError at the first fault rather
 * than returning partial data. ParseLibraryDocument bounds the size, parses, then bounds the
 * depth; FindAllElements picks records out of such a document, and ReadRecordId and ReadVerts each
 * read one record. No state is kept between calls. The nodes are handles into the document, so a
 * caller must keep the document alive while it uses them.
 */
#include "game/common/LibraryXml.h"

#include <cmath>

#include "game/common/DataError.h"
#include "game/common/XmlExtensions.h"

namespace game {

void LibraryXml::CheckDocumentSize(std::string_view text, std::string_view fileName) {
    // The limit itself is allowed: 16777216 bytes pass, 16777217 are refused.
    if (text.size() <= MAX_FILE_BYTES) return;
    throw DataError(std::string(fileName) + ": the file is " + std::to_string(text.size()) +
                        " bytes; an XML file the game reads is at most " + std::to_string(MAX_FILE_BYTES),
                    std::string(fileName), "", "file size", std::to_string(text.size()));
}

void LibraryXml::CheckNesting(const pugi::xml_document& doc, std::string_view fileName) {
    // Pre-order walk without recursion, keeping the depth of the current element.
    int depth = 0;
    for (pugi::xml_node n = doc.first_child(); n;) {
        // `depth` is 0 for a top-level node, so an element's level is depth + 1: at depth 63 it is
        // level 64 and passes, while a child element of it would be level 65 and throw. Text and
        // comment nodes are walked but not tested.
        if (n.type() == pugi::node_element && depth + 1 > MAX_NESTING) {
            const std::string where =
                "<" + DataError::Excerpt(n.name()) + "> at depth " + std::to_string(depth + 1);
            throw DataError(std::string(fileName) + ": elements are nested deeper than " +
                                std::to_string(MAX_NESTING) + " levels (" + where + ")",
                            std::string(fileName), "", "nesting", where);
        }
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling, undoing one ++depth per step. After
        // the last node it climbs past the document node to a null node, which ends the outer
        // loop.
        while (n && !n.next_sibling()) {
            n = n.parent();
            --depth;
        }
        if (n) n = n.next_sibling();
    }
}

pugi::xml_document LibraryXml::ParseLibraryDocument(std::string_view text, std::string_view fileName) {
    // Has to precede load_buffer, which copies the text and builds the whole tree. Because of that
    // copy, the returned document does not depend on `text` staying alive.
    CheckDocumentSize(text, fileName);
    pugi::xml_document doc;
    const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
    if (!result) {
        const std::string where = "offset " + std::to_string(result.offset);
        throw DataError(
            std::string(fileName) + ": not well-formed XML at " + where + ": " + result.description(),
            std::string(fileName), "", where);
    }
    CheckNesting(doc, fileName);
    return doc;
}

std::vector<pugi::xml_node> LibraryXml::FindAllElements(const pugi::xml_document& doc,
                                                        const char* elementName) {
    std::vector<pugi::xml_node> found;
    for (pugi::xml_node n = doc.first_child(); n;) {
        // A match is still descended into, so an element of the same name nested inside it is
        // listed too, after its parent.
        if (n.type() == pugi::node_element && std::string_view(n.name()) == elementName) found.push_back(n);
        // Depth-first, pre-order walk without recursion: a deeply nested file cannot
        // exhaust the stack.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling())
            n = n.parent();
        if (n) n = n.next_sibling();
    }
    return found;
}

std::string LibraryXml::ReadRecordId(const pugi::xml_node& record, std::string_view fileName,
                                     std::size_t index) {
    // Tests that the attribute is present, not what it holds. The label counts from 1, so index 0
    // is reported as "#1".
    if (!record.attribute("ID")) {
        const std::string label = DataError::Excerpt(record.name()) + " #" + std::to_string(index + 1);
        throw DataError(std::string(fileName) + ": " + label + " attribute ID is missing",
                        std::string(fileName), label, "attribute ID");
    }
    return XmlExtensions::GetStringAttribute(record, "ID", "");
}

float LibraryXml::ReadCoordinate(const pugi::xml_node& vert, const char* attributeName,
                                 std::string_view fileName, const std::string& recordLabel,
                                 std::size_t vertIndex) {
    const std::string field = "vert " + std::to_string(vertIndex + 1) + " attribute " + attributeName;
    const std::string text = vert.attribute(attributeName).value();
    // Throws on every call, so no check below it continues with a bad value.
    const auto fail = [&](const std::string& what) {
        throw DataError(std::string(fileName) + ": " + recordLabel + " " + field + " " + what,
                        std::string(fileName), recordLabel, field, text);
    };
    // pugixml gives an empty string for an absent attribute, so `text` could be read above. This
    // test must stay ahead of the conversion, or the 0.0f fallback could pass for a real
    // coordinate.
    if (!vert.attribute(attributeName)) fail("is missing");
    float value = 0.0f;
    try {
        value = XmlExtensions::GetFloatAttribute(vert, attributeName, 0.0f);
    } catch (const DataError& e) {
        fail("is not a number: '" + DataError::Excerpt(text) + "'");
    }
    // Needed before the range test: a NaN compares false with everything and would slip through
    // `>`.
    if (!std::isfinite(value)) fail("is not a finite number: '" + DataError::Excerpt(text) + "'");
    if (std::fabs(value) > MAX_COORDINATE) {
        fail("is out of range: '" + DataError::Excerpt(text) + "' (at most " +
             std::to_string(static_cast<long>(MAX_COORDINATE)) + " either way)");
    }
    return value;
}

std::vector<eng::Vector2> LibraryXml::ReadVerts(const pugi::xml_node& record, std::string_view fileName,
                                                const std::string& recordLabel) {
    std::vector<eng::Vector2> verts;
    std::size_t index = 0;
    // `index` counts `vert` children only, so other elements between them do not shift the number
    // in an error. A record without any gives an empty list.
    for (pugi::xml_node v = record.child("vert"); v; v = v.next_sibling("vert"), ++index) {
        const float x = ReadCoordinate(v, "x", fileName, recordLabel, index);
        const float y = ReadCoordinate(v, "y", fileName, recordLabel, index);
        verts.emplace_back(x, y);
    }
    return verts;
}

}  // namespace game
