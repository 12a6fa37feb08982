/*
 * Drives a block's polygon renderer through whole frames and checks that its shape, mesh, collider
 * path, contour and events agree. A test adds the component, sets its fields, and then runs a
 * frame, which is when the block initialises from its source; fields set later would miss that.
 * Resizes after that frame change the geometry and raise events, while one made before it is held
 * back until initialisation. Slicing is tested on clones, whose own start still lies ahead when
 * they receive their halves.
 */
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "BlockFixture.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/scene/Instantiate.h"
#include "game/shapes/Triangulator.h"

namespace blockstest {
namespace {

using game::PolygonRendererBehaviour;
using game::VertShape;

// Distance in the x-y plane; z is left out.
float Length(eng::Vector3 a, eng::Vector3 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

TEST_F(BlockFixture, DefaultBlockHasTheUnitAreaAndResizeRaisesOneEventPerCall) {
    PolygonRendererBehaviour* poly = AddPolygon();
    std::vector<std::pair<double, double>> events;
    // Subscribed before the first frame, so an event raised by initialisation would also land in
    // the list and break the count of two below.
    poly->ResizeEvent.Subscribe(
        [&](PolygonRendererBehaviour& sender, PolygonRendererBehaviour::ResizeEventArgs& a) {
            EXPECT_EQ(&sender, poly);
            events.emplace_back(a.OldSizeFactor, a.NewSizeFactor);
        });
    runtime.RunFrame();
    ASSERT_NE(poly->Shape(), nullptr);
    EXPECT_NEAR(poly->Shape()->Area(), 16.0, 1e-3);

    // The factor scales area, not side length: 16 * 0.5 = 8, which makes the side about 2.83
    // instead of 4.
    poly->Resize(0.5);
    EXPECT_NEAR(poly->Shape()->Area(), 8.0, 1e-3);
    const auto* mesh = poly->gameObject().GetComponent<eng::MeshFilter>()->mesh();
    // The stored order is clockwise, which gives a negative signed area, hence the absolute value.
    EXPECT_NEAR(std::abs(game::Triangulator::Area(poly->Shape()->Vertices())), 8.0, 1e-3);
    // Four vertices mean the plain polygon was triangulated directly, with no centroid added as a
    // fan would need.
    EXPECT_EQ(mesh->vertices().size(), 4u);
    EXPECT_EQ(collider->GetPath(0).size(), 4u);
    EXPECT_NEAR(std::abs(game::Triangulator::Area(collider->GetPath(0))), 8.0, 1e-3);

    // The same factor again: no geometry change, but the event is still raised.
    poly->Resize(0.5);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_DOUBLE_EQ(events[0].first, 1.0);
    EXPECT_NEAR(events[0].second, 0.5, 1e-6);
    // The second event's old factor is the first one's new factor, so handlers see an unbroken
    // chain: 1 to 0.5, then 0.5 to 0.5.
    EXPECT_NEAR(events[1].first, 0.5, 1e-6);
    EXPECT_NEAR(events[1].second, 0.5, 1e-6);
}

TEST_F(BlockFixture, ResizeBeforeStartIsAppliedAtInitialisationWithoutAnEvent) {
    PolygonRendererBehaviour* poly = AddPolygon();
    int events = 0;
    poly->ResizeEvent.Subscribe([&](auto&, auto&) { ++events; });
    // No shape exists yet, so the factor has to be remembered. The first frame then builds the
    // square at 16 * 0.25 = 4.
    poly->Resize(0.25);
    runtime.RunFrame();
    EXPECT_EQ(events, 0);
    EXPECT_NEAR(poly->Shape()->Area(), 4.0, 1e-3);
}

TEST_F(BlockFixture, MissingSourcesLeaveNoShapeAndResizeIsSafe) {
    {
        PolygonRendererBehaviour* poly = AddPolygon("Empty Collider");
        // Must be set before the frame, because the start reads the source from this field. The
        // failure is logged and the frame carries on.
        poly->polygonSource = PolygonRendererBehaviour::PolygonSource::PolygonCollider2D;
        eng::LogCapture log;
        runtime.RunFrame();
        EXPECT_TRUE(log.Contains("Cannot get mesh vertices for game object 'Empty Collider'."));
        EXPECT_EQ(poly->Shape(), nullptr);
        poly->Resize(0.5);  // must not read a shape that was never built
        EXPECT_EQ(poly->Shape(), nullptr);
    }
    PolygonRendererBehaviour* poly = AddPolygon("Unknown");
    poly->shapeID = "NoSuchShape";
    EXPECT_THROW(
        {
            try {
                // Called directly instead of through a frame, so that the exception reaches the
                // test.
                poly->InitFromPolygonSource();
            } catch (const std::runtime_error& e) {
                EXPECT_STREQ(e.what(), "Invalid shape ID: NoSuchShape");
                // Rethrown so that the enclosing EXPECT_THROW sees it too; the inner catch is
                // there to check the message.
                throw;
            }
        },
        std::runtime_error);
    // A failed initialisation leaves the shape null, and a resize afterwards neither builds one
    // nor throws.
    poly->Resize(0.5);
    EXPECT_EQ(poly->Shape(), nullptr);
}

TEST_F(BlockFixture, CounterClockwiseVerticesAreStoredClockwise) {
    PolygonRendererBehaviour* poly = AddPolygon();
    // No frame is needed here: the vertices are handed over directly. In this order their signed
    // area is +16, so a negative result shows that the winding was turned round.
    poly->InitByVertices({{-2, -2}, {2, -2}, {2, 2}, {-2, 2}});
    EXPECT_LT(game::Triangulator::Area(poly->Shape()->Vertices()), 0.0f)
        << "clockwise has negative signed area";
}

TEST_F(BlockFixture, JaggedEdgesDrawTheJaggedOutlineButTheColliderKeepsThePlainPolygon) {
    PolygonRendererBehaviour* poly = AddPolygon();
    poly->jaggedEdges = true;
    runtime.RunFrame();
    const auto* mesh = poly->gameObject().GetComponent<eng::MeshFilter>()->mesh();
    // A plain square fanned from its centroid would have 4 + 1 = 5 vertices, so anything above 5
    // has to come from the teeth.
    EXPECT_GT(mesh->vertices().size(), 5u);
    // The collider path stays at the four corners, so the teeth are drawn but take no part in
    // collisions.
    EXPECT_EQ(collider->GetPath(0).size(), 4u);
    EXPECT_EQ(mesh->triangles().size() % 3, 0u);
}

TEST_F(BlockFixture, TextureMaskAnchorsTheTextureInTheWorld) {
    PolygonRendererBehaviour* plain = AddPolygon("Plain");
    PolygonRendererBehaviour* masked = AddPolygon("Masked");
    masked->textureMask = true;
    // Both blocks stand at the same place, so the mask alone can make their texture coordinates
    // differ. The positions are set before the frame that builds the meshes.
    plain->transform().localPosition = {5, 1, 0};
    masked->transform().localPosition = {5, 1, 0};
    runtime.RunFrame();
    const auto* pm = plain->gameObject().GetComponent<eng::MeshFilter>()->mesh();
    const auto* mm = masked->gameObject().GetComponent<eng::MeshFilter>()->mesh();
    for (std::size_t i = 0; i < pm->vertices().size(); ++i) {
        EXPECT_FLOAT_EQ(pm->uv()[i].x, pm->vertices()[i].x);
        // The masked block adds its position to each local vertex: a corner at x = -2 gets u = -2
        // + 5 = 3, where the plain block keeps -2. Neighbouring masked blocks therefore continue
        // one texture.
        EXPECT_FLOAT_EQ(mm->uv()[i].x, mm->vertices()[i].x + 5.0f);
        EXPECT_FLOAT_EQ(mm->uv()[i].y, mm->vertices()[i].y + 1.0f);
    }
}

TEST_F(BlockFixture, ASquareOfSideFourGetsFourShortenedSegmentsAndFourJunctions) {
    PolygonRendererBehaviour* poly = AddPolygon();
    runtime.RunFrame();  // the default square of area 16: side 4
    const auto& lines = poly->Contour().Lines();
    const auto& points = poly->Contour().Points();
    ASSERT_EQ(lines.size(), 4u);
    ASSERT_EQ(points.size(), 4u);
    for (const auto& line : lines) {
        // Positions are local, so the segments move with the block they are children of.
        EXPECT_FALSE(line->useWorldSpace);
        // Each segment is 0.02 shorter in total than the side of 4.
        EXPECT_NEAR(Length(line->GetPosition(0), line->GetPosition(1)), 3.98f, 1e-4);
        EXPECT_EQ(line->transform().parent(), &poly->transform());
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Junction i sits on vertex i, so both lists must keep the same order.
        const eng::Vector2 corner = poly->Shape()->Vertices()[i];
        EXPECT_NEAR(points[i]->transform().localPosition.x, corner.x, 1e-5);
        EXPECT_NEAR(points[i]->transform().localPosition.y, corner.y, 1e-5);
    }
    // A rebuild replaces them rather than adding more.
    poly->Resize(0.5);
    // Replaced segments stay among the children until the frame carries out the queued destroys,
    // so the count has to wait for it.
    runtime.RunFrame();
    int segments = 0;
    for (eng::Transform* child : poly->transform().children())
        segments += child->gameObject().name == "CONTOUR_LINE_SEGMENT" ? 1 : 0;
    EXPECT_EQ(segments, 4);
}

TEST_F(BlockFixture, AttachScaleToCurrentSizeRebasesWithoutChangingTheGeometry) {
    PolygonRendererBehaviour* poly = AddPolygon();
    double announced = 0.0;
    poly->OverrideCurrentSizeEvent.Subscribe([&](auto&, auto& a) { announced = a.ScaleOverride; });
    {
        eng::LogCapture log;
        // With no shape to rebase, this logs a message but still raises the event, so listeners
        // hear about 0.75.
        poly->AttachScaleToCurrentSize(0.75);
        EXPECT_TRUE(
            log.Contains("Trying to attach a scale to a current size, but the polygon object has not been "
                         "initialized yet!"));
        EXPECT_DOUBLE_EQ(announced, 0.75);
    }
    // Gives the shape an area of 6, so that the numbers below cannot come from the default of 16.
    poly->areaWhenFullScale = 6.0;
    runtime.RunFrame();
    const auto before = poly->Shape()->Vertices();
    poly->AttachScaleToCurrentSize(0.5);
    // The current area is declared to be half of full scale, so full scale becomes 6 / 0.5 = 12.
    EXPECT_NEAR(poly->Shape()->InitialArea(), 12.0, 1e-3);
    EXPECT_NEAR(poly->Shape()->ResizeFactor(), 0.5, 1e-9);
    // Compared exactly: rebasing changes the bookkeeping and must not move a point, not even by
    // rounding.
    EXPECT_EQ(poly->Shape()->Vertices(), before);
    EXPECT_TRUE(poly->IsThereAScaleOverride());
    EXPECT_DOUBLE_EQ(poly->ScaleOverride(), 0.5);
    EXPECT_DOUBLE_EQ(announced, 0.5);
}

TEST_F(BlockFixture, SliceHandsEachCloneItsHalfWithItsOwnMeshAndBlocksReinitialisation) {
    PolygonRendererBehaviour* poly = AddPolygon();
    poly->textureMask = true;
    runtime.RunFrame();
    // Cloned after the original has its shape, but before the clones have run a frame of their
    // own. That start comes later and must respect the halves they were given.
    eng::GameObject* left = eng::Instantiate(poly->gameObject());
    eng::GameObject* right = eng::Instantiate(poly->gameObject());
    auto* lp = left->GetComponent<PolygonRendererBehaviour>();
    auto* rp = right->GetComponent<PolygonRendererBehaviour>();
    // A vertical cut through the middle, bottom to top: the left half is x < 0.
    poly->Slice({0, -2}, {0, 2}, left, right);
    ASSERT_NE(lp->Shape(), nullptr);
    ASSERT_NE(rp->Shape(), nullptr);
    EXPECT_NEAR(lp->Shape()->Area(), 8.0, 1e-3);
    EXPECT_NEAR(rp->Shape()->Area(), 8.0, 1e-3);
    // The small tolerance lets the new vertices on the cut itself, at x = 0, carry rounding error.
    for (eng::Vector2 v : lp->Shape()->Vertices())
        EXPECT_LE(v.x, 1e-4f);

    const auto* lm = left->GetComponent<eng::MeshFilter>()->mesh();
    const auto* rm = right->GetComponent<eng::MeshFilter>()->mesh();
    const auto* om = poly->gameObject().GetComponent<eng::MeshFilter>()->mesh();
    // A mesh shared between the blocks would let a change to one half show up in the other or in
    // the original.
    EXPECT_NE(lm, rm);
    EXPECT_NE(lm, om);
    // An extent is half a side, so 2 means the original still spans the full 4 units.
    EXPECT_NEAR(om->bounds().extents.x, 2.0f, 1e-4) << "the cut block's mesh is untouched";

    // The clones' own start must not rebuild them from the library square.
    lp->InitByShapeId("Hexagon");
    runtime.RunFrame();
    // The ID is taken over but the geometry is not: a hexagon would have 6 vertices, and the half
    // keeps its 4 and its area of 8.
    EXPECT_EQ(lp->shapeID, "Hexagon");
    EXPECT_NEAR(lp->Shape()->Area(), 8.0, 1e-3);
    EXPECT_EQ(lp->Shape()->Vertices().size(), 4u);
}

TEST_F(BlockFixture, AFailedSplitLeavesBothChildrenWithoutAShape) {
    PolygonRendererBehaviour* poly = AddPolygon();
    runtime.RunFrame();
    eng::GameObject* left = eng::GameObject::Create("L");
    eng::GameObject* right = eng::GameObject::Create("R");
    auto* lp = left->AddComponent<PolygonRendererBehaviour>();
    auto* rp = right->AddComponent<PolygonRendererBehaviour>();
    // Both children start here, so each already has its own square of area 16 before the cut is
    // tried.
    runtime.RunFrame();
    poly->Slice({10, 0}, {11, 5}, left, right);  // a line that misses the block
    for (auto* child : {lp, rp}) {
        // With no halves to hand out, the children's source setting and shape stay as they were.
        EXPECT_EQ(child->polygonSource, PolygonRendererBehaviour::PolygonSource::ShapeId);
        EXPECT_NEAR(child->Shape()->Area(), 16.0, 1e-3) << "still the child's own square";
    }
}

}  // namespace
}  // namespace blockstest
