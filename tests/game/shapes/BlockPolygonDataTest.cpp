// Block outlines from level data and from the shape library that cannot make a block. Before,
// each of these built a shape of no area whose corners turned into NaN once scaled to the
// block's fraction (or, for the near-flat one, a needle 12,000 units long), with no collider
// and no way to cut it. Now the block is refused at its start, naming the object (or the
// library shape) and the field; it has no shape and nothing is drawn.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "game/common/DataError.h"
#include "game/shapes/BlockFixture.h"
#include "game/shapes/EdgesJagger.h"
#include "game/shapes/PolygonCheck.h"
#include "game/shapes/ShapeLibrary.h"
#include "support/TempAssetRoot.h"

namespace blockstest {
namespace {

using eng::Vector2;
using game::DataError;
using game::PolygonRendererBehaviour;

const std::vector<std::pair<const char*, std::vector<Vector2>>>& BadOutlines() {
    static const std::vector<std::pair<const char*, std::vector<Vector2>>> all = {
        {"two corners", {{0, 0}, {1, 1}}},
        {"three corners on a line", {{0, 0}, {1, 1}, {2, 2}}},
        {"four corners, two distinct", {{0, 0}, {0, 0}, {1, 0}, {1, 0}}},
        {"one point three times", {{1, 1}, {1, 1}, {1, 1}}},
        {"flat as a line", {{0, 0}, {1000, 0}, {1000, 1e-3f}}},
        {"corner beyond a million", {{0, 0}, {2e6f, 0}, {0, 1}}},
    };
    return all;
}

TEST_F(BlockFixture, OutlinesInLevelDataThatCannotMakeABlockAreRefusedNamingTheObject) {
    const std::vector<std::string> why = {
        "has 2 distinct corners; a block needs at least 3",
        "has no area: its corners lie on one line",
        "has 2 distinct corners; a block needs at least 3",
        "has 1 distinct corner; a block needs at least 3",
        "has no area: its corners lie on one line",
        "corner 2 is not a finite number within +-1000000",
    };
    for (std::size_t i = 0; i < BadOutlines().size(); ++i) {
        SCOPED_TRACE(BadOutlines()[i].first);
        PolygonRendererBehaviour* poly = AddPolygon("Plank");
        poly->polygonSource = PolygonRendererBehaviour::PolygonSource::Vector;
        poly->vertices = BadOutlines()[i].second;
        try {
            poly->InitFromPolygonSource();
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            EXPECT_EQ(std::string(e.what()),
                      "GameObject 'Plank': PolygonRendererBehaviour.vertices " + why[i]);
            EXPECT_EQ(e.record(), "GameObject 'Plank'");
            EXPECT_EQ(e.field(), "PolygonRendererBehaviour.vertices");
        }
        poly->Resize(0.5);
        EXPECT_EQ(poly->Shape(), nullptr);
        eng::Object::DestroyImmediate(&poly->gameObject());
    }
    // A thin plank is still a block.
    PolygonRendererBehaviour* plank = AddPolygon("Plank");
    plank->InitByVertices({{-1, 0}, {1, 0}, {1, 0.001f}, {-1, 0.001f}});
    EXPECT_NE(plank->Shape(), nullptr);
}

TEST_F(BlockFixture, LibraryShapesThatCannotMakeABlockAreRefusedNamingTheShapeAndTheObject) {
    std::string xml = "<Shapes>";
    for (std::size_t i = 0; i < BadOutlines().size(); ++i) {
        xml += "<VertShape ID=\"Bad" + std::to_string(i) + "\">";
        for (const Vector2 v : BadOutlines()[i].second)
            xml += "<vert x=\"" + std::to_string(v.x) + "\" y=\"" + std::to_string(v.y) + "\"/>";
        xml += "</VertShape>";
    }
    testsupport::TempAssetRoot root;
    // The last outline lies beyond the library's own coordinate bound and is refused by it.
    root.Write("Xml/shapes.xml", xml.substr(0, xml.rfind("<VertShape")) + "</Shapes>");
    game::ShapeLibrary::instance.Reset();
    struct Restore {
        ~Restore() { game::ShapeLibrary::instance.Reset(); }
    } restore;
    for (std::size_t i = 0; i + 1 < BadOutlines().size(); ++i) {
        SCOPED_TRACE(BadOutlines()[i].first);
        PolygonRendererBehaviour* poly = AddPolygon("Ledge");
        const std::string id = "Bad" + std::to_string(i);
        poly->shapeID = id;
        try {
            poly->InitFromPolygonSource();
            ADD_FAILURE() << "accepted";
        } catch (const DataError& e) {
            const std::string message = e.what();
            EXPECT_EQ(e.fileName(), "Xml/shapes.xml");
            EXPECT_EQ(e.record(), "VertShape '" + id + "'");
            EXPECT_EQ(e.field(), "vert");
            EXPECT_EQ(message.rfind("Xml/shapes.xml: VertShape '" + id + "': vert ", 0), 0u) << message;
            EXPECT_NE(message.find("(used by GameObject 'Ledge')"), std::string::npos) << message;
        }
        EXPECT_EQ(poly->Shape(), nullptr);
    }
    // An unknown ID names the catalogue searched besides the object and its field.
    PolygonRendererBehaviour* poly = AddPolygon("Ledge");
    poly->shapeID = "Nope";
    try {
        poly->InitFromPolygonSource();
        ADD_FAILURE() << "found";
    } catch (const DataError& e) {
        EXPECT_STREQ(e.what(), "Invalid shape ID: Nope");
        EXPECT_EQ(e.fileName(), "Xml/shapes.xml");
        EXPECT_EQ(e.record(), "GameObject 'Ledge'");
        EXPECT_EQ(e.field(), "PolygonRendererBehaviour.shapeID");
    }
}

TEST_F(BlockFixture, AJaggedOutlineTooBigToDrawFallsBackToThePlainOneWithOneWarning) {
    PolygonRendererBehaviour* poly = AddPolygon("Glacier");
    poly->jaggedEdges = true;
    // 40,000 units of edge on the "small" profile's 0.8-unit period: 400,000 points.
    poly->specifyAreaWhenFullScale = true;
    poly->areaWhenFullScale = 1e8;
    eng::LogCapture log;
    poly->InitByVertices({{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    poly->Resize(0.9);
    poly->Resize(0.8);
    ASSERT_NE(poly->Shape(), nullptr);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning,
                        "Jagged edges 'small' on game object 'Glacier' would need too many points"),
              1);
    auto* filter = poly->gameObject().GetComponent<eng::MeshFilter>();
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->sharedMesh->vertices().size(), 4u) << "the plain outline is drawn";

    // Called directly, the jagger refuses rather than work for seconds.
    const std::vector<Vector2> huge = {{-2e4f, -2e4f}, {-2e4f, 2e4f}, {2e4f, 2e4f}, {2e4f, -2e4f}};
    EXPECT_THROW(game::EdgesJagger().Jagg(huge, "small", 0), DataError);
    EXPECT_THROW(
        {
            poly->jaggedEdgesSeed = -1;
            poly->InitFromPolygonSource();
        },
        DataError);
}

}  // namespace
}  // namespace blockstest
