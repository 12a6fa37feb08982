#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

namespace rendertest {
namespace {

namespace fs = std::filesystem;

fs::path ProgramNextToTests() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return self.parent_path().parent_path() / "icefall";
}

bool OnPath(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// One run of the real program in a real window on a virtual X display.
TEST(WindowTest, TheGameWindowWritesAScreenshotOfTheDemoAtFrame30) {
    if (!OnPath("xvfb-run"))
        GTEST_SKIP()
            << "xvfb-run is not installed (apt-get install xvfb xauth): no display to open a window on";
    const fs::path program = ProgramNextToTests();
    if (!fs::exists(program))
        GTEST_SKIP() << "the icefall program is not built next to the tests (" << program << ")";
    const fs::path shot =
        fs::temp_directory_path() / ("icefall_window_" + std::to_string(::getpid()) + ".png");
    fs::remove(shot);
    // Leak checking is off for the child only: the X and GL client libraries keep allocations
    // to the end of the process; the drawing code is leak-checked in the headless tests.
    const std::string command =
        "SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0 timeout 120 xvfb-run -a -s '-screen 0 1280x800x24' "
        "'" +
        program.string() + "' --scene RenderDemo --screenshot '" + shot.string() +
        "' --at-frame 30 >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_EQ(status, 0) << command;
    SDL_Surface* image = IMG_Load(shot.string().c_str());
    ASSERT_NE(image, nullptr) << "no readable PNG at " << shot;
    EXPECT_EQ(image->w, 1280);
    EXPECT_EQ(image->h, 720);
    SDL_FreeSurface(image);
    fs::remove(shot);
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(HeadlessProgramTest, WritesTheSameScreenshotBytesOnEveryRunAndRunsOnToTheAskedFrame) {
    const fs::path program = ProgramNextToTests();
    if (!fs::exists(program))
        GTEST_SKIP() << "the icefall program is not built next to the tests (" << program << ")";
    const auto shotOf = [&](const std::string& tag, const std::string& args) {
        const fs::path shot =
            fs::temp_directory_path() / ("icefall_cli_" + std::to_string(::getpid()) + tag + ".png");
        const std::string command = "'" + program.string() + "' --headless --scene RenderDemo " + args +
                                    " --screenshot '" + shot.string() + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        std::string bytes = ReadAll(shot);
        fs::remove(shot);
        return bytes;
    };
    const std::string first = shotOf("a", "--frames 12");
    EXPECT_GT(first.size(), 1000u);
    EXPECT_TRUE(first == shotOf("b", "--frames 12"));
    // --at-frame past --frames runs on to it; an earlier frame shows an earlier picture.
    EXPECT_TRUE(first == shotOf("c", "--frames 1 --at-frame 12"));
    EXPECT_FALSE(first == shotOf("d", "--frames 12 --at-frame 2"))
        << "the spark has moved between frames 2 and 12";
}

}  // namespace
}  // namespace rendertest
