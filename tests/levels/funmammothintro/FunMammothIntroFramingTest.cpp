// The first level on the screens children hold: every travel node, block and the mammoth
// inside the main camera's picture, black bars only beyond 1.8:1, and the view raised at 4:3.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "game/blocks/BlockBehaviour.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"
#include "support/LevelTest.h"
#include "support/PictureChecks.h"

namespace {

struct Screen {
    int width;
    int height;
    float cameraY;    // where the main camera looks from
    float barsWidth;  // of each black bar, in pixels
};

void PrintTo(const Screen& screen, std::ostream* os) {
    *os << screen.width << "x" << screen.height;
}

class FunMammothIntroFramingTest : public testsupport::LevelTest,
                                   public ::testing::WithParamInterface<Screen> {
  protected:
    ~FunMammothIntroFramingTest() override { eng::Screen::SetSize(1280, 720); }
};

TEST_P(FunMammothIntroFramingTest, TheWholeWayIsInThePicture) {
    const Screen screen = GetParam();
    eng::Screen::SetSize(screen.width, screen.height);
    eng::LogCapture log;
    PlayScene("FunMammothIntro", __FILE__, "");
    runtime.RunFrames(60);  // the blocks settle, the mammoth reaches node 0
    EXPECT_EQ(log.Count(eng::LogSeverity::Error) + log.Count(eng::LogSeverity::Exception), 0);

    const eng::Camera* camera = eng::Camera::main();
    ASSERT_NE(camera, nullptr);
    EXPECT_NEAR(camera->transform().position().y, screen.cameraY, 0.01f);
    const eng::Rect picture = camera->pixelRect();
    EXPECT_NEAR(picture.x, screen.barsWidth, 1.0f);
    EXPECT_NEAR(screen.width - picture.x - picture.width, screen.barsWidth, 1.0f);

    int nodes = 0;
    for (game::TravelNode* node : eng::GameObject::FindObjectsOfType<game::TravelNode>()) {
        const eng::Vector3 p = node->transform().position();
        // The mammoth stands on the node: the node and the mammoth's height above it.
        EXPECT_TRUE(testsupport::InPicture(*camera, p, {p.x, p.y + 2.6f, p.z}, node->gameObject().name));
        ++nodes;
    }
    EXPECT_EQ(nodes, 3);
    int blocks = 0;
    for (game::BlockBehaviour* block : eng::GameObject::FindObjectsOfType<game::BlockBehaviour>()) {
        EXPECT_TRUE(testsupport::DrawnInPicture(*camera, block->gameObject()));
        ++blocks;
    }
    EXPECT_EQ(blocks, 2);
    game::MammothBehaviour* mammoth = eng::GameObject::FindObjectOfType<game::MammothBehaviour>();
    ASSERT_NE(mammoth, nullptr);
    EXPECT_TRUE(testsupport::DrawnInPicture(*camera, mammoth->gameObject()));
}

// Bars of (1 - 1.8 / r) / 2 of the width on each side beyond 1.8:1; at 4:3 the camera one
// unit higher than on the wide screens.
INSTANTIATE_TEST_SUITE_P(Screens, FunMammothIntroFramingTest,
                         ::testing::Values(Screen{1024, 768, 1.0f, 0.0f}, Screen{1280, 720, 0.0f, 0.0f},
                                           Screen{1560, 720, 0.0f,
                                                  (1.0f - 1.8f / (1560.0f / 720.0f)) / 2.0f * 1560.0f},
                                           Screen{1440, 720, 0.0f, (1.0f - 1.8f / 2.0f) / 2.0f * 1440.0f}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
