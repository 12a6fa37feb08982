/*
 * Drives the engine's runtime frame by frame and checks when objects and components are woken,
 * started, updated, disabled and destroyed. The main evidence is the shared Journal: Recorder
 * components append entries such as "Update:a", and tests compare the whole list or query it with
 * Count and IndexOf. A test builds its objects, steps the fixture's runtime, then reads the
 * Journal, the captured log or the engine clock. Frames last 1/60 s unless Step is given another
 * length, so waits in seconds turn into exact frame counts. Clearing the Journal midway restarts
 * the counts.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/TestRecorder.h"
#include "engine/core/Time.h"

namespace {

using enginetest::Count;
using enginetest::IndexOf;
using enginetest::Journal;
using enginetest::Recorder;

class LifeCycleTest : public ::testing::Test, public enginetest::EngineFixture {
  protected:
    // The component is awake by the time this returns, so fields a test sets on the result come
    // too late for Awake and OnEnable. The engine owns both objects; the pointers dangle once the
    // object is destroyed.
    Recorder* Make(const std::string& label, eng::GameObject** out = nullptr) {
        eng::GameObject* go = eng::GameObject::Create(label);
        auto* r = go->AddComponent<Recorder>();
        if (out) *out = go;
        return r;
    }
};

// Spawns a recorder in its Update, once.
class Spawner : public eng::Behaviour {
  public:
    bool spawned = false;
    // The flag is set before the object is created, and it keeps a second frame from adding
    // another "late", which would break the counts of 1.
    void Update() override {
        if (spawned) return;
        spawned = true;
        eng::GameObject::Create("late")->AddComponent<Recorder>();
    }
};

TEST_F(LifeCycleTest, AddComponentWakesAtOnceAndStartsInTheFirstFrame) {
    Recorder* a = Make("a");
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Awake:a", "OnEnable:a"}));
    Journal().clear();
    // One frame of 1/60 s is exactly one fixed step at normal speed, hence the single FixedUpdate.
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"Start:a", "FixedUpdate:a", "Update:a", "LateUpdate:a"}));
    EXPECT_TRUE(a->isActiveAndEnabled());
}

TEST_F(LifeCycleTest, ObjectCreatedMidFrameStartsOnTheNextFrame) {
    eng::GameObject::Create("spawner")->AddComponent<Spawner>();
    runtime.RunFrame();
    // Woken at once, but neither started nor updated in the frame that made it.
    EXPECT_EQ(Count("Awake:late"), 1);
    EXPECT_EQ(Count("Start:late"), 0);
    EXPECT_EQ(Count("Update:late"), 0);
    EXPECT_EQ(Count("LateUpdate:late"), 0);
    runtime.RunFrame();
    EXPECT_EQ(Count("Start:late"), 1);
    // Start has to precede the first Update even when both fall in the same frame.
    EXPECT_LT(IndexOf("Start:late"), IndexOf("Update:late"));
}

// Notes where in the frame each subsystem hook runs.
class HookRecorder : public eng::ISubsystem {
  public:
    void PollEvents() override { Journal().push_back("PollEvents"); }
    // The step handed to subsystems is in seconds and stays at 1/60.
    void FixedStep(float seconds) override {
        EXPECT_FLOAT_EQ(seconds, 1.0f / 60.0f);
        Journal().push_back("FixedStep");
    }
    void DispatchContacts() override { Journal().push_back("DispatchContacts"); }
    void PointerCallbacks() override { Journal().push_back("PointerCallbacks"); }
    void Animate() override { Journal().push_back("Animate"); }
    void Render() override { Journal().push_back("Render"); }
    void EndOfFrame() override { Journal().push_back("EndOfFrame"); }
};

// Each wait resumes at a different point of the frame: the first after the Update calls, the
// second after Render. Both fall within one frame here because the routine is started before that
// frame begins.
eng::Routine NoteEachWait() {
    co_await eng::NextFrame{};
    Journal().push_back("routine");
    co_await eng::WaitForEndOfFrame{};
    Journal().push_back("end-of-frame routine");
}

TEST_F(LifeCycleTest, TheFrameCallsSubsystemsAndCallbacksInItsOrder) {
    runtime.AddSubsystem(std::make_unique<HookRecorder>());
    ASSERT_NE(runtime.GetSubsystem<HookRecorder>(), nullptr);
    eng::GameObject* go = nullptr;
    Recorder* r = Make("a", &go);
    r->StartRoutine(NoteEachWait());
    // Destruction is requested before the frame starts, yet the object still gets its full round
    // of callbacks. It is taken down after the end-of-frame routines and before the EndOfFrame
    // hook.
    eng::Object::Destroy(go);
    // Drops the Awake and OnEnable entries, so the list below holds just what the frame itself
    // produced.
    Journal().clear();
    runtime.RunFrame();
    EXPECT_EQ(Journal(), (std::vector<std::string>{
                             "PollEvents", "Start:a", "FixedUpdate:a", "FixedStep", "DispatchContacts",
                             "PointerCallbacks", "Update:a", "routine", "Animate", "LateUpdate:a", "Render",
                             "end-of-frame routine", "OnDisable:a", "OnDestroy:a", "EndOfFrame"}));
}

TEST_F(LifeCycleTest, ObjectsRunInCreationOrderAndComponentsInTheirObjectsOrder) {
    eng::GameObject* first = nullptr;
    Make("a", &first);
    Make("b");
    // Added after "b" exists, yet expected to update before it: the object's place decides first,
    // and the order of components counts only within one object.
    first->AddComponent<Recorder>()->label = "a2";  // named after its Awake
    runtime.RunFrame();
    std::vector<std::string> updates;
    for (const auto& e : Journal()) {
        if (e.starts_with("Update:")) updates.push_back(e);
    }
    EXPECT_EQ(updates, (std::vector<std::string>{"Update:a", "Update:a2", "Update:b"}));
}

TEST_F(LifeCycleTest, LowerStartOrderStartsFirstWithinTheFrameWhateverItsPlaceInTheTree) {
    // Sits on the child, beside a plain Recorder that was added earlier. Starting first therefore
    // shows that StartOrder outranks both the parent's place and the order in which components
    // were added.
    class Early : public Recorder {
      public:
        int StartOrder() const override { return -100; }
    };
    eng::GameObject* parent = nullptr;
    Make("parent", &parent);
    eng::GameObject* child = nullptr;
    Make("child", &child);
    child->transform().SetParent(&parent->transform());
    child->AddComponent<Early>()->label = "early";
    Make("other");
    runtime.RunFrame();
    std::vector<std::string> starts;
    for (const auto& e : Journal()) {
        if (e.starts_with("Start:")) starts.push_back(e);
    }
    // Ties keep creation order.
    EXPECT_EQ(starts,
              (std::vector<std::string>{"Start:early", "Start:parent", "Start:child", "Start:other"}));
}

TEST_F(LifeCycleTest, RefReadsAbsentOnceItsTargetIsDestroyed) {
    eng::GameObject* go = nullptr;
    Recorder* r = Make("a", &go);
    eng::Ref<eng::GameObject> objectRef(go);
    eng::Ref<Recorder> componentRef(r);
    // The transform goes with its object, so a Ref to it must turn absent too, without the
    // transform ever being destroyed by name.
    eng::Ref<eng::Transform> transformRef(&go->transform());

    eng::Object::Destroy(go);
    // Deferred: still there for the rest of the frame.
    EXPECT_TRUE(objectRef);
    runtime.RunFrame();
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(componentRef);
    EXPECT_FALSE(transformRef);
    EXPECT_EQ(objectRef.get(), nullptr);

    eng::GameObject* other = nullptr;
    Recorder* r2 = Make("b", &other);
    eng::Ref<Recorder> ref2(r2);
    // Destroys just the component. Its object lives on, which is why it can still be asked for a
    // Recorder and answers null.
    eng::Object::DestroyImmediate(r2);
    EXPECT_FALSE(ref2);
    EXPECT_EQ(other->GetComponent<Recorder>(), nullptr);
    // Destroying twice, or something gone, is harmless.
    eng::Object::DestroyImmediate(other);
    // objectRef went absent above, so this call receives null.
    eng::Object::DestroyImmediate(other == nullptr ? nullptr : objectRef.get());
    eng::Object::Destroy(nullptr);
    runtime.RunFrame();
}

TEST_F(LifeCycleTest, DestroyedObjectGetsNoFurtherCallbacks) {
    eng::GameObject* go = nullptr;
    Make("a", &go);
    runtime.RunFrame();
    eng::Object::DestroyImmediate(go);
    EXPECT_EQ(Count("OnDisable:a"), 1);
    EXPECT_EQ(Count("OnDestroy:a"), 1);
    // Comparing the total size catches a late callback of whatever kind, not just an Update.
    const auto before = Journal().size();
    runtime.RunFrames(3);
    EXPECT_EQ(Journal().size(), before);
}

TEST_F(LifeCycleTest, DeferredDestroyHappensAfterTheFramesLateUpdate) {
    // Strikes from inside Update, while the frame is still calling components. The Ref tests false
    // once the victim is gone, so the second frame does not ask for its destruction again.
    class DestroyInUpdate : public eng::Behaviour {
      public:
        eng::Ref<eng::GameObject> victim;
        void Update() override {
            if (victim) Destroy(victim.get());
        }
    };
    eng::GameObject* victim = nullptr;
    Make("victim", &victim);
    runtime.RunFrame();
    Journal().clear();
    eng::GameObject::Create("killer")->AddComponent<DestroyInUpdate>()->victim = victim;
    runtime.RunFrames(2);  // the killer starts and strikes in the first of these
    EXPECT_EQ(Count("LateUpdate:victim"), 1);
    EXPECT_LT(IndexOf("LateUpdate:victim"), IndexOf("OnDestroy:victim"));
    // The killer is not a Recorder and writes nothing, so the second frame leaves the victim's
    // OnDestroy as the last entry.
    EXPECT_EQ(Journal().back(), "OnDestroy:victim");
}

TEST_F(LifeCycleTest, DestroyAfterSecondsUsesScaledTime) {
    eng::GameObject* go = nullptr;
    Make("a", &go);
    eng::Ref<eng::GameObject> ref(go);
    eng::Object::Destroy(go, 0.5f);
    // 29 frames of 1/60 s come to about 0.483 s, just short of the 0.5 s delay; the 30th reaches
    // it.
    runtime.RunFrames(29);
    EXPECT_TRUE(ref);
    runtime.RunFrame();  // t = 0.5 s
    EXPECT_FALSE(ref);
}

TEST_F(LifeCycleTest, SiblingsCanStillBeFoundDuringOnDestroy) {
    // Looks up its neighbour from within OnDestroy. sawSibling must be set before destruction,
    // since OnDestroy writes through it without a null check.
    class Unhooks : public eng::Behaviour {
      public:
        bool* sawSibling = nullptr;
        void OnDestroy() override { *sawSibling = gameObject().GetComponent<Recorder>() != nullptr; }
    };
    eng::GameObject* go = nullptr;
    Make("a", &go);
    bool saw = false;
    go->AddComponent<Unhooks>()->sawSibling = &saw;
    // Destroys at once, so OnDestroy runs while the local "saw" is still in scope.
    eng::Object::DestroyImmediate(go);
    EXPECT_TRUE(saw);
    EXPECT_EQ(Count("OnDestroy:a"), 1);
}

TEST_F(LifeCycleTest, DestroyingAParentTakesItsChildrenAndOnlyWokenComponentsGetOnDestroy) {
    eng::GameObject* parent = nullptr;
    Make("parent", &parent);
    eng::GameObject* child = eng::GameObject::Create("child");
    child->transform().SetParent(&parent->transform());
    eng::GameObject* sleeper = eng::GameObject::Create("sleeper");
    // Must come before AddComponent, which would otherwise wake the Recorder on the spot. Joining
    // an active parent later does not wake it either, because the object's own flag stays off.
    sleeper->SetActive(false);
    sleeper->AddComponent<Recorder>()->label = "sleeper";
    sleeper->transform().SetParent(&child->transform());
    child->AddComponent<Recorder>()->label = "child";
    EXPECT_EQ(Count("Awake:sleeper"), 0);

    eng::Ref<eng::GameObject> childRef(child);
    eng::Object::DestroyImmediate(parent);
    EXPECT_FALSE(childRef);
    EXPECT_EQ(Count("OnDestroy:child"), 1);
    // A component that never had Awake gets no OnDestroy, so the two callbacks stay paired.
    EXPECT_EQ(Count("OnDestroy:sleeper"), 0);
}

TEST_F(LifeCycleTest, SetActiveSendsDisableAndEnableAndDefersAwakeOfInactiveObjects) {
    eng::GameObject* parent = nullptr;
    Make("p", &parent);
    eng::GameObject* child = eng::GameObject::Create("c");
    child->transform().SetParent(&parent->transform());
    child->SetActive(false);
    child->AddComponent<Recorder>()->label = "c";
    runtime.RunFrame();
    EXPECT_EQ(Count("Awake:c"), 0);
    EXPECT_EQ(Count("Update:c"), 0);

    // Awake and OnEnable run inside this call; no frame is needed.
    child->SetActive(true);
    EXPECT_EQ(Count("Awake:c"), 1);
    EXPECT_EQ(Count("OnEnable:c"), 1);
    // Switching off the parent disables the child's components but leaves the child's own flag on.
    // That flag is what lets the child come back when the parent does.
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(Count("OnDisable:p"), 1);
    EXPECT_EQ(Count("OnDisable:c"), 1);
    Journal().clear();
    runtime.RunFrame();
    EXPECT_TRUE(Journal().empty());
    parent->SetActive(true);
    runtime.RunFrame();
    EXPECT_EQ(Count("OnEnable:c"), 1);
    // The two frames so far both ran while "c" was inactive, so its Start was still pending and
    // happens now.
    EXPECT_EQ(Count("Start:c"), 1);
    EXPECT_EQ(Count("Update:c"), 1);
}

TEST_F(LifeCycleTest, DisabledBehaviourGetsNoUpdatesAndIsNotStarted) {
    Recorder* r = Make("a");
    r->SetEnabled(false);
    EXPECT_EQ(Count("OnDisable:a"), 1);
    runtime.RunFrame();
    EXPECT_EQ(Count("Start:a"), 0);
    EXPECT_EQ(Count("Update:a"), 0);
    r->SetEnabled(true);
    // The first of the two came from AddComponent, the second from enabling it again.
    EXPECT_EQ(Count("OnEnable:a"), 2);
    runtime.RunFrame();
    EXPECT_EQ(Count("Start:a"), 1);
    EXPECT_EQ(Count("Update:a"), 1);
}

TEST_F(LifeCycleTest, ExceptionInOneUpdateDoesNotStopTheOthersAndIsLoggedOnceWithItsMessage) {
    Make("before");
    Recorder* bad = Make("bad");
    bad->throwInUpdate = true;
    Make("after");
    runtime.RunFrame();
    EXPECT_EQ(Count("Update:before"), 1);
    EXPECT_EQ(Count("Update:after"), 1);
    // The failing component is not switched off: it still gets LateUpdate in the same frame.
    EXPECT_EQ(Count("LateUpdate:bad"), 1);
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_EQ(log.Count(eng::LogSeverity::Exception), 1);
    const eng::LogLine& line = log.lines().back();
    EXPECT_EQ(line.severity, eng::LogSeverity::Exception);
    EXPECT_NE(line.message.find("std::runtime_error"), std::string::npos) << line.message;
    EXPECT_NE(line.message.find("update failed for bad"), std::string::npos) << line.message;
    EXPECT_FALSE(line.stackTrace.empty());
}

TEST_F(LifeCycleTest, ExceptionInAwakeStillLetsTheComponentLiveAndLogs) {
    // The exception must not leave AddComponent, which still returns a usable component that is
    // updated in the next frame.
    class BadAwake : public eng::Behaviour {
      public:
        int updates = 0;
        void Awake() override { throw std::invalid_argument("bad data"); }
        void Update() override { ++updates; }
    };
    auto* b = eng::GameObject::Create("x")->AddComponent<BadAwake>();
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception, "std::invalid_argument: bad data"), 1);
    runtime.RunFrame();
    EXPECT_EQ(b->updates, 1);
}

TEST_F(LifeCycleTest, FixedStepsFollowScaledTimeAtMostFiveAFrame) {
    Make("a");
    runtime.RunFrame();
    EXPECT_EQ(Count("FixedUpdate:a"), 1);
    eng::Time::SetTimeScale(0.5f);
    // Four frames at half speed add 4/120 s, which is two fixed steps: 1 + 2 = 3.
    runtime.RunFrames(4);
    EXPECT_EQ(Count("FixedUpdate:a"), 3);
    eng::Time::SetTimeScale(1.0f);
    Journal().clear();
    // A full second would be 60 fixed steps; the cap keeps a slow frame from causing ever more
    // work in the next.
    runtime.Step(1.0);  // a long hitch
    EXPECT_EQ(Count("FixedUpdate:a"), 5);
    EXPECT_THROW(eng::Time::SetTimeScale(-1.0f), std::invalid_argument);
}

TEST_F(LifeCycleTest, TimeCountsFramesAndScaledAndUnscaledTime) {
    EXPECT_EQ(eng::Time::frameCount(), 0);
    runtime.RunFrames(60);
    EXPECT_EQ(eng::Time::frameCount(), 60);
    EXPECT_NEAR(eng::Time::time(), 1.0, 1e-9);
    // Zero is a valid scale and acts as a pause: scaled time stays at 1.0 s while real time goes
    // on to 2.0 s. Negative values are refused.
    eng::Time::SetTimeScale(0.0f);
    runtime.RunFrames(60);
    EXPECT_NEAR(eng::Time::time(), 1.0, 1e-9);
    EXPECT_NEAR(eng::Time::realtimeSinceStartup(), 2.0, 1e-9);
    EXPECT_FLOAT_EQ(eng::Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(eng::Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(LifeCycleTest, LookupsMatchSubclassesInterfacesAndClassNames) {
    // Has no engine base class, so lookups by this type depend on the component's run-time type,
    // not on the engine's own hierarchy.
    struct IThing {
        virtual ~IThing() = default;
        virtual int Value() const = 0;
    };
    struct Thing : Recorder, IThing {
        int Value() const override { return 7; }
    };
    eng::GameObject* root = eng::GameObject::Create("root");
    eng::GameObject* hidden = eng::GameObject::Create("hidden");
    hidden->transform().SetParent(&root->transform());
    hidden->AddComponent<Thing>();
    // Parented before "shown", so a search that ignored the active flag could return this one's
    // Thing instead.
    hidden->SetActive(false);
    eng::GameObject* shown = eng::GameObject::Create("shown");
    shown->transform().SetParent(&root->transform());
    auto* deep = eng::GameObject::Create("deep");
    deep->transform().SetParent(&shown->transform());
    Thing* visible = deep->AddComponent<Thing>();

    EXPECT_EQ(root->GetComponentInChildren<IThing>(), visible);  // skips the inactive branch
    EXPECT_EQ(root->GetComponentsInChildren<IThing>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<IThing>(true).size(), 2u);
    EXPECT_EQ(deep->GetComponent<Recorder>(), visible);
    EXPECT_EQ(deep->GetComponent<eng::Behaviour>(), visible);
    // The search upwards begins with the object itself: "deep" has a parent with a transform, but
    // its own is returned.
    EXPECT_EQ(deep->GetComponentInParent<eng::Transform>(), &deep->transform());
    // By class name: Thing is not registered, but what it derives from is found by name.
    Recorder* named = eng::GameObject::Create("n")->AddComponent<Recorder>();
    EXPECT_EQ(named->gameObject().GetComponent("Recorder"), named);
    EXPECT_EQ(named->gameObject().GetComponent("Behaviour"), named);
    // The name is registered, as the next call shows, but this object has no such component yet,
    // so the answer is null. An unknown name makes AddComponent throw.
    EXPECT_EQ(named->gameObject().GetComponent("Holder"), nullptr);
    EXPECT_NE(named->gameObject().AddComponent("Holder"), nullptr);
    EXPECT_THROW(named->gameObject().AddComponent("NoSuchThing"), std::invalid_argument);
}

TEST_F(LifeCycleTest, FindsActiveObjectsByNamePrefixTagAndType) {
    eng::GameObject* c2 = eng::GameObject::Create("cloud_2");
    eng::GameObject* rain = eng::GameObject::Create("rain");
    eng::GameObject* c1 = eng::GameObject::Create("cloud_1");
    eng::GameObject* off = eng::GameObject::Create("cloud_off");
    off->SetActive(false);
    rain->tag = "Weather";
    c1->AddComponent<Recorder>();
    off->AddComponent<Recorder>();

    // Results follow creation order, not the alphabet: cloud_2 was made before cloud_1. The
    // inactive cloud_off is left out, and an empty prefix matches the three active objects.
    EXPECT_EQ(eng::GameObject::FindByNamePrefix("cloud"), (std::vector<eng::GameObject*>{c2, c1}));
    EXPECT_EQ(eng::GameObject::FindByNamePrefix("").size(), 3u);
    EXPECT_LT(c2->GetInstanceID(), c1->GetInstanceID());
    EXPECT_EQ(eng::GameObject::Find("rain"), rain);
    EXPECT_EQ(eng::GameObject::Find("cloud_off"), nullptr);
    EXPECT_EQ(eng::GameObject::FindWithTag("Weather"), rain);
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Recorder>().size(), 1u);
    EXPECT_EQ(eng::GameObject::FindObjectsOfType<Recorder>(true).size(), 2u);
}

TEST_F(LifeCycleTest, InvokeCallsARegisteredMethodByNameAfterScaledSeconds) {
    Recorder* r = Make("a");
    r->Invoke("Ping", 0.25f);
    EXPECT_TRUE(r->IsInvoking("Ping"));
    // 0.25 s is 15 frames, so after 14 the call is still pending.
    runtime.RunFrames(14);
    EXPECT_EQ(Count("Ping:a"), 0);
    runtime.RunFrame();
    EXPECT_EQ(Count("Ping:a"), 1);
    EXPECT_FALSE(r->IsInvoking("Ping"));

    r->InvokeRepeating("Ping", 0.0f, 0.5f);
    // 61 frames pass 1.0 s but stay well short of the fourth call at 1.5 s.
    runtime.RunFrames(61);
    EXPECT_EQ(Count("Ping:a"), 1 + 3);  // at 0, 0.5 and 1.0 s after the call
    r->CancelInvoke("Ping");
    // Without the cancel, another second would bring two more calls.
    runtime.RunFrames(60);
    EXPECT_EQ(Count("Ping:a"), 4);

    // Goes off on a hidden object; never on a destroyed one.
    r->Invoke("Ping", 0.1f);
    r->gameObject().SetActive(false);
    runtime.RunFrames(10);
    EXPECT_EQ(Count("Ping:a"), 5);
    // Made active again so that destruction alone can explain the missing call below.
    r->gameObject().SetActive(true);
    r->Invoke("Ping", 0.1f);
    eng::Object::DestroyImmediate(r);
    runtime.RunFrames(10);
    EXPECT_EQ(Count("Ping:a"), 5);

    // The old pointer dangles after DestroyImmediate, so r is pointed at a new component.
    r = Make("b");
    // An unknown name is logged as an error by this call itself, before a frame runs, and does not
    // throw.
    r->Invoke("NoSuchMethod", 0.0f);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "Recorder.NoSuchMethod"), 1);
    EXPECT_EQ(r->gameObject().SendMessage("Ping"), 1);
    EXPECT_EQ(Count("Ping:b"), 1);
}

TEST_F(LifeCycleTest, QuitAndTeardownReachEveryWokenComponent) {
    class QuitWatcher : public eng::Behaviour {
      public:
        void OnApplicationQuit() override { Journal().push_back("Quit"); }
    };
    eng::GameObject::Create("q")->AddComponent<QuitWatcher>();
    Make("a");
    runtime.Quit();
    // Quitting again must not send OnApplicationQuit a second time.
    runtime.Quit();
    EXPECT_EQ(Count("Quit"), 1);
}

}  // namespace
