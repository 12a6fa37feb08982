// The event components on objects and levels: when each list is raised and with what, what
// the two pieces of a cut keep, which destructions run destroy commands, and how a level
// counts its restarts.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "EventComponentsKit.h"
#include "ScriptingFixture.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "game/common/LevelRestartCounter.h"
#include "game/fractions/FractionBehaviours.h"
#include "game/input/MouseInputManager.h"
#include "game/scripting/FallSoundTriggerEventBehaviour.h"
#include "game/scripting/GameObjectEventBehaviour.h"
#include "game/scripting/LevelEventBehaviour.h"
#include "game/scripting/LevelScreenshots.h"
#include "game/shapes/PolygonRendererBehaviour.h"
#include "game/slicing/SliceableBehaviour.h"
#include "support/RunInUpdate.h"
#include "support/TempAssetRoot.h"

namespace eventcomponentstest {

// Notes the restart count it sees when it starts, as the mammoth reads it for its sound.
class RestartCountReader : public eng::Behaviour {
  public:
    // The count is written down at the moment of Start(), so a level that updates it too late
    // shows up as an old number in the journal.
    void Start() override {
        RecordingCommand::journal().push_back("read:" +
                                              std::to_string(game::LevelEventBehaviour::restartCount));
    }
};
// The scene texts further down refer to the component by this name in their "type" fields.
ICEFALL_REFLECT(RestartCountReader, eng::Behaviour) {}

namespace {

using game::GameObjectEventBehaviour;
using game::LevelEventBehaviour;

// Compares whole lines. A run of a noting command leaves both a "run:" and a "with:" line, so
// counting "run:gone" gives one per run.
int CountInJournal(const std::string& line) {
    const auto& j = RecordingCommand::journal();
    return static_cast<int>(std::count(j.begin(), j.end(), line));
}

// ---------------------------------------------------------------------------------------
// Objects built in code over the shipped assets (blocks, sounds, the level's flash).

class ObjectEventsTest : public scriptingtest::ScriptingFixture {
  public:
    // The sprite and material caches are static and may still hold entries from an earlier test,
    // so they are emptied before anything is built.
    ObjectEventsTest() {
        eng::Sprite::ClearCache();
        eng::Material::ClearCache();
        eng::InputSystem::Of(runtime);
        // The contacts test spares an object with exactly this name when it clears the scene
        // between rows; without it clicks would no longer be turned into touches.
        eng::GameObject::Create("Managers")->AddComponent<game::MouseInputManager>();
    }

    static GameObjectEventBehaviour* WithEvents(const std::string& name) {
        eng::GameObject* go = eng::GameObject::Create(name);
        return go->AddComponent<GameObjectEventBehaviour>();
    }

    // A box of side `size` at `at`; dynamic when `falling`, else a static collider.
    static eng::GameObject* Box(const std::string& name, eng::Vector2 at, float size, bool falling) {
        eng::GameObject* go = eng::GameObject::Create(name);
        go->transform().localPosition = {at.x, at.y, 0.0f};
        if (falling) go->AddComponent<eng::Rigidbody2D>();
        go->AddComponent<eng::BoxCollider2D>()->SetSize({size, size});
        return go;
    }

    // Takes two frames. The pointer moves to `down` and is pressed in the first, then moves to
    // `up` and is released in the second. Choosing two distant points makes the press begin on an
    // object and end off it.
    void Click(eng::Vector2 down, eng::Vector2 up) {
        eng::InputEvent e;
        e.source = eng::InputEvent::Source::Mouse;
        e.type = eng::InputEvent::Type::PointerMove;
        e.position = down;
        eng::InputSystem::Of(runtime).Queue(e);
        e.type = eng::InputEvent::Type::PointerDown;
        eng::InputSystem::Of(runtime).Queue(e);
        runtime.RunFrame();
        e.type = eng::InputEvent::Type::PointerMove;
        e.position = up;
        eng::InputSystem::Of(runtime).Queue(e);
        e.type = eng::InputEvent::Type::PointerUp;
        eng::InputSystem::Of(runtime).Queue(e);
        runtime.RunFrame();
    }

    // Frames until `line` is in the journal (at most `frames`).
    bool RunUntil(const std::string& line, int frames) {
        // The journal is checked before each frame, so a line that is already there costs no
        // frame, and no further frame runs once it appears.
        for (int i = 0; i < frames && CountInJournal(line) == 0; ++i)
            runtime.RunFrame();
        return CountInJournal(line) > 0;
    }
};

TEST_F(ObjectEventsTest, StartIsRaisedAgainOnEachReEnablingButOnceCommandsRunOnce) {
    GameObjectEventBehaviour* events = WithEvents("Beacon");
    // Two kinds of command share the list: "intro" leaves it after its first run, "glow" stays and
    // shows how often the list is raised.
    events->events.OnStart().AddCommand(Noting("intro", false, /*once=*/true));
    events->events.OnStart().AddCommand(Noting("glow"));
    eng::GameObject& beacon = events->gameObject();

    // Switched off and on before its start: the start alone raises the list.
    beacon.SetActive(false);
    beacon.SetActive(true);
    // Enabling raises the list again only after the component has started, so this early switch
    // must leave no trace.
    EXPECT_TRUE(Raises().empty());
    runtime.RunFrame();
    EXPECT_EQ(Raises(), (std::vector<std::string>{"intro:none", "glow:none"}));
    EXPECT_TRUE(events->startWasTriggered);

    Journal().clear();
    beacon.SetActive(false);
    EXPECT_TRUE(Raises().empty());
    beacon.SetActive(true);
    // Checked before the next frame, so the raise has to come from SetActive(true) itself. "intro"
    // is missing because it was a once command.
    EXPECT_EQ(Raises(), std::vector<std::string>{"glow:none"});
    runtime.RunFrame();
    EXPECT_EQ(Raises(), std::vector<std::string>{"glow:none"}) << "no second start";
}

TEST_F(ObjectEventsTest, ContactsTouchesAndResizesRaiseTheirListsWithTheirParameters) {
    // Each row builds its scene, acts, and names the list and what its command must hear.
    struct Row {
        const char* what;
        std::function<void(ObjectEventsTest&)> act;
        const char* expected;  // "<list>:<parameters>"
    };
    // Puts a command with its own label on each of these lists, so a raise that lands on the wrong
    // list is visible in the failure text.
    const auto listen = [](eng::GameObject* go) {
        auto* e = go->AddComponent<GameObjectEventBehaviour>();
        e->events.OnCollision().AddCommand(Noting("onCollision"));
        e->events.OnCollisionEnd().AddCommand(Noting("onCollisionEnd"));
        e->events.OnTouchEnter().AddCommand(Noting("onTouchEnter"));
        e->events.OnTouchExited().AddCommand(Noting("onTouchExited"));
        e->events.OnTouchReleased().AddCommand(Noting("onTouchReleased"));
        e->events.OnResize().AddCommand(Noting("onResize"));
        return e;
    };
    const std::vector<Row> rows = {
        {"a box lands on the floor",
         [&](ObjectEventsTest& t) {
             // The floor becomes 40 wide and 1 high around y = -0.5, which puts its top at y = 0.
             // The crate's lower edge starts at y = 1, so it has to fall before it touches.
             Box("Floor", {0, -0.5f}, 1.0f, false)->GetComponent<eng::BoxCollider2D>()->SetSize({40, 1});
             listen(Box("Crate", {0, 1.5f}, 1.0f, true));
             t.RunUntil("run:onCollision", 120);
         },
         "onCollision:collision=collision:Floor go1=Crate"},
        {"the box is thrown off again",
         [&](ObjectEventsTest& t) {
             Box("Floor", {0, -0.5f}, 1.0f, false)->GetComponent<eng::BoxCollider2D>()->SetSize({40, 1});
             eng::GameObject* crate = Box("Crate", {0, 1.5f}, 1.0f, true);
             listen(crate);
             // A failed assertion leaves just this lambda, not the test; the row then still goes
             // through the checks below.
             ASSERT_TRUE(t.RunUntil("run:onCollision", 120));
             crate->GetComponent<eng::Rigidbody2D>()->SetVelocity({0, 15});
             t.RunUntil("run:onCollisionEnd", 60);
         },
         "onCollisionEnd:collision=collision:Floor go1=Crate"},
        {"a press begins on the lever",
         [&](ObjectEventsTest& t) {
             listen(Box("Lever", {5, 5}, 2.0f, false));
             // The lever has side 2 around {5, 5}, so the press starts at its centre and the
             // release at {30, 30} is far outside.
             t.Click({5, 5}, {30, 30});
         },
         "onTouchEnter:none"},
        {"the press is released away from the lever",
         [&](ObjectEventsTest& t) {
             listen(Box("Lever", {5, 5}, 2.0f, false));
             t.Click({5, 5}, {30, 30});
         },
         "onTouchExited:none"},
        {"the block's polygon is resized",
         [&](ObjectEventsTest& t) {
             eng::GameObject* block = eng::InstantiateTemplate("blocks/IceBlock");
             // The expected text names the object, so it gets a fixed name in place of whatever
             // the template gives it.
             block->name = "Block";
             listen(block);
             // Gives the new block a frame to start before its polygon is resized.
             t.runtime.RunFrame();
             // The factor is passed on as given and printed with three decimals, hence
             // "factor=0.250". It stands before "go" because the keys are in order.
             block->GetComponentInChildren<game::PolygonRendererBehaviour>()->Resize(0.25);
         },
         "onResize:factor=0.250 go=Block"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // References are gathered first because destroying objects while walking the list of all
        // objects would change that list. They also tell when an object has already gone, for
        // example a child destroyed together with its parent.
        std::vector<eng::Ref<eng::GameObject>> previous;
        for (eng::GameObject* go : eng::GameObject::AllObjects()) {
            if (go && go != level && go->name != "Managers") previous.emplace_back(go);
        }
        for (const auto& go : previous) {
            if (go) eng::Object::DestroyImmediate(go.get());
        }
        Journal().clear();
        row.act(*this);
        const std::vector<std::string> raises = Raises();
        // Looks for the expected raise among those heard instead of comparing the whole list,
        // since a row can raise others on the way: the thrown crate first has to land.
        EXPECT_NE(std::find(raises.begin(), raises.end(), row.expected), raises.end())
            << "heard: " << ::testing::PrintToString(raises);
        for (const std::string& heard : raises)
            EXPECT_EQ(heard.find("onTouchReleased"), std::string::npos) << "nothing raises the release list";
    }
}

TEST_F(ObjectEventsTest, AFallSoundAreaHearsCollidersEnterAndLeave) {
    eng::GameObject* area = Box("Chute", {0, 0}, 2.0f, false);
    // As a trigger the area does not hold the pebble up, so the pebble falls through and leaves at
    // the bottom.
    area->GetComponent<eng::BoxCollider2D>()->SetIsTrigger(true);
    auto* events = area->AddComponent<game::FallSoundTriggerEventBehaviour>();
    events->events.OnCollision().AddCommand(Noting("in"));
    events->events.OnCollisionEnd().AddCommand(Noting("out"));
    Box("Pebble", {0, 3}, 0.5f, true);

    // Waiting for the leaving is enough, because the comparison that follows also requires the
    // entering, once and before it.
    ASSERT_TRUE(RunUntil("run:out", 240));
    EXPECT_EQ(Raises(), (std::vector<std::string>{"in:collision=collider:Pebble go1=Chute",
                                                  "out:collision=collider:Pebble go1=Chute"}));
}

TEST_F(ObjectEventsTest, ACutKeepsOnlyDuplicatedCommandsInPiecesAndRunsNoDestroyCommands) {
    eng::GameObject* block = eng::InstantiateTemplate("blocks/IceBlock");
    block->name = "Block";
    auto* events = block->AddComponent<GameObjectEventBehaviour>();
    // P and Q differ just in the duplication flag and sit on the same list, so the pieces show
    // directly what the flag decides.
    events->events.OnCollision().AddCommand(Noting("P", /*duplicated=*/true));
    events->events.OnCollision().AddCommand(Noting("Q"));
    // Not marked for duplication, yet expected on the pieces, because touch lists are carried over
    // whole.
    events->events.OnTouchEnter().AddCommand(Noting("R"));
    events->events.OnStart().AddCommand(Noting("begin", /*duplicated=*/true));
    events->events.OnStart().AddCommand(Noting("intro"));
    events->events.OnDestroy().AddCommand(Noting("gone", /*duplicated=*/true));

    // The after-split command checks its objects while they are all there.
    std::vector<std::string> split;
    auto splitCommand = Noting("split");
    // This replaces the hook set by Noting(), so the command writes to `split` and leaves no
    // "with:" line. The objects are examined during the raise because the original is gone by the
    // time the frames have run.
    static_cast<RecordingCommand*>(splitCommand->GetTrigger())->onRun =
        [&split, block](const game::EventParameters& p, const game::TriggerEvent&) {
            eng::GameObject* go1 = p->at("go1").GetGameObject();
            eng::GameObject* go2 = p->at("go2").GetGameObject();
            split.push_back(p->at("originalgo").GetGameObject() == block ? "original" : "other");
            split.push_back(go1 && go2 && go1 != go2 && go1 != block && go2 != block ? "two pieces"
                                                                                     : "wrong pieces");
        };
    events->events.OnAfterSplit().AddCommand(splitCommand);

    runtime.RunFrame();
    ASSERT_EQ(Raises(), (std::vector<std::string>{"begin:none", "intro:none"}));
    // The block's own start is dropped from the journal, so what is counted later comes from the
    // cut and the pieces.
    Journal().clear();

    // Keeps track of the block without owning it, and reads as empty once the block has been
    // destroyed.
    const eng::Ref<eng::GameObject> cut(block);
    block->GetComponent<game::SliceableBehaviour>()->Split({0, 2}, {0, -2});
    runtime.RunFrames(3);  // prepare, cut, the pieces start

    EXPECT_FALSE(cut) << "the cut block is gone";
    // The cut block no longer exists at this point, so the search yields the two pieces alone.
    const std::vector<GameObjectEventBehaviour*> pieces =
        eng::GameObject::FindObjectsOfType<GameObjectEventBehaviour>();
    ASSERT_EQ(pieces.size(), 2u);
    for (GameObjectEventBehaviour* piece : pieces) {
        EXPECT_EQ(Labels(piece->events.onCollision), std::vector<std::string>{"P"});
        EXPECT_EQ(Labels(piece->events.onTouchEnter), std::vector<std::string>{"R"})
            << "touch lists keep all";
        EXPECT_EQ(Labels(piece->events.onDestroy), std::vector<std::string>{"gone"});
        // The after-split command was not marked for duplication, so cutting a piece again would
        // not run it a second time.
        EXPECT_EQ(Labels(piece->events.onAfterSplit), std::vector<std::string>{});
    }
    EXPECT_EQ(split, (std::vector<std::string>{"original", "two pieces"})) << "after-split ran once";
    EXPECT_EQ(CountInJournal("run:gone"), 0) << "the cut block's destroy commands";
    // One run for each of the two pieces; the block's own run was cleared from the journal above.
    EXPECT_EQ(CountInJournal("run:begin"), 2) << "each piece's own start, with the kept command";
    EXPECT_EQ(CountInJournal("run:intro"), 0);

    // A piece knocked away in play still runs its kept destroy command.
    eng::Object::Destroy(&pieces[0]->gameObject());
    runtime.RunFrame();
    EXPECT_EQ(CountInJournal("run:gone"), 1);
}

TEST_F(ObjectEventsTest, ScreenshotKeyReadsKAndLeftShiftFromTheKeyboard) {
    std::vector<std::string> taken;
    bool development = true;
    // Both hooks are static and hold references to locals of this test, so they have to be reset
    // before it returns.
    game::LevelScreenshots::isDevelopmentBuild = [&development] { return development; };
    game::LevelScreenshots::capture = [&taken](const std::string& file, int scale) {
        // The first 23 characters are "Screenshots/screenshot_"; the rest of the file name is not
        // compared. A plain K gives " x1" after it, and K with left Shift gives " x2".
        taken.push_back(file.substr(0, 23) + " x" + std::to_string(scale));
    };
    struct Row {
        const char* what;
        bool development;
        std::vector<eng::KeyCode> held;  // pressed this frame and kept down
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows = {
        {"K", true, {eng::KeyCode::K}, {"Screenshots/screenshot_ x1"}},
        {"Shift then K", true, {eng::KeyCode::LeftShift, eng::KeyCode::K}, {"Screenshots/screenshot_ x2"}},
        {"Shift alone", true, {eng::KeyCode::LeftShift}, {}},
        {"another key", true, {eng::KeyCode::Space}, {}},
        {"K in a release build", false, {eng::KeyCode::K}, {}},
    };
    runtime.RunFrame();  // the level's main component starts
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        taken.clear();
        development = row.development;
        eng::InputEvent e;
        for (eng::KeyCode key : row.held) {
            e.type = eng::InputEvent::Type::KeyDown;
            e.key = key;
            // The keys of a row arrive in one frame, in the order listed, so Shift is already down
            // when K is read.
            eng::InputSystem::Of(runtime).Queue(e);
        }
        runtime.RunFrame();
        runtime.RunFrame();  // still held: K went down only once
        for (eng::KeyCode key : row.held) {
            e.type = eng::InputEvent::Type::KeyUp;
            e.key = key;
            eng::InputSystem::Of(runtime).Queue(e);
        }
        // Lets the releases take effect, so the next row begins with no key held down.
        runtime.RunFrame();
        EXPECT_EQ(taken, row.expected);
    }
    game::LevelScreenshots::isDevelopmentBuild = nullptr;
    game::LevelScreenshots::capture = nullptr;
}

TEST(KeyNamesTest, TheScreenshotKeysHaveTheirReplayNames) {
    EXPECT_EQ(eng::KeyCodeFromName("K"), eng::KeyCode::K);
    EXPECT_EQ(eng::KeyCodeFromName("LeftShift"), eng::KeyCode::LeftShift);
    // Names are matched with their case, and an unknown one gives an empty result instead of some
    // default key.
    EXPECT_EQ(eng::KeyCodeFromName("k"), std::nullopt);
}

// ---------------------------------------------------------------------------------------
// Levels read from scene files: teardown, restarts and start order.

const char* const kCommands = R"(
    "bye": {"type": "ShowRatingDialogCommand", "label": "bye"},
    "count": {"type": "ShowRatingDialogCommand", "label": "count"})";

// A level with a rock whose destruction says "bye", the level's events, what `extra` adds to
// the object list, and the level's main component (commands run only while it is there).
std::string LevelScene(bool globalAudio, const std::string& extra = {}) {
    std::string objects = R"(
        {"name": "Rock", "components": [{"type": "GameObjectEventBehaviour",
            "events": {"onDestroy": [{"trigger": "bye", "triggerOnce": false}]}}]},
        {"name": "Level", "components": [{"type": "LevelEventBehaviour", "restartSoundPrefab": "sounds/Restart",
            "events": {"onRestart": [{"trigger": "count", "triggerOnce": false}]}}]},
        {"name": "Chute", "components": [{"type": "FallSoundTriggerEventBehaviour"}]})";
    // Each addition brings its own leading comma, because the list already has three objects.
    // Without this one the restart sound has nothing to play on.
    if (globalAudio) objects += R"(, {"name": "GlobalAudioSource"})";
    if (!extra.empty()) objects += ", " + extra;
    // Last: torn down after the rock, so a teardown that ran destroy commands would show.
    objects += R"(, {"name": "Main", "components": [{"type": "MainBehaviour"}]})";
    return std::string(R"({"assets": {)") + kCommands + R"(}, "objects": [)" + objects + "]}";
}

class LevelScriptTest : public ::testing::Test, public enginetest::EngineFixture {
  public:
    LevelScriptTest()
        : shippedSoundTemplate(eng::Resources::LoadFile("templates/sounds/Restart.json")),
          shippedWhiteScreen(eng::Resources::LoadFile("templates/scripting/WhiteScreen.json")),
          shippedClip(*eng::Resources::Find("sounds/restart.wav")) {
        // Needed before a scene is loaded: the commands in the scene text come back as
        // RecordingCommand objects, and HookRestartCommands() casts them to that type without a
        // check.
        scriptingtest::RegisterScriptingTestTypes();
        // The files the levels need are copied into the temporary root beside the scenes written
        // below.
        assets.Write("templates/sounds/Restart.json", shippedSoundTemplate);
        assets.Write("sounds/restart.wav", ReadFile(shippedClip));
        assets.Write("templates/scripting/WhiteScreen.json", shippedWhiteScreen);
        assets.Write("scenes/Level1.json", LevelScene(true));
        assets.Write("scenes/Level2.json", LevelScene(false));
        assets.Write("scenes/Menu.json", R"({"objects": [{"name": "Title"}]})");
        // Drops whatever was cached under the same names, so the scenes and templates are read
        // from the files just written.
        eng::Resources::ClearCache();
        // The count is static. From -1 the first level entered becomes play 0.
        LevelEventBehaviour::restartCount = -1;
        RecordingCommand::journal().clear();
        eng::GameObject* managers = eng::GameObject::Create("Managers");
        // The navigation has to outlive the very scene changes it makes, otherwise the first
        // GotoLevel() would destroy it.
        eng::DontDestroyOnLoad(managers);
        navigation = managers->AddComponent<TestNavigation>();
    }
    ~LevelScriptTest() override {
        LevelEventBehaviour::restartCount = -1;
        eng::Resources::ClearCache();
    }

    static std::string ReadFile(const std::filesystem::path& path) {
        // Opened as binary because a sound file is read with it too, and newline translation would
        // change its bytes on some platforms.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Loads a level through navigation and runs its first frame; the count its restart
    // command heard, or nullopt when none ran.
    std::optional<int> Enter(const std::string& level) {
        RecordingCommand::journal().clear();
        navigation->GotoLevel(level);
        // Has to come between the load and the first frame: the level's objects exist now, but the
        // restart list is not raised until that frame. Hooked any later, the commands would run
        // without noting their parameters.
        HookRestartCommands();
        runtime.RunFrame();
        for (const std::string& raise : Raises()) {
            // Raises() has already cut off "with:", and the prefix tested here is 20 characters
            // long, so the number starts at position 20. From "count:RESTART_COUNT=2" the result
            // is 2.
            if (raise.rfind("count:RESTART_COUNT=", 0) == 0) return std::stoi(raise.substr(20));
        }
        return std::nullopt;
    }

    // Commands read from files have no hook of their own: the restart commands of the level
    // just loaded note their parameters.
    static void HookRestartCommands() {
        for (LevelEventBehaviour* level : eng::GameObject::FindObjectsOfType<LevelEventBehaviour>()) {
            // A level may have no restart list at all, as in the scenes that only test the start
            // order.
            if (!level->events.onRestart || !level->events.onRestart->commandList()) continue;
            for (const auto& c : *level->events.onRestart->commandList()) {
                auto* command = static_cast<RecordingCommand*>(c->GetTrigger());
                // The label is copied into the hook, so the hook does not depend on the command
                // pointer later.
                command->onRun = [label = command->label](const game::EventParameters& p,
                                                          const game::TriggerEvent&) {
                    RecordingCommand::journal().push_back("with:" + label + ":" + Describe(p));
                };
            }
        }
    }

    // The global object can carry several audio sources, so one that plays and has a clip is
    // enough. Without the object the answer is false, which is the normal case for Level2.
    static bool RestartSoundPlaying() {
        eng::GameObject* global = eng::GameObject::Find("GlobalAudioSource");
        if (!global) return false;
        for (eng::AudioSource* source : global->GetComponents<eng::AudioSource>()) {
            if (source->isPlaying() && source->clip) return true;
        }
        return false;
    }

    // These three are declared before `assets`, so they are read from the shipped files before the
    // temporary root is set up. Moving them below it would make them look in a root that is still
    // empty.
    std::string shippedSoundTemplate;
    std::string shippedWhiteScreen;
    std::filesystem::path shippedClip;
    testsupport::TempAssetRoot assets;
    TestNavigation* navigation = nullptr;
};

TEST_F(LevelScriptTest, DestroyCommandsRunForDestructionInPlayAndNeverInTeardown) {
    struct Row {
        const char* what;
        std::function<void(LevelScriptTest&)> act;
        int byes;
    };
    const std::vector<Row> rows = {
        {"the rock is destroyed in play",
         [](LevelScriptTest& t) {
             eng::Object::Destroy(eng::GameObject::Find("Rock"));
             t.runtime.RunFrame();
         },
         1},
        {"the rock is destroyed at once in play",
         [](LevelScriptTest&) { eng::Object::DestroyImmediate(eng::GameObject::Find("Rock")); }, 1},
        {"another scene is loaded directly", [](LevelScriptTest&) { eng::SceneManager::LoadScene("Menu"); },
         0},
        {"another scene is loaded directly inside a frame",
         [](LevelScriptTest& t) {
             // Loading from inside an update tears the level down in the middle of a frame, and
             // the two frames leave room for the change to complete.
             eng::GameObject::Find("Rock")->AddComponent<testsupport::RunInUpdate>()->action = [] {
                 eng::SceneManager::LoadScene("Menu");
             };
             t.runtime.RunFrames(2);
         },
         0},
        {"the level is unloaded",
         [](LevelScriptTest& t) {
             // The menu is added first, so a scene remains when the level is unloaded.
             eng::SceneManager::LoadScene("Menu", eng::LoadSceneMode::Additive);
             eng::SceneManager::UnloadScene("Level1");
             t.runtime.RunFrame();
         },
         0},
        {"navigation leaves the level", [](LevelScriptTest& t) { t.navigation->GotoLevel("Menu"); }, 0},
        {"the application quits and its objects go",
         [](LevelScriptTest& t) {
             // Quitting comes before the destruction, which then no longer counts as play. The
             // rows share one runtime, so a row placed after this one would begin on a runtime
             // that has already quit.
             t.runtime.Quit();
             eng::Object::Destroy(eng::GameObject::Find("Rock"));
             t.runtime.RunFrame();
         },
         0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        eng::SceneManager::LoadScene("Level1");
        runtime.RunFrame();
        // Without a rock a count of zero would prove nothing, so the row ends the test here if the
        // level did not load.
        ASSERT_NE(eng::GameObject::Find("Rock"), nullptr);
        RecordingCommand::journal().clear();
        row.act(*this);
        // An extra frame, so that a destroy command that came late would still be counted.
        runtime.RunFrame();
        EXPECT_EQ(CountInJournal("run:bye"), row.byes);
    }
}

TEST_F(LevelScriptTest, TheEndOfTheRunRunsNoDestroyCommands) {
    {
        // A second runtime whose life ends with this block. Its destructor tears the level down,
        // and that is the step under test; the journal is static and can be read afterwards.
        eng::Runtime run;
        run.UseVirtualClock();
        eng::SceneManager::LoadScene("Level1");
        run.RunFrame();
        ASSERT_NE(eng::GameObject::Find("Rock"), nullptr);
        RecordingCommand::journal().clear();
    }
    EXPECT_EQ(CountInJournal("run:bye"), 0);
}

TEST_F(LevelScriptTest, RestartsCountUpWithinALevelAndStartAgainOnAnother) {
    struct Step {
        const char* level;
        int count;
        bool sound;    // the restart sound plays on the global audio object
        bool missing;  // "Missing GlobalAudioSource" logged
    };
    // Going to the scene that is already active counts up, as in 0, 1, 2 on Level1. Going through
    // the menu or to Level2 makes the next count 0 again. The sound belongs to restarts, so it is
    // absent at 0, and on Level2 a warning takes its place. The -1 of the menu row just marks that
    // no count is checked there.
    const std::vector<Step> steps = {
        {"Level1", 0, false, false}, {"Level1", 1, true, false},  {"Level1", 2, true, false},
        {"Menu", -1, false, false},  {"Level1", 0, false, false}, {"Level1", 1, true, false},
        {"Level2", 0, false, false}, {"Level2", 1, false, true},  {"Level1", 0, false, false},
    };
    int step = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE("step " + std::to_string(step++) + ": " + s.level);
        // The log collects over the whole test, so a step is judged by how much the number of
        // warnings grows.
        const int warningsBefore = log.Count(eng::LogSeverity::Warning, "Missing GlobalAudioSource");
        const std::optional<int> heard = Enter(s.level);
        if (s.count >= 0) {
            EXPECT_EQ(heard, s.count);
            EXPECT_EQ(LevelEventBehaviour::restartCount, s.count);
            // The count is published in two places, and both must agree for code that reads it
            // from the common one.
            EXPECT_EQ(game::LevelRestartCounter::restartCount, s.count) << "the count the mammoth reads";
        } else {
            EXPECT_EQ(heard, std::nullopt) << "a menu has no level events";
        }
        EXPECT_EQ(RestartSoundPlaying(), s.sound);
        EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "Missing GlobalAudioSource") - warningsBefore,
                  s.missing ? 1 : 0);
    }
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, ""), 0);
}

TEST_F(LevelScriptTest, LevelsOpenedWithoutNavigationStillCount) {
    navigation->gameObject().SetActive(false);
    // The instance that levels use is cleared as the component is destroyed, so no leave or change
    // notice reaches them. The `navigation` pointer is invalid from here on, which is why the loop
    // loads scenes itself and does not call Enter().
    eng::Object::DestroyImmediate(&navigation->gameObject());
    // The fixture left the count at -1, so the first load gives 0 and loading the same level again
    // gives 1.
    for (int expected : {0, 1}) {
        eng::SceneManager::LoadScene("Level1");
        runtime.RunFrame();
        EXPECT_EQ(LevelEventBehaviour::restartCount, expected);
    }
}

TEST_F(LevelScriptTest, EveryComponentStartingWithTheLevelSeesItsCount) {
    const std::string reader = R"({"type": "RestartCountReader"})";
    struct Row {
        const char* where;
        std::string scene;
    };
    // In the first three scenes the reader stands ahead of the level's component, so the count has
    // to be ready before the first Start() of the scene. Setting it in the level's own Start()
    // would be too late for them if components start in file order.
    const std::vector<Row> rows = {
        {"an object before the level's",
         R"({"objects": [{"name": "Mammoth", "components": [)" + reader +
             R"(]}, {"name": "Level", "components": [{"type": "LevelEventBehaviour"}]}]})"},
        {"before it on the same object", std::string(R"({"objects": [{"name": "Level", "components": [)") +
                                             reader + R"(, {"type": "LevelEventBehaviour"}]}]})"},
        {"a child of an earlier object",
         R"({"objects": [{"name": "Path", "children": [{"name": "Mammoth", "components": [)" + reader +
             R"(]}]}, {"name": "Level", "components": [{"type": "LevelEventBehaviour"}]}]})"},
        {"an object after the level's",
         LevelScene(true, R"({"name": "Mammoth", "components": [)" + reader + "]}")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        assets.Write("scenes/Order.json", row.scene);
        // The rows reuse one scene name, so without this the text of the previous row could be
        // loaded again.
        eng::Resources::ClearCache();
        // Entered from the menu, then restarted.
        for (int play = 0; play < 2; ++play) {
            RecordingCommand::journal().clear();
            navigation->GotoLevel("Order");
            runtime.RunFrame();
            std::vector<std::string> reads;
            for (const std::string& line : RecordingCommand::journal()) {
                if (line.rfind("read:", 0) == 0) reads.push_back(line);
            }
            // Exactly one line is expected: "read:0" on entering and "read:1" after the restart. A
            // count updated too late would show the value from the play before.
            EXPECT_EQ(reads, std::vector<std::string>{"read:" + std::to_string(play)});
        }
        // Leaving for the menu makes the next row enter Order as a new level. Without it Order
        // would follow Order and the count would go on to 2 instead of starting at 0.
        navigation->GotoLevel("Menu");
        runtime.RunFrame();
    }
}

}  // namespace
}  // namespace eventcomponentstest
