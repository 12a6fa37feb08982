// The scripting demo played headless, as the game program runs it, from the recorded input
// next to this file: the lever, the beacon's stop button, a cut of the free ice block and the
// restart button. Every test fails on any error or exception logged.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "game/blocks/IceBlockBehaviour.h"
#include "game/input/PMMainServices.h"
#include "game/scripting/AsyncCommandsManager.h"
#include "game/scripting/GameObjectEventBehaviour.h"
#include "game/scripting/LevelEventBehaviour.h"
#include "game/scripting/MainBehaviour.h"
#include "game/scripting/ScriptableCommand.h"
#include "support/LevelTest.h"

namespace {

// Replays recorded presses and swipes against a scene and checks, at chosen frames, what its
// scripted commands did to objects, event lists and the scheduler. A test starts the scene with
// Play, then steps with RunTo to absolute replay frames, so its numbers match the recording and
// must not go backwards. Small helpers look objects up by name, while recorders placed in an event
// list keep what each run was given, so it can be read after the object that owned the list is
// gone. The last test steps no frames and builds scenes from text instead.
constexpr int FPS = 60;

// A command the test slips into an event list: it notes the parameters of every run, and
// which object each object parameter named at that moment (compared, never followed).
class Recorder : public game::CommandTrigger {
  public:
    void PreTrigger(const game::EventParameters&, const game::TriggerEvent&) override {}
    void Trigger(const game::EventParameters& parameters, const game::TriggerEvent&) override {
        runs.push_back(parameters);
        // Object parameters are resolved now, while the event runs, because an object named here
        // may be destroyed before the test looks. The cut block is such a case.
        std::map<std::string, const eng::GameObject*> named;
        if (parameters) {
            for (const auto& [key, value] : *parameters)
                named[key] = value.GetGameObject();
        }
        // Pushed even when there were no parameters, as an empty map, so that objects[i] always
        // belongs to runs[i].
        objects.push_back(std::move(named));
    }
    bool ForceAsync() const override { return false; }
    bool AvoidFrequency() const override { return false; }
    void Stop() override {}

    std::vector<game::EventParameters> runs;
    // These addresses may outlive their objects, so they may be compared but must not be
    // dereferenced.
    std::vector<std::map<std::string, const eng::GameObject*>> objects;
};

// Adds a recorder to an event list, as a command that stays after it ran.
std::shared_ptr<Recorder> Record(game::EventManager& event) {
    // The returned pointer shares ownership, so the recorder and its notes survive when the object
    // holding the event list is destroyed.
    auto recorder = std::make_shared<Recorder>();
    game::ScriptableCommandDef def;
    def.commandName = "recorder";
    def.trigger = recorder;
    // With a command that left after one run, a second run would go unnoticed and a check for
    // exactly one run would prove nothing.
    def.triggerOnce = false;
    event.AddCommand(std::make_shared<game::ScriptableCommand>(std::move(def)));
    return recorder;
}

// Keeps list order and duplicates, so two commands named lever give two entries. A null event and
// an event without a list both give an empty result.
std::vector<std::string> CommandNames(const std::shared_ptr<game::EventManager>& event) {
    std::vector<std::string> names;
    if (event && event->commandList()) {
        for (const auto& command : *event->commandList())
            names.push_back(command->commandName());
    }
    return names;
}

class ScriptingDemoTest : public testsupport::LevelTest {
  protected:
    // Every test plays the demo as a first play.
    ScriptingDemoTest() { game::LevelEventBehaviour::restartCount = -1; }
    // Runs even when a fatal assertion ended the test body early, so logged errors are reported
    // next to the failure.
    void TearDown() override {
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
        EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
    }

    void Play(const std::string& replay) { PlayScene("ScriptingDemo", __FILE__, replay); }
    // Runs the frames up to and including `frame` of the replay (frame 1 is the first).
    void RunTo(int frame) {
        // Runs only the difference: after RunTo(59), RunTo(60) runs one frame. The target must not
        // be below the current frame, and stepping the runtime directly would put the counter out
        // of step with the replay.
        runtime.RunFrames(frame - frames);
        frames = frame;
    }

    // Throws instead of returning null, so a missing object fails the test with its name rather
    // than crashing on a null pointer.
    static eng::GameObject& Get(const std::string& name) {
        eng::GameObject* go = eng::GameObject::Find(name);
        if (!go) throw std::runtime_error("no object named " + name);
        return *go;
    }
    static float X(const std::string& name) { return Get(name).transform().position().x; }
    // Returns the live renderer, so a test can also write its colour, as the stop test does to dim
    // the beacon.
    static eng::SpriteRenderer& Sprite(const std::string& name) {
        auto* sprite = Get(name).GetComponentInChildren<eng::SpriteRenderer>();
        if (!sprite) throw std::runtime_error(name + " draws no sprite");
        return *sprite;
    }
    static float Alpha(const std::string& name) { return Sprite(name).color.a; }
    // Returns the object's own events, not a copy: a command added through it takes part in the
    // game, and the reference is dead once the object is destroyed.
    static game::GameObjectEvents& EventsOf(eng::GameObject& go) {
        auto* behaviour = go.GetComponent<game::GameObjectEventBehaviour>();
        if (!behaviour) throw std::runtime_error(go.name + " has no events");
        return behaviour->events;
    }
    // Scheduled runs whose name starts with `prefix`, and how many of them are still going.
    static int Runs(const std::string& prefix) {
        // Finished runs still in the list are counted too. The lever test relies on this at frame
        // 330, where a second scheduling would show up as 2.
        int n = 0;
        for (const auto& run : Scheduler().commandsList())
            n += run.name.starts_with(prefix) ? 1 : 0;
        return n;
    }
    static int RunsGoing(const std::string& prefix) {
        int n = 0;
        // The && binds tighter than the ?:, so a run adds 1 only if the prefix matches and it has
        // not finished.
        for (const auto& run : Scheduler().commandsList())
            n += run.name.starts_with(prefix) && !run.finished ? 1 : 0;
        return n;
    }
    static game::AsyncCommandsManager& Scheduler() {
        game::MainBehaviour* main = game::PMMainServices::mainBehaviour.get();
        if (!main || !main->asyncCommands()) throw std::runtime_error("no level is running");
        return *main->asyncCommands();
    }
    static std::vector<eng::GameObject*> IceBlocks() {
        std::vector<eng::GameObject*> found;
        for (auto* ice : eng::GameObject::FindObjectsOfType<game::IceBlockBehaviour>())
            found.push_back(&ice->gameObject());
        return found;
    }
    eng::LogCapture log;
    int frames = 0;
};

// lever.json: the lever pressed at frame 60 and again at frame 200.
TEST_F(ScriptingDemoTest, TheLeverSlidesTheBridgeInHalfASecondLaterAndClearsTheCloudsOnce) {
    Play("lever.json");
    const float hidden = X("Bridge");
    RunTo(59);
    // Checked one frame before the press, because the touch commands leave the list once they have
    // run.
    ASSERT_EQ(CommandNames(EventsOf(Get("Lever")).onTouchEnter),
              (std::vector<std::string>{"bridge", "clouds", "lever", "lever"}));
    RunTo(60);
    EXPECT_FALSE(EventsOf(Get("Lever")).OnTouchEnter().HasListeners()) << "every touch command runs once";
    EXPECT_EQ(Runs("bridge"), 1) << "the bridge waits in the scheduler";

    // Frame 60 + 30 - 1 = 89. The position has not been touched by then, so exact equality is
    // fair.
    RunTo(60 + FPS / 2 - 1);
    EXPECT_EQ(X("Bridge"), hidden) << "half a second less a frame after the touch: not moved yet";
    RunTo(60 + FPS / 2 + 6);
    EXPECT_GT(X("Bridge"), hidden) << "on its way just after the half second";
    // Frame 89 + 60 = 149: the half-second wait and then a one-second slide.
    RunTo(60 + FPS / 2 - 1 + FPS);
    EXPECT_NEAR(X("Bridge"), hidden + 3.9f, 1e-3) << "in place a second later";
    EXPECT_NEAR(X("Bridge"), 0.0f, 1e-3) << "centred over the gap";
    for (eng::GameObject* cloud : eng::GameObject::FindByNamePrefix("cloud"))
        EXPECT_NEAR(cloud->GetComponent<eng::SpriteRenderer>()->color.a, 0.0f, 1e-3) << cloud->name;
    // The loop above would pass with no clouds at all, so the count is checked as well.
    EXPECT_EQ(eng::GameObject::FindByNamePrefix("cloud").size(), 5u);
    EXPECT_NEAR(Alpha("LeverHandleOff"), 0.0f, 1e-3);
    EXPECT_NEAR(Alpha("LeverHandleOn"), 1.0f, 1e-3) << "the lever shows it was pulled";

    // The second press is at frame 200. A repeated run would need 30 + 60 frames and end around
    // 290, so 330 leaves time for it to show.
    RunTo(330);
    EXPECT_NEAR(X("Bridge"), 0.0f, 1e-3) << "the second touch does not move it again";
    EXPECT_EQ(Runs("bridge"), 1) << "nor schedule it again";
}

// stop.json: the stop button pressed at frame 150.
TEST_F(ScriptingDemoTest, TheStopButtonEndsBothBlinksAndTheGlowGoesOn) {
    Play("stop.json");
    float dimmest = 1.0f;
    float brightest = 0.0f;
    // Stops at 149, the last frame before the press, and samples every frame so that a short dip
    // in the light is not missed.
    for (int frame = 1; frame < 150; ++frame) {
        RunTo(frame);
        dimmest = std::min(dimmest, Alpha("BeaconLight"));
        brightest = std::max(brightest, Alpha("BeaconLight"));
    }
    EXPECT_LT(dimmest, 0.3f) << "the beacon blinks";
    EXPECT_GT(brightest, 0.99f);
    EXPECT_EQ(RunsGoing("blink_a"), 1);
    EXPECT_EQ(RunsGoing("blink_b"), 1);
    EXPECT_EQ(RunsGoing("glow"), 1);

    RunTo(150);
    // Uses Runs, not RunsGoing: the blinks must be gone from the list, not merely finished.
    EXPECT_EQ(Runs("blink"), 0) << "both blinks stopped at the press, by their common prefix";
    EXPECT_EQ(RunsGoing("glow"), 1) << "the glow's name does not start with blink";

    // A blink under way at the press finishes its fade; after that only the glow acts.
    RunTo(180);
    EXPECT_NEAR(Get("StopButton").transform().Find("Graphics")->localPosition.y, -0.08f, 1e-3)
        << "the button stays pressed in";
    // Dimmed by hand, so that a return to full brightness two seconds later, at frame 300, shows
    // the glow is still at work.
    Sprite("BeaconLight").color.a = 0.3f;
    RunTo(180 + FPS * 2);
    EXPECT_NEAR(Alpha("BeaconLight"), 1.0f, 1e-3) << "the glow still runs and lights it again";
    for (int frame = 181 + FPS * 2; frame <= 400; ++frame) {
        RunTo(frame);
        ASSERT_GT(Alpha("BeaconLight"), 0.99f) << "no blink after the stop, frame " << frame;
    }
}

// cut.json: a swipe down across the block a quarter in from its west side, let go at frame 102.
TEST_F(ScriptingDemoTest, ACutKeepsOnlyTheDuplicatedCommandInEachPieceAndRunsTheAfterSplitOnce) {
    Play("cut.json");
    RunTo(80);
    eng::GameObject& block = Get("FreeIce");
    game::GameObjectEvents& events = EventsOf(block);
    ASSERT_EQ(CommandNames(events.onCollision), (std::vector<std::string>{"pad", "hint"}));
    EXPECT_NEAR(Alpha("CutHint"), 1.0f, 1e-3) << "the block settled on its ledge and shows its hint";
    EXPECT_NEAR(Alpha("PadLight"), 0.0f, 1e-3) << "rock does not light the pad";
    // The recorders go in before the swipe is released at frame 102. That they are missing from
    // the pieces' lists later also shows that commands not marked as duplicated stay behind.
    const std::shared_ptr<Recorder> afterSplit = Record(events.OnAfterSplit());
    const std::shared_ptr<Recorder> destroyed = Record(events.OnDestroy());
    eng::Ref<eng::GameObject> original(&block);
    // The reference above turns false when the block is destroyed, so its plain address is kept
    // for comparison with originalgo.
    const eng::GameObject* blockAt = &block;

    // The cut destroys the block, so block and events must not be used from here on.
    RunTo(110);
    EXPECT_FALSE(original) << "the block was cut";
    const std::vector<eng::GameObject*> pieces = IceBlocks();
    ASSERT_EQ(pieces.size(), 2u);
    for (eng::GameObject* piece : pieces) {
        SCOPED_TRACE(piece->name);
        game::GameObjectEvents& kept = EventsOf(*piece);
        EXPECT_EQ(CommandNames(kept.onCollision), (std::vector<std::string>{"pad"}))
            << "only the duplicated command";
        EXPECT_TRUE(CommandNames(kept.onAfterSplit).empty());
        EXPECT_TRUE(CommandNames(kept.onDestroy).empty());
    }
    ASSERT_EQ(afterSplit->runs.size(), 1u) << "the after-split commands ran once";
    const auto& named = afterSplit->objects[0];
    ASSERT_EQ(named.size(), 3u) << "originalgo, go1 and go2";
    EXPECT_EQ(named.at("originalgo"), blockAt) << "the cut block";
    const eng::GameObject* go1 = named.at("go1");
    const eng::GameObject* go2 = named.at("go2");
    ASSERT_TRUE(go1 && go2 && go1 != go2);
    // Only membership is checked, since the order of the pieces found need not match go1 and go2.
    EXPECT_TRUE(std::find(pieces.begin(), pieces.end(), go1) != pieces.end());
    EXPECT_TRUE(std::find(pieces.begin(), pieces.end(), go2) != pieces.end());
    EXPECT_TRUE(destroyed->runs.empty()) << "the cut block's destroy commands did not run";
    EXPECT_NEAR(Alpha("PadLight"), 0.0f, 1e-3) << "the pieces touch each other, but nothing has landed yet";

    RunTo(125);
    EXPECT_NEAR(Alpha("CutHint"), 0.0f, 1e-3) << "the scene's after-split command hid the hint";
    RunTo(240);
    EXPECT_NEAR(Alpha("PadLight"), 1.0f, 1e-3) << "the falling piece lit the pad";
    // A piece keeps the block's origin: where its mass is tells where it lies.
    const auto onPad = std::count_if(pieces.begin(), pieces.end(), [](eng::GameObject* piece) {
        const eng::Vector2 at = piece->GetComponent<eng::Rigidbody2D>()->worldCenterOfMass();
        return at.x < -6.0f && at.y < -2.0f;
    });
    EXPECT_EQ(onPad, 1) << "the quarter lies on the pad, the rest on the ledge";
}

// restart.json: the restart button pressed at frame 120 and let go at frame 123.
TEST_F(ScriptingDemoTest, PlayingAgainCountsOneRestartRaisesTheSignAndPlaysTheRestartSound) {
    // Each load of the demo gets a recorder on its level's onRestart before its first frame
    // (the level raises it as it starts).
    std::vector<std::shared_ptr<Recorder>> restarts;
    // Must be subscribed before Play, or the first load would be missed. Entry 0 of restarts is
    // then the first play and entry 1 the replayed one.
    const int subscription =
        eng::SceneManager::SubscribeSceneLoaded([&restarts](eng::Scene&, eng::LoadSceneMode mode) {
            // The level's overlay comes in additively after it: not another play.
            if (mode != eng::LoadSceneMode::Single) return;
            auto* level = eng::GameObject::FindObjectOfType<game::LevelEventBehaviour>();
            if (level) restarts.push_back(Record(level->events.OnRestart()));
        });
    // Gives -100, which no check expects, unless the event ran exactly once and carried the count.
    // As the fixture starts the counter at -1, the first play reports 0 and the second 1.
    const auto restartCount = [&restarts](std::size_t load) {
        const auto& runs = restarts.at(load)->runs;
        if (runs.size() != 1 || !runs[0]) return -100;
        auto it = runs[0]->find("RESTART_COUNT");
        return it == runs[0]->end() ? -100 : it->second.GetInt();
    };
    Play("restart.json");
    RunTo(110);
    ASSERT_EQ(restarts.size(), 1u);
    EXPECT_EQ(restartCount(0), 0) << "a first play";
    EXPECT_NEAR(Get("RestartSign").transform().Find("Graphics")->localPosition.y, -3.0f, 1e-3)
        << "no sign on a first play";
    EXPECT_EQ(Get("GlobalAudioSource").GetComponents<eng::AudioSource>().size(), 1u) << "and no sound";

    RunTo(126);
    eng::SceneManager::UnsubscribeSceneLoaded(subscription);
    ASSERT_EQ(restarts.size(), 2u) << "the button loaded the demo again";
    EXPECT_EQ(restartCount(1), 1);
    bool restartSound = false;
    // The audio object is looked up again because the scene was reloaded. One playing source is
    // enough, and the clip is tested for null before its file name is read.
    for (auto* source : Get("GlobalAudioSource").GetComponents<eng::AudioSource>())
        restartSound |= source->isPlaying() && source->clip && source->clip->file().stem() == "restart";
    EXPECT_TRUE(restartSound) << "the restart sound plays on the level's audio object";

    RunTo(200);
    EXPECT_NEAR(Get("RestartSign").transform().Find("Graphics")->localPosition.y, 0.0f, 1e-3)
        << "the sign has risen";
}

// Every scene example of the designers' guide loads with the shipped assets.
TEST_F(ScriptingDemoTest, EveryExampleOfTheDesignersGuideLoads) {
    ASSERT_TRUE(eng::Engine::InstallSystems(runtime, ""));
    // Climbs three folders from this source file, through levels and tests, to reach docs, so the
    // working directory does not matter.
    const std::filesystem::path guide =
        std::filesystem::path(__FILE__).parent_path() / ".." / ".." / ".." / "docs" / "scripting.md";
    std::ifstream in(guide);
    ASSERT_TRUE(in) << guide;
    std::stringstream text;
    text << in.rdbuf();
    const std::string doc = text.str();
    int examples = 0;
    for (std::size_t at = doc.find("```json\n"); at != std::string::npos; at = doc.find("```json\n", at)) {
        // Skips the opening fence: three backticks, json and a newline make 8 characters.
        at += 8;
        const std::size_t end = doc.find("```", at);
        ASSERT_NE(end, std::string::npos);
        const std::string example = doc.substr(at, end - at);
        ++examples;
        SCOPED_TRACE("example " + std::to_string(examples));
        // Declared outside the macro so it can be inspected afterwards. If the build throws, it
        // stays empty and the next check fails too.
        eng::SceneBuilder::Result built;
        EXPECT_NO_THROW(built = eng::SceneBuilder::BuildSceneFromText(example, "docs/scripting.md"));
        EXPECT_FALSE(built.objects.empty());
        // Steps past the closing fence, so the next search starts in the text after this example.
        at = end + 3;
    }
    // Guards against a pass with nothing tested, for instance if the guide's fences were written
    // differently and none were found.
    EXPECT_GE(examples, 4);
}

}  // namespace
