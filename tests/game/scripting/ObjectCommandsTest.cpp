// Object commands: the finder's targets, the holder's two calls (at dispatch and at each
// run, with the targets found anew), the offset move with one cached place per target,
// the fade of a target and everything drawn under it, and runs whose targets are gone.

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "ObjectCommandsKit.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/scripting/ChangeAlphaCommand.h"
#include "game/scripting/OffsetPositionCommand.h"

namespace {

using objectcommandstest::Event;
using objectcommandstest::Holder;
using objectcommandstest::Named;
using objectcommandstest::Parameters;
using objectcommandstest::RecordingObjectCommand;

class ObjectCommandsTest : public objectcommandstest::ObjectCommandsFixture {
  protected:
    // Returns the messages logged as Error or Exception. An empty result is the passing case, and
    // comparing with an empty vector makes a failure print the messages themselves.
    std::vector<std::string> NoErrors() const {
        std::vector<std::string> errors;
        for (const auto& line : log.lines()) {
            if (line.severity == eng::LogSeverity::Error || line.severity == eng::LogSeverity::Exception)
                errors.push_back(line.message);
        }
        return errors;
    }
};

// A reference whose object is gone becomes "(gone)", so a dead target shows up as a mismatch in
// the comparison instead of being dereferenced.
std::vector<std::string> NamesOf(const std::vector<eng::Ref<eng::GameObject>>& found) {
    std::vector<std::string> names;
    for (const auto& go : found)
        names.push_back(go ? go->name : "(gone)");
    return names;
}

// Builds an offset move that knows nothing of its target; the holder's finder supplies that. The
// linear default keeps half-way positions easy to work out.
std::shared_ptr<game::OffsetPositionCommand> Offset(eng::Vector2 offset, float duration,
                                                    const std::string& transition = "linear") {
    auto command = std::make_shared<game::OffsetPositionCommand>();
    command->positionOffset = offset;
    command->duration = duration;
    command->transition = transition;
    return command;
}

// Compares world positions, so a child is expected at its parent's place plus its own. The
// tolerance absorbs the rounding of a tween, and the name tells which of several objects is off.
void ExpectAt(const eng::GameObject& go, eng::Vector3 expected) {
    const eng::Vector3 p = go.transform().position();
    EXPECT_NEAR(p.x, expected.x, 1e-4) << go.name;
    EXPECT_NEAR(p.y, expected.y, 1e-4) << go.name;
    EXPECT_NEAR(p.z, expected.z, 1e-4) << go.name;
}

TEST_F(ObjectCommandsTest, FinderTargets) {
    eng::GameObject* bridge = Place("Bridge");
    eng::GameObject* lever = Place("Lever");
    // Created out of name order: a prefix lists by instance id, not by name.
    eng::GameObject* cloud2 = Place("cloud2");
    eng::GameObject* cloud1 = Place("cloud1");
    // Inactive, so both the exact-name row and the prefix row below have to pass over it.
    Place("cloud3")->SetActive(false);
    // Placed under the bridge to show that a prefix search also reaches nested objects, not just
    // those at the top of the scene.
    Place("cloudlet", {}, bridge);
    // The finder must be built while its object is alive, so that it holds a real reference that
    // later goes dead. Its name is that of an object still in the scene: falling back to the name
    // would return the bridge and fail the row.
    const game::GameObjectFinder toDoomed(Place("Doomed"), "Bridge", false);
    eng::Object::DestroyImmediate(eng::GameObject::Find("Doomed"));
    (void)cloud1;
    (void)cloud2;

    // No scene object is called "go1", so a lookup of that name can only be answered from these
    // parameters.
    const game::EventParameters collision = Parameters({{"go1", game::EventParameter(lever)}});
    // The key equals the name of a scene object but the value is the lever, so the result shows
    // which of the two sources was used.
    const game::EventParameters bridgeKey = Parameters({{"Bridge", game::EventParameter(lever)}});
    struct Case {
        const char* what;
        game::GameObjectFinder finder;
        game::EventParameters parameters;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"direct reference, over its name",
         game::GameObjectFinder(bridge, "cloud1", true),
         nullptr,
         {"Bridge"}},
        {"direct reference to an object gone: nothing, not its name", toDoomed, nullptr, {}},
        {"exact name", Named("cloud1"), nullptr, {"cloud1"}},
        {"exact name of an inactive object", Named("cloud3"), nullptr, {}},
        {"prefix: active ones in id order", Named("cloud", true), nullptr, {"cloud2", "cloud1", "cloudlet"}},
        {"\"go1\" falls back to the event's object", Named("go1"), collision, {"Lever"}},
        {"\"go1\" without parameters", Named("go1"), nullptr, {}},
        {"\"go1\" as a prefix never falls back", Named("go1", true), collision, {}},
        {"a scene object wins over the parameter", Named("Bridge"), bridgeKey, {"Bridge"}},
        {"nothing of that name", Named("nobody"), collision, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(NamesOf(c.finder.GetGameObjectsForCommand(c.parameters)), c.expected);
    }

    // No reference and no name: an empty prefix would be every object of the level.
    for (const game::GameObjectFinder& empty : {Named(""), Named("", true), game::GameObjectFinder()}) {
        // Caught by hand rather than with EXPECT_THROW so that the message can be compared as
        // well. The failure line is reached only if the call returns. The parameters hold a usable
        // object, which must not be taken in place of the missing name.
        try {
            empty.GetGameObjectsForCommand(collision);
            ADD_FAILURE() << "found targets without a name";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "GameObjectFinder requires a valid game object name to be specified.");
        }
    }
}

TEST_F(ObjectCommandsTest, HolderCallsItsCommandOnEachTargetAndNothingWithoutTargets) {
    Place("cloud_a");
    Place("cloud_b");
    auto recorder = std::make_shared<RecordingObjectCommand>();
    Event(Holder(Named("cloud", true), recorder))->Trigger(nullptr);
    // PreTrigger goes to both targets before the command runs on the first, rather than
    // alternating target by target.
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"pre:cloud_a", "pre:cloud_b", "run:cloud_a", "run:cloud_b"}));

    // The recorder is used again and its journal is static, so lines of the first raise would hide
    // whether this one wrote anything.
    Journal().clear();
    Event(Holder(Named("nobody"), recorder))->Trigger(nullptr);
    EXPECT_TRUE(Journal().empty());

    // A finder naming nothing ends the raise with its error; the command does nothing.
    EXPECT_THROW(Event(Holder(Named(""), recorder))->Trigger(nullptr), std::runtime_error);
    EXPECT_TRUE(Journal().empty());
}

TEST_F(ObjectCommandsTest, DelayedHolderFindsItsTargetsAgainWhenItRuns) {
    eng::GameObject* first = Place("cloud_a");
    Event(Holder(Named("cloud", true), std::make_shared<RecordingObjectCommand>()), 1.0f)->Trigger(nullptr);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"pre:cloud_a"})) << "PreTrigger at dispatch, nothing run";

    // Between dispatch and run the set of matches changes completely: cloud_a goes and cloud_b
    // appears. A target list kept from dispatch would miss cloud_b.
    Place("cloud_b");
    eng::Object::DestroyImmediate(first);
    // 0.9 s stays just short of the 1 s delay, and the 0.2 s after it passes the delay.
    Advance(0.9);
    EXPECT_EQ(Journal().size(), 1u);
    Advance(0.2);
    // cloud_b has a run line but no pre line, because PreTrigger is called at dispatch and not
    // repeated for targets found later.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"pre:cloud_a", "run:cloud_b"}));
}

TEST_F(ObjectCommandsTest, RepeatingOffsetMovesEachTargetFromItsOwnCachedPlace) {
    struct Case {
        bool doNotCacheOriginalPosition;
        eng::Vector3 aAfterSecondRun;
        eng::Vector3 bAfterSecondRun;
    };
    // Plank a goes from 0 to 2, is knocked to -3, and the second run takes it to 0 + 2 = 2 when
    // cached or to -3 + 2 = -1 when not. Plank b is left alone at 7, so its second run ends at 5 +
    // 2 = 7 or at 7 + 2 = 9.
    const Case cases[] = {
        // Back to the same place every run, each plank relative to itself.
        {false, {2.0f, 0.0f, 0.5f}, {7.0f, 1.0f, 0.5f}},
        // From wherever each plank is at that run.
        {true, {-1.0f, 0.0f, 0.5f}, {9.0f, 1.0f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doNotCacheOriginalPosition ? "not cached" : "cached");
        eng::GameObject* a = Place("plank_a", {0.0f, 0.0f, 0.5f});
        // Starts somewhere else than plank a, so a single cached place shared by both would send
        // one of them to the wrong spot.
        eng::GameObject* b = Place("plank_b", {5.0f, 1.0f, 0.5f});
        // One command object moves both planks, which is why its cache has to be kept per target.
        auto offset = Offset({2.0f, 0.0f}, 0.25f);
        offset->doNotCacheOriginalPosition = c.doNotCacheOriginalPosition;
        // First run on the next frame, then one a second.
        Event(Holder(Named("plank", true), offset), 0.0f, 1.0f, "planks")->Trigger(nullptr);
        // Time enough for the first 0.25 s move to end, and well before the second run at about 1
        // s. The next advance stops at 1.5 s, after the second move and before a third run.
        Advance(0.5);
        ExpectAt(*a, {2.0f, 0.0f, 0.5f});
        ExpectAt(*b, {7.0f, 1.0f, 0.5f});

        a->transform().SetPosition({-3.0f, 0.0f, 0.5f});  // knocked away between runs
        Advance(1.0);
        ExpectAt(*a, c.aAfterSecondRun);
        ExpectAt(*b, c.bAfterSecondRun);

        // The repeating run would otherwise go on into the next case, where planks left over would
        // also match the "plank" prefix.
        game::PMMainServices::mainBehaviour->StopCommand("planks", false);
        eng::Object::DestroyImmediate(a);
        eng::Object::DestroyImmediate(b);
    }
}

TEST_F(ObjectCommandsTest, DelayedOffsetMovesFromWhereTheTargetWasAtDispatch) {
    eng::GameObject* bridge = Place("Bridge", {1.0f, 2.0f, 0.0f});
    Event(Holder(Named("Bridge"), Offset({3.0f, 0.0f}, 0.25f)), 0.5f)->Trigger(nullptr);
    // Moved after dispatch but before the run. A start read at the run would end at (13, 10); the
    // one read at dispatch gives 1 + 3 = 4 and an unchanged y of 2.
    bridge->transform().SetPosition({10.0f, 10.0f, 0.0f});
    Advance(1.0);
    ExpectAt(*bridge, {4.0f, 2.0f, 0.0f});
}

TEST_F(ObjectCommandsTest, OffsetMovesAGraphicsDescendantToTheOffsetAsItsLocalPosition) {
    eng::GameObject* block = Place("Block", {3.0f, 3.0f, 0.0f});
    eng::GameObject* art = Place("Art", {}, block);
    // Two levels below the target, so looking at direct children alone would not find it. Its
    // local place is not zero, which tells setting from adding: adding the offset would give (1.5,
    // -0.5) instead of (1, -1).
    eng::GameObject* graphics = Place("Graphics", {0.5f, 0.5f, 0.2f}, art);
    Event(Holder(Named("Block"), Offset({1.0f, -1.0f}, 0.2f)))->Trigger(nullptr);
    Advance(0.5);
    const eng::Vector3 local = graphics->transform().localPosition;
    EXPECT_NEAR(local.x, 1.0f, 1e-4);
    EXPECT_NEAR(local.y, -1.0f, 1e-4);
    // The offset has no z, so the depth the object had is kept.
    EXPECT_NEAR(local.z, 0.2f, 1e-4);
    // The target named by the finder and the object in between must stay put; only the graphics
    // object moves.
    ExpectAt(*block, {3.0f, 3.0f, 0.0f});
    ExpectAt(*art, {3.0f, 3.0f, 0.0f});
}

TEST_F(ObjectCommandsTest, EmptyTransitionRunsLinear) {
    struct Case {
        const char* name;
        const char* transition;
    };
    const Case cases[] = {{"ease_empty", ""}, {"ease_linear", "linear"}, {"ease_quad", "easeInQuad"}};
    std::vector<std::shared_ptr<game::OffsetPositionCommand>> commands;
    for (const Case& c : cases) {
        Place(c.name);
        // The commands are kept so that the transition field can be read after the run.
        commands.push_back(Offset({4.0f, 0.0f}, 1.0f, c.transition));
        Event(Holder(Named(c.name), commands.back()))->Trigger(nullptr);
    }
    // Half of the 1 s move: linear has covered about 2 of the 4 units, while easeInQuad has
    // covered 4 * 0.5 * 0.5 = 1, which is well under the limit of linear minus 0.5.
    Advance(0.5);
    const float empty = eng::GameObject::Find("ease_empty")->transform().position().x;
    const float linear = eng::GameObject::Find("ease_linear")->transform().position().x;
    const float quad = eng::GameObject::Find("ease_quad")->transform().position().x;
    // An exact comparison is possible because both moves were raised in the same frame and use the
    // same easing and distance.
    EXPECT_EQ(empty, linear);
    EXPECT_NEAR(linear, 2.0f, 0.1f);
    EXPECT_LT(quad, linear - 0.5f);
    // The command replaces its own empty field with the name it falls back to, so the change is
    // visible to whoever shares the command.
    EXPECT_EQ(commands[0]->transition, "linear") << "written back";
}

TEST_F(ObjectCommandsTest, ChangeAlphaFadesTheTargetAndEverythingDrawnUnderItInGameTime) {
    eng::GameObject* cloud = Place("cloud");
    auto* sprite = cloud->AddComponent<eng::SpriteRenderer>();
    auto* mesh = Place("body", {}, cloud)->AddComponent<eng::MeshRenderer>();
    eng::GameObject* hidden = Place("label", {}, cloud);
    auto* text = hidden->AddComponent<eng::TextMesh>();
    // Switched off after its text is added. The fade has to include inactive descendants, or the
    // label would show at full strength once switched on.
    hidden->SetActive(false);
    auto* line = Place("outline", {}, cloud)->AddComponent<eng::LineRenderer>();
    // The two ends of the line start from different alphas, so each has to be faded from its own
    // value.
    line->endColor.a = 0.5f;
    // Outside the cloud's hierarchy, as a check that the fade stays within its target.
    eng::GameObject* other = Place("sky");
    auto* untouched = other->AddComponent<eng::SpriteRenderer>();

    auto fade = std::make_shared<game::ChangeAlphaCommand>();
    fade->alpha = 0.2f;
    fade->duration = 1.0f;
    fade->transition = "";
    eng::Time::SetTimeScale(0.0f);
    Event(Holder(Named("cloud"), fade))->Trigger(nullptr);
    // As long as the whole fade. One running on real time would be finished here, so unchanged
    // alphas show that it follows the time scale.
    Advance(1.0);
    EXPECT_EQ(sprite->color.a, 1.0f) << "game time stands still";
    EXPECT_EQ(line->startColor.a, 1.0f);

    eng::Time::SetTimeScale(1.0f);
    Advance(0.5);
    // Half way from 1 to 0.2 is 0.6. The line's far end goes from 0.5 to 0.2 and so is at 0.35.
    // The tolerance leaves room for a frame of progress.
    EXPECT_NEAR(sprite->color.a, 0.6f, 0.02f) << "linear: half way";
    EXPECT_NEAR(mesh->GetColor().a, 0.6f, 0.02f);
    EXPECT_NEAR(line->startColor.a, 0.6f, 0.02f);
    EXPECT_NEAR(line->endColor.a, 0.35f, 0.02f);
    // Brings the scaled time to 1.1 s, past the end, where the values must be the target alpha
    // itself and not merely near it.
    Advance(0.6);
    for (float a : {sprite->color.a, mesh->GetColor().a, text->color.a, line->startColor.a, line->endColor.a})
        EXPECT_FLOAT_EQ(a, 0.2f);
    EXPECT_EQ(sprite->color.r, 1.0f) << "only the alpha";
    EXPECT_EQ(untouched->color.a, 1.0f);
    EXPECT_EQ(fade->transition, "linear");
}

TEST_F(ObjectCommandsTest, RunsWhoseTargetsAreGoneSkipThem) {
    enum class Find { Direct, EventObject, Prefix };
    struct Case {
        const char* what;
        // How the finder reaches the block, since a dead target is met differently by a held
        // reference, an event parameter and a new search.
        Find find;
        // True destroys the object within the call; false leaves it in place until the end of the
        // frame.
        bool immediate;
    };
    const Case cases[] = {
        {"direct reference, destroyed at once", Find::Direct, true},
        {"direct reference, destroyed at the frame's end", Find::Direct, false},
        {"the event's go1, destroyed at once", Find::EventObject, true},
        {"the event's go1, destroyed at the frame's end", Find::EventObject, false},
        {"a prefix, one of two destroyed at once", Find::Prefix, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* block = Place("block_1", {1.0f, 0.0f, 0.0f});
        eng::GameObject* survivor = Place("block_2", {5.0f, 0.0f, 0.0f});
        // The direct finder has an empty name, so nothing is left to search for once its reference
        // is dead. "go1" matches no scene object and resolves through the event's parameters.
        game::GameObjectFinder finder = c.find == Find::Direct   ? game::GameObjectFinder(block, "", false)
                                        : c.find == Find::Prefix ? Named("block_", true)
                                                                 : Named("go1");
        auto fade = std::make_shared<game::ChangeAlphaCommand>();
        fade->duration = 0.5f;
        auto event = Event(Holder(finder, Offset({1.0f, 0.0f}, 0.5f)), 0.5f, 0.5f, "moves");
        event->AddCommand(objectcommandstest::Definition(Holder(finder, fade), 0.5f, 0.5f, "fades"));
        event->Trigger(Parameters({{"go1", game::EventParameter(block)}}));

        // Both commands were dispatched with the block alive and first run after 0.5 s, so the
        // block is gone by then in either way of destroying it.
        if (c.immediate) {
            eng::Object::DestroyImmediate(block);
        } else {
            eng::Object::Destroy(block);
        }
        Advance(1.2);  // two runs
        if (c.find == Find::Prefix) {
            // The second run, started at 1.0 s, is still going at 1.2 s but has nothing left to
            // move: it aims at the same 5 + 1 = 6 the first run reached.
            ExpectAt(*survivor, {6.0f, 0.0f, 0.0f});
            eng::Object::DestroyImmediate(survivor);  // mid-tween of a later run
            Advance(0.6);
        }
        EXPECT_EQ(NoErrors(), std::vector<std::string>{});
        // An empty prefix matches both "moves" and "fades", so neither repeats into the next case.
        game::PMMainServices::mainBehaviour->StopCommand("", true);
        // Except in the prefix case, block_2 is still there, and a leftover would be found by the
        // next case's "block_" prefix.
        if (eng::GameObject* left = eng::GameObject::Find("block_2")) eng::Object::DestroyImmediate(left);
        runtime.RunFrame();
    }
}

TEST_F(ObjectCommandsTest, FadeGoesOnWhenALineOrTheTargetGoesMidWay) {
    eng::GameObject* cloud = Place("cloud");
    cloud->AddComponent<eng::SpriteRenderer>();
    eng::GameObject* outline = Place("outline", {}, cloud);
    outline->AddComponent<eng::LineRenderer>();
    auto* kept = Place("rim", {}, cloud)->AddComponent<eng::LineRenderer>();
    auto fade = std::make_shared<game::ChangeAlphaCommand>();
    // The target alpha is left at its default, which the check on the remaining line below shows
    // to be 0.
    fade->duration = 1.0f;
    Event(Holder(Named("cloud"), fade))->Trigger(nullptr);
    Advance(0.3);
    // Goes while the fade is changing its colours; the fade has to drop this line and still carry
    // the other one to the end at 1 s.
    eng::Object::DestroyImmediate(outline);
    Advance(0.8);
    EXPECT_FLOAT_EQ(kept->startColor.a, 0.0f);

    // The same command is raised again with the rim already at 0. The values no longer matter
    // here, only that losing the whole target during the fade logs no error.
    Event(Holder(Named("cloud"), fade))->Trigger(nullptr);
    Advance(0.3);
    eng::Object::DestroyImmediate(cloud);
    Advance(1.0);
    EXPECT_EQ(NoErrors(), std::vector<std::string>{});
}

}  // namespace
