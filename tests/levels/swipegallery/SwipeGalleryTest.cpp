// The swipe gallery played headless, as the game program runs it, from the recorded input
// next to this file: a flick moves the row on by one card, a tap on the card peeking in at
// the right edge glides it into view.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "game/menus/SwipeBehaviour.h"
#include "support/LevelTest.h"

namespace {

class SwipeGalleryTest : public testsupport::LevelTest {
  protected:
    static game::SwipeBehaviour* Row() {
        eng::GameObject* go = eng::GameObject::Find("Row");
        return go ? go->GetComponent<game::SwipeBehaviour>() : nullptr;
    }
    eng::LogCapture log;
};

TEST_F(SwipeGalleryTest, AFlickMovesOnByOneAndATapBringsACardIntoView) {
    PlayScene("SwipeGallery", __FILE__, "flick_and_tap.json");
    runtime.RunFrames(2);
    game::SwipeBehaviour* row = Row();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetIdObjectSelected(), 0);
    EXPECT_EQ(row->objectsToSwipe.size(), 8u);
    runtime.RunFrames(50);  // the flick and its glide
    EXPECT_EQ(row->GetIdObjectSelected(), 1);
    EXPECT_EQ(row->state, game::SwipeBehaviour::SwipeState::Idle);
    runtime.RunFrames(40);  // the tap on the fifth card and its glide
    EXPECT_EQ(row->GetIdObjectSelected(), 2);
    EXPECT_EQ(row->state, game::SwipeBehaviour::SwipeState::Idle);
    EXPECT_EQ(log.Count(eng::LogSeverity::Error), 0);
    EXPECT_EQ(log.Count(eng::LogSeverity::Exception), 0);
}

}  // namespace
