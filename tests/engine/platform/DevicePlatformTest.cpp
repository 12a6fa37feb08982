/*
 * Checks how SDL's platform name is turned into a DevicePlatform and how an override changes what
 * the rest of the program is told. Current and Name both follow the override, which is shared by
 * the whole process, so a test that sets one must end with nullopt. The expectations about the
 * real platform assume a desktop machine.
 */
#include <gtest/gtest.h>

#include <string>

#include <SDL.h>

#include "engine/platform/DevicePlatform.h"

namespace {

using eng::DevicePlatform;
using eng::DevicePlatforms;

// Names are matched exactly, including case, so "android" counts as Other. A null name is allowed
// and gives Other too.
TEST(DevicePlatformTest, SdlNamesMapToTheKindsTheGameTellsApart) {
    struct Row {
        const char* sdlName;
        DevicePlatform kind;
    };
    const Row rows[] = {
        {"Android", DevicePlatform::Android}, {"iOS", DevicePlatform::IPhone},
        {"Linux", DevicePlatform::Other},     {"Emscripten", DevicePlatform::Other},
        {"android", DevicePlatform::Other},   {nullptr, DevicePlatform::Other},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.sdlName ? row.sdlName : "(null)");
        EXPECT_EQ(DevicePlatforms::FromPlatformName(row.sdlName), row.kind);
    }
    EXPECT_EQ(std::string(DevicePlatforms::NameOf(DevicePlatform::IPhone)), "iPhone/iPad");
}

TEST(DevicePlatformTest, TestsCanPretendToBeAnotherDeviceAndGoBack) {
    // Read before any override is set, so that the last line can show that nullopt brings back the
    // detected value.
    const DevicePlatform own = DevicePlatforms::Current();
    EXPECT_EQ(own, DevicePlatform::Other);  // the tests run on a desktop
    for (const DevicePlatform kind : {DevicePlatform::Android, DevicePlatform::IPhone}) {
        DevicePlatforms::SetOverride(kind);
        EXPECT_EQ(DevicePlatforms::Current(), kind);
    }
    DevicePlatforms::SetOverride(std::nullopt);
    EXPECT_EQ(DevicePlatforms::Current(), own);
}

TEST(DevicePlatformTest, NameIsTheSystemsOwnAndFollowsAnOverride) {
    EXPECT_STREQ(DevicePlatforms::Name(), SDL_GetPlatform());
    EXPECT_STRNE(DevicePlatforms::Name(), "Android");  // the tests run on a desktop
    // An override of Other has no name of its own and falls back to what SDL reports.
    const std::pair<DevicePlatform, std::string> rows[] = {
        {DevicePlatform::Android, "Android"},
        {DevicePlatform::IPhone, "iOS"},
        {DevicePlatform::Other, SDL_GetPlatform()},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.second);
        DevicePlatforms::SetOverride(row.first);
        EXPECT_EQ(DevicePlatforms::Name(), row.second);
    }
    DevicePlatforms::SetOverride(std::nullopt);
    EXPECT_STREQ(DevicePlatforms::Name(), SDL_GetPlatform());
}

}  // namespace
