// The mammoth itself: its first-attempt sound, the hat on its head, its tilt test and its
// animator controller; and the title screen's mammoth.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "TravelerFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/BrelwynException.h"
#include "game/traveler/MammothAnimatorController.h"
#include "game/traveler/TitleMammothBehaviour.h"

namespace {

using travelertest::TravelerFixture;

class MammothTest : public TravelerFixture {
  protected:
    // Two head slots under the mammoth, each showing `before` at (9, 9).
    void GiveHeadSlots(game::MammothBehaviour& mammoth, const std::shared_ptr<eng::Sprite>& before) {
        // Two slots, so a test can tell a change applied to the whole list from one applied to the
        // first entry. The starting picture and the (9, 9, 9) position are marks that show whether
        // a slot was touched.
        for (int i = 0; i < 2; ++i) {
            eng::GameObject* slot = eng::GameObject::Create("HatSlot" + std::to_string(i));
            slot->transform().SetParent(&mammoth.transform(), false);
            slot->transform().localPosition = {9.0f, 9.0f, 9.0f};
            slot->AddComponent<eng::SpriteRenderer>()->sprite = before;
            mammoth.hatGameObjects.emplace_back(slot);
        }
    }
    static std::shared_ptr<eng::Sprite> SlotSprite(const game::MammothBehaviour& m, std::size_t i) {
        return m.hatGameObjects[i]->GetComponent<eng::SpriteRenderer>()->sprite;
    }
    static eng::Vector3 SlotPosition(const game::MammothBehaviour& m, std::size_t i) {
        return m.hatGameObjects[i]->transform().localPosition;
    }
};

TEST_F(MammothTest, TheStartSoundPlaysOneSecondIntoTheFirstAttemptOnly) {
    // The restart count decides whether the sound may play: 0 is the first attempt, 1 a later one,
    // and -1 stands for no level events.
    struct Case {
        const char* what;
        int restartCount;
        bool plays;
    };
    const Case cases[] = {
        {"first attempt", 0, true},
        {"after a restart", 1, false},
        {"a scene with no level events", -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh runtime for each case keeps nodes, mammoths and elapsed time of one case out of
        // the next.
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        // Set before the mammoth is made, so the count is in place whenever the mammoth reads it.
        game::LevelRestartCounter::restartCount = c.restartCount;
        Node(0, 0.0f);
        game::MammothBehaviour* mammoth = Mammoth(0.0f, true);
        mammoth->startLevelSoundFX.soundFXPrefab.path = "sounds/Chime";
        local.RunFrames(54);  // 0.9 s
        EXPECT_EQ(mammoth->startLevelSoundFX.currentAudioClip, nullptr) << "not yet";
        // 54 + 12 = 66 frames, or 1.1 s at the same rate. The two checks therefore bracket the
        // one-second mark by a tenth of a second on either side, and the silent cases are checked
        // past the same point.
        local.RunFrames(12);
        EXPECT_EQ(mammoth->startLevelSoundFX.currentAudioClip != nullptr, c.plays);
    }
}

TEST_F(MammothTest, TheWornHatIsDrawnOnEveryHeadSlotAtItsOffset) {
    const auto topHat = eng::Sprite::Load("sprites/hats/top_hat");
    const auto hair = eng::Sprite::Load("sprites/hats/hairhat");
    // Sprites are compared by pointer below, so this must be a different object from topHat for
    // the last case to tell the catalogue's picture from the sheet's.
    const auto catalogueTopHat = eng::Sprite::Load("sprites/hats/top_hat", 50.0f);
    struct Case {
        const char* what;
        std::optional<std::string> worn;
        bool withSheet;  // the mammoth lists its hat pictures
        std::shared_ptr<eng::Sprite> sprite;
        eng::Vector3 at;
        const char* error;
    };
    // Equals the position GiveHeadSlots sets: with no hat worn the pictures are cleared but the
    // slots are not moved.
    const eng::Vector3 untouched{9.0f, 9.0f, 9.0f};
    // The offsets come from the catalogue entries added below: TopHat is added with (0.1, 0.2) and
    // lands at (0.1, -0.2), Beret with (0.3, 0.1) and lands at (0.3, -0.1). A missing picture does
    // not stop the move, as Beret shows. Ghost has no entry and ends where NoHat does, at (0,
    // -0.05), with an error logged.
    const Case cases[] = {
        {"a hat of the sheet, its y offset negated", "TopHat", true, topHat, {0.1f, -0.2f, 0.0f}, nullptr},
        {"the mammoth's own hair shows no picture", "NoHat", true, nullptr, {0.0f, -0.05f, 0.0f}, nullptr},
        {"no hat worn: every slot cleared", std::nullopt, true, nullptr, untouched, nullptr},
        {"a hat whose picture the sheet lacks", "Beret", true, nullptr, {0.3f, -0.1f, 0.0f}, nullptr},
        {"a hat the catalogue lacks: the bare head's record",
         "Ghost",
         true,
         nullptr,
         {0.0f, -0.05f, 0.0f},
         "that hat (Ghost) is not supported"},
        {"no sheet listed: the catalogue's pictures",
         "TopHat",
         false,
         catalogueTopHat,
         {0.1f, -0.2f, 0.0f},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        // The log belongs to the fixture, not to the case's runtime, so without this the error
        // count would carry over from earlier cases.
        log.Clear();
        travelertest::FakeHats* hats = Hats();
        hats->Add("TopHat", "top_hat", 0.1f, 0.2f);
        hats->Add("Beret", "beret", 0.3f, 0.1f);
        // A catalogue picture is present in every case. The Beret case has none for its own name,
        // and the TopHat case with a sheet shows that the sheet's picture wins over this one.
        hats->sprites["TopHat"] = catalogueTopHat;
        WornHat()->worn = c.worn;
        Node(0, 0.0f);
        game::MammothBehaviour* mammoth = Mammoth(0.0f, true);
        if (c.withSheet) mammoth->hatSpriteSheet = {hair, topHat};
        // The slots start with the hair picture, so a null sprite afterwards proves that the slot
        // was cleared rather than never filled.
        GiveHeadSlots(*mammoth, hair);
        local.RunFrame();
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(SlotSprite(*mammoth, i), c.sprite) << "slot " << i;
            const eng::Vector3 at = SlotPosition(*mammoth, i);
            EXPECT_FLOAT_EQ(at.x, c.at.x);
            EXPECT_FLOAT_EQ(at.y, c.at.y);
            EXPECT_FLOAT_EQ(at.z, c.at.z);
        }
        // Exactly one error is expected although there are two slots: an unsupported hat is
        // reported once, not once per slot.
        EXPECT_EQ(log.Count(eng::LogSeverity::Error), c.error ? 1 : 0);
        if (c.error) {
            EXPECT_TRUE(log.Contains(c.error));
        }
    }
}

TEST_F(MammothTest, ChangingTheHatSavesItAndShowsIt) {
    const auto topHat = eng::Sprite::Load("sprites/hats/top_hat");
    travelertest::FakeHats* hats = Hats();
    hats->Add("TopHat", "top_hat", 0.1f, 0.2f);
    travelertest::FakeWornHat* worn = WornHat();
    Node(0, 0.0f);
    game::MammothBehaviour* mammoth = Mammoth(0.0f, true);
    mammoth->hatSpriteSheet = {topHat};
    GiveHeadSlots(*mammoth, nullptr);
    runtime.RunFrame();

    mammoth->ChangeHat("TopHat");
    // Comparing the whole list also proves that putting on the hat saved it a single time, with no
    // frame run in between.
    EXPECT_EQ(worn->saves, (std::vector<std::optional<std::string>>{"TopHat"})) << "saved at once";
    EXPECT_EQ(SlotSprite(*mammoth, 0), topHat);

    // A save that fails keeps the hat on (written by the next save) and says so.
    worn->failSaves = true;
    // The slot goes from the top hat to no picture, so the check below shows that the new hat took
    // effect in spite of the failed save.
    mammoth->ChangeHat("NoHat");
    EXPECT_EQ(worn->worn, std::optional<std::string>("NoHat"));
    EXPECT_EQ(SlotSprite(*mammoth, 0), nullptr);
    EXPECT_EQ(
        log.Count(eng::LogSeverity::Error, "could not be saved after the mammoth put on the hat 'NoHat'"), 1);
}

TEST_F(MammothTest, TooRotatedMeansMoreThan45DegreesFromTheNodesAngleEachWrappedToAHalfTurn) {
    struct Case {
        const char* what;
        float mammoth;
        std::optional<float> node;  // none: no current node (upright is the target)
        bool tooRotated;
    };
    // Worked through: 350 wraps to -10, which is 20 from 10, so not too rotated. 190 wraps to
    // -170, and its distance from 170 is taken as 340, so it counts as too rotated. -30 against 10
    // is 40, just inside the limit of 45. 370 wraps to 10. Without a node the target is 0, so 50
    // is over and 40 is under.
    const Case cases[] = {
        {"350 on a node at 10: 20 apart", 350.0f, 10.0f, false},
        {"190 on a node at 170: 340 apart, not wrapped again", 190.0f, 170.0f, true},
        {"60 on an upright node", 60.0f, 0.0f, true},
        {"30 on an upright node", 30.0f, 0.0f, false},
        {"-30 on a node at 10", -30.0f, 10.0f, false},
        {"a whole turn and 10 more", 370.0f, 0.0f, false},
        {"no node: 50 from upright", 50.0f, std::nullopt, true},
        {"no node: 40 from upright", 40.0f, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        travelertest::CaseRuntime caseRuntime;
        eng::Runtime& local = caseRuntime.runtime;
        // Left out entirely for the cases with no node, so the mammoth has no current node to
        // measure against.
        if (c.node) Node(0, 0.0f, 0.0f, *c.node);
        game::MammothBehaviour* mammoth = Mammoth(0.0f, true, false, c.mammoth);
        local.RunFrame();
        EXPECT_EQ(mammoth->IsTooRotated(), c.tooRotated);
    }
}

// Drives the animator controller directly, with no mammoth around it. Controller() must run before
// Settled(), since it sets the animator that Settled() advances.
class MammothAnimatorTest : public TravelerFixture {
  protected:
    game::MammothAnimatorController Controller(bool forceHard) {
        eng::GameObject* go = eng::GameObject::Create("Puppet");
        auto* animator = go->AddComponent<eng::Animator>();
        animator->controller = travelertest::MammothTestController();
        animator_ = animator;
        return game::MammothAnimatorController(animator, forceHard);
    }
    // The animator's state once it has taken what was fired (one transition a pass).
    std::string Settled() {
        // Advancing by zero lets transitions happen without any clip time passing. Three passes
        // leave room for a short chain, such as entering the base state and then the reaction.
        for (int i = 0; i < 3; ++i)
            animator_->Advance(0.0f);
        return animator_->currentStateName();
    }
    eng::Animator* animator_ = nullptr;
};

// Without forcing, a reaction sets a trigger and the animator moves on a later pass. With forcing,
// the controller plays a clip itself and picks it by the base state where there are two variants.
TEST_F(MammothAnimatorTest, ReactionsFireTriggersOrPlayTheClipOfTheBaseState) {
    using Op = void (game::IMammothAnimatorController::*)();
    using C = game::IMammothAnimatorController;
    struct Case {
        const char* what;
        bool forceHard;
        bool walking;
        Op reaction;
        const char* played;
    };
    // The names starting with "T." are the states expected through triggers; the others are
    // expected from direct play. Happy and scared have a walking clip, while surprised gives its
    // idle clip even when walking.
    const Case cases[] = {
        {"happy by trigger", false, false, &C::TriggerHappy, "T.Happy"},
        {"happy while idle, forced", true, false, &C::TriggerHappy, "JoyIdle"},
        {"happy while walking, forced", true, true, &C::TriggerHappy, "JoyWalk"},
        {"scared while walking, forced", true, true, &C::TriggerScared, "ScaredWalk"},
        {"surprised while walking, forced: the idle clip", true, true, &C::TriggerSurprised, "SurprisedIdle"},
        {"thinking by trigger", false, true, &C::TriggerThinking, "T.Thinking"},
        {"look down by trigger", false, false, &C::TriggerLookDown, "T.LookDown"},
        {"look forward, forced", true, true, &C::TriggerLookForward, "LookForward"},
        {"the hat grab always plays its state", false, true, &C::TriggerHatGrab, "HatGrab"},
        {"giving the hat always plays its state", false, false, &C::TriggerGiveHat, "GiveHat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::MammothAnimatorController controller = Controller(c.forceHard);
        if (c.walking) controller.GotoMoveState();
        // Lets the base state settle first, so that what is seen after the reaction comes from the
        // reaction alone.
        Settled();
        (controller.*c.reaction)();
        // Direct play changes the state name at once and is checked without advancing. The two hat
        // reactions belong here even when nothing is forced.
        if (c.forceHard || c.reaction == &C::TriggerHatGrab || c.reaction == &C::TriggerGiveHat) {
            EXPECT_EQ(animator_->currentStateName(), c.played) << "played at once";
        } else {
            EXPECT_EQ(Settled(), c.played);
        }
    }
}

TEST_F(MammothAnimatorTest, BaseStatesFireOnlyOnAChange) {
    game::MammothAnimatorController controller = Controller(false);
    controller.GotoMoveState();
    EXPECT_EQ(Settled(), "Move");
    controller.GotoIdleState();
    EXPECT_EQ(Settled(), "Idle");
    // Moves the animator without telling the controller, which still holds Idle as its base state.
    // A trigger fired by the next call would carry the animator away from LookDown, so staying
    // there proves that none was fired.
    animator_->Play("LookDown");
    controller.GotoIdleState();  // already idle: nothing fired
    EXPECT_EQ(Settled(), "LookDown");
    controller.GotoState(game::MammothAnimationState::Move);
    EXPECT_EQ(Settled(), "Move");
    EXPECT_EQ(controller.currentState(), game::MammothAnimationState::Move);

    try {
        // 7 lies outside the states the controller handles, so it must throw instead of quietly
        // recording the value.
        controller.GotoState(static_cast<game::MammothAnimationState>(7));
        ADD_FAILURE() << "no error for an unknown state";
    } catch (const game::BrelwynException& e) {
        EXPECT_STREQ(e.what(), "Unknown mammoth state");
    }
}

TEST_F(MammothAnimatorTest, AMammothWithoutAnAnimatorPlaysNothingAndSaysSo) {
    // Forcing is on so that the calls below take the direct-play route with a null animator. The
    // base state is still tracked, as the check on Move shows.
    game::MammothAnimatorController controller(nullptr, true);
    controller.GotoMoveState();
    controller.TriggerHappy();
    controller.TriggerHatGrab();
    EXPECT_EQ(controller.currentState(), game::MammothAnimationState::Move);

    eng::GameObject* go = eng::GameObject::Create("Bare");
    // No frame is run before the check, so the warning has to come while the component is being
    // added.
    go->AddComponent<game::MammothBehaviour>();
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "MammothBehaviour on 'Bare' has no Animator"), 1);
}

TEST_F(MammothTest, TheTitleMammothMakesItsSoundsWhenItsAnimationSaysSo) {
    eng::GameObject* go = eng::GameObject::Create("TitleMammoth");
    // Kept inactive while the component is added, so the sound path is set before the object
    // becomes active.
    go->SetActive(false);
    auto* title = go->AddComponent<game::TitleMammothBehaviour>();
    title->happySoundFX.soundFXPrefab.path = "sounds/Chime";
    go->SetActive(true);
    // The methods are called by name, so renaming either one on the component would break this
    // route without a compile error.
    EXPECT_EQ(go->SendMessage("HappySound"), 1);
    EXPECT_NE(title->happySoundFX.currentAudioClip, nullptr);
    // This sound was given no path. The message is still received, and the gap shows up as a
    // warning rather than a failure.
    EXPECT_EQ(go->SendMessage("WaitingSound"), 1);
    EXPECT_EQ(log.Count(eng::LogSeverity::Warning, "waitingSoundFX has no sound definition"), 1);
}

}  // namespace
