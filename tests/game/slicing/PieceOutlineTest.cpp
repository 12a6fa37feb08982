// After a cut each piece is outlined once, along its own half: no copy of the cut block's
// outline and no second outline is left once the cut's frame is over.

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/MouseInputManager.h"
#include "game/shapes/ContourLines.h"
#include "game/slicing/SliceableBehaviour.h"

namespace {

using game::ContourLines;
using game::PolygonRendererBehaviour;

// Looks at direct children and keeps their order. The test relies on that order, because element i
// of the result is matched with contour line i and corner i.
std::vector<eng::GameObject*> ChildrenNamed(const eng::GameObject& go, const std::string& name) {
    std::vector<eng::GameObject*> out;
    for (eng::Transform* child : go.transform().children())
        if (child->gameObject().name == name) out.push_back(&child->gameObject());
    return out;
}

struct CutCase {
    const char* shape;
    eng::Vector2 start, end;
};
// GoogleTest finds this overload through the namespace of CutCase and uses it to print the
// parameter when a case fails.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.shape << " cut from (" << c.start.x << ", " << c.start.y << ") to (" << c.end.x << ", "
        << c.end.y << ")";
}

class PieceOutline : public ::testing::TestWithParam<CutCase> {
  protected:
    // GoogleTest builds a new fixture for each cut, so the runtime is new every time. The sprite
    // and material caches belong to their classes, not to the runtime, and are emptied here so
    // that one case does not start with entries left by another.
    PieceOutline() {
        runtime.UseVirtualClock();
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    }
    eng::Runtime runtime;
};

TEST_P(PieceOutline, EachPieceHasOneOutlineAlongItsHalf) {
    eng::GameObject* block = eng::InstantiateTemplate("blocks/IceBlock");
    block->GetComponentInChildren<PolygonRendererBehaviour>(true)->shapeID = GetParam().shape;
    runtime.RunFrame();
    block->GetComponent<game::SliceableBehaviour>()->Split(GetParam().start, GetParam().end);
    runtime.RunFrame();
    runtime.RunFrame();  // the pieces start; the cut's destroys are long done

    const auto pieces = eng::GameObject::FindObjectsOfType<game::FractionBehaviours>();
    // Fatal on purpose: with no pieces the loop below would pass without checking anything.
    ASSERT_EQ(pieces.size(), 2u);
    for (game::FractionBehaviours* piece : pieces) {
        const PolygonRendererBehaviour& poly = *piece->meshRender;
        const auto& verts = poly.Shape()->Vertices();
        const auto segments = ChildrenNamed(poly.gameObject(), ContourLines::CONTOUR_LINE_SEGMENT_NAME);
        const auto junctions = ChildrenNamed(poly.gameObject(), ContourLines::CONTOUR_LINE_JUNCTION_NAME);
        // A four-cornered half must have 4 segments and 4 junctions; a leftover second outline
        // would raise the child counts above the corner count. The size checks are fatal because
        // the loop indexes these lists by corner.
        ASSERT_EQ(segments.size(), verts.size());
        ASSERT_EQ(junctions.size(), verts.size());
        ASSERT_EQ(poly.Contour().Lines().size(), verts.size());
        for (std::size_t i = 0; i < verts.size(); ++i) {
            // Segment i runs from corner i-1 to corner i, 0.01 short of each.
            const eng::Vector2 p = verts[i == 0 ? verts.size() - 1 : i - 1];
            const eng::Vector2 q = verts[i];
            const eng::LineRenderer* line = poly.Contour().Lines()[i].get();
            ASSERT_TRUE(line);
            // Compares addresses, so the renderer held by the contour must be the very child found
            // by name, at the same index.
            EXPECT_EQ(&line->gameObject(), segments[i]);
            const eng::Vector3 a = line->GetPosition(0);
            const eng::Vector3 b = line->GetPosition(1);
            const float len = std::hypot(p.x - q.x, p.y - q.y);
            EXPECT_NEAR(std::hypot(a.x - b.x, a.y - b.y), len - 0.02f, 1e-4f);
            EXPECT_NEAR(std::hypot(a.x - p.x, a.y - p.y), 0.01f, 1e-4f);
            EXPECT_NEAR(std::hypot(b.x - q.x, b.y - q.y), 0.01f, 1e-4f);
            EXPECT_TRUE(line->enabled());
            const eng::Vector3 at = junctions[i]->transform().localPosition;
            EXPECT_EQ(at.x, q.x);
            EXPECT_EQ(at.y, q.y);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PieceOutline,
                         ::testing::Values(CutCase{"Square", {0, 2}, {0, -2}},
                                           CutCase{"Square", {-3, 0.3f}, {3, 0.4f}},
                                           CutCase{"Circle", {-3, 0.3f}, {3, 0.3f}}),
                         [](const ::testing::TestParamInfo<CutCase>& info) {
                             // The index keeps the names unique, as GoogleTest requires: the two
                             // square cuts become Square0 and Square1.
                             return std::string(info.param.shape) + std::to_string(info.index);
                         });

}  // namespace
