// The mammoth as the game ships it: its template, its controller and clips, and the gallery
// that loops every clip, played headless as the game program runs it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/Engine.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"
#include "support/LevelTest.h"

namespace {

using testsupport::Child;

const std::vector<std::string> kStates = {"Idle",        "Move",       "Thinking",   "JoyIdle",
                                          "JoyWalk",     "ScaredIdle", "ScaredWalk", "SurprisedIdle",
                                          "LookForward", "LookDown",   "HatGrab",    "GiveHat"};
const std::vector<std::string> kTriggers = {"GotoIdleState", "GotoMoveState", "Thinking",    "Happy",
                                            "Scared",        "Surprised",     "LookForward", "LookDown"};
constexpr const char* kController = "animations/traveler/MammothController";
constexpr const char* kHatSlot = "Graphics/Head/HatAnchor/Hat";

class MammothGalleryTest : public testsupport::LevelTest {
  protected:
    void Play() { PlayScene("MammothGallery", __FILE__, ""); }

    // A mammoth from the template, held still off the gallery's shelves.
    eng::GameObject* Mammoth(eng::Vector3 at = {-11.7f, -1.5f, 0.0f}) {
        eng::GameObject* go = eng::InstantiateTemplate("traveler/Mammoth");
        go->transform().localPosition = at;
        go->GetComponent<eng::Rigidbody2D>()->SetBodyType(eng::RigidbodyType2D::Static);
        return go;
    }

    // Runs until the animator has left `state` (at most `seconds`).
    void RunOut(const eng::Animator& animator, const std::string& state, double seconds) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60) && animator.IsInState(state); ++frame)
            runtime.RunFrame();
    }

    int Problems() const {
        return log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception) +
               log.Count(eng::LogSeverity::Warning);
    }

    eng::LogCapture log;
};

TEST_F(MammothGalleryTest, TheControllerHasEveryStateWithAClipAndEveryTrigger) {
    const auto controller = eng::AnimatorController::Load(kController);
    for (const std::string& name : kStates) {
        const int state = controller->FindState(name);
        ASSERT_GE(state, 0) << name;
        EXPECT_NE(controller->states()[state].clip, nullptr) << name;
        EXPECT_EQ(controller->states()[state].loop, name == "Idle" || name == "Move") << name;
    }
    EXPECT_EQ(controller->states()[controller->defaultState()].name, "Idle");
    for (const std::string& name : kTriggers) {
        const int parameter = controller->FindParameter(name);
        ASSERT_GE(parameter, 0) << name;
        EXPECT_EQ(controller->parameters()[parameter].type, eng::AnimatorParameterType::Trigger) << name;
    }
}

// Each reaction from each base, fired as a trigger or played by name as the mammoth's hard
// transitions do: the flavour of that base plays, then the mammoth is back in the base.
TEST_F(MammothGalleryTest, ReactionsPlayTheFlavourOfTheirBaseAndReturnToIt) {
    Play();
    runtime.RunFrame();
    eng::Animator* animator = Mammoth()->GetComponent<eng::Animator>();
    const struct {
        const char* base;
        const char* trigger;  // null: played by name
        const char* state;
    } cases[] = {
        {"Idle", "Thinking", "Thinking"},       {"Move", "Thinking", "Thinking"},
        {"Idle", "Happy", "JoyIdle"},           {"Move", "Happy", "JoyWalk"},
        {"Idle", "Scared", "ScaredIdle"},       {"Move", "Scared", "ScaredWalk"},
        {"Idle", "Surprised", "SurprisedIdle"}, {"Move", "Surprised", "SurprisedIdle"},
        {"Idle", "LookForward", "LookForward"}, {"Move", "LookForward", "LookForward"},
        {"Idle", "LookDown", "LookDown"},       {"Move", "LookDown", "LookDown"},
        {"Idle", nullptr, "Thinking"},          {"Move", nullptr, "LookDown"},
        {"Idle", nullptr, "JoyIdle"},           {"Move", nullptr, "JoyWalk"},
        {"Move", nullptr, "SurprisedIdle"},     {"Idle", nullptr, "HatGrab"},
        {"Move", nullptr, "HatGrab"},           {"Idle", nullptr, "GiveHat"},
        {"Move", nullptr, "GiveHat"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + (c.trigger ? c.trigger : "play") + " -> " + c.state);
        // Into the base the way the mammoth gets there: by its trigger.
        animator->Play("Idle");
        if (std::string(c.base) == "Move") animator->SetTrigger("GotoMoveState");
        runtime.RunFrame();
        ASSERT_EQ(animator->currentStateName(), c.base);
        if (c.trigger) {
            animator->SetTrigger(c.trigger);
            runtime.RunFrame();
        } else {
            animator->Play(c.state);
        }
        ASSERT_EQ(animator->currentStateName(), c.state);
        RunOut(*animator, c.state, 4.0);
        EXPECT_EQ(animator->currentStateName(), c.base);
        runtime.RunFrames(30);
        EXPECT_EQ(animator->currentStateName(), c.base) << "stays in its base: no trigger left over";
    }
    EXPECT_EQ(Problems(), 0);
}

// The orders the mammoth gives in one frame, or while a reaction plays.
TEST_F(MammothGalleryTest, BaseSwitchesGivenWithOrDuringAReactionAreKept) {
    Play();
    runtime.RunFrame();
    eng::Animator* animator = Mammoth()->GetComponent<eng::Animator>();

    // "Walk and cheer": the walk first, then its cheering flavour.
    animator->SetTrigger("GotoMoveState");
    animator->SetTrigger("Happy");
    runtime.RunFrame();
    EXPECT_EQ(animator->currentStateName(), "Move");
    runtime.RunFrame();
    EXPECT_EQ(animator->currentStateName(), "JoyWalk");
    RunOut(*animator, "JoyWalk", 4.0);
    EXPECT_EQ(animator->currentStateName(), "Move");

    // Stopped while looking down: back to the idle base at the end, and the order is used up.
    animator->SetTrigger("LookDown");
    runtime.RunFrame();
    ASSERT_EQ(animator->currentStateName(), "LookDown");
    animator->SetTrigger("GotoIdleState");
    runtime.RunFrames(10);
    EXPECT_EQ(animator->currentStateName(), "LookDown") << "the reaction plays to its end";
    RunOut(*animator, "LookDown", 4.0);
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->SetTrigger("GotoMoveState");
    runtime.RunFrame();
    animator->SetTrigger("GotoIdleState");
    runtime.RunFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    runtime.RunFrames(5);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "no stale walk order";

    // Played by name while the walk was asked for (the hard transition of "JoyWalk").
    animator->SetTrigger("GotoMoveState");
    animator->Play("JoyWalk");
    RunOut(*animator, "JoyWalk", 4.0);
    EXPECT_EQ(animator->currentStateName(), "Move");
    EXPECT_EQ(Problems(), 0);
}

// The animator puts back nothing a clip leaves alone, so every clip must key the same parts,
// and every part it keys must be on the mammoth. A reaction starts and ends on the pose of
// its base, so no part jumps when it starts or ends.
TEST_F(MammothGalleryTest, EveryClipKeysEveryAnimatedPartAndJoinsItsBaseWithoutAJump) {
    Play();
    runtime.RunFrame();
    eng::GameObject* mammoth = Mammoth();
    const auto controller = eng::AnimatorController::Load(kController);
    auto clipOf = [&](const std::string& state) {
        return controller->states()[controller->FindState(state)].clip;
    };
    using Keyed = std::set<std::pair<std::string, int>>;
    auto keyed = [](const eng::AnimationClip& clip) {
        Keyed out;
        for (const eng::AnimationCurve& curve : clip.curves())
            out.emplace(curve.path, static_cast<int>(curve.property));
        return out;
    };
    const Keyed idle = keyed(*clipOf("Idle"));
    for (const auto& [path, property] : idle)
        EXPECT_NE(Child(*mammoth, path), nullptr) << path;

    // The pose of a clip at a time: every curve's value there.
    struct Value {
        std::string curve;
        eng::Vector3 vector;
        float number = 0.0f;
        bool flag = false;
        std::string sprite;
    };
    auto pose = [](const eng::AnimationClip& clip, float time) {
        std::vector<Value> out;
        for (const eng::AnimationCurve& curve : clip.curves()) {
            eng::AnimationKey key;  // fresh: a sample fills only its property's member
            eng::AnimationClip::Sample(curve, time, key);
            out.push_back({curve.path + " property " + std::to_string(static_cast<int>(curve.property)),
                           key.vector, key.number, key.flag, key.sprite ? key.sprite->path() : ""});
        }
        return out;
    };
    auto same = [](const std::vector<Value>& a, const std::vector<Value>& b) -> ::testing::AssertionResult {
        if (a.size() != b.size()) return ::testing::AssertionFailure() << "curve counts differ";
        for (std::size_t i = 0; i < a.size(); ++i) {
            const bool equal = std::abs(a[i].vector.x - b[i].vector.x) < 1e-3f &&
                               std::abs(a[i].vector.y - b[i].vector.y) < 1e-3f &&
                               std::abs(a[i].number - b[i].number) < 1e-3f && a[i].flag == b[i].flag &&
                               a[i].sprite == b[i].sprite;
            if (!equal) return ::testing::AssertionFailure() << a[i].curve << " differs";
        }
        return ::testing::AssertionSuccess();
    };
    const auto& idleClip = *clipOf("Idle");
    const auto& moveClip = *clipOf("Move");
    const auto rest = pose(idleClip, 0.0f);
    const auto walkStart = pose(moveClip, 0.0f);
    EXPECT_TRUE(same(rest, pose(idleClip, idleClip.length()))) << "the idle loop closes";
    EXPECT_TRUE(same(walkStart, pose(moveClip, moveClip.length()))) << "the walk loop closes";
    for (const std::string& state : kStates) {
        SCOPED_TRACE(state);
        const eng::AnimationClip& clip = *clipOf(state);
        EXPECT_EQ(keyed(clip), idle);
        if (state == "Idle" || state == "Move") continue;
        const bool walking = state == "JoyWalk" || state == "ScaredWalk";
        EXPECT_TRUE(same(pose(clip, 0.0f), walking ? walkStart : rest)) << "at the start";
        EXPECT_TRUE(same(pose(clip, clip.length()), walking ? walkStart : rest)) << "at the end";
    }
    // The rest pose is the template's own.
    for (const eng::AnimationCurve& curve : idleClip.curves()) {
        eng::GameObject* part = Child(*mammoth, curve.path);
        ASSERT_NE(part, nullptr);
        eng::AnimationKey key;
        eng::AnimationClip::Sample(curve, 0.0f, key);
        if (curve.property == eng::AnimatedProperty::Position) {
            EXPECT_NEAR(part->transform().localPosition.x, key.vector.x, 1e-4f) << curve.path;
            EXPECT_NEAR(part->transform().localPosition.y, key.vector.y, 1e-4f) << curve.path;
        }
    }
}

TEST_F(MammothGalleryTest, TheGalleryLoopsEveryClipOnItsShelfWithNothingLogged) {
    Play();
    runtime.RunFrame();
    std::vector<std::pair<eng::GameObject*, float>> standing;
    for (const std::string& state : kStates) {
        eng::GameObject* go = eng::GameObject::Find("Mammoth" + state);
        ASSERT_NE(go, nullptr) << state;
        const eng::Animation* animation = go->GetComponent<eng::Animation>();
        ASSERT_NE(animation, nullptr) << state;
        EXPECT_TRUE(animation->IsPlaying(state)) << state;
        EXPECT_NE(eng::GameObject::Find("Label" + state), nullptr) << state;
        standing.emplace_back(go, go->transform().position().y);
    }
    runtime.RunFrames(6 * 60);  // past the end of the longest clip, twice
    for (const auto& [go, y] : standing) {
        SCOPED_TRACE(go->name);
        EXPECT_NEAR(go->transform().position().y, y, 0.05f) << "stands on its shelf";
        EXPECT_NEAR(go->transform().rotation(), 0.0f, 1.0f) << "upright";
        EXPECT_TRUE(go->GetComponent<eng::Animation>()->isPlaying());
    }
    EXPECT_EQ(Problems(), 0);
}

// The template as levels use it, its own behaviour on: from the ground it walks to node 0 and
// on to the final node 1, ends its way there once (no navigation in this test: one warning
// says so) and stands on the ground all the way.
TEST_F(MammothGalleryTest, TheShippedMammothWalksItsWayAndEndsItOnce) {
    ASSERT_TRUE(eng::Engine::InstallSystems(runtime, ""));
    eng::GameObject* ground = eng::GameObject::Create("Ground");
    ground->transform().localPosition = {0.0f, -0.5f, 0.0f};
    ground->AddComponent<eng::BoxCollider2D>()->SetSize({60.0f, 1.0f});
    const float nodeX[] = {4.0f, 8.0f};
    for (int id = 0; id < 2; ++id) {
        eng::GameObject* go = eng::GameObject::Create("Node" + std::to_string(id));
        go->transform().localPosition = {nodeX[id], 0.0f, 0.0f};
        auto* node = go->AddComponent<game::TravelNode>();
        node->nodeId = id;
        node->isFinalNode = id == 1;
    }
    eng::GameObject* mammoth = eng::InstantiateTemplate("traveler/Mammoth");
    ASSERT_NE(mammoth, nullptr);
    const auto* behaviour = mammoth->GetComponent<game::MammothBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    ASSERT_EQ(behaviour->hatGameObjects.size(), 1u);
    EXPECT_EQ(behaviour->hatGameObjects[0].get(), Child(*mammoth, kHatSlot));

    float lowest = 0.0f;
    for (int frame = 0; frame < 20 * 60 && mammoth->transform().position().x < nodeX[1]; ++frame) {
        runtime.RunFrame();
        lowest = std::min(lowest, mammoth->transform().position().y);
    }
    runtime.RunFrames(60);
    EXPECT_FLOAT_EQ(mammoth->transform().position().x, nodeX[1]) << "at the final node";
    EXPECT_GT(lowest, -0.1f) << "never sinks into the ground";
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning), 1) << "the end of the way is asked for once";
    EXPECT_TRUE(log.Contains("no level navigation"));
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);
}

// Drawn at 1280 x 720: the bare template mammoth shows its russet wool and nothing in its hat
// slot; the gallery's idle mammoth, the same but for its hair in the slot, shows the hair there.
class MammothGalleryPixels : public MammothGalleryTest {
  protected:
    static constexpr int W = 1280;
    static constexpr int H = 720;

    // Pixels in the world box [lo, hi] that are close to `rgb`.
    int Count(eng::Vector3 lo, eng::Vector3 hi, int r, int g, int b) const {
        SDL_Surface* pixels = renderer->ReadPixels();
        const eng::Vector3 a = eng::Camera::main()->WorldToScreenPoint(lo);
        const eng::Vector3 z = eng::Camera::main()->WorldToScreenPoint(hi);
        int count = 0;
        for (int sy = std::max(0, static_cast<int>(a.y)); sy < std::min(H, static_cast<int>(z.y)); ++sy) {
            const int row = H - 1 - sy;
            for (int sx = std::max(0, static_cast<int>(a.x)); sx < std::min(W, static_cast<int>(z.x)); ++sx) {
                const auto* p = static_cast<const Uint8*>(pixels->pixels) + row * pixels->pitch + sx * 4;
                if (std::abs(p[0] - r) < 24 && std::abs(p[1] - g) < 24 && std::abs(p[2] - b) < 24) ++count;
            }
        }
        SDL_FreeSurface(pixels);
        return count;
    }
    int Sky(eng::Vector3 lo, eng::Vector3 hi) const { return Count(lo, hi, 0xDD, 0xF3, 0xFF); }
    int Wool(eng::Vector3 lo, eng::Vector3 hi) const { return Count(lo, hi, 0xB5, 0x65, 0x3A); }

    eng::RenderSystem* renderer = nullptr;
};

TEST_F(MammothGalleryPixels, TheMammothIsDrawnAndItsHatSlotIsEmptyUntilAHatIsPut) {
    Play();
    renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(W, H));
    eng::GameObject* bare = Mammoth();
    const eng::SpriteRenderer* slot = Child(*bare, kHatSlot)->GetComponent<eng::SpriteRenderer>();
    ASSERT_NE(slot, nullptr);
    EXPECT_EQ(slot->sprite, nullptr) << "the template's hat slot is empty";
    runtime.RunFrames(2);

    const eng::Vector3 at = bare->transform().position();
    // The body: mostly wool.
    const eng::Vector3 bodyLo = at + eng::Vector3{-1.2f, 0.9f, 0.0f};
    const eng::Vector3 bodyHi = at + eng::Vector3{0.2f, 2.0f, 0.0f};
    const int body = Wool(bodyLo, bodyHi) + Count(bodyLo, bodyHi, 0x8E, 0x4A, 0x27) +
                     Count(bodyLo, bodyHi, 0xD9, 0x8E, 0x5F);
    const int bodyArea = Sky(bodyLo, bodyHi) + body + 1;
    EXPECT_GT(Wool(bodyLo, bodyHi), 0);
    EXPECT_EQ(Sky(bodyLo, bodyHi), 0) << "no sky shows through the body";
    EXPECT_GT(body * 10, bodyArea * 7) << "the body is wool-coloured";

    // Above the crown: sky over the bare head, hair over the gallery mammoth's.
    auto aboveCrown = [](eng::GameObject& mammoth) {
        const eng::Vector3 anchor = Child(mammoth, "Graphics/Head/HatAnchor")->transform().position();
        return std::pair{anchor + eng::Vector3{-0.15f, 0.08f, 0.0f},
                         anchor + eng::Vector3{0.15f, 0.35f, 0.0f}};
    };
    const auto [bareLo, bareHi] = aboveCrown(*bare);
    const int bareSky = Sky(bareLo, bareHi);
    EXPECT_GT(bareSky, 0);
    EXPECT_EQ(Wool(bareLo, bareHi), 0) << "nothing drawn in the empty slot";
    eng::GameObject* idle = eng::GameObject::Find("MammothIdle");
    const auto [hairLo, hairHi] = aboveCrown(*idle);
    EXPECT_LT(Sky(hairLo, hairHi) * 2, bareSky) << "the gallery's mammoth wears its hair";
    EXPECT_GT(Count(hairLo, hairHi, 0xB5, 0x65, 0x3A) + Count(hairLo, hairHi, 0x2E, 0x24, 0x33), 0);
    EXPECT_EQ(Problems(), 0);
}

}  // namespace
