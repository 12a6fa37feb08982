// A block keeps its list of joints and looks it up again only when its components change:
// a joint added or destroyed after the block started is still watched or forgotten.
#include <gtest/gtest.h>

#include "IceLavaFixture.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"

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

}  // namespace
}  // namespace iceandlavatest
