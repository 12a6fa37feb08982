// A rebuild of a block's outline in the frame that made it, from the same corners, keeps the
// objects it made; anything that changed them since, or a later frame, gets fresh ones.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BlockFixture.h"
#include "engine/core/Color.h"
#include "game/shapes/ContourLines.h"

namespace {

using blockstest::BlockFixture;
using game::PolygonRendererBehaviour;

// A snapshot of object identities. The addresses are compared, so the ones taken before a rebuild
// may belong to objects that are gone by the time they are used.
struct Outline {
    std::vector<const eng::LineRenderer*> lines;
    std::vector<const eng::SpriteRenderer*> points;
};

// Keeps the contour's own order, so comparing two snapshots with == demands the same object at the
// same index.
Outline Current(const PolygonRendererBehaviour& poly) {
    Outline o;
    for (const auto& l : poly.Contour().Lines())
        o.lines.push_back(l.get());
    for (const auto& p : poly.Contour().Points())
        o.points.push_back(p.get());
    return o;
}

int ChildrenNamed(const PolygonRendererBehaviour& poly, const std::string& name) {
    int n = 0;
    for (eng::Transform* child : poly.transform().children())
        n += child->gameObject().name == name ? 1 : 0;
    return n;
}

// One way of treating the outline between its two rebuilds, with the outcome expected from it.
struct Case {
    const char* what;
    // Between the two rebuilds; returns the factor of the second one.
    std::function<double(eng::Runtime&, PolygonRendererBehaviour&)> between;
    bool kept;
};
// gtest finds this by argument-dependent lookup, so it has to sit in the same namespace as Case.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.what;
}

class OutlineRebuild : public BlockFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(OutlineRebuild, KeepsOnlyWhatItJustMadeUntouched) {
    PolygonRendererBehaviour* poly = AddPolygon();
    runtime.RunFrame();
    // The frame before this one initialised the block, so this rebuild has a shape to work on. It
    // shares its frame with the second rebuild unless the case runs another.
    poly->Resize(1.0);
    const Outline first = Current(*poly);
    ASSERT_EQ(first.lines.size(), 4u);
    ASSERT_EQ(first.points.size(), 4u);

    // The argument is evaluated before the call, so the case's change is in place when the second
    // rebuild starts.
    poly->Resize(GetParam().between(runtime, *poly));
    const Outline second = Current(*poly);
    ASSERT_EQ(second.lines.size(), 4u);
    ASSERT_EQ(second.points.size(), 4u);
    // One replaced object in either list is enough to count as not kept.
    EXPECT_EQ(second.lines == first.lines && second.points == first.points, GetParam().kept);
    for (const eng::LineRenderer* line : second.lines)
        EXPECT_TRUE(line->enabled() && line->gameObject().activeSelf());
    // Junction 0 is the one the cases change, so a tint that survived the rebuild would set it
    // apart from the other three.
    for (const eng::SpriteRenderer* point : second.points)
        EXPECT_EQ(point->color, second.points[0]->color) << "every junction as the template makes it";

    // Whichever it was, one outline is left once the frame's destroys have run.
    runtime.RunFrame();
    // Counting children by name also finds objects the contour no longer lists; 8 would mean the
    // old outline stayed beside the new one.
    EXPECT_EQ(ChildrenNamed(*poly, game::ContourLines::CONTOUR_LINE_SEGMENT_NAME), 4);
    EXPECT_EQ(ChildrenNamed(*poly, game::ContourLines::CONTOUR_LINE_JUNCTION_NAME), 4);
}

// Gives a mutable renderer even from a const block, which is what lets the cases alter it. Index 0
// exists because the test has already asserted four segments.
eng::LineRenderer* Line0(const PolygonRendererBehaviour& p) {
    return p.Contour().Lines()[0].get();
}
eng::SpriteRenderer* Point0(const PolygonRendererBehaviour& p) {
    return p.Contour().Points()[0].get();
}

// The last argument turns each case's text into part of the test name, so the texts must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutlineRebuild,
    ::testing::Values(
        Case{"SameCornersSameFrame", [](eng::Runtime&, PolygonRendererBehaviour&) { return 1.0; }, true},
        Case{"NextFrame",
             [](eng::Runtime& rt, PolygonRendererBehaviour&) {
                 // The factor stays 1.0, so the new frame is the sole difference from the first
                 // case.
                 rt.RunFrame();
                 return 1.0;
             },
             false},
        Case{"OtherCorners", [](eng::Runtime&, PolygonRendererBehaviour&) { return 0.5; }, false},
        Case{"SegmentHidden",
             [](eng::Runtime&, PolygonRendererBehaviour& p) {
                 // Switches off the renderer component alone; the next case switches off its game
                 // object, which is a separate flag.
                 Line0(p)->SetEnabled(false);
                 return 1.0;
             },
             false},
        Case{"SegmentDeactivated",
             [](eng::Runtime&, PolygonRendererBehaviour& p) {
                 Line0(p)->gameObject().SetActive(false);
                 return 1.0;
             },
             false},
        Case{"SegmentRecoloured",
             [](eng::Runtime&, PolygonRendererBehaviour& p) {
                 // One end of the gradient is enough to count as a change.
                 Line0(p)->endColor = eng::Color{1.0f, 0.0f, 0.0f, 1.0f};
                 return 1.0;
             },
             false},
        Case{"JunctionTinted",
             [](eng::Runtime&, PolygonRendererBehaviour& p) {
                 Point0(p)->color.a = 0.5f;
                 return 1.0;
             },
             false},
        Case{"JunctionScaled",
             [](eng::Runtime&, PolygonRendererBehaviour& p) {
                 Point0(p)->transform().localScale = {1.0f, 1.0f, 1.0f};
                 return 1.0;
             },
             false},
        Case{"JunctionGone",
             [](eng::Runtime&, PolygonRendererBehaviour& p) {
                 // The immediate form removes the junction before the second rebuild, within the
                 // same frame. The first snapshot still holds its address, but nothing reads
                 // through it.
                 eng::Object::DestroyImmediate(&Point0(p)->gameObject());
                 return 1.0;
             },
             false}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
