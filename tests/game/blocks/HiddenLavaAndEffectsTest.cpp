/*
 * Checks lava blocks that start out hidden, the steam effect left by an ice and lava contact, and
 * a wave that removes lava. Blocks come from the fixture's templates, and contacts are handed
 * straight to OnCollisionEnter2D, so no test has to wait for physics to bring two objects
 * together. Frames are run in between because blocks start, and destroyed objects disappear, only
 * as the runtime advances. State that changes inside the handler is therefore checked before the
 * next frame, and removal after it.
 */
#include <string>

#include "IceLavaFixture.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/blocks/HiddenLavablockBehaviour.h"
#include "game/blocks/LavaBlockBehaviour.h"
#include "game/blocks/WhaleWaveBehaviour.h"
#include "game/services/TransformExtensions.h"

namespace iceandlavatest {
namespace {

using game::HiddenLavablockBehaviour;

// The raw pointers belong to the block's objects and may be used only while the block exists;
// cloud is a Ref because the tests outlive it and check that it has gone.
struct Hidden {
    Block block;
    HiddenLavablockBehaviour* behaviour = nullptr;
    eng::Ref<eng::GameObject> cloud;
    eng::AudioSource* source = nullptr;
    game::FractionRender* render = nullptr;

    // False both when the cloud has been destroyed and when it merely is not active, so a test
    // that needs destruction checks the Ref itself.
    bool CloudShown() const { return cloud && cloud->activeInHierarchy(); }
    float DisplayScale() const { return render->transform().localScale.x; }
};

class HiddenLavaFixture : public IceLavaFixture {
  protected:
    // The handles are gathered before the block has run a frame, so cloud must already be set at
    // creation. Callers run frames before checking the hidden state.
    Hidden MakeHidden(int num, int den) {
        Hidden h;
        h.block = Make("HiddenLava", num, den);
        h.behaviour = h.block.go->GetComponent<HiddenLavablockBehaviour>();
        h.cloud = h.behaviour->hiddingCloud;
        h.source = h.block.go->GetComponent<eng::AudioSource>();
        h.render = h.block.go->GetComponentInChildren<game::FractionRender>(true);
        return h;
    }
};

TEST_F(HiddenLavaFixture, HidesUnderABubblingCloudWithASmallFixedFraction) {
    Hidden h = MakeHidden(1, 2);
    ASSERT_TRUE(h.cloud) << "the HiddingCloud child is found at creation";
    runtime.RunFrames(3);
    EXPECT_TRUE(h.CloudShown());
    EXPECT_TRUE(h.source->isPlaying());
    EXPECT_TRUE(h.source->loop) << "the bubbling loops while hidden";
    EXPECT_TRUE(h.render->HasCustomFractionScale());
    EXPECT_FLOAT_EQ(h.DisplayScale(), 0.7f);
    // A contact with something that is not ice leaves it hidden.
    eng::GameObject* rock = eng::GameObject::Create("Rock");
    // The rock has no ice component, so the handler must return without touching the cloud or the
    // scale.
    h.behaviour->OnCollisionEnter2D(ContactWith(*rock, {0.0f, 0.0f}));
    runtime.RunFrame();
    EXPECT_TRUE(h.CloudShown());
    EXPECT_FLOAT_EQ(h.DisplayScale(), 0.7f);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
}

// The cloud lifts at the first ice contact (the lava shrinks and stays), or when the block
// is switched off (the rule does that just before destroying it).
TEST_F(HiddenLavaFixture, TheFirstIceContactOrDeactivationLiftsTheCloud) {
    const struct {
        const char* what;
        bool byIce;
    } cases[] = {{"ice contact", true}, {"deactivation", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Hidden h = MakeHidden(3, 4);
        // Placed 10 units away so that the only contact is the one delivered by hand below.
        Block ice = Make("Ice", 1, 4, {10.0f, 0.0f});
        runtime.RunFrames(2);
        ASSERT_TRUE(h.CloudShown());
        if (c.byIce) {
            h.behaviour->OnCollisionEnter2D(ContactWith(*ice.go, {0.0f, 1.0f}));
            // 3/4 - 1/4 = 1/2: the lava is the larger side, so it survives with the remainder.
            EXPECT_DOUBLE_EQ(h.block.Number(), 0.5);
        } else {
            h.block.go->SetActive(false);
        }
        // Sound and scale are checked before another frame runs, so both must be reset within the
        // contact or deactivation call itself.
        EXPECT_FALSE(h.source->isPlaying());
        EXPECT_FALSE(h.render->HasCustomFractionScale());
        runtime.RunFrame();
        EXPECT_FALSE(h.CloudShown());
        if (c.byIce) {
            EXPECT_FALSE(h.cloud) << "destroyed";
            EXPECT_NE(h.DisplayScale(), 0.7f) << "fitted to the shape again";
        }
        // Clears both blocks before the next case builds its own; the frame that follows lets the
        // destruction take effect.
        eng::Object::Destroy(h.block.go.get());
        eng::Object::Destroy(ice.go.get());
        runtime.RunFrame();
    }
}

TEST_F(HiddenLavaFixture, WithRemoveOnResizeOffIceLeavesTheCloud) {
    Hidden h = MakeHidden(3, 4);
    // Set before the contact, since the flag decides whether that contact lifts the cloud.
    h.behaviour->removeOnResize = false;
    Block ice = Make("Ice", 1, 4, {10.0f, 0.0f});
    runtime.RunFrames(2);
    h.behaviour->OnCollisionEnter2D(ContactWith(*ice.go, {0.0f, 1.0f}));
    runtime.RunFrame();
    EXPECT_DOUBLE_EQ(h.block.Number(), 0.5) << "the lava rule still ran";
    EXPECT_TRUE(h.CloudShown());
    EXPECT_TRUE(h.source->isPlaying());
    EXPECT_FLOAT_EQ(h.DisplayScale(), 0.7f);
}

TEST_F(IceLavaFixture, TheEffectSizzlesAndRemovesItselfOneSecondAfterItsAnimation) {
    eng::GameObject* effect = eng::InstantiateTemplate("blocks/IceLavaCollision");
    eng::Ref<eng::GameObject> ref(effect);
    auto* animator = effect->GetComponent<eng::Animator>();
    auto* source = effect->GetComponent<eng::AudioSource>();
    // The animator has to run a frame before its current state has a length to read.
    runtime.RunFrame();
    ASSERT_GT(animator->currentStateLength(), 0.0f);
    const float lifetime = animator->currentStateLength() + 1.0f;
    EXPECT_FLOAT_EQ(effect->GetComponent<game::IceLavaCollisionBehaviour>()->Lifetime(), lifetime);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_TRUE(source->clip);
    EXPECT_NE(source->clip->name().find("sizzle"), std::string::npos);

    const double started = eng::Time::time();
    // Stops at the first frame within 0.05 s of the end: with a lifetime of 2 s, at about 1.95 s.
    // The six frames after it must carry the clock past the remainder.
    while (eng::Time::time() - started < lifetime - 0.05)
        runtime.RunFrame();
    EXPECT_TRUE(ref) << "still there just before its time";
    for (int i = 0; i < 6; ++i)
        runtime.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning), 0) << "every animated path exists";
}

TEST_F(IceLavaFixture, TheWhaleWavePutsOutLavaAndNothingElse) {
    Block lava = Make("Lava", 1, 2, {4.0f, 2.0f});
    Block ice = Make("Ice", 1, 2, {12.0f, 2.0f});
    eng::GameObject* wave = eng::GameObject::Create("Wave");
    auto* whale = wave->AddComponent<game::WhaleWaveBehaviour>();
    whale->iceLavaCollisionPrefab = {"blocks/IceLavaCollision"};
    runtime.RunFrame();

    whale->OnCollisionEnter2D(ContactWith(*ice.go, {0.0f, 0.0f}));
    EXPECT_TRUE(Effects().empty());
    // Read before the contact, while the lava still exists, and after the frame, in case the block
    // has moved from its spawn point. The contact point is (0, 0), so a match shows that the
    // effect uses the block's position instead.
    const eng::Vector3 lavaAt = lava.go->transform().position();
    whale->OnCollisionEnter2D(ContactWith(*lava.go, {0.0f, 0.0f}));
    const auto effects = Effects();
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FLOAT_EQ(effects[0]->transform().position().x, lavaAt.x) << "at the lava block";
    EXPECT_FLOAT_EQ(effects[0]->transform().position().y, lavaAt.y);
    runtime.RunFrame();
    EXPECT_TRUE(lava.Gone());
    EXPECT_FALSE(ice.Gone());
    // Still the 1/2 it was made with; Number() would give -1 had the block lost its fraction.
    EXPECT_DOUBLE_EQ(ice.Number(), 0.5);
}

}  // namespace
}  // namespace iceandlavatest
