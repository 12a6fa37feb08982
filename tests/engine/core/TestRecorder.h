/*
 * Gives the engine's tests a common ground: a journal that callbacks write to, sample component
 * types, and a fixture that starts a runtime in a known state. A test class inherits the fixture,
 * whose constructor registers the types, empties the journal and switches to the virtual clock
 * before the test body runs. Behaviours then append to the journal as the runtime calls them, and
 * the test counts or locates entries. The journal and the type registrations outlast a single
 * test, so the journal is emptied for each fixture.
 */
#pragma once

// Components shared by the engine's tests: each writes what happens to it into one
// ordered journal so a test can assert on the exact order of callbacks.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"

namespace enginetest {

// The static inside an inline function is one object for the whole program, so every source file
// that includes this header shares it.
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Whole entries are compared, so a1 does not match a10.
inline int Count(const std::string& entry) {
    int n = 0;
    for (const auto& e : Journal())
        n += e == entry ? 1 : 0;
    return n;
}

// Finds the first match. A missing entry gives -1, which sorts before any found one, so a
// comparison of two positions should also check that the first is there.
inline std::ptrdiff_t IndexOf(const std::string& entry) {
    const auto& j = Journal();
    for (std::size_t i = 0; i < j.size(); ++i) {
        if (j[i] == entry) return static_cast<std::ptrdiff_t>(i);
    }
    return -1;
}

class Recorder : public eng::Behaviour {
  public:
    std::string label;  // defaults to the object's name
    bool throwInUpdate = false;

    // An entry reads like Update:host. The name is read at the moment of the event, not stored
    // beforehand.
    void Note(const std::string& what) { Journal().push_back(what + ":" + (label.empty() ? name() : label)); }
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void FixedUpdate() override { Note("FixedUpdate"); }
    void Update() override {
        Note("Update");
        // Thrown after the note, so the journal shows the call even when it fails.
        if (throwInUpdate) throw std::runtime_error("update failed for " + name());
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void Ping() { Note("Ping"); }
};

// A shared asset with a value, so tests can tell instances apart.
class Setting : public eng::SharedAsset {
  public:
    int value = 0;
};

enum class Mood { Calm, Happy, Grumpy };

struct Point {
    std::string label;
    eng::Vector2 at;
    eng::Ref<eng::GameObject> marker;
};

// Every supported kind of editor-set field, plus a run-time field the clone must reset.
class Holder : public eng::Behaviour {
  public:
    bool flag = false;
    int count = 0;
    float speed = 1.0f;
    double area = 16.0;
    std::string text;
    Mood mood = Mood::Calm;
    eng::Vector2 v2;
    eng::Vector3 v3;
    eng::Color color = eng::Color::white();
    std::vector<int> numbers;
    std::vector<Point> points;
    eng::Ref<eng::GameObject> other;
    eng::Ref<Recorder> recorder;
    eng::Ref<eng::Transform> anchor;
    std::shared_ptr<Setting> setting;
    std::vector<std::shared_ptr<Setting>> settings;

    int runtimeCounter = 0;  // not editor-set
};

inline void RegisterTestTypes() {
    // The initialiser of a function's static runs once, so fixtures may call this repeatedly while
    // the types are registered a single time.
    static const bool once = [] {
        eng::RegisterEnum<Mood>({{"Calm", Mood::Calm}, {"Happy", Mood::Happy}, {"Grumpy", Mood::Grumpy}});
        eng::TypeRegistry::Register<Recorder, eng::Behaviour>(
            "Recorder", [](eng::TypeBuilder<Recorder>& type) {
                type.Field("label", &Recorder::label)
                    .Field("throwInUpdate", &Recorder::throwInUpdate)
                    .Method("Ping", &Recorder::Ping);
            });
        eng::TypeRegistry::Register<Setting, eng::SharedAsset>(
            "Setting", [](eng::TypeBuilder<Setting>& type) { type.Field("value", &Setting::value); });
        eng::TypeRegistry::Register<Point>("Point", [](eng::TypeBuilder<Point>& type) {
            type.Field("label", &Point::label).Field("at", &Point::at).Field("marker", &Point::marker);
        });
        eng::TypeRegistry::Register<Holder, eng::Behaviour>("Holder", [](eng::TypeBuilder<Holder>& type) {
            type.Field("flag", &Holder::flag)
                .Field("count", &Holder::count)
                .Field("speed", &Holder::speed)
                .Field("area", &Holder::area)
                .Field("text", &Holder::text)
                .Field("mood", &Holder::mood)
                .Field("v2", &Holder::v2)
                .Field("v3", &Holder::v3)
                .Field("color", &Holder::color)
                .Field("numbers", &Holder::numbers)
                .Field("points", &Holder::points)
                .Field("other", &Holder::other)
                .Field("recorder", &Holder::recorder)
                .Field("anchor", &Holder::anchor)
                .Field("setting", &Holder::setting)
                .Field("settings", &Holder::settings);
        });
        return true;
    }();
    (void)once;
}

// A runtime on the virtual clock with a quiet, captured log and an empty journal.
class EngineFixture {
  public:
    EngineFixture() {
        RegisterTestTypes();
        eng::Log::SetEcho(false);
        Journal().clear();
        runtime.UseVirtualClock();
    }
    ~EngineFixture() { eng::Log::SetEcho(true); }

    // Declared before the runtime, so it is built first and destroyed last and still captures what
    // the runtime logs while shutting down.
    eng::LogCapture log;
    eng::Runtime runtime;
};

}  // namespace enginetest
