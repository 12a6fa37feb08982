// Travel nodes: the chain they form on their first frame, the clear-way test along it with
// real contacts between blocks and informant areas, and the ground detector.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "TravelerFixture.h"
#include "engine/physics/CircleCollider2D.h"
#include "game/traveler/GroundDetectionController.h"

namespace {

using travelertest::TravelerFixture;

// Adds a bare object for the mammoth, since the clear-way test takes just a transform.
class TravelNodeTest : public TravelerFixture {
  protected:
    // A stand-in for the mammoth's transform.
    eng::Transform& MammothAt(float x) {
        eng::GameObject* go = eng::GameObject::Create("Traveler");
        go->transform().localPosition = {x, 1.0f, 0.0f};
        return go->transform();
    }
};

// A node's next is looked up by number, not by creation order, and a node without a next is final.
TEST_F(TravelNodeTest, TheChainLinksEachNodeToTheOneNumberedOneMoreAndTheLastIsFinal) {
    struct Case {
        const char* what;
        std::vector<int> ids;   // created in this order
        std::vector<int> next;  // index (into ids) of each node's next, -1 for none
        std::vector<bool> final;
    };
    // Made in the order 2, 0, 1, the node at index 1 (number 0) links to index 2 (number 1), which
    // links to index 0 (number 2). With two nodes numbered 3, node 2 links to index 4, and both 3s
    // are final. In 0, 1, 3 nothing is numbered 2, so 1 is final. INT_MAX cannot be raised by one,
    // so its node has no next.
    const Case cases[] = {
        {"0, 1, 2", {0, 1, 2}, {1, 2, -1}, {false, false, true}},
        {"made out of order", {2, 0, 1}, {-1, 2, 0}, {true, false, false}},
        {"two nodes 3: the later one wins",
         {0, 1, 2, 3, 3},
         {1, 2, 4, -1, -1},
         {false, false, false, true, true}},
        {"a gap ends the chain", {0, 1, 3}, {1, -1, -1}, {false, true, true}},
        {"the top of the integers has no next", {INT_MAX - 1, INT_MAX}, {1, -1}, {false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Runtime local;
        local.UseVirtualClock();
        std::vector<game::TravelNode*> nodes;
        for (std::size_t i = 0; i < c.ids.size(); ++i)
            nodes.push_back(Node(c.ids[i], static_cast<float>(i)));
        // The links do not exist until the nodes have had a frame, so nothing about the chain may
        // be checked before this.
        local.RunFrame();
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const game::TravelNode* expected =
                c.next[i] < 0 ? nullptr : nodes[static_cast<std::size_t>(c.next[i])];
            EXPECT_EQ(nodes[i]->NextTravelNode(), expected) << "node " << i;
            EXPECT_EQ(nodes[i]->isFinalNode, c.final[i]) << "node " << i;
        }
    }
}

TEST_F(TravelNodeTest, TheWayIsClearUnlessABlockAheadTouchesAnInformantAlongTheChain) {
    struct Case {
        const char* what;
        float blockX;  // NaN: no block
        float mammothX;
        bool node2ChecksNext;  // node 2's checkNextNodeBeforeTraveling
        bool clearToNode1;
    };
    // NaN compares unequal to everything, itself included, which is why the block is tested with
    // isnan below and not with ==.
    const float none = std::numeric_limits<float>::quiet_NaN();
    // The question is put to node 1, at 10. A block at 28 lies in node 3's area, so it counts only
    // if the test passes through node 2. With the mammoth at 9 the block at 8 is behind it and is
    // ignored, though it still lies in node 1's area.
    const Case cases[] = {
        {"no block", none, 0.0f, true, true},
        {"a block in node 3's area stops the way to node 1", 28.0f, 0.0f, true, false},
        {"node 2 not asking further: the test stops there", 28.0f, 0.0f, false, true},
        {"a block in node 1's area", 8.0f, 0.0f, true, false},
        {"a block behind the mammoth never stops it", 8.0f, 9.0f, true, true},
        {"a block beyond the last area", 45.0f, 0.0f, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Runtime local;
        local.UseVirtualClock();
        eng::Physics2D::Of(local);
        Ground();
        Node(0, 0.0f);
        game::TravelNode* node1 = Node(1, 10.0f, 5.0f);
        // Having no informant, node 2 cannot be blocked itself; it merely passes the question on
        // to node 3 or ends it.
        game::TravelNode* node2 = Node(2, 20.0f);  // no informant of its own
        Node(3, 30.0f, 5.0f);
        node2->checkNextNodeBeforeTraveling = c.node2ChecksNext;
        if (!std::isnan(c.blockX)) Block(c.blockX);
        eng::Transform& mammoth = MammothAt(c.mammothX);
        // The chain forms on the first frame, and contacts come from the physics steps, so frames
        // have to run before the question is asked.
        local.RunFrames(3);
        EXPECT_EQ(node1->PathToNextNodeIsClear(mammoth), c.clearToNode1);
    }
}

TEST_F(TravelNodeTest, ABlockInsideTheAreasBoxButOffItsColliderDoesNotStopTheWay) {
    eng::Physics2D::Of(runtime);
    game::TravelNode* node = Node(1, 10.0f);
    eng::GameObject* area = eng::GameObject::Create("RoundInformant");
    area->transform().localPosition = {10.0f, 3.0f, 0.0f};
    auto* circle = area->AddComponent<eng::CircleCollider2D>();
    circle->SetRadius(3.0f);
    circle->SetIsTrigger(true);
    area->AddComponent<game::TravelNodeInformantBehaviour>();
    node->backInformant = area;
    // The circle has its centre at (10, 3) and radius 3, so its box spans 7 to 13 across and 0 to
    // 6 up. The block's centre is 2.9 across and 2.5 down from the circle's centre, about 3.8 away
    // and so beyond the radius.
    eng::GameObject* block = Block(12.9f, 0.5f);  // in the box's corner, outside the circle
    eng::Transform& mammoth = MammothAt(0.0f);
    runtime.RunFrames(3);
    const auto* informant = area->GetComponent<game::TravelNodeInformantBehaviour>();
    EXPECT_FLOAT_EQ(informant->topLeft().x, 7.0f);
    // Note the direction of y: 3 + 3 = 6, so bottomRight holds the larger y value.
    EXPECT_FLOAT_EQ(informant->bottomRight().y, 6.0f);
    EXPECT_TRUE(node->PathToNextNodeIsClear(mammoth)) << "in the box but not touching the circle";

    // Straight below the centre the block is 2.5 away, within the radius of 3, so it now touches
    // the circle itself.
    block->transform().SetPosition({10.0f, 0.5f, 0.0f});
    runtime.RunFrames(3);
    EXPECT_FALSE(node->PathToNextNodeIsClear(mammoth)) << "now touching the circle";
}

// Both mistakes are logged as errors naming the object at fault, and play goes on.
TEST_F(TravelNodeTest, AnInformantWithoutAColliderOrANodeWithoutAnInformantIsReported) {
    game::TravelNode* node = Node(0, 0.0f);
    eng::GameObject* bare = eng::GameObject::Create("BareArea");
    bare->AddComponent<game::TravelNodeInformantBehaviour>();
    eng::GameObject* wrong = eng::GameObject::Create("NotAnArea");
    node->backInformant = wrong;
    runtime.RunFrame();
    EXPECT_EQ(
        log.Count(eng::LogSeverity::Error, "TravelNodeInformantBehaviour on 'BareArea' has no 2D collider"),
        1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error,
                        "backInformant 'NotAnArea' carries no TravelNodeInformantBehaviour"),
              1);
    // A node whose informant is unusable still answers, and with no informant to touch it reports
    // a clear way.
    EXPECT_TRUE(node->PathToNextNodeIsClear(MammothAt(-5.0f)));
}

TEST_F(TravelNodeTest, GroundIsAnIceOrLavaBlockByName) {
    struct Case {
        const char* name;
        bool ground;
    };
    // "hiddenLAVABLOCK" shows that the match ignores case and may sit anywhere in the name, and
    // "LavaBlock (2)" that a suffix does no harm. "Ice" alone is not enough.
    const Case cases[] = {
        {"IceBlock", true}, {"LavaBlock (2)", true}, {"hiddenLAVABLOCK", true},
        {"Rock", false},    {"Ice", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eng::Runtime local;
        local.UseVirtualClock();
        eng::Physics2D::Of(local);
        eng::GameObject* area = eng::GameObject::Create("Detector");
        area->transform().localPosition = {5.0f, 1.0f, 0.0f};
        // Centred on (5, 1) with size 4 by 2, the area spans 3 to 7 across and 0 to 2 up, so the
        // block at (5, 0.5) lies inside it and its name alone decides the result.
        area->AddComponent<eng::BoxCollider2D>()->SetSize({4.0f, 2.0f});
        auto* detector = area->AddComponent<game::GroundDetectionController>();
        Block(5.0f, 0.5f, c.name);
        local.RunFrame();
        EXPECT_EQ(detector->HasGround(), c.ground);
    }
}

}  // namespace
