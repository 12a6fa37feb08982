/*
 * Checks how flags decide whether something is available or shown, from the plain lookups up to
 * components that switch their own object on or off. The string flags live in static state that a
 * fixture resets, while the enum flags are tested with the values of the default build. The
 * component tests build objects that wake with their fields already set, or read the fields
 * straight from scene data. The last test covers the separate marks that keep objects from being
 * serialized.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneBuilder.h"
#include "game/services/FlagHelperBhvr.h"
#include "game/services/Flags.h"
#include "game/services/FlagsHelper.h"
#include "game/services/GameFlags.h"
#include "game/services/HideFlagsHelper.h"
#include "game/services/MultipleFlagsHelperBhvr.h"

namespace game {
namespace {

using eng::GameObject;

// The shipped edition (the build's default): analytics off, everything else off.
TEST(GameFlagsTest, ShippedEditionTable) {
    EXPECT_FALSE(GameFlags::GetValue(GameFlag::None));
    EXPECT_FALSE(GameFlags::GetValue(GameFlag::SchoolEdition));
    EXPECT_FALSE(GameFlags::GetValue(GameFlag::NoExternalLinks));
    EXPECT_FALSE(GameFlags::GetValue(GameFlag::Tomewell));
    EXPECT_TRUE(GameFlags::GetValue(GameFlag::NoAnalytics));
    // The cast asks for a flag by number instead of by name, and the answer has to be a plain
    // false, not an error.
    EXPECT_FALSE(GameFlags::GetValue(static_cast<GameFlag>(5)));
}

// The flag map and the initialized mark are static and outlive a test, so they are reset before
// each one. Without this, a flag set by one test would change the answers in the next.
class FlagsHelperTest : public ::testing::Test {
  protected:
    FlagsHelperTest() {
        FlagsHelper::flags.clear();
        FlagsHelper::initialized = false;
    }
};

TEST_F(FlagsHelperTest, AvailableAnswersFromTheStringFlags) {
    struct Case {
        bool defaultVal;
        std::string flag;
        std::string nflag;
        bool expected;
    };
    // None of the named flags is set here. A row with a positive flag is therefore false even when
    // its default is true, and an unknown name counts as unset. An unset negative flag leaves the
    // default as it is: true stays true, and false stays false in the last row.
    const std::vector<Case> table = {
        {true, "", "", true},
        {false, "", "", false},
        {true, Flags::SCHOOL_EDITION, "", false},
        {true, "", Flags::SCHOOL_EDITION, true},
        {true, "", Flags::APPLETV, true},
        {true, Flags::APPLETV, "", false},
        {true, "NoSuchFlag", "", false},
        {true, "", "NoSuchFlag", true},
        {false, "", Flags::APPLETV, false},
    };
    for (const Case& c : table) {
        EXPECT_EQ(c.expected, FlagsHelper::Available(c.defaultVal, c.flag, c.nflag))
            << "default " << c.defaultVal << ", flag '" << c.flag << "', nflag '" << c.nflag << "'";
    }
    // The fixture set this to false and the test never calls Init, so Available must have done the
    // initialization itself.
    EXPECT_TRUE(FlagsHelper::initialized);
}

TEST_F(FlagsHelperTest, SetFlagsAndNegativeFlagsCombine) {
    // Initialization comes before the flag is written, so the Available calls below don't start it
    // after the change.
    FlagsHelper::Init();
    FlagsHelper::flags[Flags::APPLETV] = true;
    EXPECT_TRUE(FlagsHelper::Available(false, Flags::APPLETV, ""));
    EXPECT_FALSE(FlagsHelper::Available(true, "", Flags::APPLETV));
    // With the same set flag on both sides the negative one wins. In the next line the negative
    // flag is unset, so the positive one decides.
    EXPECT_FALSE(FlagsHelper::Available(true, Flags::APPLETV, Flags::APPLETV));
    EXPECT_TRUE(FlagsHelper::Available(true, Flags::APPLETV, Flags::SCHOOL_EDITION));
}

class FlagComponentsTest : public ::testing::Test {
  protected:
    // Builds the component inside an inactive parent so its fields are set before it wakes.
    template <class T, class Setup>
    GameObject* Shown(Setup setup) {
        GameObject* parent = GameObject::Create("parent");
        parent->SetActive(false);
        GameObject* go = GameObject::Create("shown?");
        go->transform().SetParent(&parent->transform(), false);
        // The new object sits under an inactive parent, so adding the component does not wake it
        // yet. Setup can fill the fields first, and activating the parent then wakes the component
        // with those values.
        setup(*go->AddComponent<T>());
        parent->SetActive(true);
        return go;
    }
    eng::Runtime runtime;
};

TEST_F(FlagComponentsTest, SingleFlagShowsOrHidesItsObject) {
    struct Case {
        GameFlag flag;
        GameFlag nflag;
        bool byDefault;
        bool shown;
    };
    // NoAnalytics is the one named flag that is on in this build, so it plays the set flag in the
    // rows. A set negative flag hides the object even if the positive flag is set too. Unlike the
    // string flags, an unset negative flag shows the object although its default is false, as the
    // last row expects. The default counts only when both flags are None.
    const std::vector<Case> table = {
        {GameFlag::NoAnalytics, GameFlag::None, true, true},
        {GameFlag::None, GameFlag::NoAnalytics, true, false},
        {GameFlag::None, GameFlag::None, false, false},
        {GameFlag::None, GameFlag::None, true, true},
        {GameFlag::SchoolEdition, GameFlag::None, true, false},
        {GameFlag::NoAnalytics, GameFlag::NoAnalytics, true, false},
        {GameFlag::NoAnalytics, GameFlag::Tomewell, false, true},
        {GameFlag::None, GameFlag::NoExternalLinks, false, true},
    };
    for (const Case& c : table) {
        GameObject* go = Shown<FlagHelperBhvr>([&](FlagHelperBhvr& b) {
            b.flag = c.flag;
            b.nflag = c.nflag;
            b.isActiveByDefault = c.byDefault;
        });
        // The object's own switch is read, because the parent was activated and stays out of the
        // decision.
        EXPECT_EQ(c.shown, go->activeSelf())
            << static_cast<int>(c.flag) << " / " << static_cast<int>(c.nflag);
    }
}

TEST_F(FlagComponentsTest, FlagListsShowOrHideTheirObject) {
    using L = std::vector<GameFlag>;
    struct Case {
        L flags;
        L nflags;
        bool byDefault;
        bool shown;
    };
    // One set flag is enough in either list. The first row is shown through NoAnalytics although
    // SchoolEdition is off, and the third is hidden because NoAnalytics is also among the negative
    // flags. With both lists empty the default decides.
    const std::vector<Case> table = {
        {{GameFlag::SchoolEdition, GameFlag::NoAnalytics}, {GameFlag::Tomewell}, true, true},
        {{GameFlag::SchoolEdition, GameFlag::Tomewell}, {}, true, false},
        {{GameFlag::NoAnalytics}, {GameFlag::Tomewell, GameFlag::NoAnalytics}, true, false},
        {{}, {GameFlag::SchoolEdition, GameFlag::NoExternalLinks}, false, true},
        {{}, {GameFlag::NoAnalytics}, true, false},
        {{}, {}, false, false},
    };
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Case& c = table[i];
        GameObject* go = Shown<MultipleFlagsHelperBhvr>([&](MultipleFlagsHelperBhvr& b) {
            b.flags = c.flags;
            b.nflags = c.nflags;
            b.isActiveByDefault = c.byDefault;
        });
        EXPECT_EQ(c.shown, go->activeSelf()) << "case " << i;
    }
    // None is looked up like an ordinary entry here and is found when the list holds it.
    EXPECT_TRUE(
        MultipleFlagsHelperBhvr::ListContainsFlag({GameFlag::Tomewell, GameFlag::None}, GameFlag::None));
    EXPECT_FALSE(MultipleFlagsHelperBhvr::ListContainsFlag({GameFlag::Tomewell}, GameFlag::NoAnalytics));
}

TEST_F(FlagComponentsTest, SceneDataNamesTheFlagsAndAnUnknownOneIsAnError) {
    const std::string scene = R"({"objects": [
        {"id": 1, "name": "TeachersButton", "components": [{"type": "FlagHelperBhvr", "flag": "SchoolEdition"}]},
        {"id": 2, "name": "Banner", "components": [{"type": "MultipleFlagsHelperBhvr",
            "isActiveByDefault": false, "nflags": ["NoExternalLinks", "Tomewell"]}]}]})";
    const auto built = eng::SceneBuilder::BuildSceneFromText(scene, "scenes/Flags.json");
    ASSERT_EQ(2u, built.objects.size());
    // Built objects wake when they join a scene; read the fields directly here.
    EXPECT_EQ(GameFlag::SchoolEdition, built.objects[0]->GetComponent<FlagHelperBhvr>()->flag);
    const auto* multi = built.objects[1]->GetComponent<MultipleFlagsHelperBhvr>();
    EXPECT_FALSE(multi->isActiveByDefault);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((std::vector<GameFlag>{GameFlag::NoExternalLinks, GameFlag::Tomewell}), multi->nflags);

    const std::string bad = R"({"objects": [
        {"id": 1, "components": [{"type": "FlagHelperBhvr", "nflag": "Teachers"}]}]})";
    try {
        eng::SceneBuilder::BuildSceneFromText(bad, "scenes/Bad.json");
        FAIL() << "no error";
    } catch (const std::exception& e) {
        const std::string what = e.what();
        // The error has to name the file, the field and the unknown value, so that a mistyped flag
        // can be found in the scene data.
        EXPECT_NE(std::string::npos, what.find("scenes/Bad.json")) << what;
        EXPECT_NE(std::string::npos, what.find("nflag")) << what;
        EXPECT_NE(std::string::npos, what.find("Teachers")) << what;
    }
}

TEST_F(FlagComponentsTest, HideFlagsMarkObjectsAndTheirDescendants) {
    GameObject* root = GameObject::Create("mesh holder");
    GameObject* child = GameObject::Create("child");
    child->transform().SetParent(&root->transform(), false);
    GameObject* grandchild = GameObject::Create("grandchild");
    grandchild->transform().SetParent(&child->transform(), false);
    GameObject* alone = GameObject::Create("alone");
    GameObject* aloneChild = GameObject::Create("alone child");
    aloneChild->transform().SetParent(&alone->transform(), false);

    HideFlagsHelper::PreventSerialization(root);
    // Passing false limits the mark to the object itself, which is why its child is expected to
    // stay unmarked below. The call above, without the argument, reaches down to the grandchild.
    HideFlagsHelper::PreventSerialization(alone, false);
    EXPECT_EQ(0x14u, HideFlagsHelper::GetHideFlags(root));
    EXPECT_TRUE(HideFlagsHelper::IsSerializationPrevented(grandchild));
    EXPECT_TRUE(HideFlagsHelper::IsSerializationPrevented(alone));
    EXPECT_FALSE(HideFlagsHelper::IsSerializationPrevented(aloneChild));
    // A null object must be accepted here, and reading the marks of null gives 0.
    HideFlagsHelper::PreventSerialization(static_cast<eng::Object*>(nullptr));
    EXPECT_EQ(0u, HideFlagsHelper::GetHideFlags(nullptr));
}

}  // namespace
}  // namespace game
