// The framing gallery played headless as the game program runs it, on the screens children
// hold: every block, both ledges and the pause button inside the picture, none of it on a bar.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "game/fractions/FractionBehaviours.h"
#include "support/LevelTest.h"
#include "support/PictureChecks.h"

namespace {

// Each parameter is a screen size in pixels, width first, and the whole scene is played afresh for
// each one.
class FramingGalleryTest : public testsupport::LevelTest,
                           public ::testing::WithParamInterface<std::pair<int, int>> {
  protected:
    // The screen size is static and outlives the fixture, so it is put back here, which also
    // happens when an ASSERT leaves the test early.
    ~FramingGalleryTest() override { eng::Screen::SetSize(1280, 720); }
};

TEST_P(FramingGalleryTest, EverythingOnShowIsInsideThePicture) {
    const auto [width, height] = GetParam();
    eng::Screen::SetSize(width, height);
    // Capturing starts before the scene is loaded, so errors logged during loading count too.
    eng::LogCapture log;
    PlayScene("FramingGallery", __FILE__, "");
    runtime.RunFrames(90);  // the blocks settle
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);

    const eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    const std::vector<std::string> shown = {"Ice_1_2",  "Ice_1_1",   "Lava_1_4",  "Ice_1_4",
                                            "Lava_1_8", "LeftLedge", "RightLedge"};
    // A missing object or renderer ends the whole test, since the pointer is used next; one
    // outside the picture only fails its own check, and the rest are still looked at.
    for (const std::string& name : shown) {
        eng::GameObject* go = eng::GameObject::Find(name);
        ASSERT_NE(go, nullptr) << name;
        const eng::Renderer* renderer = go->GetComponentInChildren<eng::Renderer>();
        ASSERT_NE(renderer, nullptr) << name;
        const eng::Bounds b = renderer->bounds();
        EXPECT_TRUE(testsupport::InPicture(*camera, b.min(), b.max(), name));
    }
    eng::GameObject* pause = eng::GameObject::Find("PauseButton");
    ASSERT_NE(pause, nullptr);
    eng::Vector3 corners[4];
    pause->GetComponent<eng::RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally opposite, so they stand in for the min and max passed for the
    // blocks.
    EXPECT_TRUE(testsupport::InPicture(*camera, corners[0], corners[2], "the pause button"));
}

// The width to height ratios run from about 1.33 (1024x768 and 2732x2048) through 1.78 and 2.0 to
// about 2.17 (1560x720).
INSTANTIATE_TEST_SUITE_P(Screens, FramingGalleryTest,
                         ::testing::Values(std::pair{1024, 768}, std::pair{1280, 720}, std::pair{1560, 720},
                                           std::pair{1440, 720}, std::pair{2732, 2048}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" +
                                    std::to_string(info.param.second);
                         });

}  // namespace
