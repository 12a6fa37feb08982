// Libraries opened when first needed (SDL_mixer, SDL_ttf): a library or function that is not
// there is an answer naming it, never a crash, so the game runs on without sound or text.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/LateLibrary.h"

namespace {

using eng::LateLibrary;

TEST(LateLibraryTest, OpensTheFirstNameThatLoadsAndNamesWhatIsMissing) {
    std::string why;
    EXPECT_EQ(LateLibrary::Open({"libicefall-no-such-library.so.7", "libicefall-nor-this.so"}, why), nullptr);
    EXPECT_NE(why.find("libicefall-no-such-library.so.7"), std::string::npos) << why;

    why.clear();
    void* sdl = LateLibrary::Open({"libicefall-no-such-library.so.7", "libSDL2-2.0.so.0"}, why);
    ASSERT_NE(sdl, nullptr) << why;
    int (*wasInit)(unsigned) = nullptr;
    EXPECT_TRUE(LateLibrary::Bind(sdl, "SDL_WasInit", wasInit, why)) << why;
    ASSERT_NE(wasInit, nullptr);
    (void)wasInit(0);

    void (*missing)() = nullptr;
    EXPECT_FALSE(LateLibrary::Bind(sdl, "Icefall_NoSuchFunction", missing, why));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(why.find("Icefall_NoSuchFunction"), std::string::npos) << why;
}

}  // namespace
