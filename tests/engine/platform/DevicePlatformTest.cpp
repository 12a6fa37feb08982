#include <gtest/gtest.h>

#include <string>

#include "engine/platform/DevicePlatform.h"

namespace {

using eng::DevicePlatform;
using eng::DevicePlatforms;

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
    const DevicePlatform own = DevicePlatforms::Current();
    EXPECT_EQ(own, DevicePlatform::Other);  // the tests run on a desktop
    for (const DevicePlatform kind : {DevicePlatform::Android, DevicePlatform::IPhone}) {
        DevicePlatforms::SetOverride(kind);
        EXPECT_EQ(DevicePlatforms::Current(), kind);
    }
    DevicePlatforms::SetOverride(std::nullopt);
    EXPECT_EQ(DevicePlatforms::Current(), own);
}

}  // namespace
