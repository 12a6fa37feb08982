// The UI system knows its canvases because they register when enabled and leave when
// disabled, deactivated or destroyed; no frame searches the scene for them, so a scene
// without UI costs the UI nothing however many objects it holds.
#include <gtest/gtest.h>

#include <vector>

#include "UiFixture.h"
#include "engine/Engine.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"

namespace {

using uitest::UiFixture;

class CanvasRegistryTest : public UiFixture {};

TEST_F(CanvasRegistryTest, CanvasesStayInCreationOrderThroughEnableDisableAndDestroy) {
    eng::Canvas* first = canvas_;
    eng::Canvas* second = MakeCanvas("Second");
    eng::Canvas* third = MakeCanvas("Third");
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{first, second, third}));

    second->SetEnabled(false);
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{first, third}));
    second->SetEnabled(true);
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{first, second, third}))
        << "re-enabled, it takes its creation place again";
    // Equal sorting orders: the later canvas is on top.
    EXPECT_EQ(eng::UISystem::CanvasesTopFirst(), (std::vector<eng::Canvas*>{third, second, first}));

    third->gameObject().SetActive(false);
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{first, second}));
    eng::Object::DestroyImmediate(&first->gameObject());
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{second}));
    third->gameObject().SetActive(true);
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{second, third}));

    // A canvas inside another one is listed too, but only the outer one is a root.
    eng::Canvas* nested = MakeCanvas("Nested");
    nested->transform().SetParent(&second->transform(), false);
    EXPECT_EQ(ui_->canvases(), (std::vector<eng::Canvas*>{second, third, nested}));
    EXPECT_EQ(eng::UISystem::CanvasesTopFirst(), (std::vector<eng::Canvas*>{third, second}));
}

// Has a per-frame callback, so the frame has something to do.
class Spinner : public eng::Behaviour {
  public:
    int updates = 0;
    void Update() override { ++updates; }
};

// A scene with no UI under every engine system: frames make no walk over the objects, and
// the update passes visit the same objects whether 100 or 5,000 inert ones are around.
TEST(NoUiSceneTest, FramesNeitherScanTheSceneNorVisitInertObjects) {
    eng::Log::SetEcho(false);
    eng::Runtime runtime;
    runtime.UseVirtualClock();
    ASSERT_TRUE(eng::Engine::InstallSystems(runtime, ""));
    auto* spinner = eng::GameObject::Create("spinner")->AddComponent<Spinner>();
    std::size_t visited = 0;
    for (int inert : {100, 5000}) {
        SCOPED_TRACE(inert);
        for (int i = 0; i < inert; ++i) {
            eng::GameObject* go = eng::GameObject::Create("scenery");
            go->AddComponent<eng::RectTransform>();
        }
        runtime.RunFrame();  // the starts
        const std::uint64_t scans = runtime.objectScans();
        const int updates = spinner->updates;
        runtime.RunFrames(10);
        EXPECT_EQ(runtime.objectScans(), scans);
        EXPECT_EQ(spinner->updates, updates + 10);
        if (visited == 0) visited = runtime.updateListSize();
        EXPECT_EQ(runtime.updateListSize(), visited);
    }
    EXPECT_EQ(visited, 1u);
    eng::Log::SetEcho(true);
}

}  // namespace
