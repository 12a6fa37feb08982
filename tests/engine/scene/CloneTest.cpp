/*
 * Builds a small live hierarchy for each test, copies it or a JSON template, and compares the copy
 * with its source. SetUp wires a Holder on block with references that point both into and out of
 * the hierarchy, so the tests can tell references that must be redirected from those that must be
 * kept. It then runs one frame and clears the journal, so later entries come from what the test
 * does. The template tests write their own JSON through the scene fixture and compare ordinary
 * template instances with copies taken from the template's prototype. Counting live objects before
 * and after shows whether a call left anything behind.
 */
#include <gtest/gtest.h>

#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneFixture.h"
#include "engine/scene/SceneManager.h"

namespace {

using enginetest::Count;
using enginetest::Holder;
using enginetest::Journal;
using enginetest::Recorder;
using enginetest::Setting;

// The fixture base class is constructed before SetUp runs, so the runtime and the private asset
// folder already exist when the first object is created.
class CloneTest : public ::testing::Test, public enginetest::SceneFixture {
  protected:
    // block -> graphics -> label, with a Holder on block pointing inside and outside.
    void SetUp() override {
        // Stays outside block's hierarchy on purpose: it is the target of the one reference that a
        // clone must keep unchanged, and it serves as a parent for copies later.
        outside = eng::GameObject::Create("outside");
        block = eng::GameObject::Create("block");
        // A position and rotation away from the defaults, so a copy that lost its placement would
        // not compare equal by accident.
        block->transform().localPosition = {2.0f, 1.0f, 0.0f};
        block->transform().localRotation = 10.0f;
        graphics = eng::GameObject::Create("graphics");
        graphics->transform().SetParent(&block->transform(), false);
        label = eng::GameObject::Create("label");
        label->transform().SetParent(&graphics->transform(), false);
        // This is the only Recorder in the hierarchy, so each Awake, OnEnable or Start entry after
        // a clone of block comes from a label object.
        label->AddComponent<Recorder>();
        holder = block->AddComponent<Holder>();
        holder->count = 42;  // a current value, not a file's
        holder->other = graphics;
        holder->recorder = label->GetComponent<Recorder>();
        holder->anchor = &outside->transform();
        holder->setting = std::make_shared<Setting>();
        // A reference held inside a record inside a list, which the clone has to reach as well as
        // the plain fields.
        holder->points = {{"p", {1.0f, 1.0f}, eng::Ref<eng::GameObject>(label)}};
        // Differs from the 0 expected in a copy, so carrying the value over would be noticed.
        holder->runtimeCounter = 99;
        // Disabled so that the copy's enabled flag can be seen to come from the original.
        holder->SetEnabled(false);
        // Lets the original label's Start happen now. Otherwise it would be recorded in a test's
        // own frame and counted together with the copy's.
        runtime.RunFrame();
        Journal().clear();
    }

    // These pointers own nothing; the fixture never deletes through them. SetUp assigns them again
    // for each test, because the framework constructs a new fixture object every time.
    eng::GameObject* outside = nullptr;
    eng::GameObject* block = nullptr;
    eng::GameObject* graphics = nullptr;
    eng::GameObject* label = nullptr;
    Holder* holder = nullptr;
};

TEST_F(CloneTest, InternalReferencesPointIntoTheCloneSharedAssetsStaySharedRunTimeFieldsReset) {
    eng::GameObject* copy = eng::Instantiate(*block);
    ASSERT_NE(copy, block);
    EXPECT_EQ(copy->name, "block(Clone)");
    auto* h = copy->GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    // The copy's children are reached through its transform, not by name, because a lookup by name
    // could just as well find the original graphics or label.
    eng::GameObject* copyGraphics = &copy->transform().GetChild(0)->gameObject();
    eng::GameObject* copyLabel = &copyGraphics->transform().GetChild(0)->gameObject();
    EXPECT_EQ(copyGraphics->name, "graphics");
    EXPECT_EQ(h->other.get(), copyGraphics);
    // A reference to a component must land on the component of the same type on the matching
    // copied object, not merely on the right object.
    EXPECT_EQ(h->recorder.get(), copyLabel->GetComponent<Recorder>());
    EXPECT_EQ(h->points[0].marker.get(), copyLabel);    // inside nested records too
    EXPECT_EQ(h->anchor.get(), &outside->transform());  // outside the hierarchy: kept
    EXPECT_EQ(h->setting, holder->setting);             // the same asset object
    EXPECT_EQ(h->count, 42);
    // False is the state SetUp gave the original, and it is copied like count. runtimeCounter
    // below is the contrast: 99 in the original, 0 in the copy.
    EXPECT_FALSE(h->enabled());
    EXPECT_EQ(h->runtimeCounter, 0);
    // The original is untouched.
    EXPECT_EQ(holder->other.get(), graphics);
}

TEST_F(CloneTest, CloneWakesAtOnceStartsNextFrameAndIsPlacedWhereTheOriginalIs) {
    eng::GameObject* copy = eng::Instantiate(*block);
    // Awake and OnEnable run inside Instantiate, before it returns. The comparison covers the
    // whole journal, so it also proves that Start has not run yet.
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:label", "OnEnable:label"}));
    EXPECT_EQ(copy->transform().position(), block->transform().position());
    EXPECT_EQ(copy->transform().rotation(), block->transform().rotation());
    // Label is the last game object SetUp creates, which makes its id the strictest one to compare
    // a newer object with.
    EXPECT_GT(copy->GetInstanceID(), label->GetInstanceID());
    runtime.RunFrame();
    // One, not two: the original's Start was recorded in SetUp and cleared there, so this entry
    // belongs to the copy.
    EXPECT_EQ(Count("Start:label"), 1);

    // Giving a position and a rotation makes the copy a root object, even though graphics itself
    // is a child of block. The position is checked as a world position.
    eng::GameObject* placed = eng::Instantiate(*graphics, {5.0f, 5.0f, 0.0f}, 90.0f);
    EXPECT_EQ(placed->transform().position(), eng::Vector3(5.0f, 5.0f, 0.0f));
    EXPECT_EQ(placed->transform().parent(), nullptr);

    // With only a parent given, the local position is carried over and now counts from the new
    // parent, so the world position may differ from the original's.
    eng::GameObject* under = eng::Instantiate(*graphics, &outside->transform());
    EXPECT_EQ(under->transform().parent(), &outside->transform());
    EXPECT_EQ(under->transform().localPosition, graphics->transform().localPosition);
}

TEST_F(CloneTest, CloningAComponentReturnsTheCopysComponent) {
    // Passing a component copies the game object that carries it and returns the matching
    // component of the copy. This is why the suffix (Clone) appears on the object's name.
    Recorder* copy = eng::Instantiate(*label->GetComponent<Recorder>());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, label->GetComponent<Recorder>());
    EXPECT_EQ(copy->gameObject().name, "label(Clone)");
}

TEST_F(CloneTest, InactiveCopyDoesNotWakeUntilActivated) {
    label->SetActive(false);
    // Drops whatever the deactivation recorded, so the journal can be required to be empty after
    // the clone.
    Journal().clear();
    eng::GameObject* copy = eng::Instantiate(*block);
    EXPECT_TRUE(Journal().empty());
    // The first GetChild(0) is the graphics copy and the second is the label copy. Only the label
    // is inactive, so its own flag must have been copied; its parents are active.
    auto& copyLabel = copy->transform().GetChild(0)->GetChild(0)->gameObject();
    EXPECT_FALSE(copyLabel.activeSelf());
    // The copy's Awake was put off, not lost: activation triggers it, and it is recorded once.
    copyLabel.SetActive(true);
    EXPECT_EQ(Count("Awake:label"), 1);
}

TEST_F(CloneTest, AnUnregisteredComponentTypeStopsTheCloneBeforeAnythingIsMade) {
    // A component can be added without being registered, but cloning needs its type in the
    // registry. It sits on the middle object, so a clone that checked types only as it went down
    // would already have made a copy of block by then.
    class Unregistered : public eng::Behaviour {};
    graphics->AddComponent<Unregistered>();
    const std::size_t before = enginetest::LiveObjects(runtime);
    EXPECT_THROW(eng::Instantiate(*block), std::invalid_argument);
    EXPECT_EQ(enginetest::LiveObjects(runtime), before);
}

TEST_F(CloneTest, TemplateInstancesShareTheTemplatesAssetsButNotTheirObjects) {
    // The Holder names its child by the id part, which is meaningful only within one instance,
    // while shared names an asset that belongs to the template. The two instances below must treat
    // these two kinds of reference differently.
    WriteTemplate("t/Piece", R"({
      "assets": {"shared": {"type": "Setting", "value": 5}},
      "name": "Piece",
      "components": [{"type": "Holder", "setting": "shared", "other": "part"}],
      "children": [{"id": "part", "name": "Part", "components": [{"type": "Recorder"}]}]
    })");
    eng::GameObject* a = eng::InstantiateTemplate("t/Piece");
    eng::GameObject* b = eng::InstantiateTemplate("t/Piece", &outside->transform());
    EXPECT_EQ(a->name, "Piece(Clone)");
    // One Awake for each instance. The Recorder has no label here, so the entry carries the
    // object's name.
    EXPECT_EQ(Count("Awake:Part"), 2);
    auto* ha = a->GetComponent<Holder>();
    auto* hb = b->GetComponent<Holder>();
    EXPECT_EQ(ha->setting, hb->setting);
    EXPECT_EQ(ha->setting->value, 5);
    EXPECT_EQ(ha->other.get(), &a->transform().GetChild(0)->gameObject());
    EXPECT_EQ(hb->other.get(), &b->transform().GetChild(0)->gameObject());
    EXPECT_EQ(b->transform().parent(), &outside->transform());
    EXPECT_THROW(eng::InstantiateTemplate("t/Missing"), eng::AssetNotFoundError);
}

// Copies made from a template's prototype are what building the template again would give,
// each on its own; the prototype itself is never in a scene and never wakes.
TEST_F(CloneTest, CopiesOfATemplatesPrototypeAreTheInstancesItBuilds) {
    // The template sets values away from the defaults for many kinds of field, and refers to both
    // children: part through plain fields, hidden from inside a record. Hidden is inactive, so its
    // Recorder must stay silent.
    WriteTemplate("t/Piece", R"({
      "assets": {"shared": {"type": "Setting", "value": 5}},
      "name": "Piece", "tag": "Ice", "layer": 3,
      "transform": {"position": [1, 2, 0], "rotation": 30, "scale": [2, 2, 1]},
      "components": [{"type": "Holder", "count": 7, "mood": "Happy", "numbers": [1, 2],
                      "setting": "shared", "other": "part", "recorder": "part",
                      "points": [{"label": "p", "at": [1, 1], "marker": "hidden"}]}],
      "children": [{"id": "part", "name": "Part", "components": [{"type": "Recorder", "label": "x"}]},
                   {"id": "hidden", "name": "Hidden", "active": false,
                    "components": [{"type": "Recorder"}]}]
    })");
    const std::size_t before = enginetest::LiveObjects(runtime);
    // Taken as a baseline instead of assuming a number, since the fixture has a Holder of its own.
    const std::size_t holders = eng::GameObject::FindObjectsOfType<Holder>().size();
    eng::GameObject* built = eng::InstantiateTemplate("t/Piece", &outside->transform());
    Journal().clear();
    eng::GameObject* a = eng::InstantiateCopy(eng::TemplateAsset{"t/Piece"}, &outside->transform());
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:x", "OnEnable:x"})) << "the active child wakes";
    eng::GameObject* b = eng::InstantiateCopy(eng::TemplateAsset{"t/Piece"});
    // Piece, Part and Hidden make three objects, and built, a and b make three instances, hence 9.
    // A prototype counted among the runtime's objects would raise this to 12.
    EXPECT_EQ(enginetest::LiveObjects(runtime), before + 9)
        << "three instances of three objects, nothing else";

    for (eng::GameObject* copy : {a, b}) {
        SCOPED_TRACE(copy == a ? "parented copy" : "root copy");
        EXPECT_EQ(copy->name, built->name);
        EXPECT_EQ(copy->tag, "Ice");
        EXPECT_EQ(copy->layer, 3);
        EXPECT_EQ(copy->transform().localPosition, built->transform().localPosition);
        EXPECT_EQ(copy->transform().localRotation, 30.0f);
        EXPECT_EQ(copy->transform().localScale, built->transform().localScale);
        ASSERT_EQ(copy->transform().childCount(), 2u);
        eng::GameObject& part = copy->transform().GetChild(0)->gameObject();
        eng::GameObject& hidden = copy->transform().GetChild(1)->gameObject();
        EXPECT_EQ(part.name, "Part");
        EXPECT_FALSE(hidden.activeSelf());
        EXPECT_EQ(part.GetComponent<Recorder>()->label, "x");
        const auto* h = copy->GetComponent<Holder>();
        const auto* hb = built->GetComponent<Holder>();
        EXPECT_EQ(h->count, 7);
        EXPECT_EQ(h->mood, enginetest::Mood::Happy);
        EXPECT_EQ(h->numbers, hb->numbers);
        EXPECT_EQ(h->setting, hb->setting) << "the template's shared asset, as every instance has";
        EXPECT_EQ(h->other.get(), &part);
        EXPECT_EQ(h->recorder.get(), part.GetComponent<Recorder>());
        ASSERT_EQ(h->points.size(), 1u);
        EXPECT_EQ(h->points[0].marker.get(), &hidden);
    }
    EXPECT_EQ(a->transform().parent(), &outside->transform());
    EXPECT_EQ(b->transform().parent(), nullptr);

    // A change to one copy reaches neither the others nor the copies made after it.
    a->GetComponent<Holder>()->count = 99;
    // Changes a child's component as well as the root's, since the copies must be separate all the
    // way down.
    a->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->label = "changed";
    // Made after the changes to a, so the values 7 and x show that the prototype itself was not
    // altered through a copy.
    eng::GameObject* c = eng::InstantiateCopy(eng::TemplateAsset{"t/Piece"});
    EXPECT_EQ(b->GetComponent<Holder>()->count, 7);
    EXPECT_EQ(c->GetComponent<Holder>()->count, 7);
    EXPECT_EQ(c->transform().GetChild(0)->gameObject().GetComponent<Recorder>()->label, "x");
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Holder>().size(), holders + 4)
        << "built, a, b, c: no prototype";

    // A rewritten file (the cache forgotten) gives copies of the new one.
    WriteTemplate("t/Piece", R"({"name": "Piece", "components": [{"type": "Holder", "count": 3}]})");
    // WriteTemplate clears the resource cache, so this copy has count 3; a prototype kept from
    // before would still give 7.
    EXPECT_EQ(eng::InstantiateCopy(eng::TemplateAsset{"t/Piece"})->GetComponent<Holder>()->count, 3);
}

TEST_F(CloneTest, ABadTemplateFailsEveryCopyAndMakesNothing) {
    WriteTemplate("t/Bad", R"({"name": "Bad", "components": [{"type": "Holder", "count": "many"}]})");
    const std::size_t before = enginetest::LiveObjects(runtime);
    // The second attempt matters: after the first failure, nothing half-built may be kept and
    // handed out as a prototype.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            eng::InstantiateCopy(eng::TemplateAsset{"t/Bad"});
            ADD_FAILURE() << "a copy of a bad template was made";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_NE(std::string(e.what()).find("templates/t/Bad.json"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(enginetest::LiveObjects(runtime), before);
    EXPECT_THROW(eng::InstantiateCopy(eng::TemplateAsset{"t/Missing"}), eng::AssetNotFoundError);
    // A default TemplateAsset names no template, which is reported as a wrong argument and not as
    // a missing asset like the line above.
    EXPECT_THROW(eng::InstantiateCopy(eng::TemplateAsset{}), std::invalid_argument);
}

}  // namespace
