// The main camera's framing on the screens children hold: how much of the world it shows,
// where it sits, the bars outside the supported ratios, zoom, slides and the backdrop.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Screen.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "game/common/ILevelManager.h"
#include "game/common/ILevelNavigationManager.h"
#include "game/common/PackageObject.h"
#include "game/services/AspectRatioEnforcer.h"
#include "game/services/CameraBehaviour.h"
#include "game/services/RenderToMainCamera.h"
#include "support/TempAssetRoot.h"

namespace game {
namespace {

using eng::LogSeverity;

// The design's view widths: 1152 and 960 pixels at 38 pixels a unit.
constexpr float WIDE_UNITS = 1152.0f / 38.0f;          // 30.3158
constexpr float NARROW_UNITS = 960.0f / 38.0f;         // 25.2632
constexpr float MIN_HEIGHT_UNITS = WIDE_UNITS / 1.8f;  // 16.8421: a 1.8 screen's height

// Borrowed pointers: they dangle once the camera's object is destroyed, and enforcer stays null
// for a camera made without one.
struct Rig {
    eng::Camera* camera = nullptr;
    CameraBehaviour* behaviour = nullptr;
    AspectRatioEnforcer* enforcer = nullptr;
};

class CameraFramingTest : public ::testing::Test {
  protected:
    // Echo and screen size are static, so they are set before the runtime and before any component
    // can read them.
    CameraFramingTest() {
        eng::Log::SetEcho(false);
        eng::Screen::SetSize(1280, 720);
        runtime = std::make_unique<eng::Runtime>();
        runtime->UseVirtualClock();
    }
    // The runtime goes first, so the change of screen size below finds no component of this test
    // still listening.
    ~CameraFramingTest() override {
        runtime.reset();
        eng::Screen::SetSize(1280, 720);
        eng::Log::SetEcho(true);
    }

    // A main camera placed as a scene would leave it, with the framing components.
    static Rig MakeCamera(bool withEnforcer = true) {
        eng::GameObject* go = eng::GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        // Ten units in front of this camera lies the plane z = 0, which is why the measuring
        // helpers below use a depth of 10.
        go->transform().localPosition = {0.0f, 0.0f, -10.0f};
        Rig rig;
        rig.camera = go->AddComponent<eng::Camera>();
        rig.behaviour = go->AddComponent<CameraBehaviour>();
        // Adding the components does not need the screen to be final; the tests set sizes and
        // fields first and then run a frame, in which the camera is framed.
        if (withEnforcer) rig.enforcer = go->AddComponent<AspectRatioEnforcer>();
        return rig;
    }

    // World units the camera shows across and up its viewport, at the plane of the world.
    static float UnitsAcross(const eng::Camera& c) {
        // The difference of two opposite viewport edges cancels the camera's own position, so a
        // lifted or slid camera measures the same. The viewport leaves out the bars, so only the
        // picture counts.
        return (c.ViewportToWorldPoint({1.0f, 0.5f, 10.0f}) - c.ViewportToWorldPoint({0.0f, 0.5f, 10.0f})).x;
    }
    static float UnitsUp(const eng::Camera& c) {
        return (c.ViewportToWorldPoint({0.5f, 1.0f, 10.0f}) - c.ViewportToWorldPoint({0.5f, 0.0f, 10.0f})).y;
    }

    // Declared before the runtime, so it is built before it and destroyed after it.
    eng::LogCapture log;
    std::unique_ptr<eng::Runtime> runtime;
};

// One screen and the framing expected on it. The lift, across and up are in world units, the bars
// in pixels; across and up measure the picture without its bars.
struct ScreenCase {
    const char* what;
    int width;
    int height;
    float pixelsPerUnit;
    float lift;
    float barX;  // pixels of bar on each side
    float barY;  // pixels of bar above and below
    float across;
    float up;
};

TEST_F(CameraFramingTest, EveryScreenShowsTheLaidOutWorldWithBarsOutsideTheSupportedRatios) {
    // From 3:2 upwards the wide design width sets the scale: 1920 * 38 / 1152 = 63.33 pixels a
    // unit, so 1080 pixels show 17.05 units. The 1.4 and narrower screens use the 960 pixel width
    // and are lifted. The lifts lie on a line from 0 at 3:2 to 1 at 4:3: (1.5 - 1.4) / (1.5 -
    // 1.3333) = 0.6.
    const ScreenCase cases[] = {
        {"1920x1080 (16:9)", 1920, 1080, 1920 * 38 / 1152.0f, 0, 0, 0, WIDE_UNITS,
         1080 / (1920 * 38 / 1152.0f)},
        {"1280x720 (16:9)", 1280, 720, 1280 * 38 / 1152.0f, 0, 0, 0, WIDE_UNITS, 720 / (1280 * 38 / 1152.0f)},
        {"1296x720 (exactly 1.8)", 1296, 720, 1296 * 38 / 1152.0f, 0, 0, 0, WIDE_UNITS, MIN_HEIGHT_UNITS},
        {"1500x1000 (3:2)", 1500, 1000, 1500 * 38 / 1152.0f, 0, 0, 0, WIDE_UNITS,
         1000 / (1500 * 38 / 1152.0f)},
        {"1400x1000 (1.4)", 1400, 1000, 1400 * 38 / 960.0f, 0.6f, 0, 0, NARROW_UNITS,
         1000 / (1400 * 38 / 960.0f)},
        {"1024x768 (4:3)", 1024, 768, 1024 * 38 / 960.0f, 1, 0, 0, NARROW_UNITS, 768 / (1024 * 38 / 960.0f)},
        // Wider than 1.8: the height of a 1.8 screen, bars of (1 - 1.8 / r) / 2 of the width.
        {"2436x1125 (19.5:9 phone)", 2436, 1125, 1125 * 1.8f * 38 / 1152.0f, 0, (2436 - 1.8f * 1125) / 2, 0,
         WIDE_UNITS, MIN_HEIGHT_UNITS},
        {"1560x720 (19.5:9)", 1560, 720, 720 * 1.8f * 38 / 1152.0f, 0, 132, 0, WIDE_UNITS, MIN_HEIGHT_UNITS},
        {"1440x720 (2:1)", 1440, 720, 720 * 1.8f * 38 / 1152.0f, 0, 72, 0, WIDE_UNITS, MIN_HEIGHT_UNITS},
        // Narrower than 4:3: a 4:3 picture with bars above and below.
        {"768x1024 (3:4 portrait)", 768, 1024, 1024 * (4 / 3.0f) * 38 / 960.0f, 1, 0, 224, NARROW_UNITS,
         NARROW_UNITS * 0.75f},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The size is set before the camera is made, so its first framing is already for this
        // screen.
        eng::Screen::SetSize(c.width, c.height);
        const Rig rig = MakeCamera();
        runtime->RunFrame();

        // FramingFor is static and takes the size as arguments, so the scale is checked apart from
        // the camera that uses it.
        EXPECT_NEAR(CameraBehaviour::FramingFor(c.width, c.height).pixelsPerUnit, c.pixelsPerUnit, 1e-3f);
        EXPECT_NEAR(rig.behaviour->YOffset(), c.lift, 1e-5f);
        const eng::Vector3 at = rig.camera->transform().position();
        EXPECT_NEAR(at.x, 0.0f, 1e-6f);
        EXPECT_NEAR(at.y, c.lift, 1e-5f) << "the view is lifted by the lift";
        EXPECT_FLOAT_EQ(at.z, CameraBehaviour::CAMERA_FIXED_Z);

        // Bars may end on half a pixel: 2436 - 1.8 * 1125 = 411, which is 205.5 a side. Both sides
        // are measured, since a picture of the right width could still sit off centre.
        const eng::Rect px = rig.camera->pixelRect();
        EXPECT_NEAR(px.x, c.barX, 0.01f);
        EXPECT_NEAR(c.width - px.x - px.width, c.barX, 0.01f) << "the same bar on the right";
        EXPECT_NEAR(px.y, c.barY, 0.01f);
        EXPECT_NEAR(c.height - px.y - px.height, c.barY, 0.01f);
        EXPECT_NEAR(UnitsAcross(*rig.camera), c.across, 2e-3f);
        EXPECT_NEAR(UnitsUp(*rig.camera), c.up, 2e-3f);

        eng::Object::DestroyImmediate(&rig.camera->gameObject());
        runtime->RunFrame();  // the bars camera goes at the frame's end
        // A camera left over here would still be there when the next screen's rig is made.
        EXPECT_EQ(eng::Camera::allCamerasCount(), 0);
    }
}

TEST_F(CameraFramingTest, AScreenOfNoPixelsKeepsTheLastFraming) {
    const Rig rig = MakeCamera();
    runtime->RunFrame();
    // Copies, not references, so the calls below cannot change what they are compared with.
    const eng::Rect rect = rig.camera->rect;
    const float fov = rig.camera->fieldOfView;
    // Taken as plain ratios, these sizes would be infinite, zero, not a number and negative. The
    // enforcer is called directly, so no change of screen size is needed.
    for (const auto& [w, h] : {std::pair{1280, 0}, {0, 720}, {0, 0}, {-5, 720}}) {
        rig.enforcer->ForceAspectRatio(w, h);
        EXPECT_EQ(rig.camera->rect, rect) << w << "x" << h;
        EXPECT_FLOAT_EQ(rig.camera->fieldOfView, fov) << w << "x" << h;
    }
    // Two infinite values compare equal, so the checks in the loop would not notice a field of
    // view that was already infinite.
    EXPECT_TRUE(std::isfinite(rig.camera->fieldOfView));
}

TEST_F(CameraFramingTest, ZoomShowsLessZoomedOutShowsMoreAndBadZoomsAreRefused) {
    // 1280 * 38 / 1152 = 42.22 pixels a unit, so 720 pixels show 17.05 units at zoom 1 and 8.53 at
    // zoom 2.
    const float up = 720 / (1280 * 38 / 1152.0f);
    {
        const Rig rig = MakeCamera();
        runtime->RunFrame();
        EXPECT_NEAR(UnitsUp(*rig.camera), up, 2e-3f);
        // The camera is moved off its framed place first, so a zoom that placed it anew would show
        // up.
        rig.camera->transform().localPosition = {3.0f, 2.0f, -10.0f};
        rig.behaviour->SetZoom(2.0f);
        EXPECT_FLOAT_EQ(rig.behaviour->Zoom(), 2.0f);
        EXPECT_NEAR(UnitsUp(*rig.camera), up / 2, 2e-3f) << "half as much";
        EXPECT_EQ(rig.camera->transform().position(), (eng::Vector3{3.0f, 2.0f, -10.0f})) << "kept in place";

        const float fov = rig.camera->fieldOfView;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        // 1000 is an ordinary finite number and is refused as too large. A refused zoom must
        // change neither the stored value nor the field of view.
        for (float bad : {0.0f, -1.0f, nan, inf, 1000.0f}) {
            // Cleared for each value, so the count of one warning belongs to this call alone.
            log.Clear();
            rig.behaviour->SetZoom(bad);
            EXPECT_FLOAT_EQ(rig.behaviour->Zoom(), 2.0f) << bad;
            EXPECT_FLOAT_EQ(rig.camera->fieldOfView, fov) << bad;
            EXPECT_EQ(log.Count(LogSeverity::Warning, "zoom"), 1) << bad;
        }
        eng::Object::DestroyImmediate(&rig.camera->gameObject());
    }
    // A camera that starts zoomed out. An offset of zero selects the built-in place; another
    // offset is used as given, and the lift is added to either.
    struct ZoomedOutCase {
        const char* what;
        int width, height;
        eng::Vector2 offset;
        eng::Vector2 expected;
    };
    // The built-in place is 480 / 38 = 12.63 units right and 320 / 38 = 8.42 down. At 4:3 the lift
    // of 1 makes that 7.42 down, and a given place of {3, 4} becomes {3, 5}.
    const ZoomedOutCase cases[] = {
        {"built-in place", 1280, 720, {0, 0}, {480 / 38.0f, -320 / 38.0f}},
        {"built-in place, lifted at 4:3", 1024, 768, {0, 0}, {480 / 38.0f, 1 - 320 / 38.0f}},
        {"given place", 1280, 720, {3, 4}, {3, 4}},
        {"given place, lifted at 4:3", 1024, 768, {3, 4}, {3, 5}},
    };
    for (const ZoomedOutCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Screen::SetSize(c.width, c.height);
        const Rig rig = MakeCamera();
        // Both fields are set before the first frame, because that frame places the camera.
        rig.behaviour->zoomedOut = true;
        rig.behaviour->cameraPositionOffsetWhenZoomedOut = c.offset;
        runtime->RunFrame();
        // The height at zoom 1: 768 / (1024 * 38 / 960) = 18.95 units at 4:3, so 37.89 are
        // expected when zoomed out.
        const float atZoom1 =
            static_cast<float>(c.height) / CameraBehaviour::FramingFor(c.width, c.height).pixelsPerUnit;
        EXPECT_NEAR(UnitsUp(*rig.camera), atZoom1 * 2, 2e-3f) << "zoomed out to 0.5: twice the height";
        const eng::Vector3 at = rig.camera->transform().position();
        EXPECT_NEAR(at.x, c.expected.x, 1e-5f);
        EXPECT_NEAR(at.y, c.expected.y, 1e-5f);
        eng::Object::DestroyImmediate(&rig.camera->gameObject());
    }
}

TEST_F(CameraFramingTest, TheDistanceAndFieldOfViewHelpersUndoEachOther) {
    // Half the height over the distance is the tangent of half the angle: 10 / 10 = 1 gives 45
    // degrees, doubled to 90.
    EXPECT_NEAR(CameraBehaviour::FOVForHeightAndDistance(20.0f, 10.0f), 90.0f, 1e-4f);
    // The same formula backwards: half of this height is tan 30 at distance 1, so the whole angle
    // is 60.
    EXPECT_NEAR(CameraBehaviour::FOVForHeightAndDistance(2.0f * std::tan(30.0f * 3.14159265f / 180), 1.0f),
                60.0f, 1e-3f);
    EXPECT_EQ(CameraBehaviour::CameraDistanceFromFrustumHeight(10.0f), 0.0f) << "no main camera";
    // No enforcer and no frame run, so nothing reframes the camera and the field of view set in
    // the loop stays.
    const Rig rig = MakeCamera(false);
    for (float fov : {30.0f, 60.0f, 81.2f}) {
        rig.camera->fieldOfView = fov;
        // The distance comes from the main camera's current field of view: at 60 degrees it is 8.5
        // / tan 30 = 14.72, and the other helper must turn that back into 60.
        const float distance = CameraBehaviour::CameraDistanceFromFrustumHeight(17.0f);
        EXPECT_NEAR(CameraBehaviour::FOVForHeightAndDistance(17.0f, distance), fov, 1e-3f);
    }
}

TEST_F(CameraFramingTest, ASlideEasesToItsTargetAndOneOfNoTimeLandsOnIt) {
    {
        const Rig rig = MakeCamera();
        runtime->RunFrame();
        rig.behaviour->MoveCameraToOffset({4.0f, -2.0f}, 1.0f);
        EXPECT_TRUE(rig.behaviour->movingTowardOffset());
        // The virtual clock steps a sixtieth of a second a frame, so 30 frames are half of the one
        // second slide.
        runtime->RunFrames(30);  // half the time: half the way, by the smooth curve
        EXPECT_NEAR(rig.camera->transform().position().x, 2.0f, 1e-3f);
        EXPECT_NEAR(rig.camera->transform().position().y, -1.0f, 1e-3f);
        // One frame more than the half that remains, so the slide has ended even if the summed
        // steps fall a little short. The end is compared exactly: it must be the target itself,
        // with z untouched.
        runtime->RunFrames(31);
        EXPECT_EQ(rig.camera->transform().position(), (eng::Vector3{4.0f, -2.0f, -10.0f}));
        EXPECT_FALSE(rig.behaviour->movingTowardOffset());

        // Framing the camera anew ends a slide; framing it in place does not.
        rig.behaviour->MoveCameraToOffset({1.0f, 0.0f}, 1.0f);
        // With true the camera stays where it is and the slide goes on; with false it returns to
        // its framed place, here the origin, and the slide is dropped.
        rig.behaviour->UpdateCameraPosition(true);
        EXPECT_TRUE(rig.behaviour->movingTowardOffset());
        rig.behaviour->UpdateCameraPosition(false);
        EXPECT_FALSE(rig.behaviour->movingTowardOffset());
        EXPECT_EQ(rig.camera->transform().position(), (eng::Vector3{0.0f, 0.0f, -10.0f}));

        log.Clear();
        // A target that is not a number would spread into the camera's position, so the slide must
        // not even begin.
        rig.behaviour->MoveCameraToOffset({std::numeric_limits<float>::quiet_NaN(), 0.0f}, 1.0f);
        EXPECT_FALSE(rig.behaviour->movingTowardOffset());
        EXPECT_EQ(log.Count(LogSeverity::Warning), 1);
        eng::Object::DestroyImmediate(&rig.camera->gameObject());
    }
    struct NoTimeCase {
        float duration;
        float timeScale;
    };
    // At time scale 0 no scaled time passes, so a slide that waited for it would never end. A
    // duration of zero or less must land on the target within one frame whatever the scale.
    for (const NoTimeCase& c : {NoTimeCase{0.0f, 0.0f}, {0.0f, 1.0f}, {-1.0f, 1.0f}, {-1.0f, 0.0f}}) {
        SCOPED_TRACE(std::to_string(c.duration) + " s at time scale " + std::to_string(c.timeScale));
        const Rig rig = MakeCamera();
        runtime->RunFrame();
        eng::Time::SetTimeScale(c.timeScale);
        rig.behaviour->MoveCameraToOffset({4.0f, -2.0f}, c.duration);
        runtime->RunFrame();
        EXPECT_EQ(rig.camera->transform().position(), (eng::Vector3{4.0f, -2.0f, -10.0f}));
        EXPECT_FALSE(rig.behaviour->movingTowardOffset());
        // The time scale is static, so it is put back before the next case runs its frames.
        eng::Time::SetTimeScale(1.0f);
        eng::Object::DestroyImmediate(&rig.camera->gameObject());
    }
}

TEST_F(CameraFramingTest, AResizedWindowIsFramedAsIfTheLevelHadStartedOnIt) {
    const Rig rig = MakeCamera();
    int resized = 0;
    // The listener is an object of its own, so that it can be destroyed while the camera and its
    // enforcer live on.
    eng::GameObject* listener = eng::GameObject::Create("Listener");
    auto* owner = listener->AddComponent<eng::Behaviour>();
    rig.enforcer->AddResizeCallback(*owner, [&] { ++resized; });
    // Callbacks are held one to an owner. Were both kept, the first frame would count 2.
    rig.enforcer->AddResizeCallback(*owner, [&] { ++resized; });  // replaces the first
    runtime->RunFrame();
    EXPECT_EQ(resized, 1) << "the enforcer's start frames the camera";

    struct Step {
        int width, height;
        float lift;
        float barX;
    };
    // The order goes up to a lift of 1 and back to 0, so a lift that was added again and again, or
    // never taken off, would fail.
    for (const Step& s : {Step{1024, 768, 1, 0}, {1560, 720, 0, 132}, {1280, 720, 0, 0}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const int before = resized;
        eng::Screen::SetSize(s.width, s.height);
        // No frame runs between the resize and the checks: SetSize itself must reach the enforcer,
        // the camera and the callback.
        EXPECT_EQ(resized, before + 1);
        EXPECT_NEAR(rig.camera->transform().position().y, s.lift, 1e-5f);
        EXPECT_NEAR(rig.camera->pixelRect().x, s.barX, 0.01f);
        const float ppu = CameraBehaviour::FramingFor(s.width, s.height).pixelsPerUnit;
        // The picture's pixels over the scale: at 1560x720 that is 720 / 42.75 = 16.84 units.
        EXPECT_NEAR(UnitsUp(*rig.camera), rig.camera->pixelRect().height / ppu, 2e-3f);
    }

    // A view slid aside stays slid: only the lift changes.
    rig.behaviour->MoveCameraToOffset({5.0f, 0.5f}, 0.0f);
    runtime->RunFrame();
    eng::Screen::SetSize(1024, 768);
    // The lift of 1 is added to the slid height: 0.5 + 1 = 1.5. The step back to 16:9 below must
    // take it off again.
    EXPECT_EQ(rig.camera->transform().position(), (eng::Vector3{5.0f, 1.5f, -10.0f}));

    // The callback is never removed by hand; destroying its owner has to be enough, while the
    // camera itself is still reframed.
    eng::Object::DestroyImmediate(listener);
    const int before = resized;
    eng::Screen::SetSize(1280, 720);
    EXPECT_EQ(resized, before) << "a callback whose owner is gone is not run";
    EXPECT_EQ(rig.camera->transform().position(), (eng::Vector3{5.0f, 0.5f, -10.0f}));

    eng::Object::DestroyImmediate(&rig.camera->gameObject());
    eng::Screen::SetSize(1024, 768);  // nothing left subscribed to tell
}

// Stand-ins for the catalogue and navigation of the layers above, through the shared contracts.
class FakeCatalogue : public eng::Behaviour, public ILevelManager {
  public:
    // The place in this list is the package's index, and so the index of its backdrop.
    std::vector<std::string> packageIDs;
    // Publishing happens in Awake, so an instance on an object that never becomes active stays
    // unknown to the camera.
    void Awake() override { SetInstance(eng::Ref<ILevelManager>(this)); }
    // Takes the first match. An unknown package logs an error and gives -1, and the backdrop test
    // expects both.
    int GetPackageIndex(const std::string& packageID) const override {
        for (std::size_t i = 0; i < packageIDs.size(); ++i)
            if (packageIDs[i] == packageID) return static_cast<int>(i);
        eng::Log::Error("Package ID = " + packageID + " doesn't exist");
        return -1;
    }
};

// Supplies a current level and nothing else: the navigation calls do nothing, and the test chooses
// the package through SetPackage.
class FakeNavigation : public eng::Behaviour, public ILevelNavigationManager {
  public:
    LevelNavInfo current;
    std::string id = "Level";
    void Awake() override { SetInstance(eng::Ref<ILevelNavigationManager>(this)); }
    void SetPackage(const std::string& packageID) {
        current.SetPackageInfo(std::make_shared<const PackageObject>(packageID, "TITLE"));
    }
    const std::string& CurrentLevelID() const override { return id; }
    // Never null, even before SetPackage has been called.
    const LevelNavInfo* CurrentLevel() const override { return &current; }
    void GotoNextLevel() override {}
    void GotoPrevLevel() override {}
    void GotoLevel(const std::string&) override {}
    void LoadMainMenu() override {}
    // Started, changed and unloaded share one handler list, so a handler added to one is added to
    // all three.
    LevelNavEvent& LevelStartEvent() override { return events; }
    LevelNavEvent& LevelChangedEvent() override { return events; }
    LevelNavEvent& LevelUnloadedEvent() override { return events; }
    LevelCompletedSource& LevelCompletedEvent() override { return completed; }
    LevelLoadFailedSource& LevelLoadFailedEvent() override { return failed; }
    EventHandlers<ILevelNavigationManager, LevelNavEventArgs> events;
    EventHandlers<ILevelNavigationManager, LevelCompletedEventArgs> completed;
    EventHandlers<ILevelNavigationManager, LevelLoadFailedEventArgs> failed;
};

// One setup of the camera and the services, with the backdrop and the error lines it must give.
struct SkyCase {
    const char* what;
    int materials;  // how many backdrops the camera has (A, B, ...)
    bool force;
    int forcedIndex;
    const char* package;      // the current level's package; nullptr: no navigation
    int shown;                // index of the backdrop shown; -1: the clear colour
    const char* missingLine;  // the error logged, or nullptr
    const char* catalogueLine;
};

TEST_F(CameraFramingTest, TheBackdropIsTheCurrentWorldsAndTheNearestOneWhenItHasNone) {
    // The index comes from the forced value if force is set, otherwise from the current level's
    // package, or is 0 without navigation. One outside the list is logged and moved to the nearest
    // end: "Sea" is 2 of two backdrops and shows 1, "Moon" is -1 and shows 0. In the forced case
    // "Ice" would be 0, so showing 1 proves that force wins.
    const SkyCase cases[] = {
        {"no navigation: the first world's", 2, false, 0, nullptr, 0, nullptr, nullptr},
        {"the current level's world", 2, false, 0, "Lava", 1, nullptr, nullptr},
        {"a world past the list: the last", 2, false, 0, "Sea", 1, "Missing skybox for package # 2", nullptr},
        {"a world the catalogue lacks: the first", 2, false, 0, "Moon", 0, "Missing skybox for package # -1",
         "Package ID = Moon doesn't exist"},
        {"forced", 2, true, 1, "Ice", 1, nullptr, nullptr},
        {"forced past the list", 2, true, 7, nullptr, 1, "Missing skybox for package # 7", nullptr},
        {"forced below the list", 2, true, -3, nullptr, 0, "Missing skybox for package # -3", nullptr},
        {"no backdrops: the clear colour", 0, false, 0, nullptr, -1, "Missing skybox for package # 0",
         nullptr},
    };
    std::vector<std::shared_ptr<eng::Material>> skies;
    for (int i = 0; i < 3; ++i)
        skies.push_back(std::make_shared<eng::Material>("Sky" + std::to_string(i)));
    for (const SkyCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::GameObject* services = eng::GameObject::Create("Managers");
        // Inactive while it is being filled, so Awake publishes the two services only after their
        // data is in place.
        services->SetActive(false);
        services->AddComponent<FakeCatalogue>()->packageIDs = {"Ice", "Lava", "Sea"};
        auto* navigation = services->AddComponent<FakeNavigation>();
        if (c.package) navigation->SetPackage(c.package);
        // Without a package the object stays inactive, neither service is published, and the
        // camera finds no navigation.
        if (c.package) services->SetActive(true);

        const Rig rig = MakeCamera();
        // A colour set by the test, so the case without backdrops can show that the camera's own
        // clear colour is kept.
        rig.camera->backgroundColor = {0.1f, 0.2f, 0.3f, 1.0f};
        // Copies the first c.materials entries; zero leaves the list empty.
        rig.behaviour->backgroundsPerPackage.assign(skies.begin(), skies.begin() + c.materials);
        rig.behaviour->forceBackground = c.force;
        rig.behaviour->idxForcedBackgroundToUse = c.forcedIndex;
        // Cleared just before the frame that chooses the backdrop, so the counts below cover only
        // that frame.
        log.Clear();
        runtime->RunFrame();

        if (c.shown < 0) {
            EXPECT_EQ(rig.camera->clearFlags, eng::CameraClearFlags::SolidColor);
            EXPECT_EQ(rig.camera->skybox, nullptr);
            EXPECT_EQ(rig.camera->backgroundColor, (eng::Color{0.1f, 0.2f, 0.3f, 1.0f}));
        } else {
            EXPECT_EQ(rig.camera->clearFlags, eng::CameraClearFlags::Skybox);
            EXPECT_EQ(rig.camera->skybox, skies[static_cast<std::size_t>(c.shown)]);
        }
        // The total is checked as well as each line, so an unexpected extra error fails the case.
        const int errors = (c.missingLine ? 1 : 0) + (c.catalogueLine ? 1 : 0);
        EXPECT_EQ(log.Count(LogSeverity::Error), errors);
        if (c.missingLine) {
            EXPECT_EQ(log.Count(LogSeverity::Error, c.missingLine), 1);
        }
        if (c.catalogueLine) {
            EXPECT_EQ(log.Count(LogSeverity::Error, c.catalogueLine), 1);
        }

        eng::Object::DestroyImmediate(&rig.camera->gameObject());
        // The published services go with their object, so the next case does not start with this
        // one's navigation.
        eng::Object::DestroyImmediate(services);
        runtime->RunFrame();
    }
}

TEST_F(CameraFramingTest, ZoomsInAFileMustBeAboveZeroAndTheLoadErrorSaysWhere) {
    testsupport::TempAssetRoot assets;
    // The fields are pasted straight after the component's type, so a non-empty string has to
    // begin with a comma.
    const auto scene = [](const std::string& fields) {
        return R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"},
                   {"type": "CameraBehaviour")" +
               fields + "}]}]}";
    };
    struct BadCase {
        const char* fields;
        const char* field;
    };
    // 1e39 is beyond the largest float, about 3.4e38, 500 is finite but too large, and "2" is a
    // string rather than a number.
    const BadCase cases[] = {
        {R"(, "zoom": 0)", "zoom"},
        {R"(, "zoom": -2)", "zoom"},
        {R"(, "zoom": 1e39)", "zoom"},
        {R"(, "zoom": 500)", "zoom"},
        {R"(, "zoom": "2")", "zoom"},
        {R"(, "zoomedOutLevel": 0)", "zoomedOutLevel"},
        {R"(, "zoomedOutLevel": -0.5)", "zoomedOutLevel"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.fields);
        assets.Write("scenes/Bad.json", scene(c.fields));
        try {
            eng::SceneManager::LoadScene("Bad");
            // Reached only when the load does not throw. LoadScene reports a bad file at once, so
            // no frame is needed first.
            ADD_FAILURE() << "loaded";
        } catch (const eng::SceneLoadError& e) {
            EXPECT_EQ(e.file(), "scenes/Bad.json");
            // The path has to name both the object and the field, so that the bad value can be
            // found in a long scene file.
            EXPECT_NE(e.jsonPath().find("\"Main Camera\""), std::string::npos) << e.what();
            EXPECT_NE(e.jsonPath().find(c.field), std::string::npos) << e.what();
        }
        EXPECT_EQ(eng::Camera::main(), nullptr) << "nothing of the bad file loads";
    }

    // The zoomed-out level is accepted but has no effect, because the scene does not set the
    // camera zoomed out: the height below is half of 17.05, from the zoom of 2 alone.
    assets.Write("scenes/Good.json", scene(R"(, "zoom": 2, "zoomedOutLevel": 0.25)"));
    eng::SceneManager::LoadScene("Good");
    runtime->RunFrame();
    eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_FLOAT_EQ(camera->gameObject().GetComponent<CameraBehaviour>()->Zoom(), 2.0f);
    EXPECT_NEAR(UnitsUp(*camera), 720 / (1280 * 38 / 1152.0f) / 2, 2e-3f);
}

// The scaler values expected at one window size. The two kinds of canvas differ only in the match
// between width and height.
struct CanvasCase {
    const char* what;
    int width, height;
    float progress;
    eng::Vector2 reference;
    float match;
    float hatsMatch;
};

TEST_F(CameraFramingTest, CanvasesAreDrawnThroughTheMainCameraAndScaleWithTheWindowsRatio) {
    // Progress runs from 0 at 1.8 to 1 at 4:3 and is held there: 16:9 gives -0.0222 / -0.4667 =
    // 0.048 and a reference of about 790 by 610, while portrait would give 2.25 and is held at 1.
    // The match is capped too, at 0.75, or 0.8 for hats: 19.5:9 gives 0.229, and 0.8 where 1.1667
    // * 0.8 would be 0.933.
    const CanvasCase cases[] = {
        {"1.8 and wider than 2:1", 1296, 720, 0, {800, 600}, 0, 0.64f},
        {"19.5:9", 1560, 720, 0, {800, 600}, (1560 / 720.0f - 1.8f) / 1.2f * 0.75f, 0.8f},
        {"very wide", 4000, 1000, 0, {800, 600}, 0.75f, 0.8f},
        {"16:9",
         1280,
         720,
         (1280 / 720.0f - 1.8f) / -0.46666658f,
         {800 - 200 * ((1280 / 720.0f - 1.8f) / -0.46666658f),
          600 + 200 * ((1280 / 720.0f - 1.8f) / -0.46666658f)},
         0,
         (1280 / 720.0f - 1) * 0.8f},
        {"3:4 portrait", 768, 1024, 1, {600, 800}, 0, 0.3f},  // hats: unchanged below 1:1
    };
    for (const CanvasCase& c : cases) {
        SCOPED_TRACE(c.what);
        eng::Screen::SetSize(c.width, c.height);
        const Rig rig = MakeCamera();
        std::vector<RenderToMainCamera*> canvases;
        for (bool hats : {false, true}) {
            eng::GameObject* go = eng::GameObject::Create(hats ? "HatsCanvas" : "Canvas");
            go->AddComponent<eng::Canvas>();
            auto* scaler = go->AddComponent<eng::CanvasScaler>();
            scaler->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
            // A starting value that only the portrait hats case expects to survive; in the other
            // cases it must be overwritten.
            scaler->matchWidthOrHeight = 0.3f;
            auto* render = go->AddComponent<RenderToMainCamera>();
            render->isHatsMenu = hats;
            canvases.push_back(render);
        }
        runtime->RunFrames(2);
        for (RenderToMainCamera* render : canvases) {
            const auto* canvas = render->gameObject().GetComponent<eng::Canvas>();
            const auto* scaler = render->gameObject().GetComponent<eng::CanvasScaler>();
            EXPECT_EQ(canvas->renderMode, eng::RenderMode::ScreenSpaceCamera);
            EXPECT_EQ(canvas->camera(), rig.camera);
            EXPECT_EQ(canvas->sortingLayerName(), "UILayer");
            EXPECT_NEAR(render->progress, c.progress, 1e-4f);
            EXPECT_NEAR(scaler->referenceResolution.x, c.reference.x, 0.05f);
            EXPECT_NEAR(scaler->referenceResolution.y, c.reference.y, 0.05f);
            EXPECT_NEAR(scaler->matchWidthOrHeight, render->isHatsMenu ? c.hatsMatch : c.match, 1e-4f);
        }
        // A resize reaches the canvases through the enforcer.
        eng::Screen::SetSize(c.height * 2, c.height);
        runtime->RunFrame();
        // The new window is twice as wide as high, so the stored ratio must be 2 whatever the case
        // began with.
        EXPECT_FLOAT_EQ(canvases[0]->windowaspect, 2.0f);
        for (RenderToMainCamera* render : canvases)
            eng::Object::DestroyImmediate(&render->gameObject());
        // The canvases are destroyed before the camera they draw through, and the frame after it
        // finishes the clean-up for the next case.
        eng::Object::DestroyImmediate(&rig.camera->gameObject());
        runtime->RunFrame();
    }

    // Through a main camera without an enforcer the canvas follows the screen by itself.
    eng::Screen::SetSize(1280, 720);
    MakeCamera(false);
    eng::GameObject* go = eng::GameObject::Create("Canvas");
    go->AddComponent<eng::Canvas>();
    go->AddComponent<eng::CanvasScaler>()->uiScaleMode = eng::ScaleMode::ScaleWithScreenSize;
    auto* render = go->AddComponent<RenderToMainCamera>();
    runtime->RunFrame();
    eng::Screen::SetSize(768, 1024);
    // With no enforcer to pass the resize on, the canvas notices the new size only when a frame
    // runs.
    runtime->RunFrame();
    EXPECT_FLOAT_EQ(render->windowaspect, 0.75f);
    // 768 / 1024 = 0.75 is narrower than 4:3, so progress is held at 1 and the reference is
    // exactly 600 by 800.
    EXPECT_EQ(go->GetComponent<eng::CanvasScaler>()->referenceResolution, (eng::Vector2{600, 800}));
}

}  // namespace
}  // namespace game
