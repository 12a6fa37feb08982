#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector2.h"
#include "game/common/LazyLibrary.h"

namespace game {

using eng::Vector2;

// The jagged-edge profiles, read once from the text asset "Xml/jagged_edges".
//
// A profile P[0..m] is one period of a rough outline: x runs along an edge, y is the offset
// across it (positive = left of the edge's direction = outside of a clockwise polygon), both
// in the shape's local units. Positions past the end repeat P[1..m] shifted along x by P[m].x
// per repetition. Every profile has at least two points and its last x lies beyond its first
// x and beyond 0, so that repeating it always moves along the edge.
class JaggedEdgesLibrary {
  public:
    static constexpr const char* ASSET_NAME = "Xml/jagged_edges";
    static constexpr const char* FILE_NAME = "Xml/jagged_edges.xml";

    // The process-wide library, loaded whole from the asset on first access. A load that fails
    // throws and keeps nothing: the next access loads again (and meets the same error).
    static JaggedEdgesLibrary& Instance();

    // A library read from the given XML text (`fileName` names it in errors); throws on
    // the first fault.
    static JaggedEdgesLibrary FromText(std::string_view text, std::string_view fileName = FILE_NAME);

    JaggedEdgesLibrary() = default;

    // Loads the asset into this library. Throws eng::AssetNotFoundError ("Cannot find asset
    // file", file "Xml/jagged_edges.xml") when it is missing, DataError on bad data.
    void Init();
    // Loads profiles from the given text; on an error the profiles read before it stay.
    void InitFromText(std::string_view text, std::string_view fileName = FILE_NAME);

    // The profile point at position `pos` (0 and up). Throws DataError for an unknown ID
    // and std::out_of_range for a negative position.
    Vector2 GetJaggedEdgesValue(const std::string& id, int pos) const;

    bool Contains(const std::string& id) const { return jaggedEdgesByID.count(id) != 0; }
    // The profile's points in file order; nullptr for an unknown ID.
    const std::vector<Vector2>* GetProfile(const std::string& id) const;

    // How errors name a profile of the file: "JaggedEdges 'small'".
    static std::string RecordOf(std::string_view id);

    // Behind Instance(); tests reset it when they change the asset folder.
    static LazyLibrary<JaggedEdgesLibrary> instance;

  private:
    std::map<std::string, std::vector<Vector2>, std::less<>> jaggedEdgesByID;
};

}  // namespace game
