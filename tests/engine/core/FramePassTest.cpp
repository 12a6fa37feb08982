// The frame's passes visit only what has work: objects whose started components have the
// pass's callback, components found by class without asking the C++ runtime every time,
// and starts kept in their order as they are queued. What callbacks run, and in which
// order, is the same as walking every object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TestRecorder.h"

namespace {

using enginetest::Journal;
using enginetest::Recorder;

class FramePassTest : public ::testing::Test, public enginetest::EngineFixture {};

// No per-frame callback of its own.
class Inert : public eng::Behaviour {};

// Update only, inherited by a subclass that overrides nothing.
class Ticker : public eng::Behaviour {
  public:
    void Update() override { Journal().push_back("Tick:" + name()); }
};
class QuietTicker : public Ticker {};

// An override the class keeps private still runs.
class PrivateTicker : public eng::Behaviour {
  private:
    void LateUpdate() override { Journal().push_back("PrivateLate:" + name()); }
};

// An interface on a second base, so the interface sits away from the start of the object.
class IScore {
  public:
    virtual ~IScore() = default;
    virtual int Score() const = 0;
};
class Scored : public eng::Behaviour, public IScore {
  public:
    int value = 0;
    int Score() const override { return value; }
};
class MoreScored : public Scored {};

// Starts ahead of the usual components.
class Early : public eng::Behaviour {
  public:
    int StartOrder() const override { return -10; }
    void Start() override { Journal().push_back("Start:early:" + name()); }
};
class Plain : public eng::Behaviour {
  public:
    void Start() override { Journal().push_back("Start:plain:" + name()); }
};

// Runs a step of the test from its Update.
class Actor : public eng::Behaviour {
  public:
    std::function<void()> act;
    void Update() override {
        Journal().push_back("Act:" + name());
        if (act) act();
    }
};

// Activates another object from its Start.
class Activator : public eng::Behaviour {
  public:
    eng::GameObject* target = nullptr;
    void Start() override {
        Journal().push_back("Start:activator");
        target->SetActive(true);
    }
};

TEST_F(FramePassTest, InertObjectsAreNeverVisitedAndDoNotChangeWhatRuns) {
    eng::GameObject::Create("a")->AddComponent<Ticker>();
    runtime.RunFrame();
    const std::size_t visited = runtime.updateListSize();
    EXPECT_EQ(visited, 1u);
    for (int i = 0; i < 200; ++i) {
        eng::GameObject* go = eng::GameObject::Create("inert");
        go->AddComponent<Inert>();
        go->AddComponent<Inert>();
    }
    eng::GameObject::Create("b")->AddComponent<QuietTicker>();
    Journal().clear();
    runtime.RunFrames(2);
    EXPECT_EQ(runtime.updateListSize(), visited + 1)
        << "the subclass inherits Update; the inert objects add nothing";
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Tick:a", "Tick:b", "Tick:a", "Tick:b"}));
}

TEST_F(FramePassTest, EachPassRunsOnlyItsOwnCallbackAPrivateOverrideIncluded) {
    eng::GameObject::Create("t")->AddComponent<Ticker>();
    eng::GameObject::Create("p")->AddComponent<PrivateTicker>();
    runtime.RunFrame();
    Journal().clear();
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Tick:t", "PrivateLate:p"}));
}

// A component added later to an old object runs in its object's place (creation order),
// and after that object's earlier components, not at the end.
TEST_F(FramePassTest, ALateComponentOnAnOldObjectKeepsTheObjectsPlace) {
    eng::GameObject* first = eng::GameObject::Create("first");
    first->AddComponent<Inert>();
    auto* second = eng::GameObject::Create("second")->AddComponent<Recorder>();
    auto* third = eng::GameObject::Create("third")->AddComponent<Recorder>();
    runtime.RunFrame();
    first->AddComponent<Recorder>()->label = "first.late";
    second->gameObject().AddComponent<Recorder>()->label = "second.late";
    runtime.RunFrame();  // their Start
    Journal().clear();
    runtime.RunFrame();
    const std::vector<std::string> updates = [] {
        std::vector<std::string> out;
        for (const std::string& e : Journal()) {
            if (e.rfind("Update:", 0) == 0) out.push_back(e);
        }
        return out;
    }();
    EXPECT_EQ(updates, (std::vector<std::string>{"Update:first.late", "Update:second", "Update:second.late",
                                                 "Update:third"}));
    (void)third;
}

// The pass keeps, per object, the components that have its callback: changes made to them
// while it runs, and components that start late, must still come out as a walk over the
// object's components would.
TEST_F(FramePassTest, ComponentsOfAListedObjectKeepTheirOrderAndChangesDuringThePassHold) {
    eng::GameObject* go = eng::GameObject::Create("go");
    auto* parked = go->AddComponent<Recorder>();
    parked->label = "parked";
    parked->SetEnabled(false);
    auto* actor = go->AddComponent<Actor>();
    auto* victim = go->AddComponent<Recorder>();
    victim->label = "victim";
    runtime.RunFrame();
    // Enabled after its later siblings started: it still runs first on its object.
    parked->SetEnabled(true);
    runtime.RunFrame();
    Journal().clear();
    runtime.RunFrame();
    const auto updates = [] {
        std::vector<std::string> out;
        for (const std::string& e : Journal()) {
            if (e.rfind("Update:", 0) == 0 || e.rfind("Act:", 0) == 0 || e.rfind("Tick:", 0) == 0)
                out.push_back(e);
        }
        Journal().clear();
        return out;
    };
    EXPECT_EQ(updates(), (std::vector<std::string>{"Update:parked", "Act:go", "Update:victim"}));

    // A sibling destroyed by an earlier Update gets none in that pass, nor later; one added
    // in its place runs from its first frame.
    actor->act = [&] {
        eng::Object::DestroyImmediate(victim);
        actor->act = nullptr;
    };
    runtime.RunFrame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"Update:parked", "Act:go"}));
    go->AddComponent<Recorder>()->label = "newcomer";
    runtime.RunFrame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"Update:parked", "Act:go", "Update:newcomer"}));

    // An Update that deactivates its own object ends the object's turn; the next object
    // still runs.
    eng::GameObject::Create("next")->AddComponent<Ticker>();
    runtime.RunFrame();
    actor->act = [&] {
        go->SetActive(false);
        actor->act = nullptr;
    };
    Journal().clear();
    runtime.RunFrame();
    EXPECT_EQ(updates(), (std::vector<std::string>{"Update:parked", "Act:go", "Tick:next"}));
    go->SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(updates(),
              (std::vector<std::string>{"Update:parked", "Act:go", "Update:newcomer", "Tick:next"}));
}

TEST_F(FramePassTest, DestroyedAndDeactivatedObjectsLeaveThePassesAndComeBack) {
    eng::GameObject* a = eng::GameObject::Create("a");
    a->AddComponent<Ticker>();
    eng::GameObject* b = eng::GameObject::Create("b");
    b->AddComponent<Ticker>();
    eng::GameObject* c = eng::GameObject::Create("c");
    c->AddComponent<Ticker>();
    runtime.RunFrame();
    eng::Object::DestroyImmediate(b);
    c->SetActive(false);
    Journal().clear();
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Tick:a"}));
    EXPECT_EQ(runtime.updateListSize(), 2u);
    c->SetActive(true);
    eng::GameObject::Create("d")->AddComponent<Ticker>();
    runtime.RunFrame();  // d starts
    Journal().clear();
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Tick:a", "Tick:c", "Tick:d"}));
}

// The Update and LateUpdate calls of the journal, taken out of it.
std::vector<std::string> TakeUpdates() {
    std::vector<std::string> out;
    for (const std::string& e : Journal()) {
        if (e.rfind("Update:", 0) == 0 || e.rfind("LateUpdate:", 0) == 0 || e.rfind("Act:", 0) == 0)
            out.push_back(e);
    }
    Journal().clear();
    return out;
}

TEST_F(FramePassTest, ASuspendedUpdateIsSkippedAndResumesInItsPlace) {
    auto* a = eng::GameObject::Create("a")->AddComponent<Actor>();
    auto* b = eng::GameObject::Create("b")->AddComponent<Recorder>();
    auto* c = eng::GameObject::Create("c")->AddComponent<Actor>();
    auto* sibling = b->gameObject().AddComponent<Recorder>();
    sibling->label = "b2";
    runtime.RunFrame();
    b->SuspendUpdate();
    Journal().clear();
    runtime.RunFrames(2);
    EXPECT_EQ(TakeUpdates(),
              (std::vector<std::string>{"Act:a", "Update:b2", "Act:c", "LateUpdate:b", "LateUpdate:b2",
                                        "Act:a", "Update:b2", "Act:c", "LateUpdate:b", "LateUpdate:b2"}))
        << "its LateUpdate and its siblings still run";

    // Resumed by an Update ahead of it: called in the same pass, before the later ones.
    a->act = [&] {
        b->ResumeUpdate();
        a->act = nullptr;
    };
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"Act:a", "Update:b", "Update:b2", "Act:c",
                                                       "LateUpdate:b", "LateUpdate:b2"}));

    // Resumed by an Update after it: the pass has gone by, it runs from the next frame.
    b->SuspendUpdate();
    c->act = [&] {
        b->ResumeUpdate();
        c->act = nullptr;
    };
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(),
              (std::vector<std::string>{"Act:a", "Update:b2", "Act:c", "LateUpdate:b", "LateUpdate:b2"}));
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"Act:a", "Update:b", "Update:b2", "Act:c",
                                                       "LateUpdate:b", "LateUpdate:b2"}));

    // Every Update of the frame suspended: the pass has nothing to run; a direct call still runs.
    a->SuspendUpdate();
    b->SuspendUpdate();
    sibling->SuspendUpdate();
    c->SuspendUpdate();
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"LateUpdate:b", "LateUpdate:b2"}));
    b->Update();
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"Update:b"}));
    c->ResumeUpdate();
    a->ResumeUpdate();
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"Act:a", "Act:c", "LateUpdate:b", "LateUpdate:b2"}));
}

TEST_F(FramePassTest, SuspensionHoldsThroughStartDisableAndDeactivationAndEndsOnAComponentChange) {
    eng::GameObject* go = eng::GameObject::Create("go");
    auto* waiting = go->AddComponent<Recorder>();
    waiting->label = "waiting";
    auto* kept = go->AddComponent<Recorder>();
    kept->label = "kept";
    // Suspended before it joined the pass.
    waiting->SuspendUpdate(true);
    kept->SuspendUpdate();
    runtime.RunFrame();
    Journal().clear();
    waiting->SetEnabled(false);
    waiting->SetEnabled(true);
    go->SetActive(false);
    go->SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"LateUpdate:waiting", "LateUpdate:kept"}));

    // Adding a component resumes only the one waiting for a change, in its place.
    go->AddComponent<Inert>();
    EXPECT_FALSE(waiting->updateSuspended());
    EXPECT_TRUE(kept->updateSuspended());
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(),
              (std::vector<std::string>{"Update:waiting", "LateUpdate:waiting", "LateUpdate:kept"}));

    // Destroying one resumes it too.
    waiting->SuspendUpdate(true);
    auto* extra = go->AddComponent<Inert>();
    EXPECT_FALSE(waiting->updateSuspended());
    waiting->SuspendUpdate(true);
    eng::Object::DestroyImmediate(extra);
    EXPECT_FALSE(waiting->updateSuspended());
}

int wakeChecks = 0;
eng::Component* toWake = nullptr;
void CountAndWake() {
    ++wakeChecks;
    Journal().push_back("Act:check");
    if (toWake) toWake->ResumeUpdate();
}

TEST_F(FramePassTest, AWakeCheckRunsOnceAFrameBeforeTheUpdatePass) {
    auto* r = eng::GameObject::Create("r")->AddComponent<Recorder>();
    runtime.RunFrame();
    wakeChecks = 0;
    toWake = nullptr;
    runtime.AddUpdateWakeCheck(&CountAndWake);
    runtime.AddUpdateWakeCheck(&CountAndWake);
    r->SuspendUpdate();
    Journal().clear();
    runtime.RunFrames(2);
    EXPECT_EQ(wakeChecks, 2) << "added once however often asked";
    EXPECT_EQ(TakeUpdates(),
              (std::vector<std::string>{"Act:check", "LateUpdate:r", "Act:check", "LateUpdate:r"}));
    toWake = r;
    runtime.RunFrame();
    toWake = nullptr;
    EXPECT_EQ(TakeUpdates(), (std::vector<std::string>{"Act:check", "Update:r", "LateUpdate:r"}));
}

TEST_F(FramePassTest, AWakeGroupResumesItsLiveMembersOnceAndBelongsToItsRuntime) {
    static const char GROUP = 0, OTHER = 0;
    auto* first = eng::GameObject::Create("first")->AddComponent<Recorder>();
    auto* gone = eng::GameObject::Create("gone")->AddComponent<Recorder>();
    auto* apart = eng::GameObject::Create("apart")->AddComponent<Recorder>();
    runtime.RunFrame();
    EXPECT_TRUE(runtime.WakeGroupEmpty(&GROUP));
    for (Recorder* r : {first, gone}) {
        r->SuspendUpdate();
        runtime.AddToWakeGroup(&GROUP, *r);
    }
    apart->SuspendUpdate();
    runtime.AddToWakeGroup(&OTHER, *apart);
    eng::Object::DestroyImmediate(&gone->gameObject());
    EXPECT_FALSE(runtime.WakeGroupEmpty(&GROUP));
    runtime.ResumeWakeGroup(&GROUP);
    EXPECT_FALSE(first->updateSuspended());
    EXPECT_TRUE(apart->updateSuspended()) << "another group waits for something else";
    EXPECT_TRUE(runtime.WakeGroupEmpty(&GROUP)) << "a group is emptied when it is resumed";
    Journal().clear();
    runtime.RunFrame();
    EXPECT_EQ(TakeUpdates(),
              (std::vector<std::string>{"Update:first", "LateUpdate:first", "LateUpdate:apart"}));
    {
        eng::Runtime other;  // a second runtime has groups of its own
        EXPECT_TRUE(other.WakeGroupEmpty(&OTHER));
    }
    EXPECT_FALSE(runtime.WakeGroupEmpty(&OTHER));
}

TEST_F(FramePassTest, LookupsByClassFindSubclassesAndInterfacesInComponentOrder) {
    eng::GameObject* go = eng::GameObject::Create("scores");
    go->AddComponent<Inert>();
    auto* base = go->AddComponent<Scored>();
    base->value = 1;
    auto* derived = go->AddComponent<MoreScored>();
    derived->value = 2;
    eng::GameObject* other = eng::GameObject::Create("other");
    other->AddComponent<Inert>();
    // Twice over: the first answers come from the C++ runtime, the second from the table.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go->GetComponent<Scored>(), base);
        EXPECT_EQ(go->GetComponent<MoreScored>(), derived);
        EXPECT_EQ(go->GetComponents<Scored>(), (std::vector<Scored*>{base, derived}));
        IScore* score = go->GetComponent<IScore>();
        ASSERT_NE(score, nullptr);
        EXPECT_EQ(score, static_cast<IScore*>(base));
        EXPECT_EQ(score->Score(), 1);
        const std::vector<IScore*> scores = go->GetComponents<IScore>();
        ASSERT_EQ(scores.size(), 2u);
        EXPECT_EQ(scores[1], static_cast<IScore*>(derived));
        EXPECT_EQ(scores[1]->Score(), 2);
        EXPECT_EQ(go->GetComponents<eng::Behaviour>().size(), 3u);
        EXPECT_EQ(other->GetComponent<IScore>(), nullptr);
        EXPECT_EQ(other->GetComponent<Scored>(), nullptr);
        EXPECT_EQ(go->GetComponent<eng::Transform>(), &go->transform());
    }
}

// Lower orders start first; among equals the queue's order holds, and a component that
// waited (its object was inactive) is older than one queued after it.
TEST_F(FramePassTest, StartsFollowTheirOrderAndTheQueuesOrder) {
    eng::GameObject* hidden = eng::GameObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Plain>();
    hidden->AddComponent<Early>();
    eng::GameObject::Create("p1")->AddComponent<Plain>();
    eng::GameObject::Create("e1")->AddComponent<Early>();
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Start:early:e1", "Start:plain:p1"}));
    Journal().clear();
    eng::GameObject::Create("p2")->AddComponent<Plain>();
    eng::GameObject::Create("e2")->AddComponent<Early>();
    hidden->SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Start:early:hidden", "Start:early:e2",
                                                   "Start:plain:hidden", "Start:plain:p2"}));
}

// Waiting components come back in their place: a disabled one once enabled, and one whose
// object a Start earlier in the same pass activates starts in that pass.
TEST_F(FramePassTest, WaitingComponentsStartWhenEnabledOrActivatedInTheirPlace) {
    auto* activator = eng::GameObject::Create("a")->AddComponent<Activator>();
    activator->SetEnabled(false);
    eng::GameObject* hidden = eng::GameObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Plain>();
    activator->target = hidden;
    eng::GameObject::Create("p")->AddComponent<Plain>();
    runtime.RunFrames(3);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Start:plain:p"}));
    Journal().clear();
    activator->SetEnabled(true);
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Start:activator", "Start:plain:hidden"}));
    Journal().clear();
    runtime.RunFrames(2);
    EXPECT_TRUE(Journal().empty()) << "each starts once";
}

}  // namespace
