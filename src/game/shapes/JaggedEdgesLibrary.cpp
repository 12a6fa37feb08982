/*
 * Reads jagged-edge profiles from XML into a map keyed by ID and serves their points as endless,
 * repeating sequences. The first Instance() call runs Init, which loads the asset text and passes
 * it to InitFromText; FromText enters at that last step with text of its own. Each profile is
 * checked before it is stored, and GetJaggedEdgesValue relies on that check when it divides by the
 * number of steps in a period.
 */
#include "game/shapes/JaggedEdgesLibrary.h"

#include <optional>
#include <stdexcept>

#include "engine/scene/Resources.h"
#include "game/common/DataError.h"
#include "game/common/LibraryXml.h"

namespace game {
namespace {

// A profile is repeated along an edge until it covers the edge's length; that needs two
// points at least (one period) and a period that moves forward. Anything else would divide
// by zero or never reach the end of the edge.
void CheckProfile(const std::string& id, const std::vector<Vector2>& points, std::string_view fileName) {
    const auto fail = [&](const std::string& why) {
        throw DataError(std::string(fileName) + ": jagged edges '" + DataError::Excerpt(id) + "' " + why,
                        std::string(fileName), JaggedEdgesLibrary::RecordOf(id), "vert");
    };
    if (points.size() < 2) {
        fail("has " + std::to_string(points.size()) + " vert(s); a profile needs at least 2");
    }
    const float first = points.front().x;
    const float last = points.back().x;
    // The comparisons are negated so that a NaN x fails too. Being greater than the first x is not
    // enough: with x running from -2 to -1 the profile advances, but each repetition shifts by the
    // last x, -1, and would move backwards.
    if (!(last > first) || !(last > 0.0f)) {
        fail("never advances along the edge: its last x (" + std::to_string(last) +
             ") must be greater than its first x (" + std::to_string(first) + ") and than 0");
    }
}

}  // namespace

LazyLibrary<JaggedEdgesLibrary> JaggedEdgesLibrary::instance{[] {
    JaggedEdgesLibrary lib;
    lib.Init();
    return lib;
}};

std::string JaggedEdgesLibrary::RecordOf(std::string_view id) {
    return "JaggedEdges '" + DataError::Excerpt(id) + "'";
}

JaggedEdgesLibrary& JaggedEdgesLibrary::Instance() {
    return instance.Get();
}

JaggedEdgesLibrary JaggedEdgesLibrary::FromText(std::string_view text, std::string_view fileName) {
    JaggedEdgesLibrary lib;
    lib.InitFromText(text, fileName);
    return lib;
}

void JaggedEdgesLibrary::Init() {
    const std::optional<std::string> text = eng::Resources::TryLoadText(ASSET_NAME);
    if (!text) throw eng::AssetNotFoundError("Cannot find asset file", FILE_NAME);
    InitFromText(*text, FILE_NAME);
}

void JaggedEdgesLibrary::InitFromText(std::string_view text, std::string_view fileName) {
    const pugi::xml_document doc = LibraryXml::ParseLibraryDocument(text, fileName);
    const std::vector<pugi::xml_node> records = LibraryXml::FindAllElements(doc, "JaggedEdges");
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::string id = LibraryXml::ReadRecordId(records[i], fileName, i);
        // The map is not emptied before a load, so a second text adds to the first and an ID
        // present in both counts as a duplicate.
        if (jaggedEdgesByID.count(id) != 0) {
            throw DataError("Two jagged edges with the same ID in the library: " + DataError::Excerpt(id),
                            std::string(fileName), RecordOf(id), "attribute ID");
        }
        std::vector<Vector2> points = LibraryXml::ReadVerts(records[i], fileName, RecordOf(id));
        CheckProfile(id, points, fileName);
        jaggedEdgesByID.emplace(id, std::move(points));
    }
}

// The pointer leads into the map's own storage; loading further profiles does not move it, but it
// must not outlive the library.
const std::vector<Vector2>* JaggedEdgesLibrary::GetProfile(const std::string& id) const {
    const auto it = jaggedEdgesByID.find(id);
    return it == jaggedEdgesByID.end() ? nullptr : &it->second;
}

Vector2 JaggedEdgesLibrary::GetJaggedEdgesValue(const std::string& id, int pos) const {
    const std::vector<Vector2>* points = GetProfile(id);
    if (points == nullptr) {
        throw DataError(
            "Cannot find jagged edges ID '" + DataError::Excerpt(id) + "' in the jagged edges library.",
            FILE_NAME, RecordOf(id), "ID");
    }
    // This has to come before the comparison with m: a negative position would pass it, and the
    // cast to size_t would make it a huge index.
    if (pos < 0) {
        throw std::out_of_range("Jagged edges position must be 0 or more, got " + std::to_string(pos));
    }
    const std::vector<Vector2>& p = *points;
    const int m = static_cast<int>(p.size()) - 1;  // >= 1, checked at load
    if (pos < m) return p[static_cast<std::size_t>(pos)];
    // Repetition k (0 for the first period) of P[1..m], shifted by k periods.
    const int k = (pos - 1) / m;
    // With P = (0,0), (1,0.5), (2,0), m is 2. Position 2 gives k = 0, j = 2, the point (2,0);
    // position 3 gives k = 1, j = 1, the point (3,0.5). P[0] is left out of the repetitions
    // because P[m] already stands at the joint between two periods.
    const int j = (pos - 1) % m + 1;
    const Vector2 pj = p[static_cast<std::size_t>(j)];
    if (k == 0) return pj;
    return {pj.x + static_cast<float>(k) * p[static_cast<std::size_t>(m)].x, pj.y};
}

}  // namespace game
