/*
 * Runs UI scenes on a headless runtime and checks what their click handlers do to other
 * components. Scenes are loaded by name or built from JSON text, and taps enter the UI system as
 * pointer events at points projected through the main camera. Handlers are bound by component and
 * method name, so a test component such as DigitSink must be reflected before scene text can refer
 * to it. Frames are run after a named scene loads and before its elements are tapped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Reflect.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/RotateBehaviour.h"
#include "engine/scene/SceneBuilder.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITypes.h"

namespace uitest {
namespace {

// A keypad's owner: records the digits its keys pass.
class DigitSink : public eng::Behaviour {
  public:
    // Kept in call order with repeats, so one comparison shows the arguments, the order and the
    // number of calls.
    std::vector<int> pressed;
    void Press(int digit) { pressed.push_back(digit); }
    void Clear() { pressed.clear(); }
};

// Scene text refers to the component and its methods by these strings. Press takes an int and
// Clear takes nothing, so handlers with and without an argument are both covered.
ICEFALL_REFLECT(DigitSink, eng::Behaviour) {
    type.Method("Press", &DigitSink::Press).Method("Clear", &DigitSink::Clear);
}

// The centre of an element on screen.
eng::Vector2 CentreOf(const std::string& name) {
    // The element must exist and carry a RectTransform, since both lookups are dereferenced
    // straight away.
    const auto* rt = eng::GameObject::Find(name)->GetComponent<eng::RectTransform>();
    eng::Vector3 c[4];
    rt->GetWorldCorners(c);
    // Corners 0 and 2 are opposite, so their average is the centre even for a turned rectangle:
    // (-100, -50) and (100, 50) give (0, 0).
    const eng::Vector3 mid = (c[0] + c[2]) * 0.5f;
    const eng::Vector3 s = eng::Camera::main()->WorldToScreenPoint(mid);
    return {s.x, s.y};
}

class UiSceneTest : public ::testing::Test {
  protected:
    UiSceneTest() {
        eng::EnsureUITypes();
        runtime.UseVirtualClock();
        renderer = &runtime.AddSubsystem(eng::RenderSystem::CreateHeadless(1280, 720));
        ui = &eng::UISystem::Of(runtime);
    }
    // The screen size is static and outlives the fixture, so it is put back for the next test to
    // the size the headless renderer is created with.
    ~UiSceneTest() override { eng::Screen::SetSize(1280, 720); }

    // Press and release share one point with no frame between them. The tests check a handler's
    // effect right after this returns, so a click has to be complete by then.
    void Tap(eng::Vector2 at) {
        ui->HandlePointer(at, eng::PointerPhase::Pressed);
        ui->HandlePointer(at, eng::PointerPhase::Released);
    }

    // The two pointers below borrow from this runtime and are valid only while it lives.
    eng::Runtime runtime;
    eng::RenderSystem* renderer = nullptr;
    eng::UISystem* ui = nullptr;
};

TEST_F(UiSceneTest, TheDemoMenuRunsItsSceneBoundHandlers) {
    eng::LogCapture log;
    eng::SceneManager::LoadScene("UIDemo");
    runtime.RunFrames(2);
    auto* spinner = eng::GameObject::Find("Spinner")->GetComponent<eng::RotateBehaviour>();
    // The starting speed is read from the scene, so the test does not depend on its value. Each
    // click that gets through flips the sign: 90 would become -90, then 90 again.
    const float speed = spinner->degreesPerSecond;

    Tap(CentreOf("PlayButton"));
    EXPECT_FLOAT_EQ(spinner->degreesPerSecond, -speed);
    Tap(CentreOf("Label"));  // the play button's label passes the tap on
    EXPECT_FLOAT_EQ(spinner->degreesPerSecond, speed);
    Tap(CentreOf("HelpButton"));  // not interactable
    EXPECT_FLOAT_EQ(spinner->degreesPerSecond, speed);

    // The name field: a tap focuses it, typing shows, the placeholder hides.
    Tap(CentreOf("NameField"));
    auto* field = eng::GameObject::Find("NameField")->GetComponent<eng::InputField>();
    ASSERT_TRUE(field->isFocused());
    ui->TypeText("Ada");
    EXPECT_EQ(eng::GameObject::Find("Text")->GetComponent<eng::Text>()->text, "Ada");
    EXPECT_FALSE(eng::GameObject::Find("Placeholder")->GetComponent<eng::Text>()->enabled());
    Tap(CentreOf("Title"));  // elsewhere: the edit ends
    EXPECT_FALSE(field->isFocused());
    runtime.RunFrames(1);
    // The capture was opened before the load, so errors logged while the scene was being built
    // count as well.
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

TEST_F(UiSceneTest, AClonedButtonCallsIntoTheClonedHierarchy) {
    eng::GameObject* card = eng::GameObject::Create("Card");
    auto* turn = card->AddComponent<eng::RotateBehaviour>();
    eng::GameObject* flip = eng::GameObject::Create("Flip");
    flip->transform().SetParent(&card->transform(), false);
    auto* button = flip->AddComponent<eng::Button>();
    // The target is the button's parent, which is copied along with it. In the copy this reference
    // has to point at the copied card, not at the original.
    button->onClick.push_back({card, "RotateBehaviour", "Reverse"});

    eng::GameObject* copy = eng::Instantiate(*card);
    auto* copyTurn = copy->GetComponent<eng::RotateBehaviour>();
    const float speed = turn->degreesPerSecond;
    copy->transform().GetChild(0)->gameObject().GetComponent<eng::Button>()->Click();
    EXPECT_FLOAT_EQ(copyTurn->degreesPerSecond, -speed);
    // Both cards start at the same speed, so a handler still bound to the original would show up
    // here as a flipped sign.
    EXPECT_FLOAT_EQ(turn->degreesPerSecond, speed);
}

TEST_F(UiSceneTest, BadClickHandlersFailTheLoadNamingFileAndField) {
    struct Case {
        const char* handler;
        const char* says;
    };
    // Covers unknown method, component and target names, a missing key, an unknown key, a handler
    // that is not an object, and unusable arguments: Reverse takes none, so 7 is refused, and
    // neither 1.5 nor "7" is a whole number.
    const Case cases[] = {
        {R"({"target": "a", "component": "RotateBehaviour", "method": "Spin"})", "no method 'Spin'"},
        {R"({"target": "a", "component": "Camera", "method": "Reverse"})", "no component 'Camera'"},
        {R"({"target": "nobody", "component": "RotateBehaviour", "method": "Reverse"})", "nobody"},
        {R"({"target": "a", "component": "RotateBehaviour"})", "missing \"method\""},
        {R"({"target": "a", "component": "RotateBehaviour", "method": "Reverse", "arg": 1})", "arg"},
        {R"("Reverse")", "expected an object"},
        {R"({"target": "a", "component": "RotateBehaviour", "method": "Reverse", "argument": 7})",
         "takes a whole-number argument"},
        {R"({"target": "a", "component": "RotateBehaviour", "method": "Reverse", "argument": 1.5})",
         "argument"},
        {R"({"target": "a", "component": "RotateBehaviour", "method": "Reverse", "argument": "7"})",
         "argument"},
    };
    for (const Case& c : cases) {
        // Object A is the one valid target and is addressed by its id "a", not by its name. The
        // handler under test is the first entry of the list, which is why the message must say
        // onClick[0].
        const std::string scene = std::string(R"({"objects": [
          {"id": "a", "name": "A", "components": [{"type": "RotateBehaviour"}]},
          {"name": "B", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [)") +
                                  c.handler + "]}]}]}";
        try {
            eng::SceneBuilder::BuildSceneFromText(scene, "scenes/Menu.json");
            // Reached only when the load does not throw. An exception of another type is not
            // caught here and fails the test by itself.
            ADD_FAILURE() << "loaded: " << c.handler;
        } catch (const eng::SceneLoadError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find("scenes/Menu.json"), std::string::npos) << what;
            EXPECT_NE(what.find("onClick[0]"), std::string::npos) << what;
            EXPECT_NE(what.find(c.says), std::string::npos) << what;
        }
    }
}

TEST_F(UiSceneTest, AHandlerPassesItsSceneArgumentAndClonesKeepIt) {
    const eng::SceneBuilder::Result built = eng::SceneBuilder::BuildSceneFromText(R"({"objects": [
      {"id": "pad", "name": "Pad", "components": [{"type": "DigitSink"}]},
      {"name": "Key7", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
        {"target": "pad", "component": "DigitSink", "method": "Press", "argument": 7},
        {"target": "pad", "component": "DigitSink", "method": "Press", "argument": 0}]}]},
      {"name": "ClearKey", "components": [{"type": "RectTransform"}, {"type": "Button", "onClick": [
        {"target": "pad", "component": "DigitSink", "method": "Clear"}]}]}]})",
                                                                                  "scenes/Pad.json");
    // The objects are used by index in the order the scene lists them: pad, Key7, ClearKey.
    ASSERT_EQ(built.objects.size(), 3u);
    auto* sink = built.objects[0]->GetComponent<DigitSink>();
    eng::GameObject& key7 = *built.objects[1];
    key7.GetComponent<eng::Button>()->Click();
    // Both handlers of the key run, in list order, and an explicit argument of 0 is passed on like
    // any other.
    EXPECT_EQ(sink->pressed, (std::vector<int>{7, 0}));
    // Only the key is cloned. Its target lies outside the copied hierarchy, so the clone keeps
    // calling the original pad.
    eng::GameObject* copy = eng::Instantiate(key7);
    copy->GetComponent<eng::Button>()->Click();
    EXPECT_EQ(sink->pressed, (std::vector<int>{7, 0, 7, 0}));
    built.objects[2]->GetComponent<eng::Button>()->Click();
    EXPECT_TRUE(sink->pressed.empty());
}

TEST_F(UiSceneTest, AHandlerWhoseTargetWasDestroyedIsLoggedNotFatal) {
    eng::SceneManager::LoadScene("UIDemo");
    runtime.RunFrames(1);
    eng::GameObject::DestroyImmediate(eng::GameObject::Find("Spinner"));
    // Opened after the target is destroyed, so that the single error counted below comes from the
    // tap.
    eng::LogCapture log;
    Tap(CentreOf("PlayButton"));
    EXPECT_EQ(log.Count(eng::LogSeverity::Error, "PlayButton"), 1);
}

}  // namespace
}  // namespace uitest
