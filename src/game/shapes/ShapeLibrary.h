#pragma once

#include <map>
#include <string>
#include <string_view>

#include "game/common/LazyLibrary.h"
#include "game/shapes/ShapeDef.h"

namespace game {

// The named block shapes, read once from the text asset "Xml/shapes".
//
// In the file every `VertShape` element (wherever it stands) is one shape named by its `ID`
// (case-sensitive); its `vert` children hold `x` and `y` with the y axis pointing down, so a
// vertex is stored as (x, -y). Each shape is then sorted clockwise, so the order of the
// verts does not matter for the convex shapes blocks use. Sizes are arbitrary: a block
// scales its shape to its own full-scale area.
class ShapeLibrary {
  public:
    static constexpr const char* ASSET_NAME = "Xml/shapes";
    static constexpr const char* FILE_NAME = "Xml/shapes.xml";
    // The shape blocks use when their level data names none.
    static constexpr const char* DEFAULT_SHAPE_ID = "Square";

    // The process-wide library, loaded whole from the asset on first access. A load that fails
    // throws and keeps nothing: the next access loads again (and meets the same error).
    static ShapeLibrary& Instance();

    // A library read from the given XML text (`fileName` names it in errors); throws on
    // the first fault.
    static ShapeLibrary FromText(std::string_view text, std::string_view fileName = FILE_NAME);

    ShapeLibrary() = default;

    // Loads the asset into this library. Throws eng::AssetNotFoundError ("Cannot find asset
    // file", file "Xml/shapes.xml") when it is missing, DataError on bad data
    // (malformed XML, a vert coordinate that is missing or not a number, a repeated ID).
    void Init();
    // Loads shapes from the given text; on an error the shapes read before it stay.
    void InitFromText(std::string_view text, std::string_view fileName = FILE_NAME);

    // The shape named `id`, or nullptr when the library has none.
    const ShapeDef* getShapeById(const std::string& id) const;

    std::size_t Count() const { return library.size(); }

    // How errors name a shape of the file: "VertShape 'Square'".
    static std::string RecordOf(std::string_view id);

    // Behind Instance(); tests reset it when they change the asset folder.
    static LazyLibrary<ShapeLibrary> instance;

  private:
    std::map<std::string, ShapeDef, std::less<>> library;
};

}  // namespace game
