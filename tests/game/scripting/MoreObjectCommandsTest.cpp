// The object commands that move, scale, show, switch, launch, retype, sound and re-line their
// targets, run on real objects (and real physics) of a running level: axes left out, the
// camera's lift, lines that come forward, bodies woken from rest, shared commands that do
// not change with use, and targets that are gone or lack what a command needs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ObjectCommandsKit.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "game/blocks/HiddenLavablockBehaviour.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/MouseInputManager.h"
#include "game/scripting/AddHideBehaviourCommand.h"
#include "game/scripting/ChangeBodyTypeCommand.h"
#include "game/scripting/DeactivateGameObjectCommand.h"
#include "game/scripting/MoveToCommand.h"
#include "game/scripting/ReplacePreSlicedLinesCommand.h"
#include "game/scripting/ScaleCommand.h"
#include "game/scripting/SetAngularVelocityCommand.h"
#include "game/scripting/SetVelocityCommand.h"
#include "game/scripting/ShowHideCommand.h"
#include "game/scripting/SoundFXOnGameObjectCommand.h"
#include "game/scripting/ToggleBehaviourCommand.h"
#include "game/services/CameraBehaviour.h"
#include "game/slicing/SliceableBehaviour.h"

namespace {

using eBodyType = game::ChangeBodyTypeCommand::eBodyType;
using eng::RigidbodyType2D;
using eng::Vector2;
using eng::Vector3;
using objectcommandstest::Event;
using objectcommandstest::Holder;
using objectcommandstest::Named;

// Marks an axis that a command leaves alone, the same value a level file's null turns into.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// Runs each command through an event and a holder, as a level does, and not by calling it
// directly. Many tests reuse one object name from case to case and destroy the object at the end
// of each, since the target is looked up by name and a leftover could be found instead.
class MoreObjectCommandsTest : public objectcommandstest::ObjectCommandsFixture {
  protected:
    // The screen size is static and the move test changes it, so it is put back for whatever runs
    // next.
    ~MoreObjectCommandsTest() override { eng::Screen::SetSize(1280, 720); }

    // Runs `command` once, at once, on the object named `name`.
    static void RunOn(const std::string& name, std::shared_ptr<game::GameObjectCommand> command) {
        // The event has no delay, so the command has run by the time this returns. For a move or a
        // scale that means the tween has started; the test must still advance time to see it end.
        Event(Holder(Named(name), std::move(command)))->Trigger(nullptr);
    }

    // Collects the messages of error and exception lines in the order they were logged and leaves
    // out lower severities. Comparing the result with an empty list shows the offending message
    // when a test fails.
    std::vector<std::string> Errors() const {
        std::vector<std::string> errors;
        for (const auto& line : log.lines()) {
            if (line.severity == eng::LogSeverity::Error || line.severity == eng::LogSeverity::Exception)
                errors.push_back(line.message);
        }
        return errors;
    }

    // A box with a body floating still, fallen asleep.
    eng::GameObject* SleepingBox(const std::string& name) {
        eng::GameObject* box = Place(name, {0.0f, 0.5f, 0.0f});
        // Without gravity nothing disturbs the box, and the 60 frames below give Box2D the stretch
        // of rest it needs before it puts a body to sleep.
        box->AddComponent<eng::Rigidbody2D>()->SetGravityScale(0.0f);
        box->AddComponent<eng::BoxCollider2D>();
        runtime.RunFrames(60);
        return box;
    }
};

// Compares each axis within 1e-4. A NaN in `actual` fails as well, so a left-out axis that leaked
// into a transform is caught.
void ExpectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// The goal uses NaN for axes left out. The default of 0.25 s is over well within the half second
// that the tests advance, so they see the final position.
std::shared_ptr<game::MoveToCommand> MoveTo(Vector3 goal, float duration = 0.25f) {
    auto command = std::make_shared<game::MoveToCommand>();
    command->newPosition = goal;
    command->duration = duration;
    return command;
}

// Like MoveTo, with NaN for an axis left out and a tween that ends within the tests' half second.
// The transition keeps the command's default unless the caller sets it.
std::shared_ptr<game::ScaleCommand> Scale(Vector2 goal, float duration = 0.25f) {
    auto command = std::make_shared<game::ScaleCommand>();
    command->scale = goal;
    command->duration = duration;
    return command;
}

TEST_F(MoreObjectCommandsTest, MoveToMovesOnlyTheAxesGivenAndLiftsTheCameraByItsFraming) {
    // A 4:3 screen: the camera's view is lifted by a whole unit.
    eng::Screen::SetSize(1024, 768);
    struct Case {
        const char* what;
        bool camera;
        Vector3 goal;
        Vector3 expected;
    };
    // The mover starts at (1, 2, 0.5), so each value that comes back unchanged shows an axis left
    // alone: a goal of y = 3 ends at (1, 3, 0.5).
    const Case cases[] = {
        {"y only", false, {NaN, 3.0f, NaN}, {1.0f, 3.0f, 0.5f}},
        {"x and z", false, {-4.0f, NaN, 2.0f}, {-4.0f, 2.0f, 2.0f}},
        {"every axis", false, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {"no axis", false, {NaN, NaN, NaN}, {1.0f, 2.0f, 0.5f}},
        // The camera starts where its framing puts it: (0, lift, -10).
        {"camera: the lift added to y", true, {NaN, 3.0f, NaN}, {0.0f, 4.0f, -10.0f}},
        {"camera: x alone takes no lift", true, {5.0f, NaN, NaN}, {5.0f, 1.0f, -10.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* go = Place("Mover", {1.0f, 2.0f, 0.5f});
        if (c.camera) {
            go->tag = "MainCamera";
            go->AddComponent<eng::Camera>();
            go->AddComponent<game::CameraBehaviour>();
            // The frame lets the framing place the camera at (0, 1, -10), in place of the position
            // it was created at. The expected camera rows start from there.
            runtime.RunFrame();
            // The rows rely on a lift of exactly 1: a goal of y = 3 ends at 4, and with y left out
            // it stays at 1.
            ASSERT_FLOAT_EQ(go->GetComponent<game::CameraBehaviour>()->YOffset(), 1.0f);
        }
        RunOn("Mover", MoveTo(c.goal));
        Advance(0.5);
        ExpectNear(go->transform().position(), c.expected, c.what);
        eng::Object::DestroyImmediate(go);
    }
}

TEST_F(MoreObjectCommandsTest, ScaleScalesTheGraphicsAxesGivenAndBringsStretchedLinesForward) {
    // What the command finds to scale: a line renderer on the target, a sprite on the target, or a
    // nested "Graphics" object that is scaled instead.
    enum class Target { Line, Sprite, WithGraphics };
    struct Case {
        const char* what;
        Target target;
        Vector2 goal;
        Vector3 scaleAfter;  // of the target, or of its "Graphics" descendant
        float zAfter;        // of the target
    };
    // The target starts at z 0.3, and a line moves in z only when y is given and is at least 1.
    // The z it ends at is absolute and not an offset from 0.3: y to 2 gives -0.2 and y to 1 gives
    // 0.
    const Case cases[] = {
        {"line, x alone: no move in z", Target::Line, {2.0f, NaN}, {2.0f, 1.0f, 0.7f}, 0.3f},
        {"line, y to 2: forward to -0.2", Target::Line, {1.0f, 2.0f}, {1.0f, 2.0f, 0.7f}, -0.2f},
        {"line, y to exactly 1: to z 0", Target::Line, {3.0f, 1.0f}, {3.0f, 1.0f, 0.7f}, 0.0f},
        {"line, y below 1: no move in z", Target::Line, {1.0f, 0.5f}, {1.0f, 0.5f, 0.7f}, 0.3f},
        {"no line renderer: no move in z", Target::Sprite, {1.0f, 2.0f}, {1.0f, 2.0f, 0.7f}, 0.3f},
        {"the Graphics descendant, not the body",
         Target::WithGraphics,
         {3.0f, 3.0f},
         {3.0f, 3.0f, 0.7f},
         0.3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* go = Place("Stretchy", {0.0f, 0.0f, 0.3f});
        // A depth scale of 0.7 is neither 0 nor 1, so a command that wrote the z scale would show
        // up in every row.
        go->transform().localScale = {1.0f, 1.0f, 0.7f};
        eng::GameObject* scaled = go;
        if (c.target == Target::Line) go->AddComponent<eng::LineRenderer>();
        if (c.target == Target::Sprite) go->AddComponent<eng::SpriteRenderer>();
        if (c.target == Target::WithGraphics) {
            // Found deep, as the block templates nest it.
            scaled = Place("Graphics", {}, Place("Art", {}, go));
            scaled->transform().localScale = {1.0f, 1.0f, 0.7f};
        }
        RunOn("Stretchy", Scale(c.goal));
        Advance(0.5);
        ExpectNear(scaled->transform().localScale, c.scaleAfter, c.what);
        if (scaled != go)
            ExpectNear(go->transform().localScale, {1.0f, 1.0f, 0.7f}, "the body keeps its size");
        // Read from the target even when its descendant was scaled, because a line is brought
        // forward by moving the target itself.
        EXPECT_NEAR(go->transform().position().z, c.zAfter, 1e-4);
        eng::Object::DestroyImmediate(go);
    }
}

// Runs the same tween with an empty, a linear and an easeInQuad transition, once as a move and
// once as a scale, and compares how far each has come at half time.
TEST_F(MoreObjectCommandsTest, EmptyTransitionRunsLinearAndIsWrittenBack) {
    // Half way through a one-second tween of x from 0 to 4.
    struct Case {
        const char* transition;
        bool scale;
    };
    // The order counts: moves first, then scales, each as empty, linear and easeInQuad. The
    // comparisons at the end find their values by that position.
    const Case cases[] = {{"", false}, {"linear", false}, {"easeInQuad", false},
                          {"", true},  {"linear", true},  {"easeInQuad", true}};
    std::vector<float> halfWay;
    for (const Case& c : cases) {
        eng::GameObject* go = Place("Eased");
        if (c.scale) {
            auto command = Scale({4.0f, NaN}, 1.0f);
            command->transition = c.transition;
            // Starts the x scale at 0, so that the scale runs from 0 to 4 like the move and both
            // kinds share the same expected half-way value.
            go->transform().localScale = {0.0f, 1.0f, 1.0f};
            RunOn("Eased", command);
            Advance(0.5);
            halfWay.push_back(go->transform().localScale.x);
            // The first character is the terminator for an empty transition. In that case the
            // command itself must read "linear" after the run; a name that was given stays as it
            // is.
            EXPECT_EQ(command->transition, c.transition[0] ? c.transition : "linear");
        } else {
            auto command = MoveTo({4.0f, NaN, NaN}, 1.0f);
            command->transition = c.transition;
            RunOn("Eased", command);
            Advance(0.5);
            halfWay.push_back(go->transform().position().x);
            EXPECT_EQ(command->transition, c.transition[0] ? c.transition : "linear");
        }
        eng::Object::DestroyImmediate(go);
    }
    // Values 0 to 2 belong to the move and 3 to 5 to the scale, so kind 1 compares entries 3, 4
    // and 5.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind ? "scale" : "move");
        EXPECT_EQ(halfWay[3 * kind], halfWay[3 * kind + 1]) << "empty = linear";
        // Linear is at 2 after half the time, give or take a frame. easeInQuad is at 4 * 0.5 * 0.5
        // = 1, well below the 1.5 that the next check asks for.
        EXPECT_NEAR(halfWay[3 * kind + 1], 2.0f, 0.1f);
        EXPECT_LT(halfWay[3 * kind + 2], halfWay[3 * kind + 1] - 0.5f) << "an ease of its own";
    }
}

// Covers the one request that is not taken literally, static becoming kinematic, and the requests
// that are, including a static body made dynamic.
TEST_F(MoreObjectCommandsTest, ChangeBodyTypeNeverMakesAStaticBody) {
    struct Case {
        eBodyType asked;
        RigidbodyType2D from;
        RigidbodyType2D expected;
    };
    const Case cases[] = {
        {eBodyType::BODY_TYPE_STATIC, RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic},
        {eBodyType::BODY_TYPE_KINEMATIC, RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic},
        {eBodyType::BODY_TYPE_DYNAMIC, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic},
        {eBodyType::BODY_TYPE_DYNAMIC, RigidbodyType2D::Static, RigidbodyType2D::Dynamic},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.asked));
        eng::GameObject* go = Place("Platform", {0.0f, 5.0f, 0.0f});
        auto* body = go->AddComponent<eng::Rigidbody2D>();
        body->SetBodyType(c.from);
        go->AddComponent<eng::BoxCollider2D>();
        runtime.RunFrame();
        auto command = std::make_shared<game::ChangeBodyTypeCommand>();
        command->newBodyType = c.asked;
        RunOn("Platform", command);
        EXPECT_EQ(body->bodyType(), c.expected);
        // Really simulated as that: gravity pulls a dynamic body only.
        const float fallingBefore = body->velocity().y;
        // The frame before the command may already have given a dynamic body some falling speed,
        // so what follows is measured against this value and not against zero.
        Advance(0.5);
        if (c.expected == RigidbodyType2D::Dynamic) {
            // Losing more than 4 units/s in half a second takes a pull of over 8 units/s², so a
            // body that merely kept an earlier speed cannot pass.
            EXPECT_LT(body->velocity().y, fallingBefore - 4.0f);
        } else {
            EXPECT_FLOAT_EQ(body->velocity().y, fallingBefore);
        }
        eng::Object::DestroyImmediate(go);
    }
}

// Each case starts from a body that is really asleep, sets a velocity, and checks the wake-up at
// once and the motion a quarter of a second later.
TEST_F(MoreObjectCommandsTest, VelocityCommandsWakeABodyAtRest) {
    struct Case {
        const char* what;
        bool angular;
        float amount;  // units/s along x, or degrees/s
    };
    const Case cases[] = {
        // Box2D wakes a body only for a speed above zero: the commands wake it themselves.
        {"velocity zero", false, 0.0f},
        {"velocity along x", false, 4.0f},
        {"angular velocity zero", true, 0.0f},
        {"angular velocity", true, 180.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* box = SleepingBox("Crate");
        auto* body = box->GetComponent<eng::Rigidbody2D>();
        // A body still awake here would make the IsAwake check below pass without the command
        // doing anything.
        ASSERT_TRUE(body->IsSleeping());
        if (c.angular) {
            auto command = std::make_shared<game::SetAngularVelocityCommand>();
            command->angularVelocity = c.amount;
            RunOn("Crate", command);
            EXPECT_FLOAT_EQ(body->angularVelocity(), c.amount);
        } else {
            auto command = std::make_shared<game::SetVelocityCommand>();
            command->linearVelocity = {c.amount, 0.0f};
            RunOn("Crate", command);
            EXPECT_FLOAT_EQ(body->velocity().x, c.amount);
        }
        EXPECT_TRUE(body->IsAwake());
        // With gravity off, the distance is just speed times time: 4 units/s gives 1 unit along x
        // and 180 degrees/s gives 45 degrees. The zero cases must stay where they are although
        // they are awake.
        Advance(0.25);
        if (c.angular) {
            EXPECT_NEAR(box->transform().rotation(), c.amount * 0.25f, 1.0f) << "it turned";
        } else {
            EXPECT_NEAR(box->transform().position().x, c.amount * 0.25f, 0.01f) << "it slid";
        }
        eng::Object::DestroyImmediate(box);
    }
}

// Builds a cloud with a renderer on itself, one on a child and one two levels down, plus one on an
// inactive child and one on an unrelated object. Hiding and then showing must reach the first
// three and leave the other two alone.
TEST_F(MoreObjectCommandsTest, ShowHideSwitchesTheRenderersOfTheTargetAndItsActiveDescendants) {
    eng::GameObject* cloud = Place("cloud");
    auto* sprite = cloud->AddComponent<eng::SpriteRenderer>();
    auto* mesh = Place("body", {}, cloud)->AddComponent<eng::MeshRenderer>();
    // The "rim" between has no renderer, so the walk has to go on through objects that offer
    // nothing to switch.
    auto* line = Place("outline", {}, Place("rim", {}, cloud))->AddComponent<eng::LineRenderer>();
    eng::GameObject* off = Place("spare", {}, cloud);
    auto* spare = off->AddComponent<eng::SpriteRenderer>();
    off->SetActive(false);
    auto* sky = Place("sky")->AddComponent<eng::SpriteRenderer>();

    auto hide = std::make_shared<game::ShowHideCommand>();
    hide->visible = false;
    RunOn("cloud", hide);
    for (eng::Renderer* r : std::vector<eng::Renderer*>{sprite, mesh, line})
        EXPECT_FALSE(r->enabled()) << r->name();
    EXPECT_TRUE(spare->enabled()) << "a descendant switched off is left as it is";
    EXPECT_TRUE(sky->enabled());
    EXPECT_TRUE(cloud->activeSelf()) << "hidden, not switched off";

    auto show = std::make_shared<game::ShowHideCommand>();
    show->visible = true;
    // Hiding left this renderer enabled, so it is turned off by hand; otherwise the check after
    // showing could not tell whether the command had skipped it.
    spare->SetEnabled(false);
    RunOn("cloud", show);
    for (eng::Renderer* r : std::vector<eng::Renderer*>{sprite, mesh, line})
        EXPECT_TRUE(r->enabled()) << r->name();
    EXPECT_FALSE(spare->enabled());
}

TEST_F(MoreObjectCommandsTest, ToggleBehaviourSwitchesTheFirstComponentOfTheTypeOrItsSubclasses) {
    struct Case {
        const char* type;
        bool state;
        bool spriteAfter;
        bool lineAfter;
    };
    // Each row gives the sprite's and the line's state afterwards. A type the target does not
    // have, like TrailRenderer here, changes neither of them.
    const Case cases[] = {
        {"SpriteRenderer", false, false, true},
        {"LineRenderer", false, true, false},
        // A base class names the first component derived from it.
        {"Renderer", false, false, true},
        {"SpriteRenderer", true, true, true},
        // Nothing of the type on the target.
        {"TrailRenderer", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        eng::GameObject* go = Place("Lamp");
        // The sprite has to be added before the line: the "Renderer" row expects the first match
        // to be the sprite.
        auto* sprite = go->AddComponent<eng::SpriteRenderer>();
        auto* line = go->AddComponent<eng::LineRenderer>();
        // Both renderers start enabled, so the row that switches on needs its sprite off first to
        // show an effect.
        if (c.state) sprite->SetEnabled(false);
        auto command = std::make_shared<game::ToggleBehaviourCommand>();
        command->SetBehaviourType(c.type);
        command->state = c.state;
        RunOn("Lamp", command);
        EXPECT_EQ(sprite->enabled(), c.spriteAfter);
        EXPECT_EQ(line->enabled(), c.lineAfter);
        eng::Object::DestroyImmediate(go);
    }
}

TEST_F(MoreObjectCommandsTest, AddHideBehaviourShowsTheDirectCloudAndStartsTheHiding) {
    eng::Sprite::ClearCache();
    eng::Material::ClearCache();
    eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    // Laid out uncovered: its hiding off and its cloud put away, until the script covers it.
    eng::GameObject* lava = eng::InstantiateTemplate("blocks/HiddenLavaBlock");
    lava->name = "Lava";
    auto* fraction = lava->GetComponent<game::FractionBehaviours>();
    fraction->InitFraction(fraction->MasterFractionHolderDef);
    auto* hidden = lava->GetComponent<game::HiddenLavablockBehaviour>();
    hidden->SetEnabled(false);
    // Taken from the block's own reference and kept, because the test checks this same object
    // after the command has run.
    eng::GameObject* cloud = hidden->hiddingCloud.get();
    ASSERT_NE(cloud, nullptr);
    cloud->SetActive(false);
    // A cloud that is not a direct child belongs to something else.
    eng::GameObject* prop = Place("Prop");
    // It has the name the command looks for but sits one level too deep, under "Hat", so a search
    // through all descendants would wrongly switch it on.
    eng::GameObject* deepCloud = Place("HiddingCloud", {}, Place("Hat", {}, prop));
    deepCloud->SetActive(false);
    runtime.RunFrames(2);
    ASSERT_FALSE(hidden->IsHidden());

    auto cover = std::make_shared<game::AddHideBehaviourCommand>();
    // One command object serves both targets, the block with a direct cloud and the prop without
    // one.
    RunOn("Lava", cover);
    RunOn("Prop", cover);
    EXPECT_TRUE(cloud->activeSelf());
    EXPECT_TRUE(hidden->enabled());
    EXPECT_FALSE(deepCloud->activeSelf());
    // The component is enabled as soon as the command has run, but its hiding starts in the next
    // frame, so IsHidden is checked after this.
    runtime.RunFrame();
    EXPECT_TRUE(hidden->IsHidden()) << "started once switched on: bubbling under its cloud";
    EXPECT_TRUE(lava->GetComponent<eng::AudioSource>()->isPlaying());
    // Covers the prop too: finding neither a direct cloud nor a hiding component there is not an
    // error.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

TEST_F(MoreObjectCommandsTest, SoundFXOnGameObjectPlaysFromTheTargetsOwnSource) {
    eng::GameObject* bell = Place("Bell");
    auto* source = bell->AddComponent<eng::AudioSource>();
    Place("Mute");  // no audio source: silent
    auto ring = std::make_shared<game::SoundFXOnGameObjectCommand>();
    ring->soundFX.soundFXPrefab.path = "sounds/Chime";
    // The silent target goes first, while the shared command has no source yet. After the bell has
    // rung, the command keeps that bell's source and the check below could not hold.
    RunOn("Mute", ring);
    EXPECT_FALSE(ring->soundFX.audioSource);
    RunOn("Bell", ring);
    EXPECT_TRUE(source->isPlaying());
    ASSERT_NE(source->clip, nullptr);
    // The clip that plays is the one the command picked and remembers, so the two are compared
    // with each other and not with a fixed file.
    EXPECT_EQ(source->clip, ring->soundFX.currentAudioClip);
    EXPECT_EQ(ring->soundFX.audioSource.get(), source);
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Gives one command to three blocks of different scale, twice over, and checks that each block
// gets the lines scaled by its own size while the command's list stays as written.
TEST_F(MoreObjectCommandsTest, ReplacePreSlicedLinesScalesACopyForEachTargetAndRun) {
    eng::Sprite::ClearCache();
    eng::Material::ClearCache();
    eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    // Makes an ice block that stays put: the kinematic body does not fall, and the x given by the
    // caller keeps the three blocks apart.
    auto block = [&](const std::string& name, Vector3 scale, float x) {
        eng::GameObject* go = eng::InstantiateTemplate("blocks/IceBlock");
        go->name = name;
        go->transform().localPosition = {x, 0.0f, 0.0f};
        go->transform().localScale = scale;
        auto* sliceable = go->GetComponent<game::SliceableBehaviour>();
        sliceable->unsliceable = true;
        go->GetComponent<eng::Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        return sliceable;
    };
    game::SliceableBehaviour* doubled = block("Doubled", {2.0f, 2.0f, 1.0f}, 0.0f);
    game::SliceableBehaviour* plain = block("Plain", {1.0f, 1.0f, 1.0f}, 10.0f);
    game::SliceableBehaviour* wide = block("Wide", {3.0f, 1.0f, 1.0f}, 20.0f);
    runtime.RunFrame();

    // One level line and one slanted line. The slanted one has its midpoint off the origin, at
    // (0.25, 0), so scaling about the origin would give other numbers than scaling about the
    // midpoint.
    const std::vector<game::SerializableLine> authored = {{{-1.0f, 0.5f}, {1.0f, 0.5f}},
                                                          {{0.0f, -1.0f}, {0.5f, 1.0f}}};
    auto relines = std::make_shared<game::ReplacePreSlicedLinesCommand>();
    relines->listOfPreSlicedLines = authored;

    struct Expected {
        game::SliceableBehaviour* block;
        std::vector<game::SerializableLine> lines;
    };
    // The slanted line's end lies (0.25, 1) from its midpoint. Doubled, that is (0.5, 2), which
    // puts the end at (0.75, 2); three times as wide, it is (0.75, 1), which puts it at (1, 1).
    const Expected expected[] = {
        // About each line's midpoint: (0, 0.5) and (0.25, 0).
        {doubled, {{{-2.0f, 0.5f}, {2.0f, 0.5f}}, {{-0.25f, -2.0f}, {0.75f, 2.0f}}}},
        {plain, authored},
        {wide, {{{-3.0f, 0.5f}, {3.0f, 0.5f}}, {{-0.5f, -1.0f}, {1.0f, 1.0f}}}},
    };
    // Twice over: each run scales the lines as written, never the last run's result.
    for (int run = 0; run < 2; ++run) {
        // Doubled runs before Plain on purpose of the check: if scaling wrote into the command's
        // own list, Plain would receive doubled lines already in the first run.
        for (const char* name : {"Doubled", "Plain", "Wide"})
            RunOn(name, relines);
        for (const Expected& e : expected) {
            SCOPED_TRACE(e.block->name() + " run " + std::to_string(run));
            // Ends the test on a wrong count, since the loop below indexes both lists by the
            // expected size.
            ASSERT_EQ(e.block->preSlicingLines.size(), e.lines.size());
            for (std::size_t i = 0; i < e.lines.size(); ++i) {
                EXPECT_TRUE(game::SerializableLine::Equals(e.block->preSlicingLines[i], e.lines[i])) << i;
            }
            EXPECT_FALSE(e.block->FittedPreSlicingLines().empty()) << "the block cuts along them";
        }
        ASSERT_EQ(relines->listOfPreSlicedLines.size(), authored.size());
        for (std::size_t i = 0; i < authored.size(); ++i)
            EXPECT_TRUE(game::SerializableLine::Equals(relines->listOfPreSlicedLines[i], authored[i]));
    }

    // Lines and a scale each in range whose product is not: the block keeps its lines.
    auto far = std::make_shared<game::ReplacePreSlicedLinesCommand>();
    // The midpoint is 0, so the block's scale of 2 would put the ends at -1.2e6 and 1.2e6.
    far->listOfPreSlicedLines = {{{-6e5f, 0.0f}, {6e5f, 0.0f}}};
    RunOn("Doubled", far);
    EXPECT_TRUE(game::SerializableLine::Equals(doubled->preSlicingLines[0], expected[0].lines[0]));
    // Compares the whole list, so it also shows that the ordinary runs before this one logged no
    // errors.
    EXPECT_EQ(Errors(),
              (std::vector<std::string>{"ReplacePreSlicedLinesCommand: the lines scaled by 'Doubled' "
                                        "reach beyond the world; the block keeps its lines"}));
}

// Every kind on a target destroyed before its delayed run, and on a target without what the
// kind needs (no body, no audio source, no sliceable component, no cloud): nothing happens and
// nothing is logged.
TEST_F(MoreObjectCommandsTest, KindsSkipTargetsGoneOrWithoutWhatTheyNeed) {
    // The commands that need a value get a usable one here, so that a skipped run is due to the
    // target and not to an empty command.
    auto soundFX = std::make_shared<game::SoundFXOnGameObjectCommand>();
    soundFX->soundFX.soundFXPrefab.path = "sounds/Chime";
    auto toggle = std::make_shared<game::ToggleBehaviourCommand>();
    toggle->SetBehaviourType("SpriteRenderer");
    auto relines = std::make_shared<game::ReplacePreSlicedLinesCommand>();
    relines->listOfPreSlicedLines = {{{-1.0f, 0.0f}, {1.0f, 0.0f}}};
    auto velocity = std::make_shared<game::SetVelocityCommand>();
    velocity->linearVelocity = {1.0f, 0.0f};
    auto angular = std::make_shared<game::SetAngularVelocityCommand>();
    angular->angularVelocity = 30.0f;
    // One command of each object-command kind. MoveTo and Scale can act on a bare object as well;
    // for them the second half shows that this logs nothing.
    const std::vector<std::shared_ptr<game::GameObjectCommand>> kinds = {
        std::make_shared<game::AddHideBehaviourCommand>(),
        std::make_shared<game::ChangeBodyTypeCommand>(),
        std::make_shared<game::DeactivateGameObjectCommand>(),
        MoveTo({1.0f, 1.0f, 0.0f}),
        Scale({2.0f, 2.0f}),
        angular,
        velocity,
        std::make_shared<game::ShowHideCommand>(),
        soundFX,
        toggle,
        relines,
    };
    for (const auto& kind : kinds) {
        SCOPED_TRACE(eng::TypeNameOf(*kind));
        // Gone before the run: found at dispatch, destroyed, skipped half a second later.
        eng::GameObject* doomed = Place("Doomed");
        // Gives kinds such as the toggle something they would act on if the target were still
        // there.
        doomed->AddComponent<eng::SpriteRenderer>();
        // Refers to the object itself and not to its name, with a delay of 0.5 s between the raise
        // and the run.
        auto later = Event(Holder(game::GameObjectFinder(doomed, "", false), kind), 0.5f);
        later->Trigger(nullptr);
        // Destroyed between the raise and the delayed run, so the pending run is left with a
        // target that no longer exists.
        eng::Object::DestroyImmediate(doomed);
        // Bare: the kind finds nothing of its own to act on.
        eng::GameObject* bare = Place("Bare", {2.0f, 3.0f, 0.0f});
        RunOn("Bare", kind);
        // Long enough for the run due at 0.5 s and for the 0.25 s tweens started on the bare
        // object, so the single check below covers both targets.
        Advance(1.0);
        EXPECT_EQ(Errors(), std::vector<std::string>{});
        eng::Object::DestroyImmediate(bare);
    }
}

}  // namespace
