// Every built level of the first package on the three screens children hold: what a child
// must see (the blocks, the mammoth, the way it walks) stays clear of the outer 5 % of the
// picture, and at 1024 x 768 each digit on a block is at least 24 pixels tall.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Resources.h"
#include "game/blocks/BlockBehaviour.h"
#include "game/fractions/FractionRender.h"
#include "game/traveler/MammothBehaviour.h"
#include "game/traveler/TravelNode.h"
#include "support/CatalogueLevelTest.h"
#include "support/PictureChecks.h"

namespace {

// The catalogue's first package in play order (assets/Xml/packages.xml); a level whose scene
// is not built yet is skipped.
const char* const PACKAGE1[] = {
    "FunMammothIntro", "FunBridge",       "FunVolcanoEruption", "FunBubblesTutorial", "SplitGroups1",
    "FunRopesTutorial", "SplitGroups2",   "SplitGroups3",       "SplitGroups4",       "RewardSplitGroups",
    "EqualShares1",    "EqualShares2",    "EqualShares3",       "EqualShares4",       "FunChainReaction",
    "EqualShares5",    "EqualShares6",    "EqualShares7",       "EqualShares8",       "RewardEqualShares",
    "FunChainedLavaBlocks", "OutlinesIntro1", "OutlinesIntro2", "SymbolicNot1",       "SymbolicNot2",
    "RewardSymbRepA",  "SymbolicNot3",    "SymbolicNot4",       "SymbolicNot5",       "FunMammothLaunch",
    "SymbolicNot6",    "RewardSymbRepB"};

constexpr float MARGIN = 0.05f;          // of the picture's width and height, on each side
constexpr float MIN_DIGIT_PIXELS = 24.0f;  // at 1024 x 768
constexpr float MAMMOTH_HEIGHT = 2.6f;   // world units above a travel node the mammoth fills

struct Size {
    int width;
    int height;
};

class LevelOnScreen : public testsupport::CatalogueLevelTest {
  protected:
    ~LevelOnScreen() override { eng::Screen::SetSize(1280, 720); }

    // `level` booted on a screen of `size`, a second after its first frame: the blocks have
    // settled and the mammoth stands at its first node.
    bool Open(const std::string& level, Size size) {
        eng::Screen::SetSize(size.width, size.height);
        Boot(level, "");
        if (FramesUntil([&level] { return ActiveScene() == level; }, 120) < 0) return false;
        runtime.RunFrames(FPS);
        return eng::Camera::main() != nullptr;
    }
};

class LevelFramingTest : public LevelOnScreen,
                         public ::testing::WithParamInterface<std::tuple<const char*, Size>> {};

TEST_P(LevelFramingTest, WhatMattersIsClearOfTheEdges) {
    const auto [level, size] = GetParam();
    if (!eng::Resources::HasScene(level)) GTEST_SKIP() << level << " is not built yet";
    ASSERT_TRUE(Open(level, size));
    const eng::Camera& camera = *eng::Camera::main();
    for (game::BlockBehaviour* block : eng::GameObject::FindObjectsOfType<game::BlockBehaviour>())
        EXPECT_TRUE(testsupport::DrawnInPicture(camera, block->gameObject(), MARGIN));
    if (game::MammothBehaviour* mammoth = Mammoth()) {
        EXPECT_TRUE(testsupport::DrawnInPicture(camera, mammoth->gameObject(), MARGIN));
    }
    for (game::TravelNode* node : eng::GameObject::FindObjectsOfType<game::TravelNode>()) {
        const eng::Vector3 p = node->transform().position();
        EXPECT_TRUE(testsupport::InPicture(camera, p, {p.x, p.y + MAMMOTH_HEIGHT, p.z}, node->gameObject().name, MARGIN));
    }
}

INSTANTIATE_TEST_SUITE_P(Package1, LevelFramingTest,
                         ::testing::Combine(::testing::ValuesIn(PACKAGE1),
                                            ::testing::Values(Size{1280, 720}, Size{1024, 768}, Size{2340, 1080})),
                         [](const auto& info) {
                             const Size size = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param)) + "_" + std::to_string(size.width) + "x" +
                                    std::to_string(size.height);
                         });

class DigitSizeTest : public LevelOnScreen, public ::testing::WithParamInterface<const char*> {};

TEST_P(DigitSizeTest, EveryDigitIsAtLeast24PixelsTallAt1024x768) {
    if (!eng::Resources::HasScene(GetParam())) GTEST_SKIP() << GetParam() << " is not built yet";
    ASSERT_TRUE(Open(GetParam(), {1024, 768}));
    const eng::Camera& camera = *eng::Camera::main();
    for (game::FractionRender* render : eng::GameObject::FindObjectsOfType<game::FractionRender>()) {
        std::vector<eng::Ref<eng::SpriteRenderer>> digits = render->numeratorImages;
        digits.insert(digits.end(), render->denominatorImages.begin(), render->denominatorImages.end());
        digits.push_back(render->fractionUnitImage);
        digits.push_back(render->questionMarkImage);
        for (const eng::Ref<eng::SpriteRenderer>& ref : digits) {
            eng::SpriteRenderer* digit = ref.get();
            if (!digit || !digit->sprite || !digit->gameObject().activeInHierarchy() || digit->GetColor().a < 0.5f)
                continue;
            // The ink of the glyph, not its image cell: the renderer's box scaled by the share
            // of the cell the glyph covers.
            const float cell = digit->sprite->bounds().size().y;
            const float ink = digit->sprite->InkBounds().size().y;
            const eng::Bounds box = digit->bounds();
            const float top = camera.WorldToScreenPoint(box.max()).y;
            const float bottom = camera.WorldToScreenPoint(box.min()).y;
            const float pixels = cell > 0.0f ? (top - bottom) * ink / cell : 0.0f;
            EXPECT_GE(pixels, MIN_DIGIT_PIXELS) << render->gameObject().transform().parent()->gameObject().name
                                                << "/" << digit->gameObject().name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Package1, DigitSizeTest, ::testing::ValuesIn(PACKAGE1),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
