// The small props: bubbles, the caribou, the vanishing spot, the initial push and inline
// lines, driven through the engine's input, physics and animators.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/physics/SpringJoint2D.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "game/blocks/CaribouBehaviour.h"
#include "game/blocks/DestroyObjectsOnCollisionBehaviour.h"
#include "game/blocks/InitializePhysicOnCreationBehaviour.h"
#include "game/blocks/InlineBehaviour.h"
#include "game/blocks/PoppableBehaviour.h"
#include "game/input/InputFixture.h"
#include "game/input/MouseSlicingInputOptimizer.h"

namespace propstest {
namespace {

using eng::Vector2;

// An input manager of a platform where bubbles pop only when pressed.
class PressOnlyInputManager : public game::MouseInputManager {
  public:
    bool SupportsPoppableBubbleSlicing() const override { return false; }
};

// The mammoth as the props know it: an object with a component of that class name. The
// real one is used when the program has it.
class MammothStandIn : public eng::Behaviour {};

eng::Component* AddMammoth(eng::GameObject& go) {
    if (!eng::TypeRegistry::Find("MammothBehaviour"))
        eng::TypeRegistry::Register<MammothStandIn, eng::Behaviour>("MammothBehaviour",
                                                                    [](eng::TypeBuilder<MammothStandIn>&) {});
    return go.AddComponent("MammothBehaviour");
}

// Shared ground for the prop tests: it builds props from templates, drives the pointer and reads
// back sounds and log entries. Tests keep what they expect to vanish in an eng::Ref, which turns
// false once the object is destroyed, where a raw pointer would dangle.
class PropsFixture : public inputtest::InputFixture {
  protected:
    // Sprites and materials sit in static caches that outlive a test, so they are emptied before
    // each one. A derived fixture passes false when it brings an input manager of its own.
    explicit PropsFixture(bool withManager = true) : InputFixture(withManager) {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::AnimatorSystem::Of(runtime);
        eng::AudioSystem::Of(runtime);
    }

    // The position is set before any frame has run, so the bubble's first frame already finds it
    // in place.
    game::PoppableBehaviour* Bubble(Vector2 at = {}) {
        eng::GameObject* go = eng::InstantiateTemplate("props/Bubble");
        go->transform().localPosition = {at.x, at.y, 0.0f};
        return go->GetComponent<game::PoppableBehaviour>();
    }
    // The box is one unit square and centred on its position, so a box at y = 1 reaches from 0.5
    // to 1.5.
    eng::GameObject* Box(const std::string& name, Vector2 at,
                         eng::RigidbodyType2D type = eng::RigidbodyType2D::Dynamic) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform().localPosition = {at.x, at.y, 0.0f};
        go->AddComponent<eng::Rigidbody2D>()->SetBodyType(type);
        go->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
        return go;
    }
    // A swipe in world units: press, the moves, release, one frame each.
    void Swipe(const std::vector<Vector2>& path) {
        // The path needs at least one point, since front() and back() of an empty vector are
        // undefined. The release repeats the last point, so it adds no further stretch to the
        // swipe.
        Press(path.front());
        for (std::size_t i = 1; i < path.size(); ++i)
            Move(path[i]);
        Release(path.back());
    }
    // The sound of a burst plays on an object of its own, gone once the sound has ended.
    static int PopSounds() {
        // Walks every object the engine knows, hence the null and alive checks before the name is
        // read.
        int count = 0;
        for (eng::GameObject* go : eng::GameObject::AllObjects())
            if (go && go->IsAlive() && go->name.ends_with("_PopSound")) ++count;
        return count;
    }
    // Warnings are left out on purpose: the test of a bubble without its burst clip expects one
    // and still calls this.
    void ExpectNoErrors() const {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }
};

class PressOnlyFixture : public PropsFixture {
  protected:
    // Passing false keeps the base fixture from setting up its usual manager, so the bubbles meet
    // the press-only one created here.
    PressOnlyFixture() : PropsFixture(false) {
        eng::GameObject::Create("Managers")->AddComponent<PressOnlyInputManager>();
    }
};

TEST_F(PropsFixture, ABubbleSweptAcrossPopsAndGoesThoughNoBlockIsCut) {
    eng::Ref<game::PoppableBehaviour> bubble = Bubble();
    runtime.RunFrame();
    ASSERT_TRUE(bubble->slicingInput) << "the manager allows swipe-popping";
    // The press and the release both lie three units to the side of the bubble, so only the
    // movement between them can pop it.
    Swipe({{-3.0f, 0.2f}, {-1.5f, 0.2f}, {0.0f, 0.2f}, {1.5f, 0.2f}, {3.0f, 0.2f}});
    ASSERT_TRUE(bubble);
    EXPECT_TRUE(bubble->popped());
    EXPECT_FALSE(bubble->slicingInput) << "the swipe detector is given up at the pop";
    EXPECT_EQ(game::MouseSlicingInput::SlicingOwner(), nullptr);
    // At 60 frames a second these 5 frames are about 0.08 s, well inside the burst. With the 25
    // that follow it makes 0.5 s, past the clip's end.
    runtime.RunFrames(5);
    EXPECT_EQ(PopSounds(), 1) << "the burst is heard";
    runtime.RunFrames(25);  // the burst clip is 0.3 s long
    EXPECT_FALSE(bubble) << "the bubble's object goes at the end of its burst";
    ExpectNoErrors();
}

TEST_F(PressOnlyFixture, WithoutSwipePoppingABubblePopsOnlyWhenPressed) {
    eng::Ref<game::PoppableBehaviour> bubble = Bubble();
    runtime.RunFrame();
    EXPECT_FALSE(bubble->slicingInput);
    Swipe({{-3.0f, 0.2f}, {-1.5f, 0.2f}, {0.0f, 0.2f}, {1.5f, 0.2f}, {3.0f, 0.2f}});
    // Half a second is longer than a burst takes, so a bubble wrongly popped by the swipe would be
    // gone by now and the next assertion would fail.
    runtime.RunFrames(30);
    ASSERT_TRUE(bubble);
    EXPECT_FALSE(bubble->popped()) << "a swipe across does nothing here";
    Press({0.1f, -0.1f});
    EXPECT_TRUE(bubble->popped());
    Release({0.1f, -0.1f});
    runtime.RunFrames(30);
    EXPECT_FALSE(bubble);
    ExpectNoErrors();
}

// A press, the bubble's own swipe detector and the optimizer's sweep all reach the bubble
// in the same frame, and code calls Pop again: one burst, one sound.
TEST_F(PropsFixture, ABubblePoppedFromEverySideAtOnceBurstsOnce) {
    manager->gameObject().AddComponent<game::MouseSlicingInputOptimizer>();
    eng::Ref<game::PoppableBehaviour> bubble = Bubble();
    int bursts = 0;
    int mostSounds = 0;
    runtime.RunFrame();
    // One move jumps from two units left of the bubble to two units right of it. The pointer never
    // rests on the bubble, so the pop has to come from the path between the two points.
    Press({-2.0f, 0.0f});
    Move({2.0f, 0.0f});  // the sweep and the detector both pop in this frame
    EXPECT_TRUE(bubble->popped());
    // The bubble is already popped here, so both calls must change nothing: a restarted burst
    // would raise the count of bursts below, and a second sound the count of sounds.
    bubble->Pop();
    bubble->Pop();
    Release({2.0f, 0.0f});
    eng::Animator* animator = bubble->animator.get();
    ASSERT_NE(animator, nullptr);
    // The bubble is tested before each pass because the animator is a raw pointer to a component
    // of the same object and must not be read once that has gone.
    for (int i = 0; i < 30 && bubble; ++i) {
        // A time in the state of at most about one frame (0.0167 s plus a little for rounding)
        // marks the start of a burst. Later frames of the same burst read higher and are not
        // counted.
        if (animator->IsInState("Pop") && animator->currentStateTime() < 1.0f / 60.0f + 1e-4f) ++bursts;
        runtime.RunFrame();
        // The highest count is kept because the sound's object disappears when the sound ends, so
        // a count taken after the loop could miss a doubled sound.
        mostSounds = std::max(mostSounds, PopSounds());
    }
    EXPECT_FALSE(bubble);
    EXPECT_EQ(bursts, 1);
    EXPECT_EQ(mostSounds, 1);
    ExpectNoErrors();
}

TEST_F(PropsFixture, ABurstLetsGoOfEveryJointOnTheBubbleAndTiedToItButNoOther) {
    eng::Ref<game::PoppableBehaviour> bubble = Bubble({0.0f, 3.0f});
    eng::GameObject* hanging = Box("Hanging", {0.0f, 1.0f});
    eng::GameObject* other = Box("Other", {3.0f, 1.0f});
    eng::GameObject* peg = Box("Peg", {3.0f, 3.0f}, eng::RigidbodyType2D::Static);
    // The rope starts exactly at its length, so nothing jerks at the start: its upper end is at
    // 3.0 - 0.7 = 2.3, its lower end at 1.0 + 0.4 = 1.4, and the distance is 0.9. Automatic
    // distance is off so that this value stands, and a frequency of 0 makes the joint stiff
    // instead of springy.
    auto* rope = hanging->AddComponent<eng::SpringJoint2D>();
    rope->connectedBody = bubble->GetComponent<eng::Rigidbody2D>();
    rope->anchor = {0.0f, 0.4f};
    rope->connectedAnchor = {0.0f, -0.7f};
    rope->autoConfigureDistance = false;
    rope->distance = 0.9f;
    rope->frequency = 0.0f;
    // With no connected body the hinge pins the bubble to the world, so it can carry the hanging
    // box. It also gives the burst a joint that sits on the bubble itself.
    auto* own = bubble->gameObject().AddComponent<eng::HingeJoint2D>();  // to the world
    own->anchor = {0.0f, 0.0f};
    // The control pair: a box hung two units below a static peg, with no link to the bubble. It
    // must still hang there after the burst.
    auto* unrelated = other->AddComponent<eng::SpringJoint2D>();
    unrelated->connectedBody = peg->GetComponent<eng::Rigidbody2D>();
    unrelated->autoConfigureDistance = false;
    unrelated->distance = 2.0f;
    unrelated->frequency = 0.0f;
    eng::Ref<eng::Joint2D> ropeRef(rope), ownRef(own), unrelatedRef(unrelated);
    // The first 30 frames let the rope settle. The height is then compared across another 30,
    // which shows that the box really hangs and is not still sinking.
    runtime.RunFrames(30);
    const float held = hanging->transform().position().y;
    runtime.RunFrames(30);
    ASSERT_NEAR(hanging->transform().position().y, held, 0.05f) << "held by the bubble";

    bubble->Pop();
    runtime.RunFrames(4);  // past BubbleIsPopping
    EXPECT_FALSE(ropeRef);
    EXPECT_FALSE(ownRef);
    EXPECT_FALSE(bubble->GetComponent<eng::Rigidbody2D>()) << "the bubble's body goes too";
    // Unlike the body, the collider stays on the object and is only switched off, so it can still
    // be fetched here.
    EXPECT_FALSE(bubble->GetComponent<eng::Collider2D>()->enabled());
    ASSERT_TRUE(unrelatedRef);
    runtime.RunFrames(30);
    EXPECT_LT(hanging->transform().position().y, held - 1.0f) << "the block falls";
    EXPECT_NEAR(other->transform().position().y, 1.0f, 0.05f) << "a joint not tied to the bubble holds";
    ExpectNoErrors();
}

TEST_F(PropsFixture, ABubbleWithoutItsBurstClipStillLetsGoAndGoes) {
    eng::Ref<game::PoppableBehaviour> bubble = Bubble();
    // Removed at once, before the bubble's first frame, so there is no clip whose end could remove
    // the bubble. Pop must then switch the collider off within the call and have the object gone
    // by the next frame, leaving one warning.
    eng::Object::DestroyImmediate(bubble->GetComponent<eng::Animator>());
    runtime.RunFrame();
    bubble->Pop();
    EXPECT_FALSE(bubble->GetComponent<eng::Collider2D>()->enabled());
    runtime.RunFrame();
    EXPECT_FALSE(bubble);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning), 1);
    ExpectNoErrors();
}

// --- the caribou ---

struct Caribou {
    eng::Ref<game::CaribouBehaviour> behaviour;
    eng::Ref<eng::Animator> animator;
};

class CaribouFixture : public PropsFixture {
  protected:
    // Both flags are set before the first frame because Start runs then; set later, they would
    // miss it.
    Caribou Make(bool idle, bool getNuts) {
        eng::GameObject* go = eng::InstantiateTemplate("props/Caribou");
        auto* caribou = go->GetComponent<game::CaribouBehaviour>();
        caribou->IsIdle = idle;
        caribou->GetNuts = getNuts;
        return {caribou, go->GetComponent<eng::Animator>()};
    }
    // Game-time seconds at which the caribou started a grab, over `seconds`.
    std::vector<double> Grabs(const Caribou& c, double seconds) {
        std::vector<double> at;
        bool grabbing = false;
        const int frames = static_cast<int>(seconds * 60.0);
        // Steps 60 frames for each second and records only the change from not grabbing to
        // grabbing, so a grab that lasts many frames counts once. A grab already under way at the
        // call would count as a start.
        for (int i = 0; i < frames; ++i) {
            runtime.RunFrame();
            const bool now = c.animator->IsInState("GrabNut");
            if (now && !grabbing) at.push_back(eng::Time::time());
            grabbing = now;
        }
        return at;
    }
};

TEST_F(CaribouFixture, AnIdleCaribouGrabsItsFirstNutIn4To16SecondsThenEvery9To25) {
    const double frame = 1.0 / 60.0;
    for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        // A fixed seed makes the random waits repeat from run to run, so a failure can be replayed
        // from the seed in its message.
        eng::Random::InitState(seed);
        const Caribou c = Make(true, true);
        const double startedAt = eng::Time::time() + frame;  // Start runs on the next frame
        // Ninety seconds is enough for three grabs even at the slowest pace: 16 s for the first
        // and 25 s for each of the next two puts the third at 66 s.
        const std::vector<double> grabs = Grabs(c, 90.0);
        ASSERT_GE(grabs.size(), 3u) << "seed " << seed;
        // Grabs are seen only at frame ends, so each limit is widened by one frame, about 0.017 s.
        EXPECT_GE(grabs[0] - startedAt, 4.0 - frame) << "seed " << seed;
        EXPECT_LE(grabs[0] - startedAt, 16.0 + frame) << "seed " << seed;
        for (std::size_t i = 1; i < grabs.size(); ++i) {
            EXPECT_GE(grabs[i] - grabs[i - 1], 9.0 - frame) << "seed " << seed << " grab " << i;
            EXPECT_LE(grabs[i] - grabs[i - 1], 25.0 + frame) << "seed " << seed << " grab " << i;
        }
        EXPECT_TRUE(c.animator->GetBool("IsIdle"));
        // The whole object goes before the next seed, so two caribou never draw from the random
        // numbers at the same time.
        eng::Object::DestroyImmediate(&c.behaviour->gameObject());
    }
    ExpectNoErrors();
}

TEST_F(CaribouFixture, ACaribouNotIdleOrNotAfterNutsNeverGrabsOne) {
    struct Case {
        bool idle, getNuts;
    };
    for (const Case& k : {Case{false, true}, Case{true, false}, Case{false, false}}) {
        const Caribou c = Make(k.idle, k.getNuts);
        // Forty seconds is well past the 16 s by which a nut-hunting caribou makes its first grab,
        // so an empty list is not just a long wait.
        EXPECT_TRUE(Grabs(c, 40.0).empty()) << k.idle << k.getNuts;
        EXPECT_EQ(c.animator->GetBool("IsIdle"), k.idle);
        // Also rules out a grab that is scheduled but not yet due, which the empty list alone
        // would not show.
        EXPECT_FALSE(c.behaviour->IsInvoking("GrabNut"));
        eng::Object::DestroyImmediate(&c.behaviour->gameObject());
    }
    ExpectNoErrors();
}

// --- the vanishing spot ---

TEST_F(PropsFixture, WhatFallsOnTheVanishingSpotGoesButTheMammothStays) {
    eng::GameObject* spot = eng::InstantiateTemplate("props/VanishSpot");
    spot->transform().localPosition = {0.0f, -3.0f, 0.0f};
    // The block covers x from -1.1 to -0.1 and the mammoth from 0.1 to 1.1, so the two fall side
    // by side without touching.
    eng::Ref<eng::GameObject> block = Box("Block", {-0.6f, -1.5f});
    eng::Ref<eng::GameObject> mammoth = Box("Traveler001", {0.6f, -1.5f});
    ASSERT_NE(AddMammoth(*mammoth), nullptr);
    // A mammoth whose collider sits on a child of its body.
    eng::Ref<eng::GameObject> other = eng::GameObject::Create("Mammoth2");
    other->transform().localPosition = {2.0f, -1.5f, 0.0f};
    other->AddComponent<eng::Rigidbody2D>();
    ASSERT_NE(AddMammoth(*other), nullptr);
    eng::Ref<eng::GameObject> feet = eng::GameObject::Create("Feet");
    // With false the child keeps its local position of zero, so the feet land on their parent at
    // (2, -1.5) instead of staying at the world origin. The mammoth component is then on the
    // body's object and not on the one that holds the collider.
    feet->transform().SetParent(&other->transform(), false);
    feet->AddComponent<eng::BoxCollider2D>()->SetSize({1.0f, 1.0f});
    spot->transform().localScale = {3.0f, 1.0f, 1.0f};
    runtime.RunFrames(90);
    EXPECT_FALSE(block);
    ASSERT_TRUE(mammoth);
    EXPECT_GT(mammoth->transform().position().y, -3.0f) << "the mammoth stands on the spot";
    EXPECT_TRUE(feet) << "and keeps its feet";
    ExpectNoErrors();
}

// --- the initial push ---

TEST_F(PropsFixture, TheInitialPushSetsTheVelocityAndSpinThenTheComponentGoes) {
    eng::GameObject* go = Box("Launched", {0.0f, 0.0f});
    auto* body = go->GetComponent<eng::Rigidbody2D>();
    // Gravity and angular drag are switched off so that the velocities read back come from the
    // push alone.
    body->SetGravityScale(0.0f);
    body->SetAngularDrag(0.0f);
    auto* push = go->AddComponent<game::InitializePhysicOnCreationBehaviour>();
    push->initialVelocity = {3.0f, 4.0f};
    push->torqueImpulse = 0.5f;  // N·m·s
    eng::Ref<game::InitializePhysicOnCreationBehaviour> pushRef(push);
    runtime.RunFrame();
    EXPECT_FALSE(pushRef) << "a one-shot: gone after its first frame";
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f);
    EXPECT_NEAR(body->velocity().y, 4.0f, 1e-4f);
    // Impulse divided by inertia gives radians per second, and the body reports degrees. With an
    // inertia of 1/6, for example, 0.5 gives 3 radians, or about 172 degrees, per second.
    const float expected = 0.5f / body->inertia() * 180.0f / 3.14159265f;  // degrees per second
    EXPECT_NEAR(body->angularVelocity(), expected, expected * 1e-3f);
    runtime.RunFrames(5);
    EXPECT_NEAR(body->velocity().x, 3.0f, 1e-4f) << "pushed once, not every frame";

    eng::GameObject* plain = eng::GameObject::Create("NoBody");
    eng::Ref<game::InitializePhysicOnCreationBehaviour> lone =
        plain->AddComponent<game::InitializePhysicOnCreationBehaviour>();
    runtime.RunFrame();
    EXPECT_FALSE(lone) << "without a body there is nothing to push: it just goes";
    ExpectNoErrors();
}

// --- inline lines ---

TEST_F(PropsFixture, AnInlineLineRepeatsItsTextureOncePerSegmentOnItsOwnMaterial) {
    struct Case {
        eng::Vector3 start, end;
        float width;
        float repeats;
    };
    // The count is the length in the plane divided by the segment width, cut to a whole number and
    // at least 1. So 3 / 0.75 = 4, while 0.5 / 0.75 = 0.67 would cut to 0 and is raised to 1, as
    // is the line of no length.
    const Case cases[] = {
        {{0, 0, 0}, {3, 0, 0}, 0.75f, 4},     // the default width
        {{0, 0, 0}, {0.5f, 0, 0}, 0.75f, 1},  // shorter than one segment: at least once
        {{1, 1, 0}, {1, -2, 0}, 0.75f, 4},    // direction does not matter
        {{0, 0, 0}, {3, 4, 0}, 1.0f, 5},      // truncated: 5 of 1
        {{0, 0, 0}, {2, 0, 7}, 0.75f, 2},     // depth is left out: 2.67 → 2
        {{0, 0, 0}, {0, 0, 0}, 0.75f, 1},
    };
    for (const Case& k : cases) {
        eng::GameObject* go = eng::InstantiateTemplate("props/Rope");
        // The name is set explicitly because the line's own material is expected to be named after
        // its object.
        go->name = "Rope";
        auto* inline_ = go->GetComponent<game::InlineBehaviour>();
        inline_->start = k.start;
        inline_->end = k.end;
        inline_->lineSegmentWidth = k.width;
        auto* line = go->GetComponent<eng::LineRenderer>();
        // Taken before the first frame, in which the line swaps in its own copy. Holding the
        // pointer also keeps the shared material alive for the checks below.
        const std::shared_ptr<eng::Material> shared = line->sharedMaterials.at(0);
        runtime.RunFrame();
        ASSERT_EQ(line->positionCount(), 2u);
        EXPECT_EQ(line->GetPosition(0).x, k.start.x);
        EXPECT_EQ(line->GetPosition(1).y, k.end.y);
        const eng::Material* own = line->sharedMaterial();
        ASSERT_NE(own, shared.get()) << "the line's own copy";
        EXPECT_EQ(own->name, "Rope_Material");
        EXPECT_EQ(own->mainTextureScale, (Vector2{k.repeats, 1.0f})) << k.end.x << "," << k.end.y;
        EXPECT_EQ(shared->mainTextureScale, Vector2::one()) << "the shared material is left alone";
        eng::Object::DestroyImmediate(go);
    }
    ExpectNoErrors();
}

TEST_F(PropsFixture, AnInlineLineWithABadSegmentWidthDrawsItsTextureOnceAndSaysSo) {
    // NaN needs its own case because it fails every ordered comparison, so a plain test for a
    // width of zero or less would let it through.
    for (float width : {0.0f, -1.0f, NAN}) {
        eng::GameObject* go = eng::InstantiateTemplate("props/Rope");
        auto* inline_ = go->GetComponent<game::InlineBehaviour>();
        inline_->end = {3.0f, 0.0f, 0.0f};
        inline_->lineSegmentWidth = width;
        runtime.RunFrame();
        EXPECT_EQ(go->GetComponent<eng::LineRenderer>()->sharedMaterial()->mainTextureScale, Vector2::one());
        eng::Object::DestroyImmediate(go);
    }
    // One error for each of the three bad widths.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 3);
    // 1e30 / 0.75 is far beyond what an int can hold, so the limit has to apply before the number
    // is converted.
    EXPECT_EQ(game::InlineBehaviour::TextureRepeats(1e30f, 0.75f), 1024) << "bounded: one quad per repeat";
}

}  // namespace
}  // namespace propstest
