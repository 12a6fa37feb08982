// A block keeps its list of joints and looks it up again only when its components change:
// a joint added or destroyed after the block started is still watched or forgotten.
#include <gtest/gtest.h>

#include "IceLavaFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/blocks/BlockBehaviour.h"

namespace iceandlavatest {
namespace {

TEST_F(IceLavaFixture, JointsAddedOrRemovedAfterTheStartAreWatched) {
    Block b = Make("Ice", 1, 4);
    Block keep = Make("Ice", 1, 4, {6.0f, 0.0f});
    Block lose = Make("Ice", 1, 4, {-6.0f, 0.0f});
    runtime.RunFrames(3);  // the block started with no joint

    auto* kept = b.go->AddComponent<eng::HingeJoint2D>();
    kept->connectedBody = keep.go->GetComponent<eng::Rigidbody2D>();
    auto* removed = b.go->AddComponent<eng::HingeJoint2D>();
    removed->connectedBody = keep.go->GetComponent<eng::Rigidbody2D>();
    runtime.RunFrames(3);
    eng::Object::DestroyImmediate(removed);
    auto* lost = b.go->AddComponent<eng::HingeJoint2D>();
    lost->connectedBody = lose.go->GetComponent<eng::Rigidbody2D>();
    eng::Ref<eng::HingeJoint2D> keptRef(kept), lostRef(lost);
    runtime.RunFrames(3);
    ASSERT_TRUE(keptRef);
    ASSERT_TRUE(lostRef);

    eng::Object::Destroy(lose.go.get());
    runtime.RunFrame();  // the body goes at the end of this frame
    runtime.RunFrame();  // the block notices and drops the joint
    EXPECT_FALSE(lostRef) << "a joint added after the start is watched";
    EXPECT_TRUE(keptRef);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

// A block without joints leaves the Update pass; a joint added later brings it back, and
// once its last joint is gone it leaves again.
TEST_F(IceLavaFixture, ABlockWithoutJointsSleepsUntilOneIsAdded) {
    Block b = Make("Ice", 1, 4);
    Block other = Make("Ice", 1, 4, {6.0f, 0.0f});
    runtime.RunFrames(2);
    auto* behaviour = b.go->GetComponent<game::BlockBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    EXPECT_TRUE(behaviour->updateSuspended());

    auto* joint = b.go->AddComponent<eng::HingeJoint2D>();
    joint->connectedBody = other.go->GetComponent<eng::Rigidbody2D>();
    EXPECT_FALSE(behaviour->updateSuspended()) << "a joint added brings the block back at once";
    runtime.RunFrames(3);
    EXPECT_FALSE(behaviour->updateSuspended()) << "a block with a joint watches it every frame";

    eng::Ref<eng::HingeJoint2D> jointRef(joint);
    eng::Object::Destroy(other.go.get());
    runtime.RunFrames(2);
    EXPECT_FALSE(jointRef) << "the joint of a gone body is dropped";
    runtime.RunFrames(2);
    EXPECT_TRUE(behaviour->updateSuspended()) << "no joint left";
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
}  // namespace iceandlavatest
