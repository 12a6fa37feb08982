#include <gtest/gtest.h>

#include "game/menus/HatsScrollElementBehaviour.h"

namespace game {
namespace {

// A hat picture is shrunk to fit 130 x 130 with its proportions kept, and never enlarged; a
// size that is not a positive number shows nothing rather than a stretched picture.
TEST(HatsScrollElementBehaviourTest, APictureIsShrunkToFitTheBoxAndNeverEnlarged) {
    const struct {
        eng::Vector2 size;
        eng::Vector2 shown;
    } cases[] = {
        {{260, 100}, {130, 50}},  {{100, 260}, {50, 130}},    {{80, 60}, {80, 60}}, {{130, 130}, {130, 130}},
        {{200, 160}, {130, 104}}, {{390, 520}, {97.5f, 130}}, {{0, 100}, {0, 100}}, {{-5, 40}, {0, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.size.x << " x " << c.size.y);
        const eng::Vector2 shown = HatsScrollElementBehaviour::FitHatSize(c.size);
        EXPECT_NEAR(shown.x, c.shown.x, 1e-3f);
        EXPECT_NEAR(shown.y, c.shown.y, 1e-3f);
    }
}

}  // namespace
}  // namespace game
